// Waveform files and trace upload of the card connection.
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hwlayer/card_family.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"
#include "platform/hostpath/hostpath.h"
#include "platform/hostpath/regular_file.h"

namespace {

// Answers trace queries and uploads from a waveform file or from the card, depending on whether
// wfm_path_ is set, and has the card library dump its trace to a file. UseWfmFile picks the
// source; TrcTriggerInfo and TrcUploadData branch on it, and their file branches meet in
// ReadWfmFile. That method reopens the file on each call but carries the record length and the
// compression flag over to the next. A header query renews both, so after a change of file
// TrcTriggerInfo has to run before TrcUploadData.
constexpr size_t kMaxPath = 255;
constexpr size_t kMaxLine = 1022;
// Longer dumps are written compressed.
constexpr uint64_t kCompressAbove = 13456;

constexpr const char* kNoHeader = "Waveform File corrupt. No legal header.\n";
constexpr const char* kReadError = "Error reading Waveform file.\n";
constexpr const char* kSeekError = "Error positioning Waveform file.\n";

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

enum class LineRead { ok, eof, too_long, failed };

// One line without its LF or CRLF ending; a last line without an ending
// counts as a line.
LineRead read_line(FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(f)) != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    // 1022 characters plus a CR make 1023 and may pass; the 1024th ends the read, so a file
    // without line breaks cannot grow the string without limit.
    if (line.size() > kMaxLine + 1) return LineRead::too_long;  // room for a CR
  }
  if (c == EOF) {
    if (std::ferror(f)) return LineRead::failed;
    if (line.empty()) return LineRead::eof;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > kMaxLine ? LineRead::too_long : LineRead::ok;
}

std::vector<std::string> split_blanks(const std::string& line) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while ((pos = line.find_first_not_of(" \t", pos)) != std::string::npos) {
    size_t end = line.find_first_of(" \t", pos);
    // For a last token that reaches the line end, end is npos: substr clips the length, and the
    // next search from npos ends the loop.
    tokens.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return tokens;
}

