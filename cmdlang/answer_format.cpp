/*
 * Turns raw card data into the text of command answers: a dated firmware line, a trace listing and
 * a hex dump. The listing and the dump are built in StringInt members and returned as pointers
 * into them, so the next call of the same method replaces the text. The listing first asks the
 * card where each signal sits in a line, then reads the bits through field_value. A dump sent to a
 * file returns only a status text, and failures use the same return value as results.
 */
#include "cmdlang/answer_format.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>

#include "cmdlang/string_int.h"
#include "platform/hostpath/hostpath.h"

namespace {

constexpr uint32_t kDumpTextLimit = 16384;

const char* date_label(int kind) {
  static const char* const kLabels[] = {
      "DBI      Date:  ", "CONFIG   Date:  ", "OBSERVER Date:  ",  "LATTICE  Date:  ",
      "SM       Date:  ", "DP       Date:  ", "Chain    Date:  ",  "Perf DBI Date:  ",
      "Perf DP  Date:  ", "Perf PF  Date:  ", "Perf Chain Date: ",
  };
  return kind >= 1 && kind <= 11 ? kLabels[kind - 1] : "Unknown  Date:  ";
}

// The classic 24-character calendar text and its line end, in English
// whatever the host's locale.
std::string calendar_text(const uint32_t* date) {
  // Names are packed three letters apiece, so weekday 2 starts at offset 6 and prints "Tue"; the
  // %.3s precision ends each name, as no NUL separates them.
  static const char kDays[] = "SunMonTueWedThuFriSat";
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char text[64];
  std::tm local{};
  const std::time_t when = date != nullptr ? static_cast<std::time_t>(*date) : 0;
  if (date == nullptr || localtime_r(&when, &local) == nullptr) return "invalid date\n";
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays + 3 * local.tm_wday,
                kMonths + 3 * local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_year + 1900);
  return text;
}

struct BitField {
  uint32_t position = 0;
  uint32_t length = 0;
};

// Bits outside the line read as 0.
uint32_t field_value(const uint32_t* line, uint32_t words, BitField field) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < field.length && i < 32; ++i) {
    // Bit numbers run on across word borders: bit 37 is bit 5 of word 1. Of a field longer than 32
    // bits only the lowest 32 are kept.
    const uint32_t bit = field.position + i;
    if (bit / 32 < words && (line[bit / 32] >> (bit % 32) & 1u)) value |= 1u << i;
  }
  return value;
}

}  // namespace

const char* firmware_date_label(const uint32_t* date, int kind) {
  static std::string label;
  label = std::string(date_label(kind)) + calendar_text(date) + "\n";
  return label.c_str();
}

