// Pairs a split completion with the request it completes.
#include <cstdarg>
#include <cstdio>

#include "platform/cardapix/vx_trace.h"
#include "trace/trace_cache.h"
#include "trace/xlister.h"

namespace {

// Finds the partner of a split transaction and describes the pair in short texts. split_search()
// reads the given line and picks the direction: a split completion is followed back to its
// request, another address line except command 7 forward to its completion. Both searches move
// cursor_, reread v_ and fill one XLister_Transaction, matching on requester and tag. On success
// start_line holds the distance in trace lines without gap lines, from which detail_texts() builds
// the time.
constexpr int kFound = 0, kBadLine = 1, kNoSplit = 2, kNotFound = 3, kNoAttribute = 4;

// Requester bus, device, function and tag as the address phase of a split
// completion and the attribute phase of a request carry them.
bool same_requester(uint32_t ad, const XLister_Transaction& t) {
  // An absent requester or tag never matches. Bits 31:29 and 7:0 are not compared: ad 0x05011A40
  // is tag 5 from bus 1, device 3, function 2.
  return t.requester && t.tag && static_cast<int>((ad >> 16) & 0xFF) == t.requester->bus &&
         static_cast<int>((ad >> 11) & 0x1F) == t.requester->device &&
         static_cast<int>((ad >> 8) & 0x7) == t.requester->function &&
         static_cast<int>((ad >> 24) & 0x1F) == *t.tag;
}

char* text_of(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* text_of(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return copy_text(text);
}

}  // namespace

// At most ten texts and the closing null are written, which is why the caller's array has eleven
// entries; another text would need a larger one.
int XLister_Transaction::detail_texts(char** texts, uint32_t gap_clocks) const {
  int n = 0;
  if (requester)
    texts[n++] =
        text_of("Req = (%d,%d,%d)", requester->bus, requester->device, requester->function);
  if (completer)
    texts[n++] =
        text_of("Compl = (%d,%d,%d)", completer->bus, completer->device, completer->function);
  if (tag) texts[n++] = text_of("Tag = %d", *tag);
  if (command)
    texts[n++] = text_of("Original transaction command = %s",
                         XLister::command_name(static_cast<uint32_t>(*command)));
  if (address) {
    texts[n++] = upper ? text_of("Original data address = 0x%08x 0x%08x", *upper, *address)
                       : text_of("Original data address = 0x%08x", *address);
  }
  if (completion_type)
    texts[n++] = text_of("Split completion type = %s",
                         XLister::completion_name(static_cast<uint32_t>(*completion_type)));
  if (byte_count) {
    texts[n++] = text_of("Original byte count = %d", *byte_count);
    if (completion_type == 0 && byte_count_at_completion)
      texts[n++] =
          text_of("Byte count at the start of split completion = %d", *byte_count_at_completion);
  }
  if (byte_enables)
    texts[n++] = text_of("Byte enables = %s",
                         XLister::bits_text(static_cast<uint32_t>(*byte_enables), data_width / 8));
  // The gap clocks are added to the counted lines: 17 lines and 300 gap clocks give 317.
  texts[n++] =
      gap_clocks
          ? text_of(
                "Time between original transaction and split completion =\n%u clock cycles "
                "(%u trace lines + %u gap lines)",
                start_line + gap_clocks, start_line, gap_clocks)
          : text_of("Time between original transaction and split completion =\n%u clock cycles",
                    start_line);
  texts[n] = nullptr;
  return n;
}

void XLister::count_gap(uint32_t* gap_lines, uint32_t* gap_clocks) {
  // A gap takes one trace line but can stand for many clocks, so lines and clocks are summed apart
  // and the lines are later subtracted from the distance.
  ++*gap_lines;
  *gap_clocks += label(VX_SIG_gap_count);
}

int XLister::split_search(uint32_t line, uint32_t* found, char** texts, int* result) {
  int r = kBadLine;
  XLister_Transaction t;
  uint32_t found_line = 0, gap_lines = 0, gap_clocks = 0;
  if (cache_) {
    refresh();
    bus_info_error();
    cursor_ = line;
    if (line != 0 && line < lines_) {
      read_line();
      if ((v_.phase != 2 && v_.phase != 3) || v_.command == 7) {
        r = kNoSplit;
      } else if (v_.phase == 3 && v_.command == 12) {
        r = search_back(t, &found_line, &gap_lines, &gap_clocks);
      } else {
        r = search_forward(t, &found_line, &gap_lines, &gap_clocks);
      }
    }
  }
  if (result) *result = r;
  if (r != kFound) return 0;
  if (found) *found = found_line;
  return t.detail_texts(texts, gap_clocks);
}

// From the split completion at the cursor back to its request.
int XLister::search_back(XLister_Transaction& t, uint32_t* found, uint32_t* gap_lines,
                         uint32_t* gap_clocks) {
  const uint32_t completion = cursor_;
  record_address(t);
  ++cursor_;
  read_line();
  if (v_.phase == 5) {
    record_attribute(t, 12, false);
    // The completion's count is moved aside, so that byte_count stays absent unless the request
    // supplies its own.
    t.byte_count_at_completion = t.byte_count;
    t.byte_count.reset();
  }
  for (cursor_ = completion - 1;; --cursor_) {
    if (cursor_ == 0) return kNotFound;
    if (label(VX_SIG_gap)) {
      count_gap(gap_lines, gap_clocks);
      continue;
    }
    read_line();
    if (v_.phase == 5 && v_.command != 12 && same_requester(v_.ad, t)) break;
  }
  record_attribute(t, static_cast<int>(v_.command), true);
  --cursor_;
  read_line();
  if (v_.phase != 3 && v_.phase != 4) return kNotFound;
  // Drops the lower address taken from the completion. record_address() sets none for some
  // commands, and the old one would then pass for the request's.
  t.address.reset();
  t.upper.reset();
  if (v_.phase == 4) {
    t.upper = v_.ad;
    t.command = static_cast<int>(v_.command);
    t.start_line = cursor_;
    if (cursor_ > 0) {
      --cursor_;
      if (label(VX_SIG_bstate) == 2) {
        t.address = label(VX_SIG_AD32);
        t.start_line = cursor_;
      }
    }
  } else {
    record_address(t);
  }
  *found = t.start_line;
  t.start_line = completion - t.start_line - *gap_lines;
  return kFound;
}

// From the request at the cursor on to its split completion.
int XLister::search_forward(XLister_Transaction& t, uint32_t* found, uint32_t* gap_lines,
                            uint32_t* gap_clocks) {
  const uint32_t request = cursor_;
  bool split = false;
  for (cursor_ = request + 1; cursor_ < lines_; ++cursor_) {
    read_line();
    // The split response is tested before the phase, so one signalled on the line that ends the
    // scan still counts.
    if (v_.term == 2) {
      split = true;
      break;
    }
    if (v_.phase == 1 || v_.phase == 3 || v_.phase == 9) break;
  }
  if (!split) return kNoSplit;
  cursor_ = request;
  read_line();
  if (v_.phase == 2) {
    t.address = v_.ad;
    ++cursor_;
    read_line();
    t.upper = v_.ad;
    t.command = static_cast<int>(v_.command);
    t.start_line = request;
  } else {
    record_address(t);
  }
  ++cursor_;
  read_line();
  if (v_.phase != 5) return kNoAttribute;
  record_attribute(t, t.command.value_or(static_cast<int>(v_.command)), false);
  for (++cursor_;; ++cursor_) {
    if (cursor_ >= lines_) return kNotFound;
    if (label(VX_SIG_gap)) {
      count_gap(gap_lines, gap_clocks);
      continue;
    }
    read_line();
    if (v_.phase == 3 && v_.command == 12 && same_requester(v_.ad, t)) break;
  }
  *found = cursor_;
  t.start_line = cursor_ - request - *gap_lines;
  ++cursor_;
  read_line();
  if (v_.phase == 5) {
    // record_attribute() overwrites byte_count with the completion's count, so the request's own
    // is saved and put back.
    const std::optional<int> own = t.byte_count;
    record_attribute(t, 12, false);
    t.byte_count_at_completion = t.byte_count;
    t.byte_count = own;
  }
  return kFound;
}
