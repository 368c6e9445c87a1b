/*
 * Shows the bus cycle trace as a grid of text lines and searches, exports and cross-references it.
 * The grid pulls its size and lines through BListerSource, whose GetSize also refreshes the
 * trigger line that sample jumps depend on. Selection, search state and scroll position live in
 * the handle, so a newly opened window picks them up. Search and export run as progress tasks:
 * Find and Export store the job's figures in members, and the task function looks up the open
 * window and works from them.
 */
#include "gui/windows/blister_win.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/print.h"
#include "gui/shell/process_win.h"
#include "gui/shell/qrmhelp.h"
#include "gui/widgets/grid.h"
#include "gui/windows/savesel_win.h"
#include "gui/windows/trace_xref.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "CycleLister.Box";
constexpr const char* kColorPrefix = "BLister";
constexpr unsigned short kDefaultColor = 3;
constexpr int kGridRows = 100, kGridCols = 100;
constexpr int kTriggerAlarm = 1;
// Lines fetched per step. Progress and cancelling are handled once per block, so larger blocks
// react later.
constexpr uint32_t kSearchBlock = 1000, kExportBlock = 1024;
// The grid's panel follows the window's size (NDWgt::SetResizeFlags).
constexpr int kStretch = 0x33;

// clang-format off
constexpr ListerTool kTools[] = {
    {"IButStart", kToolStart}, {"IButStop", kToolStop}, {"IButTrigger", kToolTrigger},
    {"IButXRef", kToolXref}, {"IButPrint", kToolPrint}, {"IButSearch", kToolSearch},
};
// clang-format on

// The trace figures from the session; false on an error or without one.
bool TraceFigures(uint32_t* trigger, uint32_t* lines) {
  int flags = 0;
  return !TheCardSession().trigger_info(trigger, lines, &flags);
}

// Lines first .. first + count - 1 (0-based) of the bus cycle lister; empty where none.
struct LineBlock {
  // Declared before error because members are initialised in this order and the read for error
  // fills rows. Entries start as null, and one left null marks the end of the trace for the
  // callers.
  std::vector<char*> rows;
  const char* error = nullptr;
  LineBlock(uint32_t first, uint32_t count)
      : rows(count, nullptr),
        error(TheCardSession().read_buscycle_lister(first, count, rows.data())) {}
  // Hands the row strings back to the session, which is why copying is deleted: two copies would
  // release the same rows.
  ~LineBlock() { TheCardSession().erase_lister(rows.data(), uint32_t(rows.size())); }
  LineBlock(const LineBlock&) = delete;
  LineBlock& operator=(const LineBlock&) = delete;
};

// A block the card could not give ends the job: it is no end of the trace.
void* ReadFailed(const char* error) {
  // The null result matches that of a cancelled job; a job that ran to its end returns progress.
  ShowMessage(error, "OK");
  AppFrame::SetCursorAll(false);
  return nullptr;
}

BlisterWinBLister* OpenWin() {
  auto* h = TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister);
  return h ? h->Win() : nullptr;
}

}  // namespace

void* BListerSearchTask(ProcessWinProcess* progress) {
  BlisterWinBLister* w = OpenWin();
  return w ? w->Search(progress) : nullptr;
}

void* BListerExportTask(ProcessWinProcess* progress) {
  BlisterWinBLister* w = OpenWin();
  return w ? w->ExportText(progress) : nullptr;
}

// ---- the handle ----

BlisterWinBLister* WinBListerHandle::Win() const {
  return dynamic_cast<BlisterWinBLister*>(Window());
}

NDWin* WinBListerHandle::Open() {
  BlisterWinBLister* w = MakeWindow();
  w->Show();
  return w;
}

BlisterWinBLister* WinBListerHandle::MakeWindow() { return new BlisterWinBLister(this); }

void WinBListerHandle::Reload(int) {
  // The window exists before OnInit has built its grid, and AfterReload uses the grid unchecked.
  if (BlisterWinBLister* w = Win(); w && w->QueryGrid()) w->AfterReload();
}

// Gives 1 only when the lines were selected; without a window, a grid or a proper range the
// selection stays as it was.
int WinBListerHandle::ShowCrossRef(int first, int last) {
  BlisterWinBLister* w = Win();
  if (!w || !w->QueryGrid() || last < first) return 0;
  w->QueryGrid()->SelectLines(first, last, true);
  selFirst = first, selLast = last;
  return 1;
}

// ---- the grid source ----

BListerSource::BListerSource(WinBListerHandle* handle) : handle_(handle) {
  colors.colors.fill(kDefaultColor);
}

