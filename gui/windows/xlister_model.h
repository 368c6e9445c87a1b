// The transaction lister's model: the trigger figures of the trace, a ring of 200 rows of
// which the window shows a stretch, the selection, the search settings and the jobs that fetch
// rows (fill, locate, search, export). It lives with the frame's handle, so it survives the
// window. Rows, messages, dialogs and the progress window come through XListerHost; the open
// window listens through XListerView. Trace lines here are 0-based, samples are line - T.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gui/windows/trace_xref.h"

struct XListerRow {
  std::string text;
  int32_t sample = 0;
};

// The progress window of a running job; Update answers non-zero once Cancel was pressed.
class XListerProgress {
 public:
  virtual ~XListerProgress() = default;
  virtual int Update(unsigned percent, const char* info) = 0;
};

class XListerModel;

// What the model needs from the card and the user.
class XListerHost {
 public:
  virtual ~XListerHost() = default;
  // The trigger line and line count; null or an error text.
  virtual const char* TriggerInfo(uint32_t* trigger, uint32_t* lines) = 0;
  // count slots of the transaction rows: forward slot i is line + i, backward slot i is
  // line - count + 1 + i; empty where no transaction begins. Null or the error text of a
  // failed read.
  virtual const char* ReadRows(uint32_t line, uint32_t count, int forward,
                               std::vector<std::optional<std::string>>* slots) = 0;
  // A message with the button "OK"; the arrow cursor afterwards.
  virtual void Message(const std::string& text) = 0;
  // Runs model.RunJob under a progress window; 1 when cancelled.
  virtual int RunProgress(XListerModel& model) = 0;
  // The export range dialog in export mode; false for Cancel.
  virtual bool AskExportRange(int* choice, int* from, int* to, bool noSelection, int lower,
                              int upper) = 0;
  // The export file; false for Cancel.
  virtual bool AskExportFile(std::string* path) = 0;
};

// The window's list box and scroll bar, while the window is open.
class XListerView {
 public:
  virtual ~XListerView() = default;
  virtual bool IsOpen() const = 0;
  // Rows first..last (1-based) changed; first 0: every row and the scroll bar.
  virtual void InvalidateRows(int first, int last) = 0;
  virtual void RefreshScrollbar() = 0;
  // Selects list box rows first..last as one range after unselecting all; last < first: none.
  virtual void SelectListRows(int first, int last) = 0;
};

struct XListerJob {
  enum Kind { kFill, kLocate, kSearch, kExport };
  int32_t start = 0;
  int32_t count = 0;
  int forward = 1;
  Kind kind = kFill;
  int32_t result = -1;
  std::string text;  // search text or export file
};

struct XListerScrollbar {
  int minimum, maximum, page, position, step;
};

class XListerModel {
 public:
  static constexpr int kRing = 200;
  static constexpr int kChunk = 50;  // trace lines per read
  static constexpr const char* kNotYetUploaded =
      "******************** NOT YET UPLOADED ********************";
  static constexpr const char* kNoRow =
      "----------------------------------------------------------";
  enum State { kEmpty, kFilling, kFull, kEnd, kNothing };

  explicit XListerModel(XListerHost* host);
  XListerModel(const XListerModel&) = delete;
  XListerModel& operator=(const XListerModel&) = delete;

  void SetView(XListerView* view) { view_ = view; }

  void ReadTriggerInfo();
  // The current job, called by the progress window; 1 when cancelled or stopped by an error
  // (the message shown).
  int RunJob(XListerProgress& progress);
  // 1 when the sample is valid and the rows were filled from it.
  int GotoSample(long sample, int report);
  void GotoLine(long line);
  void ScrollDown(int n);
  void ScrollUp(int n);
  // A scroll bar hit part: 1, 2 a row, 3, 4 a page (every second request), 7 the thumb.
  void ScrollHit(int part, int thumb);
  void StartWindow(int rows);
  void Resize(int rows);
  // List box row r, 1-based.
  const std::string& RowText(int r) const;
  int FindText(const std::string& text);
  // The first transaction at or after (forward) or at or before the line; -1 when none or
  // cancelled.
  int32_t Locate(int32_t line, int forward);
  void SelectRows(int row, int count);
  void SelectCrossRef();
  // The range of the selected transactions, up to the line before the next one; nullopt (and
  // the message shown) without a selection.
  std::optional<TraceXref> CrossRefOut();
  int ShowCrossRef(int first1, int last1);
  int Export();
  void Reload();

  State GetState() const { return state_; }
  int VisibleRows() const;
  int CachedRows() const;
  XListerScrollbar Scrollbar() const;
  int32_t Trigger() const { return trigger_; }
  int32_t Lines() const { return lines_; }

  // Selection, 0-based trace lines; last < first: none.
  int32_t selFirst = 0, selLast = -1;
  int ignoreCase = 1;
  int startFrom = 1;  // search dialog: 1 visible line, 2 trigger, 3 beginning
  std::string searchText = "Error";
  int32_t nextSearch = -1;  // -1: the first visible row

 private:
  static int Dist(int x, int y) { return ((x - y) % kRing + kRing) % kRing; }
  static int Step(int x, int n) { return Dist(x, -n); }
  void SetState(State s);
  void InsertRow(const std::string& text, int32_t sample);
  int32_t LineOf(int ringIndex) const { return ring_[ringIndex].sample + trigger_; }
  int32_t RowLine(int r) const { return LineOf(Step(v1_, r - 1)); }
  int VisibleCached() const;
  // Runs a job of that kind; 1 when cancelled.
  int Run(XListerJob::Kind kind, int32_t start, int32_t count, int forward, int32_t result = -1,
          const std::string& text = {});
  void Fill(int32_t start, int32_t count, int forward) {
    Run(XListerJob::kFill, start, count, forward);
  }
  void AfterScroll();
  bool Open() const { return view_ && view_->IsOpen(); }
  void Redraw(int first, int last) {
    if (Open()) view_->InvalidateRows(first, last);
  }
  void RefreshScroll() {
    if (Open()) view_->RefreshScrollbar();
  }

  XListerHost* host_;
  XListerView* view_ = nullptr;
  State state_ = kEmpty;
  std::vector<XListerRow> ring_;
  int v1_ = kRing, v2_ = 0, k1_ = kRing, k2_ = kRing;
  XListerJob job_;
  int32_t trigger_ = 0, lines_ = 0;
  bool pageFlag_ = false;
};
