/*
 * Keeps a window of listing rows over a long trace, backed by a ring of fetched rows. v1_ and v2_
 * are the ring slots of the first and last visible row, k1_ and k2_ those of the oldest and newest
 * cached row; the value kRing means none. Scrolling first uses cached rows and then runs a fill
 * job, whose rows reach the ring through InsertRow. Fill, locate, search and export share the one
 * job_ and the reading loop in RunJob. Lines count from 0, samples from the trigger, and a line
 * may have no row.
 */
#include "gui/windows/xlister_model.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "gui/windows/lister_common.h"

namespace {

constexpr int kAllRows = 0;

bool Contains(const std::string& text, const std::string& what, bool ignoreCase) {
  return ignoreCase ? strcasestr(text.c_str(), what.c_str()) != nullptr
                    : text.find(what) != std::string::npos;
}

}  // namespace

XListerModel::XListerModel(XListerHost* host) : host_(host), ring_(kRing) {
  for (XListerRow& r : ring_) r.text = kNotYetUploaded;
}

int XListerModel::VisibleRows() const { return v1_ == kRing ? 0 : Dist(v2_, v1_) + 1; }

int XListerModel::CachedRows() const { return k1_ == kRing ? 0 : Dist(k2_, k1_) + 1; }

// Unless the window is full, the newest cached row lies inside it, so the count runs from v1_ to
// k2_.
int XListerModel::VisibleCached() const {
  return state_ == kFull ? VisibleRows() : Dist(k2_, v1_) + 1;
}

// The two states without rows drop the cache marks, while v1_ and v2_ stay, so the window keeps
// its size for the next fill.
void XListerModel::SetState(State s) {
  state_ = s;
  if (s == kEmpty || s == kNothing) {
    k1_ = k2_ = kRing;
    Redraw(kAllRows, 0);
  }
}

void XListerModel::ReadTriggerInfo() {
  uint32_t trigger = 0, lines = 0;
  // After an error the former trigger_ and lines_ stay in force.
  if (const char* error = host_->TriggerInfo(&trigger, &lines)) {
    host_->Message(error);
    return;
  }
  trigger_ = int32_t(trigger);
  lines_ = int32_t(lines);
}

// Adds one row at the lower or upper edge of the window, chosen by comparing its sample with the
// top row's. The scroll methods move the window to the edge of the cache before they fetch, so the
// new row adjoins the cached ones. At kEnd nothing newer can follow, so the row goes on top.
void XListerModel::InsertRow(const std::string& text, int32_t sample) {
  const XListerRow row{text, sample};
  const bool newer = state_ != kEnd && sample >= ring_[v1_].sample;
  switch (state_) {
    case kNothing:
      return;
    case kEmpty:
      ring_[v1_] = row;
      k1_ = k2_ = v1_;
      state_ = VisibleRows() == 1 ? kFull : kFilling;
      Redraw(1, 1);
      return;
    case kFilling:
    case kEnd:
      if (newer) {
        k2_ = Step(k2_, 1);
        ring_[k2_] = row;
        if (k2_ == v2_) state_ = kFull;
        const int r = Dist(k2_, v1_) + 1;
        Redraw(r, r);
      } else {
        k1_ = Step(k1_, -1), v1_ = Step(v1_, -1), v2_ = Step(v2_, -1);
        ring_[v1_] = row;
        if (v2_ == k2_) state_ = kFull;
        Redraw(1, CachedRows());
      }
      return;
    case kFull:
      if (newer) {
        v1_ = Step(v1_, 1), v2_ = Step(v2_, 1), k2_ = Step(k2_, 1);
        ring_[v2_] = row;
        // The ring is full when the new row lands on the oldest one; that row is given up. The
        // branch below gives up the newest in the same way.
        if (k2_ == k1_) k1_ = Step(k1_, 1);
      } else {
        k1_ = Step(k1_, -1), v1_ = Step(v1_, -1), v2_ = Step(v2_, -1);
        ring_[v1_] = row;
        if (k1_ == k2_) k2_ = Step(k2_, -1);
      }
      Redraw(kAllRows, 0);
      return;
  }
}

int XListerModel::Run(XListerJob::Kind kind, int32_t start, int32_t count, int forward,
                      int32_t result, const std::string& text) {
  // The job's outcome comes back in job_.result, which the next Run overwrites. A nonzero return
  // means that the job was cancelled or failed.
  job_ = XListerJob{start, count, forward, kind, result, text};
  return host_->RunProgress(*this);
}