void BListerSource::GetSize(int& rows, int& columns) {
  if (!TheFrame->traceUploaded) TheFrame->StopAnalyzer(0);
  uint32_t trigger = 0, n = 0;
  if (!TraceFigures(&trigger, &n)) n = 0;
  lines = int32_t(n);
  // Set even when the figures could not be read, so that the Alarm handler stops rearming itself.
  // The trigger is then -1 and GotoSample does nothing.
  sized = true;
  handle_->trigger = n > 0 ? int32_t(trigger) : -1;
  rows = lines;
  columns = 1;
}

void BListerSource::GetParams(int row, int, GridParams& params) {
  params.maxLength = 1024;
  std::string text;
  if (row <= lines) {
    LineBlock block(uint32_t(row - 1), 1);
    if (block.error)
      text = kUploadError;
    else if (block.rows[0])
      text = block.rows[0];
  }
  const std::optional<unsigned short> color = colors.ColorOf(text);
  params.colour = color ? (unsigned char)*color : kNoColor;
  params.text = text;
}

// Mirrors the grid's selection into the handle, where saving, export and cross-referencing read
// it.
void BListerSource::SelectionChanged(int firstRow, int lastRow) {
  handle_->selFirst = firstRow, handle_->selLast = lastRow;
}

// ---- the window ----

BlisterWinBLister::BlisterWinBLister(WinBListerHandle* handle)
    : BlisterWinBLister(handle, kTools) {}

// Taking the tools as a span lets a derived class supply its own buttons; presses and menu choices
// go through the virtual ToolButton and MenuItem.
BlisterWinBLister::BlisterWinBLister(WinBListerHandle* handle, std::span<const ListerTool> tools)
    : NDWin("blister", "WinBLister", nullptr), handle_(handle), source_(handle) {
  GetNamedWgt("Toolbar");
  GetNamedWgt("PanelLBox")->SetResizeFlags(kStretch);
  SetWgtNfyHandler(this, NDNfy::Init, &BlisterWinBLister::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &BlisterWinBLister::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::Alarm, [this](NDWgt* w, NDEvent* ev) {
    DefNfy(w, NDNfy::Alarm, ev);
    if (ev->AlarmGetData() != kTriggerAlarm) return;
    // AfterReload clears sized and GetSize sets it again. A jump before that would use the trigger
    // of the previous trace.
    if (source_.sized)
      GotoSample(0);
    else
      StartAlarm(kTriggerAlarm, 0);  // the grid has not reloaded yet
  });
  SetWgtNfyHandler(this, NDNfy::MenuChoice,
                   [this](NDWgt*, NDEvent*) { MenuItem(QueryMBar()->ChosenGetId()); });
  SetWgtNfyHandler(GetNamedWgt("STEdGoTo"), NDNfy::Key, &BlisterWinBLister::OnGoTo);
  for (const ListerTool& t : tools)
    SetWgtNfyHandler(GetNamedWgt(t.name), NDNfy::Pressed,
                     [this, type = t.type](NDWgt*, NDEvent*) { ToolButton(type); });
}

// The grid was given pointers to this window, its panel and source_, so it goes before any of them
// is torn down.
BlisterWinBLister::~BlisterWinBLister() { grid_.reset(); }

void BlisterWinBLister::ReadColors() {
  colors_.Read(kColorPrefix);
  // The source has its own copy, so a change to colors_ reaches the grid's lines only through this
  // assignment.
  source_.colors = colors_;
}

void BlisterWinBLister::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  ReadColors();
  // Taken before SetWinTitle runs, so that AfterReload can start again from the same text.
  label_ = QueryText();
  TheFrame->SetWinTitle(this, 1);
  GridOptions o;
  o.rowHeight = 20;
  o.columnWidth = 3000;
  o.titleRowHeight = 0;
  o.titleColumnWidth = 0;
  o.areaA = 1, o.areaB = 1, o.resizableA = 1, o.resizableB = 1;
  o.areaAPlus = 0, o.areaBPlus = 1, o.areaA2 = 1, o.areaB2 = 0;
  o.textColour = NDColor::Res("vorn2", "FgColor");
  o.background = NDColor::Res("vorn2", "BgColor");
  o.cellPen = NDPen(NDPen::Invisible);
  o.font = NDFont::Res("Font", "Fixed");
  auto* panel = static_cast<NDPanel*>(GetNamedWgt("PanelLBox"));
  grid_ = std::make_unique<Grid>(this, panel, &source_, &o, kGridRows, kGridCols);
  grid_->EnableSelection(true);
  grid_->SelectLines(handle_->selFirst, handle_->selLast, false);
  // A row remembered from the last close takes precedence over the trigger.
  if (handle_->firstVisible > 0)
    grid_->GoCell(handle_->firstVisible, 1, false);
  else
    GotoSample(0);
  GetNamedWgt("STEdGoTo")->SetHelpStr(kGoToTip);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel("&Save to file...")) save->SetEnabled(false);
}

