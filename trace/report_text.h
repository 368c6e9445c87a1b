// A text written piece by piece into a caller's buffer of fixed room: every
// piece is cut at the room left, so the text never runs past the buffer and
// stays zero-terminated.
#pragma once

#include <cstdarg>
#include <cstdio>

class ReportText {
 public:
  ReportText(char* buffer, long room) : end_(buffer), room_(room) {
    if (room_ > 0) *end_ = '\0';
  }

  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (room_ <= 1) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(end_, static_cast<size_t>(room_), format, args);
    va_end(args);
    if (n < 0) return;
    const long used = n < room_ ? n : room_ - 1;
    end_ += used;
    room_ -= used;
  }
  // Written as it stands, with no formatting.
  void raw(const char* text) { add("%s", text); }

  // Takes over the text that another writer put at end() within room().
  void take_written() {
    if (room_ <= 0) return;
    long n = 0;
    while (n < room_ - 1 && end_[n]) ++n;
    end_ += n;
    room_ -= n;
    *end_ = '\0';
  }

  char* end() const { return end_; }
  long room() const { return room_; }

 private:
  char* end_;
  long room_;
};