int XListerModel::RunJob(XListerProgress& progress) {
  XListerJob& j = job_;
  int32_t s = j.start;
  const int32_t n = lines_;
  if (s < 0 || s >= n) return 0;
  int32_t w = std::min(kChunk, j.forward ? n - s : s + 1);
  int32_t gathered = 0;
  std::ofstream out;
  std::vector<std::optional<std::string>> slots;
  bool done = false;
  for (uint64_t pass = 1; !done && gathered < j.count && s >= 0 && s < n; ++pass) {
    char info[80];
    std::snprintf(info, sizeof info, "Read %lu from max. %lu lines", (unsigned long)(w * pass),
                  (unsigned long)n);
    const unsigned percent = unsigned(std::min<uint64_t>(100, pass * w * 100 / n));
    if (progress.Update(percent, info)) return 1;  // the export file closes with out
    if (j.kind == XListerJob::kExport && pass == 1) {
      out.open(j.text, std::ios::binary | std::ios::trunc);
      if (!out) {
        host_->Message(kExportOpenError);
        return 1;
      }
    }
    slots.assign(w, std::nullopt);
    // A failed read is no trace end: the rows shown stay, and the user is told.
    if (const char* error = host_->ReadRows(uint32_t(s), uint32_t(w), j.forward, &slots)) {
      host_->Message(error);
      return 1;
    }
    slots.resize(w);
    for (int32_t k = 0; k < w && gathered < j.count && !done; ++k) {
      const int32_t i = j.forward ? k : w - 1 - k;
      // An empty slot is a line without a row and doesn't count towards j.count.
      if (!slots[i]) continue;
      const int32_t line = j.forward ? s + i : s - w + 1 + i;
      const std::string& text = *slots[i];
      ++gathered;
      switch (j.kind) {
        case XListerJob::kFill:
          InsertRow(text, line - trigger_);
          break;
        case XListerJob::kLocate:
          j.result = line, done = true;
          break;
        case XListerJob::kSearch:
          if (Contains(text, j.text, ignoreCase)) j.result = line, done = true;
          break;
        case XListerJob::kExport:
          // Rows come in trace order: nothing after the range's end can follow.
          if (line > j.result) {
            done = true;
            break;
          }
          out << text << '\n';
          // Flushing each row makes a write error show up at the row that met it.
          out.flush();
          if (!out) {
            host_->Message(kExportWriteError);
            return 1;
          }
          break;
      }
    }
    if (j.forward) {
      s += w;
      w = std::min(w, n - s);
      if (j.kind == XListerJob::kExport && s > j.result) done = true;
    } else {
      s -= w;
      w = std::min(w, s + 1);
    }
  }
  // A forward fill that ran short has met the end of the trace. The state change turns the
  // remaining rows from not yet uploaded to blank.
  if (j.kind == XListerJob::kFill && j.forward && gathered < j.count) {
    if (state_ == kEmpty) SetState(kNothing);
    if (state_ == kFilling) {
      state_ = kEnd;
      Redraw(kAllRows, 0);
    }
  }
  return 0;
}

int XListerModel::GotoSample(long sample, int report) {
  const long low = -long(trigger_), high = long(lines_) - 1 - trigger_;
  if (sample < low || sample > high) {
    if (report) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "ERROR: %ld is an invalid sample number.\nValid range is from %ld to %ld",
                    sample, low, high);
      host_->Message(text);
    }
    return 0;
  }
  SetState(kEmpty);
  if (const int rows = VisibleRows()) Fill(int32_t(sample + trigger_), rows, 1);
  RefreshScroll();
  SelectCrossRef();
  return 1;
}

void XListerModel::GotoLine(long line) {
  if (line < 0 || line >= lines_) return;
  GotoSample(line - trigger_, 0);
}

void XListerModel::AfterScroll() {
  Redraw(kAllRows, 0);
  RefreshScroll();
  SelectCrossRef();
}

void XListerModel::ScrollDown(int n) {
  switch (state_) {
    case kEmpty:
      GotoSample(0, 0);
      return;
    case kFilling:
      // The window isn't full yet, so its missing rows are fetched and n is not used.
      Fill(LineOf(k2_) + 1, Dist(v2_, k2_), 1);
      break;
    case kFull: {
      const int below = Dist(k2_, v2_);
      if (n <= below) {
        v1_ = Step(v1_, n), v2_ = Step(v2_, n);
      } else {
        // With 3 cached rows below and n = 10, the window moves by 3 and the other 7 are fetched.
        v1_ = Step(v1_, below), v2_ = Step(v2_, below);
        Fill(LineOf(k2_) + 1, n - below, 1);
      }
      break;
    }
    case kEnd:
    case kNothing:
      return;
  }
  AfterScroll();
}