void BlisterWinBLister::OnTerminate(NDWgt* w, NDEvent* ev) {
  TheFrame->SaveWinBox(this, kBoxKey);
  // Stored 1-based: a window closed at position 0 stores 1, which OnInit can tell from 0 for none.
  if (grid_) handle_->firstVisible = grid_->QueryVPos() + 1;
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void BlisterWinBLister::AfterReload() {
  ReadColors();
  // With lines at 0, GetParams answers with empty text until GetSize has taken the new figures.
  source_.lines = 0;
  source_.sized = false;
  grid_->PostReload();
  // To the new trace's trigger once the grid has reloaded (its reload puts the cursor on top).
  StartAlarm(kTriggerAlarm, 0);
  SetText(label_);
  TheFrame->SetWinTitle(this, 1);
}

void BlisterWinBLister::GotoSample(long sample) {
  if (handle_->trigger == -1 || !grid_) return;
  grid_->GoCell(int(sample + handle_->trigger + 1), 1, false);
}

void BlisterWinBLister::OnGoTo(NDWgt* w, NDEvent* ev) {
  if (ev->KbUserGetKey() != NDKey::Enter) return;
  ev->MarkHandled();
  long sample = 0;
  if (!ParseSampleNumber(w->QueryText(), &sample)) {
    ShowMessage(kSampleFormatError, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  GotoSample(sample);
}

int BlisterWinBLister::Find(const std::string& text) {
  handle_->searchText = text.substr(0, kSearchTextMax);
  // A stored continuation point wins; otherwise the search starts at the first visible line.
  searchStart_ = handle_->nextSearch ? handle_->nextSearch : (grid_ ? grid_->QueryVPos() + 1 : 1);
  found_ = 0;
  if (!ProcessWinProcess::RunTask(kBListerSearchTask)) return 0;
  // Lines count from 1, so 0 can only mean that the job ended without a match.
  if (found_ == 0) {
    ShowMessage(PatternNotFound(handle_->searchText), "OK");
    AppFrame::SetCursorAll(false);
    return 0;
  }
  grid_->SelectLines(found_, found_, true);
  handle_->selFirst = handle_->selLast = found_;
  handle_->nextSearch = found_ + 1;
  return 1;
}

void* BlisterWinBLister::Search(ProcessWinProcess* progress) {
  uint32_t trigger = 0, n = 0;
  const int32_t start = searchStart_;
  // Returning progress with found_ still 0 makes an empty trace count as a finished search without
  // a match.
  if (!TraceFigures(&trigger, &n) || n == 0 || start == 0) return progress;
  const std::string& what = handle_->searchText;
  const bool ignoreCase = handle_->ignoreCase != 0;
  // Here a is a 1-based line, hence a - 1 for the read. The 64-bit type keeps the last step from
  // overflowing.
  for (int64_t a = start; a <= int64_t(n); a += kSearchBlock) {
    LineBlock block(uint32_t(a - 1), kSearchBlock);
    if (block.error) return ReadFailed(block.error);
    for (uint32_t i = 0; i < kSearchBlock; ++i) {
      const char* row = block.rows[i];
      if (!row) return progress;  // the trace ended
      if (ignoreCase ? strcasestr(row, what.c_str()) != nullptr
                     : std::string_view(row).find(what) != std::string_view::npos) {
        found_ = int32_t(a + i);
        return progress;
      }
    }
    char info[80];
    const uint64_t done = uint64_t(a - start), total = n - start + 1;
    std::snprintf(info, sizeof info, "Read %lu lines of max. %lu lines", (unsigned long)done,
                  (unsigned long)total);
    if (progress->SetProgress((unsigned short)std::min<uint64_t>(100, done * 100 / total), info))
      return nullptr;
  }
  return progress;
}

void BlisterWinBLister::Export() {
  uint32_t trigger = 0, n = 0;
  if (!TraceFigures(&trigger, &n) || n == 0) {
    ShowMessage(kEmptyListerExport, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  const long t = long(trigger);
  const bool selection = handle_->selLast >= handle_->selFirst;
  int choice = selection ? SaveselWinSaveSel::kSelection : SaveselWinSaveSel::kAll;
  long from = selection ? handle_->selFirst - 1 - t : -100;
  long to = selection ? handle_->selLast - 1 - t : 100;
  if (!SaveselWinSaveSel::Run(&choice, &from, &to, !selection, -t, long(n) - 1 - t, 1)) return;
  // The whole trace is the default; a selection or range replaces it, with samples turned back
  // into 1-based lines.
  exportFirst_ = 1, exportLast_ = int32_t(n);
  if (choice == SaveselWinSaveSel::kSelection)
    exportFirst_ = handle_->selFirst, exportLast_ = handle_->selLast;
  else if (choice == SaveselWinSaveSel::kRange)
    exportFirst_ = int32_t(from + t + 1), exportLast_ = int32_t(to + t + 1);
  if (!SelectExportFile(&exportFile_)) return;
  ProcessWinProcess::RunTask(kBListerExportTask);
}

void* BlisterWinBLister::ExportText(ProcessWinProcess* progress) {
  std::ofstream out(exportFile_, std::ios::binary | std::ios::trunc);
  if (!out) {
    ShowMessage(kExportOpenError, "OK");
    AppFrame::SetCursorAll(false);
    return progress;
  }
  const uint32_t total = uint32_t(exportLast_ - exportFirst_ + 1);
  for (int64_t line = exportFirst_ - 1; line < exportLast_; line += kExportBlock) {
    char info[80];
    const uint64_t done = uint64_t(line - (exportFirst_ - 1));
    std::snprintf(info, sizeof info, "Exported %lu from %lu lines", (unsigned long)done,
                  (unsigned long)total);
    // Reported before the block is read, so the first call shows 0. Cancelling leaves the blocks
    // written so far in the file.
    if (progress->SetProgress((unsigned short)(done * 100 / total), info)) return nullptr;
    LineBlock block(uint32_t(line), kExportBlock);
    if (block.error) return ReadFailed(block.error);
    // The last block may reach past the requested range, so the line bound is checked as well as
    // the null that ends the trace.
    for (uint32_t i = 0; i < kExportBlock && line + i < exportLast_ && block.rows[i]; ++i)
      out << block.rows[i] << '\n';
  }
  return progress;
}

void BlisterWinBLister::CrossReference() {
  if (handle_->selLast < handle_->selFirst) {
    ShowMessage(kXrefNoSelection, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  const TraceXref x{handle_->selFirst, handle_->selLast};
  TheFrame->CrossRefWaveDisp(x.first, x.last);
  TheFrame->CrossRefXlister(x.first, x.last);
  TheFrame->CrossRefBusAct(x.first, x.last);
}

// The picked colours are written first, because ReadColors reads them back and passes them to the
// source before the grid is refreshed.
void BlisterWinBLister::ColorDialog() {
  if (!XlisterWinColorPicker::Run(&colors_)) return;
  colors_.Write(kColorPrefix);
  ReadColors();
  if (grid_) grid_->Refresh();
}

// Gives 1 for a handled id and 0 for an unknown one, so an override can tell them apart.
// StartAnalyzer and StopAnalyzer are empty here and take effect only where a derived class
// overrides them.
int BlisterWinBLister::MenuItem(int id) {
  switch (id) {
    case kLoad:
      TheFrame->LoadWaveformFile();
      break;
    case kSave:
      TheFrame->SaveWaveformFile(handle_->selFirst, handle_->selLast);
      break;
    case kExport:
      Export();
      break;
    case kPrint:
      PrintActiveWin();
      break;
    case kClose:
      RequestTerminate();
      break;
    case kStart:
      StartAnalyzer();
      break;
    case kStop:
    case kStopTrace:
      StopAnalyzer();
      break;
    case kSearch:
      BlisterWinSearch::Run(this);
      break;
    case kColors:
      ColorDialog();
      break;
    case kHelp:
      ShowHelpOnWin(*this);
      break;
    case kAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      return 0;
  }
  return 1;
}

// Unknown types are ignored without a result, unlike in MenuItem.
void BlisterWinBLister::ToolButton(int type) {
  switch (type) {
    case kToolStart:
      StartAnalyzer();
      break;
    case kToolStop:
    case kToolStopTrace:
      StopAnalyzer();
      break;
    case kToolTrigger:
      GotoSample(0);
      break;
    case kToolXref:
      CrossReference();
      break;
    case kToolPrint:
      PrintActiveWin();
      break;
    case kToolSearch:
      BlisterWinSearch::Run(this);
      break;
    default:
      break;
  }
}
