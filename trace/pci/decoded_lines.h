// The decoded-label lister's trace lines: the values of a line read from its
// words once, a page of lines at a time, into a record that the rows, the
// rule machines and the per-line rules all read.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_trace.h"
#include "trace/pci/trace_cache.h"

// The one-bit signals of a line, a bit each; control signals 0 when asserted.
enum LineFlag : int {
  kFrameFlag,
  kIrdyFlag,
  kTrdyFlag,
  kDevselFlag,
  kStopFlag,
  kLockFlag,
  kIntAFlag,  // to kIntAFlag + 3: INTD#
  kPerrFlag = kIntAFlag + 4,
  kSerrFlag,
  kReqFlag,
  kGntFlag,
  kIdselFlag,
  kSdoneFlag,
  kSboFlag,
  kParFlag,
  kPar64Flag,
  kProtErrFlag,
  kAck64Flag,
  kReq64Flag,
  kMarker0Flag,
  kMarker1Flag,
  kCarryFlag,
  kNo64Flag,
  kGapFlag,
  kLineFlags
};

struct LineFields {
  uint32_t ad = 0, ad_hi = 0;
  uint32_t cbe = 0, cbe_hi = 0;
  uint32_t state = 0, command = 0;
  uint32_t term = 0, dp_class = 0, burst = 0;
  uint32_t flags = 0;  // a bit per LineFlag

  uint32_t flag(LineFlag f) const { return (flags >> f) & 1; }
  uint32_t frame() const { return flag(kFrameFlag); }
  uint32_t irdy() const { return flag(kIrdyFlag); }
  uint32_t trdy() const { return flag(kTrdyFlag); }
  uint32_t devsel() const { return flag(kDevselFlag); }
  uint32_t stop() const { return flag(kStopFlag); }
  uint32_t lock() const { return flag(kLockFlag); }
  uint32_t interrupt(int n) const { return (flags >> (kIntAFlag + n)) & 1; }
  uint32_t perr() const { return flag(kPerrFlag); }
  uint32_t sdone() const { return flag(kSdoneFlag); }
  uint32_t sbo() const { return flag(kSboFlag); }
  uint32_t par() const { return flag(kParFlag); }
  uint32_t par64() const { return flag(kPar64Flag); }
  uint32_t prot_err() const { return flag(kProtErrFlag); }
  uint32_t ack64() const { return flag(kAck64Flag); }
  uint32_t req64() const { return flag(kReq64Flag); }
  uint32_t carry() const { return flag(kCarryFlag); }
  uint32_t no64() const { return flag(kNo64Flag); }
  bool gap() const { return flag(kGapFlag); }
};

class DecodedLines {
 public:
  // The labels of each kind (-1: none) in the trace of the cache.
  void attach(Data_Container* cache, const int* label_of_kind);
  // Every page read again: a new listing.
  void forget();
  // A line past the end, or one that cannot be read, has the values
  // Data_Container::read gives it, 0 where it gives none. Always inlined:
  // the checks ask for several lines on every line.
  __attribute__((always_inline)) const LineFields& at(uint32_t line) {
    const uint32_t page = line / kPageLines;
    // Most lines asked for are on the page of the line asked for before.
    if (page != hot_page_) hot_ = page_lines(page);
    return hot_[line % kPageLines];
  }

 private:
  static constexpr uint32_t kPageLines = Data_Container::kPageLines;
  // Pages in direct-mapped slots: a line, those just before it and the
  // next one are at hand together.
  static constexpr uint32_t kPages = 4;
  struct Page {
    int64_t page = -1;
    LineFields lines[kPageLines];
  };
  const LineFields* page_lines(uint32_t page);
  void decode(Page& p, uint32_t page);
  uint32_t value_past(int kind, uint32_t line);

  Data_Container* cache_ = nullptr;
  const int* label_of_kind_ = nullptr;
  LabelView ad_, ad_hi_, cbe_, cbe_hi_, state_, command_, term_, dp_class_, burst_;
  LabelBits flags_;
  Page pages_[kPages];
  // The page asked for last; no line is on page kNoPage.
  static constexpr uint32_t kNoPage = ~uint32_t{0};
  uint32_t hot_page_ = kNoPage;
  const LineFields* hot_ = nullptr;
};
