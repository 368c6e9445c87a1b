/*
 * Turns codes and 32-bit words of decoded bus lines into text for lister rows. The name lookups
 * return constant strings, or null so that the row builder can choose a fallback. The bit and
 * ASCII formatters return static buffers that later calls overwrite, so a result must be used or
 * copied first; masked_hex fills the caller's buffer instead.
 */
#include "trace/pci/pci_texts.h"

#include <cstdio>
#include <cstring>

#include "hwlayer/bus_commands.h"
#include "trace/row_text.h"

// A title's index is its field number in PciTransactionField, TERMINATION at 13 for example, so
// the order must follow that enum.
const char* const kTransactionTitles[] = {"LINE_NO",  "ACTIVE",      "COMMANDS",    "PROTOCOL ERR",
                                          "ADDR_TXT", "ADDRESS",     "DATA_ERROR",  "DATA_TXT",
                                          "DATA",     "EXP_DATA",    "EXP_HI_DATA", "WAIT_TXT",
                                          "WAITS",    "TERMINATION", "TRANS_NAME",  "MARKER"};
const int kTransactionTitleCount = sizeof kTransactionTitles / sizeof kTransactionTitles[0];

namespace {

// clang-format off
constexpr const char* kTerminationNames[8] = {
    nullptr, "-MASTER ABORT", nullptr, "-DISCONNECT A",
    "-DISCONNECT B", "-DISCONNECT 1", "-DISCONNECT 2", "-TARGET ABORT"};
constexpr const char* kRetryNames[2] = {"-RETRY 1", "-RETRY 2"};
// clang-format on

constexpr uint32_t kFirstStopCode = 5;

// Blank, double quote and percent sign come out as dots, like control bytes and bytes above 126.
char shown(uint32_t byte) {
  const bool printable = byte == 33 || byte == 35 || byte == 36 || (byte >= 38 && byte <= 126);
  return printable ? static_cast<char>(byte) : '.';
}

char* put_bytes(char* at, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) *at++ = shown((word >> shift) & 0xFF);
  return at;
}

constexpr char kAsciiLead[] = "ASCII = ";

}  // namespace

const char* pci_command_name(uint32_t command) {
  // The dual address cycle names itself at its first address phase only.
  if (command >= kBusCommandCount || command == kDualAddressCommand) return nullptr;
  return kPciCommands[command].lister;
}

const char* pci_termination_name(uint32_t code, bool retry) {
  if (code >= 8) return nullptr;
  if (retry && (code == kFirstStopCode || code == kFirstStopCode + 1))
    return kRetryNames[code - kFirstStopCode];
  return kTerminationNames[code];
}

const char* bit_string(uint32_t value, int n) {
  static char buffers[2][33];
  static int turn = 0;
  char* b = buffers[turn];
  turn ^= 1;
  // The cap keeps the terminator inside the 33 characters; a zero or negative n gives an empty
  // string.
  if (n > 32) n = 32;
  for (int i = 0; i < n; ++i) b[i] = (value >> (n - 1 - i)) & 1 ? '1' : '0';
  b[n < 0 ? 0 : n] = '\0';
  return b;
}

const char* ascii_word(uint32_t word) {
  static char text[sizeof kAsciiLead + 4];
  std::memcpy(text, kAsciiLead, sizeof kAsciiLead - 1);
  *put_bytes(text + sizeof kAsciiLead - 1, word) = '\0';
  return text;
}

const char* ascii_words(uint32_t upper, uint32_t lower) {
  static char text[sizeof kAsciiLead + 9];
  std::memcpy(text, kAsciiLead, sizeof kAsciiLead - 1);
  char* at = put_bytes(text + sizeof kAsciiLead - 1, upper);
  *at++ = ' ';
  *put_bytes(at, lower) = '\0';
  return text;
}

char* masked_hex(uint32_t word, uint32_t byte_enables, char* buffer) {
  *row_text::hex(buffer, word, 8) = '\0';
  // Lane 0 is the lowest byte and so the last two digits: 12345678 with enables 0001 becomes
  // 123456xx. The buffer needs nine characters.
  for (int lane = 0; lane < 4; ++lane)
    if ((byte_enables >> lane) & 1) std::memcpy(buffer + 6 - 2 * lane, "xx", 2);
  return buffer;
}
