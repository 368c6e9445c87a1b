// The session's host copy of a range of the card's data memory: word
// access, transfers to and from the card, fill, and a text file of bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/hostpath/regular_file.h"
#include "session/vornclass.h"

namespace {

const char kNoRange[] = "Data Memory range must be set before accessing memory.";
const char kBoundary[] = "Data Memory Address must be on a DWord boundary";
const char kIllegalRange[] = "Attempt to use illegal Data Memory address range.";
const char kEndBelowStart[] = "Data Memory range end must not be below its start.";
const char kRangeTask[] = "Data Memory range task must be 0 (upload) or 1 (download).";
const char kCannotOpen[] = "Could not open file.";
const char kCannotWrite[] = "Could not write file.";
const char kEmptyFile[] = "Empty File. Cannot read data.";
const char kTooMuch[] = "File contained too much data and was NOT loaded!";
const char kTooLittle[] = "File did not contain enough data and was NOT loaded!";

constexpr int kWordsPerLine = 4;
constexpr size_t kFirstLineLength = 1023;

bool whole_word(uint32_t address) { return address % 4 == 0; }

// The direction is the card connection's data-memory task: DM_READ, DM_WRITE or a fill.
vx_memprogtype mem_task(int direction) { return static_cast<vx_memprogtype>(direction); }

}  // namespace

const char* Vornclass::set_data_range(uint32_t start, uint32_t end) {
  if (!whole_word(start) || !whole_word(end)) return kBoundary;
  if (end < start) return kEndBelowStart;
  const vx_generic_infotype* info = nullptr;
  if (session_text(hw_->DynamicDataGet(VX_PARAM_DATA_MEM, &info, 0, VX_INDEX_SEARCH, nullptr)))
    return error_text();
  // A range longer than the card's memory cannot be copied.
  if (end - start >= info->size) return kIllegalRange;
  const size_t words = (end - start) / 4 + 1;
  if (data_mem_.size() != words) data_mem_.assign(words, 0);
  data_start_ = start;
  data_end_ = end;
  return nullptr;
}

const char* Vornclass::data_address_check(uint32_t address) const {
  if (data_mem_.empty()) return kNoRange;
  if (!whole_word(address)) return kBoundary;
  if (address < data_start_ || address > data_end_) return kIllegalRange;
  return nullptr;
}

const char* Vornclass::read_data_mem(uint32_t address, uint32_t* value) {
  if (const char* text = data_address_check(address)) return text;
  if (value) *value = *data_word(address);
  return nullptr;
}

const char* Vornclass::write_data_mem(uint32_t address, uint32_t value) {
  if (const char* text = data_address_check(address)) return text;
  *data_word(address) = value;
  return nullptr;
}

const char* Vornclass::reset_data_mem(uint32_t value) {
  if (data_mem_.empty()) return kNoRange;
  std::fill(data_mem_.begin(), data_mem_.end(), value);
  return nullptr;
}

const char* Vornclass::up_down_load_data_mem(int direction) {
  if (data_mem_.empty()) return kNoRange;
  // Both range ends are included.
  return session_text(hw_->DataMemControl(mem_task(direction), data_start_,
                                          data_end_ - data_start_ + 4, data_mem_.data()));
}

const char* Vornclass::up_down_load_data_mem_range(int direction, uint32_t from, uint32_t to) {
  if (data_mem_.empty()) return kNoRange;
  // The other tasks fill the card's whole memory, not a part of the range.
  if (direction != DM_READ && direction != DM_WRITE) return kRangeTask;
  if (!whole_word(from) || !whole_word(to)) return kBoundary;
  if (from < data_start_ || to > data_end_ || from > to) return kIllegalRange;
  // The card moves whole 8-byte blocks; a block sticking out of the copy
  // is cut at the copy's ends; in 64 bits, as the block end wraps at the
  // top of the address space.
  const uint32_t first = std::max(from & ~7u, data_start_);
  const uint64_t last = std::min(uint64_t{to & ~7u} + 8, uint64_t{data_end_} + 4);
  return session_text(hw_->DataMemControl(mem_task(direction), first,
                                          static_cast<uint32_t>(last - first), data_word(first)));
}

const char* Vornclass::save_load_data_mem(int load, const char* file) {
  if (data_mem_.empty()) return kNoRange;
  const std::string path = HostPath(file);
  if (!load) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return kCannotOpen;
    bool ok = true;
    for (size_t i = 0; i < data_mem_.size(); ++i) {
      const uint32_t w = data_mem_[i];
      ok = ok && std::fprintf(out, " %02x %02x %02x %02x", w & 0xff, (w >> 8) & 0xff,
                              (w >> 16) & 0xff, w >> 24) > 0;
      if ((i + 1) % kWordsPerLine == 0 || i + 1 == data_mem_.size())
        ok = ok && std::fputc('\n', out) != EOF;
    }
    if (std::fclose(out) != 0) ok = false;
    return ok ? nullptr : kCannotWrite;
  }

  std::string text;
  if (!ReadRegularFile(file, text)) return kCannotOpen;
  if (text.empty()) return kEmptyFile;
  // The first line tells how many fields a line holds: one blank per byte;
  // only its first characters are read as that line, the rest is the next.
  const size_t first_end = std::min(text.find('\n'), kFirstLineLength);
  if (first_end < text.size() && text[first_end] != '\n') text.insert(first_end, 1, '\n');
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const auto fields_per_line = std::count(line.begin(), line.end(), ' ');
  const size_t bytes = data_mem_.size() * 4;
  // Collected apart, so that a refused file leaves the copy as it was.
  std::vector<uint32_t> words(data_mem_.size(), 0);
  size_t b = 0;
  do {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t pos = 0;
    for (long field = 0; field < fields_per_line; ++field) {
      pos = line.find_first_not_of(": ", pos);
      if (pos == std::string::npos) break;
      const size_t stop = std::min(line.find_first_of(": ", pos), line.size());
      if (b == bytes) return kTooMuch;
      const auto value =
          static_cast<uint32_t>(std::strtoul(line.substr(pos, stop - pos).c_str(), nullptr, 16));
      const int shift = 8 * static_cast<int>(b % 4);
      words[b / 4] |= value << shift;
      ++b;
      pos = stop;
    }
  } while (std::getline(in, line));
  if (b < bytes) return kTooLittle;
  data_mem_ = std::move(words);
  return nullptr;
}