const char* StringInt::datalist(const uint32_t* lines, unsigned long count) {
  // Trace signals in the order asked: FRAME IRDY TRDY DEVSEL LOCK REQ STOP
  // GNT SERR PERR proterr AD32 gap, then gap_count for the gap lines.
  static constexpr int kSignals[] = {4, 5, 6, 7, 22, 10, 9, 11, 13, 12, 40, 3, 50, 51};
  enum {
    kFrame,
    kIrdy,
    kTrdy,
    kDevsel,
    kLock,
    kReq,
    kStop,
    kGnt,
    kSerr,
    kPerr,
    kProtErr,
    kAd32,
    kGap,
    kGapCount
  };
  uint32_t bytes = 0;
  vx_errtype code = VornXTraceBytePerLineGet(card_handle_, &bytes);
  BitField fields[std::size(kSignals)];
  for (size_t i = 0; code == VX_OK && i < std::size(kSignals); ++i)
    code = VornXTraceBitPosGet(card_handle_, kSignals[i], &fields[i].position, &fields[i].length);
  if (code != VX_OK) return VornXErrorStringGet(code);
  const uint32_t words = bytes / 4;

  // A line whose gap signal is set stands for a gap of gap_count clocks.
  bool gaps = false;
  // The heading states whether gaps occur and comes before the rows, so the lines are scanned once
  // in advance.
  for (unsigned long i = 0; words != 0 && i < count; ++i)
    gaps = gaps || field_value(lines + i * words, words, {fields[kGap].position, 1}) != 0;

  char text[160];
  std::snprintf(text, sizeof text,
                "Logic Analyzer Data: %lu lines displayed\nGap Lines Interleaved with Data: %s\n",
                count, gaps ? "YES" : "NO");
  list_text_ = text;
  for (unsigned long i = 0; words != 0 && i < count; ++i) {
    const uint32_t* line = lines + i * words;
    for (uint32_t w = 0; w + 1 < words; ++w) {
      std::snprintf(text, sizeof text, "%08" PRIx32 " ", line[w]);
      list_text_ += text;
    }
    std::snprintf(text, sizeof text, "%" PRIx32 " \t ", line[words - 1]);
    list_text_ += text;
    // Reads the first bit of a signal whatever length the card reports; the gap count below uses
    // its whole field.
    auto bit = [&](int signal) { return field_value(line, words, {fields[signal].position, 1}); };
    if (bit(kGap) != 0) {
      std::snprintf(text, sizeof text, "<Gap of %10" PRIu32 " PCI clocks>\n",
                    field_value(line, words, fields[kGapCount]));
      list_text_ += text;
      continue;
    }
    // A letter marks a 0 bit and a blank a 1. The last column is the reverse and shows E for a 1.
    auto low = [&](int signal, char letter) { return bit(signal) == 0 ? letter : ' '; };
    std::snprintf(text, sizeof text, "%c%c%c%c%c %c%c%c%c%c%c\n", low(kFrame, 'F'), low(kIrdy, 'I'),
                  low(kTrdy, 'T'), low(kDevsel, 'D'), low(kStop, 'S'), low(kLock, 'L'),
                  low(kReq, 'R'), low(kGnt, 'G'), low(kSerr, 's'), low(kPerr, 'p'),
                  bit(kProtErr) != 0 ? 'E' : ' ');
    list_text_ += text;
  }
  return list_text_.c_str();
}

const char* StringInt::intelhexdump(const unsigned char* bytes, unsigned long n,
                                    const Command* command) {
  dump_text_.clear();
  const char* file_name = nullptr;
  NumberText conversion;
  const attr_status status = find_attr(command, "data_ptr", "data", &file_name, conversion);
  // A missing data_ptr means the dump is returned as text, and an output file redirects it; every
  // other status is refused before anything is opened.
  if (status != kAttrMissing && status != kAttrOutputFile)
    return set_message("FATAL ERROR: Something went wrong with the data and or file.");
  FILE* file = nullptr;
  if (status == kAttrOutputFile) {
    file = std::fopen(HostPath(file_name).c_str(), "w");
    if (file == nullptr) return set_message("FATAL ERROR: Could not open file.");
  } else if (n > kDumpTextLimit) {
    // Only the returned text is capped: 16384 bytes give 1024 rows and 50176 characters. A file
    // receives all n bytes.
    n = kDumpTextLimit;
  }
  char text[8];
  for (unsigned long i = 0; i < n; ++i) {
    std::snprintf(text, sizeof text, " %02x", bytes[i]);
    dump_text_ += text;
    if (i % 16 == 15 || i + 1 == n) dump_text_ += '\n';
    // Each pass adds at most four characters, so flushing here keeps the buffer near 4 KB however
    // long the dump is.
    if (file != nullptr && dump_text_.size() >= 4096) {
      std::fputs(dump_text_.c_str(), file);
      dump_text_.clear();
    }
  }
  if (file == nullptr) return dump_text_.c_str();
  std::fputs(dump_text_.c_str(), file);
  dump_text_.clear();
  // The error flag has to be read while the stream is open. fclose then comes first in the
  // condition, so the file is closed even after a failed write, and a failure to flush at closing
  // is reported too.
  const bool written = !std::ferror(file);
  return std::fclose(file) == 0 && written ? "File correctly written."
                                           : set_message("FATAL ERROR: Could not write file.");
}
