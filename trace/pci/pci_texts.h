// The texts of the decoded-label lister rows: field numbers, command and
// termination texts, and the small formatters both lister types use.
#pragma once

#include <cstdint>

// Fields of a lister row.
enum PciField : int {
  kLineNo = 0,
  kActive = 1,
  kIdle = 2,
  kCommands = 3,
  kDataError = 4,
  kAdText = 5,
  kAddress = 6,
  kData = 7,
  kAsciiData = 8,
  kBeText = 9,
  kByteEnables = 10,
  kWaits = 13,
  kTermination = 14,
  kMisc = 15,
  kSignals = 16,
  kCache = 17,
  kInterrupts = 18,
  kRulesA = 21,
  kRulesB = 22,
  kRulesC = 23,
  kRowFields = 35,
};

// Transaction rows name their fields by the transaction titles.
enum PciTransactionField : int {
  kTxLineNo = 0,
  kTxActive = 1,
  kTxCommands = 2,
  kTxProtocolErr = 3,
  kTxAddrText = 4,
  kTxAddress = 5,
  kTxDataError = 6,
  kTxDataText = 7,
  kTxData = 8,
  kTxWaitText = 11,
  kTxWaits = 12,
  kTxTermination = 13,
  kTxGapText = 15,
  kTxErrorCount = 21,
  kTxRulesB = 22,
  kTxRulesC = 23,
  kTitleSlots = 24,
};

extern const char* const kTransactionTitles[];
extern const int kTransactionTitleCount;

// The COMMANDS text of a bus command; null for command 13 and the reserved ones.
const char* pci_command_name(uint32_t command);
// The TERMINATION text of a termination code; null for codes without one.
// Codes 5 and 6 read as a retry when `retry`, else as a disconnect.
const char* pci_termination_name(uint32_t code, bool retry);

// The low n bits as "0"/"1" characters, most significant first; two
// buffers are used in turn.
const char* bit_string(uint32_t value, int n);
// "ASCII = " and the four bytes of the word, most significant first.
const char* ascii_word(uint32_t word);
// "ASCII = ", the four bytes of the upper word, a blank, the lower word's.
const char* ascii_words(uint32_t upper, uint32_t lower);
// "%08lx" of the word with "xx" for each byte lane whose C/BE# bit is 1.
char* masked_hex(uint32_t word, uint32_t byte_enables, char* buffer);
// 1 when the bit equals the XOR of all bits of a and b.
inline int parity_ok(uint32_t a, uint32_t b, uint32_t bit) {
  return static_cast<uint32_t>(__builtin_parity(a ^ b)) == (bit & 1) ? 1 : 0;
}