void XListerModel::ScrollUp(int n) {
  if (state_ == kEmpty) {
    GotoSample(0, 0);
    return;
  }
  if (state_ == kNothing) return;
  const int above = Dist(v1_, k1_);
  const int m = std::min(n, above);
  // Moving up by m pushes out the blank rows at the bottom: with 5 blank rows and m = 6 the window
  // becomes full. This must be tested before v2_ moves.
  if ((state_ == kFilling || state_ == kEnd) && Dist(v2_, k2_) <= m) state_ = kFull;
  v1_ = Step(v1_, -m), v2_ = Step(v2_, -m);
  if (n > above && LineOf(v1_) != 0) Fill(LineOf(v1_) - 1, n - above, 0);
  AfterScroll();
}

void XListerModel::ScrollHit(int part, int thumb) {
  switch (part) {
    case 1:
      ScrollUp(1);
      break;
    case 2:
      ScrollDown(1);
      break;
    case 3:
    case 4:
      // Each page press notifies twice.
      pageFlag_ = !pageFlag_;
      // Of the two notifications, the one that sets the flag scrolls and the other is dropped.
      if (!pageFlag_) break;
      if (part == 3)
        ScrollUp(VisibleRows());
      else
        ScrollDown(VisibleRows());
      break;
    case 7:
      GotoLine(thumb);
      break;
  }
}

void XListerModel::StartWindow(int rows) {
  if (v1_ != kRing) return;
  v1_ = 0;
  // At least one row and at most the whole ring, so the window can't overlap itself.
  v2_ = std::clamp(rows, 1, kRing) - 1;
}

void XListerModel::Resize(int rows) {
  if (v1_ == kRing) return StartWindow(rows);
  const int diff = std::clamp(rows, 1, kRing) - VisibleRows();
  if (diff == 0) return;
  switch (state_) {
    case kEmpty:
    case kNothing:
      v2_ = Step(v2_, diff);
      break;
    case kFilling:
    case kEnd:
      if (diff > 0) {
        const int free = Dist(k1_, v2_);
        // A window growing over the oldest cached rows drops them. With free = 3 and diff = 5, k1_
        // moves on by 3 and ends one slot past the new v2_.
        if (diff >= free) k1_ = Step(k1_, diff - free + 1);
      } else if (Dist(v2_, k2_) <= -diff) {
        state_ = kFull;
      }
      v2_ = Step(v2_, diff);
      break;
    case kFull: {
      const int below = Dist(k2_, v2_), free = Dist(k1_, v2_);
      v2_ = Step(v2_, diff);
      if (diff > below) {
        state_ = kFilling;
        if (diff >= free) k1_ = Step(k1_, diff - free + 1);
        Fill(LineOf(k2_) + 1, Dist(v2_, k2_), 1);
      }
      break;
    }
  }
  AfterScroll();
}

// Rows are counted from 1. The result may refer to a ring slot, whose text changes when InsertRow
// reuses it.
const std::string& XListerModel::RowText(int r) const {
  static const std::string dashes = kNoRow, notYet = kNotYetUploaded, empty;
  if (r < 1 || r > VisibleRows()) return dashes;
  const bool cached =
      state_ == kFull || ((state_ == kFilling || state_ == kEnd) && r <= Dist(k2_, v1_) + 1);
  if (cached) return ring_[Step(v1_, r - 1)].text;
  return state_ == kEmpty || state_ == kFilling ? notYet : empty;
}

XListerScrollbar XListerModel::Scrollbar() const {
  if (state_ == kEmpty || state_ == kNothing) return {1, 101, 100, 1, 1};
  const int first = LineOf(v1_), last = LineOf(state_ == kFull ? v2_ : k2_);
  const int page = last - first + 1;
  // The position is a trace line, which ScrollHit passes back to GotoLine as thumb.
  return {0, lines_ + page, page, first, 1};
}

void XListerModel::SelectRows(int row, int count) {
  const int visible = VisibleRows();
  row = std::max(row, 1);
  count = std::min(count, visible - row + 1);
  if (state_ == kEmpty || state_ == kNothing || count < 1) {
    selFirst = 0, selLast = -1;
    return;
  }
  // h is the offset of the last cached row from the top. If 5 rows are cached, h is 4; selecting
  // rows 3 to 6 ends at offset 5, so the selection is cut at the newest cached row.
  const int h = state_ == kFull ? visible : Dist(k2_, v1_);
  if (state_ == kFull || row + count - 2 <= h) {
    selFirst = RowLine(row), selLast = RowLine(row + count - 1);
  } else if (row - 1 <= h) {
    selFirst = RowLine(row), selLast = LineOf(k2_);
  } else {
    selFirst = 0, selLast = -1;
  }
}