// A whole token as an unsigned 32-bit number; false when it is none.
bool parse_u32(const std::string& token, int base, uint32_t& value) {
  // strtoul would accept a sign and wrap "-1" to a huge number, so signs are refused first. On
  // failure value keeps its old content.
  if (token.empty() || token[0] == '-' || token[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(token.c_str(), &end, base);
  if (errno != 0 || *end != '\0' || v > UINT32_MAX) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// A data word; wider values saturate as on the 32-bit original.
uint32_t hex32(const std::string& token) {
  return static_cast<uint32_t>(
      std::min<unsigned long>(std::strtoul(token.c_str(), nullptr, 16), UINT32_MAX));
}

// A decimal field as the 32-bit original read it: out-of-range values saturate.
int32_t decimal32(const char* text) {
  // Parsing stops at the first character that is no digit, so text may point into a comma list:
  // "-100,50" gives -100.
  long long v = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// At most 254 characters are accepted. A null, empty or longer path clears the setting, which
// sends the trace calls back to the card.
void Hwclass::UseWfmFile(const char* path) {
  if (path && path[0] != '\0' && std::strlen(path) < kMaxPath) {
    wfm_path_ = path;
  } else {
    wfm_path_.clear();
  }
}

// Drops the file along with reporting the error, so the next trace call goes to the card. Where
// ReadWfmFile returns text_error directly, the path stays set.
ErrorClass Hwclass::wfm_fail(const char* text) {
  wfm_path_.clear();
  return text_error(text);
}

ErrorClass Hwclass::TrcTriggerInfo(uint32_t* trigger, uint32_t* lines, int* flags, int* mode) {
  if (!wfm_path_.empty()) {
    int word = 0;
    // Passing &word makes the header pass run even when the caller gave no pointers.
    ErrorClass e = ReadWfmFile(trigger, lines, flags, &word, 0, 0, nullptr);
    if (e.Error()) return e;
    family_trace_figures(*this, true, flags, &word);
    if (mode) *mode = word;
    return e;
  }
  if (mode) *mode = pmode_;
  // Set before the card is opened, so a failed open or status read still leaves defined values in
  // trigger and lines.
  if (trigger) *trigger = 0xFFFFFFFF;
  if (lines) *lines = 0;
  ErrorClass e = implicit_open();
  if (e.Error()) return e;

  uint32_t running = 0;
  uint32_t triggered = 0;
  e = read_status(VX_STAT_TRC_RUNNING, &running);
  if (e.Error()) return e;
  e = read_status(VX_STAT_TRC_TRIGGER, &triggered);
  if (e.Error()) return e;
  const int bits = (running ? HW_TRC_RUNNING : 0) | (triggered ? HW_TRC_TRIGGERED : 0);
  // Position and line count are read only when flags is given and the trace is stopped, so a
  // caller that wants lines must pass flags too.
  if (flags) {
    *flags = bits;
    if (!running) {
      uint32_t position = 0;
      uint32_t stored = 0;
      // A failed position read is dropped and trigger keeps 0xFFFFFFFF; a failed line count read
      // is returned.
      if (!read_status(VX_STAT_TRC_TRIGPOS, &position).Error() && trigger) *trigger = position;
      e = read_status(VX_STAT_TRC_LINES, &stored);
      if (!e.Error() && lines) *lines = stored;
    }
  }
  if (!e.Error()) family_trace_figures(*this, false, flags, mode);
  return e;
}

ErrorClass Hwclass::TrcUploadData(uint32_t first, uint32_t count, uint32_t* buffer) {
  if (!wfm_path_.empty())
    return ReadWfmFile(nullptr, nullptr, nullptr, nullptr, first, count, buffer);

  ErrorClass e = implicit_open();
  if (e.Error()) return e;
  if (host_true("ReadData.Log")) {
    if (File log(std::fopen(HostPath("DataReadlog.txt").c_str(), "a"), std::fclose); log) {
      std::fprintf(log.get(), "Offset: %d        Num_lines= %d\n", static_cast<int>(first),
                   static_cast<int>(count));
    }
  }
  ErrorClass r(handle_);
  if (scan_upload_) {
    r = VornXTraceDataReadAdv(handle_, first, count, buffer, first_upload_, &read_state_);
  } else {
    r = VornXTraceDataRead(handle_, first, count, buffer);
  }
  // Cleared after a failed upload too, and also on the path that does not use it.
  first_upload_ = 0;
  return r.unbound();
}

ErrorClass Hwclass::CreateWfmFile(const char* file, int (*progress)(int), int mode) {
  int32_t before = -1;
  int32_t after = -1;
  // A missing setting or a leading 0 keeps -1 and -1, which counts as the whole stored trace.
  // "1,-100,50" gives before 100 and after 50; missing fields count as 0.
  if (const char* window = card_get("Trace.WfmSaveMode"); window && decimal32(window) != 0) {
    const char* second = std::strchr(window, ',');
    const char* third = second ? std::strchr(second + 1, ',') : nullptr;
    int32_t b = second ? decimal32(second + 1) : 0;
    int32_t a = third ? decimal32(third + 1) : 0;
    // Negated in 64 bits because -INT32_MIN is 2147483648, which does not fit and is capped at
    // 2147483647.
    before =
        b < 0 ? static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(b), INT32_MAX)) : 0;
    after = a < 0 ? 1 : a;
  }
  return CreateWfmFile(file, before, after, progress, mode);
}

ErrorClass Hwclass::CreateWfmFile(const char* file, int32_t before, int32_t after,
                                  int (*progress)(int), int mode) {
  uint32_t stored = 0;
  int flags = 0;
  ErrorClass e = TrcTriggerInfo(nullptr, &stored, &flags, nullptr);
  if (e.Error()) return e;
  // With a waveform file set, TrcTriggerInfo returns without opening the card, which the dump
  // below needs.
  e = implicit_open();
  if (e.Error()) return e;

  // 100 lines before and 50 after make 151 with the trigger line. The count only decides on
  // compression; the dump gets before and after themselves.
  const uint64_t count = before < 0 || after < 0
                             ? stored
                             : static_cast<uint64_t>(before) + static_cast<uint64_t>(after) + 1;
  int compress = count > kCompressAbove || host_true("WfmFile.Compress") ? 1 : 0;

  ErrorClass r(handle_);
  r = VornXTraceDumpAdv(handle_, file, before, after, progress, mode, compress);
  return r.unbound();
}

ErrorClass Hwclass::ReadWfmFile(uint32_t* trigger, uint32_t* lines, int* flags, int* mode,
                                uint32_t first, uint32_t count, uint32_t* buffer) {
  if (wfm_path_.empty()) return text_error("No Waveform file name specified.\n");
  FileHandle f = OpenRegularFile(wfm_path_.c_str(), "rb");
  if (!f) return text_error("Error opening Waveform file.\n");

  std::string line;
  if (read_line(f.get(), line) != LineRead::ok) return wfm_fail(kNoHeader);
  off_t data_start = ftello(f.get());
  if (data_start < 0) return wfm_fail(kSeekError);

  if (trigger || lines || flags || mode) {
    // Zero marks the length as unknown, so the next data read works it out for this file.
    wfm_record_len_ = 0;
    uint32_t width = 0;
    if (ErrorClass e = SystemInfo(VX_STAT_BUSWIDTH, &width); e.Error()) {
      wfm_path_.clear();
      return e;
    }
    // Everything is checked before anything is stored.
    std::vector<std::string> t = split_blanks(line);
    uint32_t trig = 0;
    uint32_t stored = 0;
    uint32_t word = 0;
    // A full header has eleven tokens or more, with COMP_1 at index 10. Trigger and Lines may be
    // written in hex with 0x, Mode is decimal, and everything from SW: on may be absent.
    if (t.size() < 8 || t[0] != "Trigger:" || !parse_u32(t[1], 0, trig) || t[2] != "Lines:" ||
        !parse_u32(t[3], 0, stored) || t[4] != "Hardware:" || t[6] != "Mode:" ||
        !parse_u32(t[7], 10, word) || (t.size() > 8 && t[8] != "SW:")) {
      return wfm_fail(kNoHeader);
    }
    wfm_compressed_ = t.size() > 10 && t[10] == "COMP_1";

    // Without a card store the header still answers; only its keys are lost.
    if (card_) {
      card_->set("WfmFile.ProductString", t[5].c_str());
      // Mode 10774 is 5<<11 | 66<<3 | 4 | 2: reset code 5, speed 66, triggered, 64 bit. Speed 0
      // leaves the stored key alone.
      uint32_t speed = (word >> 3) & 0xFF;
      if (speed) card_->set("PCIBus.BusSpeed", std::to_string(speed).c_str());
      card_->set("PCIBus.BusWidth", (word & 0x2) ? " 64" : " 32");
      char reset[16];
      std::snprintf(reset, sizeof reset, "0x%01x", (word >> 11) & 0xF);
      card_->set("PCIBus.ResetCode", reset);
    }
    int f_word = (word & 0x4) ? HW_TRC_TRIGGERED : 0;
    if (trigger) *trigger = trig;
    if (lines) *lines = stored;
    if (flags) *flags = f_word;
    if (mode) *mode = static_cast<int>(word & 0x7FFF);
    if (flags && trigger && lines && f_word == 0) *trigger = stored;
  }
  if (!buffer) return ErrorClass();

  if (wfm_record_len_ == 0) {
    if (wfm_compressed_) {
      // Relies on the reset code that the header pass put into the card store; without one the
      // mode 2 length applies.
      const char* code = card_get("PCIBus.ResetCode");
      bool mode1 = code && (std::strtoul(code, nullptr, 0) & 0x8);
      wfm_record_len_ = mode1 ? VX_TRACE_BYTES_MODE1 : VX_TRACE_BYTES_MODE2;
    } else {
      if (read_line(f.get(), line) != LineRead::ok) return wfm_fail(kReadError);
      off_t end = ftello(f.get());
      if (end < 0) return wfm_fail(kSeekError);
      // The first data line, line ending included, sets the length for the whole file, so seeking
      // works only if all data lines are equally long. With 74-byte lines, first = 10 starts 740
      // bytes after the header.
      wfm_record_len_ = static_cast<uint32_t>(end - data_start);
    }
  }

  if (fseeko(f.get(), data_start + static_cast<off_t>(first) * wfm_record_len_, SEEK_SET) != 0) {
    return wfm_fail(kSeekError);
  }

  if (wfm_compressed_) {
    // A short read is an error here, while the text branch below accepts an early end of file.
    if (std::fread(buffer, wfm_record_len_, count, f.get()) != count) return text_error(kReadError);
    return ErrorClass();
  }

  const size_t longs = static_cast<size_t>(std::max(longs_per_line_, 0));
  const size_t words = static_cast<size_t>(count) * longs;
  size_t at = 0;
  for (uint32_t n = 0; n < count; ++n) {
    LineRead r = read_line(f.get(), line);
    if (r == LineRead::eof) {
      // At most three words are zeroed and the rest of the buffer stays untouched, yet the call
      // succeeds. The bound keeps the fill inside the buffer: with 2 words left, 2 are written.
      std::fill_n(buffer + at, std::min<size_t>(3, words - at), 0u);
      break;
    }
    if (r != LineRead::ok) return text_error(kReadError);
    std::vector<std::string> t = split_blanks(line);
    for (size_t k = 0; k < longs; ++k) {
      // A short line is padded with zeros and surplus tokens are ignored, so each line fills
      // exactly longs words.
      buffer[at++] = k < t.size() ? hex32(t[k]) : 0;
    }
  }
  return ErrorClass();
}
