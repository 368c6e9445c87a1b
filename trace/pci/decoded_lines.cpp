/*
 * Turns raw trace words into LineFields records, a page of lines at a time, and keeps the pages in
 * a few slots. attach() has to come first, since it sets up the label views that decoding reads
 * through. After that a page is decoded only when its slot holds a different one.
 */
#include "trace/pci/decoded_lines.h"

namespace {

// The kind of each LineFlag.
constexpr int kFlagKinds[kLineFlags] = {
    B_SIG_FRAME, B_SIG_IRDY,     B_SIG_TRDY,     B_SIG_DEVSEL,   B_SIG_STOP,    B_SIG_LOCK,
    B_SIG_INTA,  B_SIG_INTA + 1, B_SIG_INTA + 2, B_SIG_INTA + 3, B_SIG_PERR,    B_SIG_SERR,
    B_SIG_REQ,   B_SIG_GNT,      B_SIG_IDSEL,    B_SIG_SDONE,    B_SIG_SBO,     B_SIG_PAR,
    B_SIG_PAR64, B_SIG_PROTERR,  B_SIG_ACK64,    B_SIG_REQ64,    B_SIG_MARKER0, B_SIG_MARKER1,
    B_SIG_CARRY, B_SIG_NO64,     B_SIG_GAP};

}  // namespace

// Both pointers are kept, not copied from, so the cache and the label table must outlive their use
// here.
void DecodedLines::attach(Data_Container* cache, const int* label_of_kind) {
  cache_ = cache;
  label_of_kind_ = label_of_kind;
  const auto view = [&](int kind) { return cache_->view(label_of_kind_[kind]); };
  ad_ = view(B_SIG_AD32);
  ad_hi_ = view(B_SIG_AD64);
  cbe_ = view(B_SIG_CBE3_0);
  cbe_hi_ = view(B_SIG_CBE7_4);
  state_ = view(B_SIG_BSTATE);
  command_ = view(B_SIG_BUSCMD);
  term_ = view(B_SIG_TERM);
  dp_class_ = view(B_SIG_DPCLASS);
  burst_ = view(B_SIG_BURST);
  flags_ = LabelBits();
  for (int f = 0; f < kLineFlags; ++f) flags_.add(view(kFlagKinds[f]), f);
  forget();
}

// Page numbers are unsigned, so a slot marked -1 matches none of them and is decoded again when
// next asked for.
void DecodedLines::forget() {
  for (Page& p : pages_) p.page = -1;
  hot_page_ = kNoPage;
}

const LineFields* DecodedLines::page_lines(uint32_t page) {
  // Page 5 goes to slot 1 and replaces page 1 there, so a reference from at() holds only until its
  // slot is reused.
  Page& p = pages_[page % kPages];
  if (p.page != page) decode(p, page);
  hot_page_ = page;
  return p.lines;
}

uint32_t DecodedLines::value_past(int kind, uint32_t line) {
  uint32_t v = 0;
  const int label = label_of_kind_[kind];
  return label >= 0 && cache_->read(label, line, &v) == 0 ? v : 0;
}

void DecodedLines::decode(Page& p, uint32_t page) {
  p.page = page;
  const uint32_t first = page * kPageLines;
  for (uint32_t i = 0; i < kPageLines; ++i) {
    LineFields& f = p.lines[i];
    const uint32_t line = first + i;
    if (const uint32_t* w = cache_ ? cache_->line_words(line) : nullptr) {
      f.ad = ad_.of(w);
      f.ad_hi = ad_hi_.of(w);
      f.cbe = cbe_.of(w);
      f.cbe_hi = cbe_hi_.of(w);
      f.state = state_.of(w);
      f.command = command_.of(w);
      f.term = term_.of(w);
      f.dp_class = dp_class_.of(w);
      f.burst = burst_.of(w);
      f.flags = flags_.of(w);
      continue;
    }
    // The slot may still hold another page's values, and the flags below are only ever ORed in.
    f = LineFields();
    if (!cache_) continue;
    f.ad = value_past(B_SIG_AD32, line);
    f.ad_hi = value_past(B_SIG_AD64, line);
    f.cbe = value_past(B_SIG_CBE3_0, line);
    f.cbe_hi = value_past(B_SIG_CBE7_4, line);
    f.state = value_past(B_SIG_BSTATE, line);
    f.command = value_past(B_SIG_BUSCMD, line);
    f.term = value_past(B_SIG_TERM, line);
    f.dp_class = value_past(B_SIG_DPCLASS, line);
    f.burst = value_past(B_SIG_BURST, line);
    for (int n = 0; n < kLineFlags; ++n)
      if (value_past(kFlagKinds[n], line) != 0) f.flags |= 1u << n;
  }
}