void XListerModel::SelectCrossRef() {
  if (!Open()) return;
  view_->SelectListRows(1, 0);
  if (selLast < selFirst || state_ == kEmpty || state_ == kNothing) return;
  const int32_t s1 = selFirst - trigger_, s2 = selLast - trigger_;
  const int rows = VisibleCached();
  auto sample = [&](int r) { return ring_[Step(v1_, r - 1)].sample; };
  if (sample(rows) < s1 || sample(1) > s2) return;
  int a = 1, b = rows;
  while (a <= rows && sample(a) < s1) ++a;
  while (b >= a && sample(b) > s2) --b;
  // The range can fall between two rows: for samples 5 to 6 and rows at 3 and 9, a ends at 2 and b
  // at 1, and nothing is marked.
  if (a <= b) view_->SelectListRows(a, b);
}

int XListerModel::FindText(const std::string& text) {
  searchText = text.substr(0, kSearchTextMax);
  if (state_ == kEmpty || state_ == kNothing) {
    host_->Message(PatternNotFound(searchText));
    return 0;
  }
  // A repeated search goes on after the last hit, a first one starts at the top visible row.
  const int32_t start = nextSearch == -1 ? RowLine(1) : nextSearch;
  if (Run(XListerJob::kSearch, start, lines_, 1, -1, searchText)) return 0;
  const int32_t hit = job_.result;
  if (hit == -1) {
    host_->Message(PatternNotFound(searchText));
    return 0;
  }
  GotoLine(hit);
  // GotoLine has marked the former selection, so the hit is stored and marked after it.
  selFirst = selLast = hit;
  nextSearch = hit + 1;
  SelectCrossRef();
  return 1;
}

int32_t XListerModel::Locate(int32_t line, int forward) {
  if (Run(XListerJob::kLocate, line, 1, forward)) return -1;
  return job_.result;
}

std::optional<TraceXref> XListerModel::CrossRefOut() {
  if (selLast < selFirst) {
    host_->Message(kXrefNoSelection);
    return std::nullopt;
  }
  // The range passed on reaches to the next row's line, or to lines_ if no row follows: for a
  // selection of 40 to 48 and a next row at 53, it is 40 and 53.
  int32_t next = Locate(selLast + 1, 1);
  if (next == -1) next = lines_;
  return TraceXref::FromTransactions(selFirst, next);
}

int XListerModel::ShowCrossRef(int first1, int last1) {
  if (!Open()) {
    selFirst = 0, selLast = -1;
    return 0;
  }
  if (last1 < first1) {
    selFirst = 0, selLast = -1;
    SelectCrossRef();
    return 0;
  }
  int32_t a = first1 - 1;
  // The given line may have no row, so the selection starts at the nearest row at or before it. If
  // none is found, the line itself is kept.
  if (const int32_t r = Locate(a, 0); r != -1) a = r;
  selFirst = a, selLast = last1 - 1;
  GotoLine(a);
  return 1;
}

int XListerModel::Export() {
  if (lines_ == 0) {
    host_->Message(kEmptyListerExport);
    return 0;
  }
  const bool selection = selLast >= selFirst;
  // 1 exports the selection, 2 the range from and to, counted from the trigger, and other values
  // the whole trace.
  int choice = selection ? 1 : 0;
  int from = selection ? selFirst - trigger_ : -100, to = selection ? selLast - trigger_ : 100;
  if (!host_->AskExportRange(&choice, &from, &to, !selection, -trigger_, lines_ - 1 - trigger_))
    return 0;
  int32_t first = 0, last = lines_ - 1;
  if (choice == 1)
    first = selFirst, last = selLast;
  else if (choice == 2)
    first = trigger_ + from, last = trigger_ + to;
  std::string path;
  if (!host_->AskExportFile(&path)) return 0;
  // The last line also goes in as the job's result, where RunJob reads it as the end of the range.
  // Run's zero for success becomes 1 here.
  return Run(XListerJob::kExport, first, last - first + 1, 1, last, path) ? 0 : 1;
}

void XListerModel::Reload() {
  ReadTriggerInfo();
  // Rows aren't fetched here; the next scroll or jump does that.
  SetState(kEmpty);
}
