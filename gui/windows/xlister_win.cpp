/*
 * Puts the transaction lister's model on screen and links it to the card and the frame. The handle
 * is the model's host and view at once: it answers requests for trigger figures, rows, dialogs and
 * a progress window, and passes redraws on to the window while one is open. User input runs the
 * other way, from widget notifications through the window into the model, which reports back
 * through the handle. The window keeps no row text; drawing asks the model for each cell.
 */
#include "gui/windows/xlister_win.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/print.h"
#include "gui/shell/process_win.h"
#include "gui/shell/qrmhelp.h"
#include "gui/windows/savesel_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "XactLister.Box";
constexpr const char* kColorPrefix = "XLister";
constexpr int kFillAlarm = 0, kResizeAlarm = 1, kResizeDelayMs = 1000;
constexpr int kRowHeight = 18;
constexpr int kRowWidth = 1500;  // room for the longest rows, reached with the horizontal bar
constexpr int kBlack = 0, kWhite = 1, kDarkBlue = 13;
constexpr int kLeftMiddle = 0;
// How the list and the scroll bar follow the window's size (NDWgt::SetResizeFlags).
constexpr int kStretch = 0x33, kStretchDownAtRight = 0x36;
// Scroll bar hit parts of the model.
constexpr int kLineUp = 1, kLineDown = 2, kPageUp = 3, kPageDown = 4, kThumb = 7;

// clang-format off
constexpr ListerTool kTools[] = {
    {"IButStart", kToolStart}, {"IButStop", kToolStop}, {"IButTrigger", kToolTrigger},
    {"IButXRef", kToolXref}, {"IButPrint", kToolPrint}, {"IButSearch", kToolSearch},
};
// clang-format on

struct JobProgress : XListerProgress {
  ProcessWinProcess* window;
  explicit JobProgress(ProcessWinProcess* w) : window(w) {}
  int Update(unsigned percent, const char* info) override {
    // The cap comes before the narrowing cast, which would turn 65537 into 1.
    return window->SetProgress((unsigned short)std::min(percent, 100u), info);
  }
};

}  // namespace

// The returned pointer is only a flag: progress itself for a finished job, null when RunJob
// reports a cancel or error or no handle exists. RunProgress reads null as cancelled.
void* XListerRunTask(ProcessWinProcess* progress) {
  auto* handle = TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister);
  if (!handle) return nullptr;
  JobProgress p(progress);
  return handle->Model().RunJob(p) ? nullptr : progress;
}

// ---- the handle ----

WinXlisterHandle::WinXlisterHandle(WinKind kind, std::string fullName)
    : WinHandle(kind, std::move(fullName)), model_(this) {
  // The view stays set for the handle's whole life; IsOpen tells whether a window is there, so
  // windows can come and go.
  model_.SetView(this);
}

WinXlisterHandle::~WinXlisterHandle() = default;

XlisterWinXlister* WinXlisterHandle::Win() const {
  return dynamic_cast<XlisterWinXlister*>(Window());
}

NDWin* WinXlisterHandle::Open() {
  XlisterWinXlister* w = MakeWindow();
  w->Show();
  return w;
}

XlisterWinXlister* WinXlisterHandle::MakeWindow() { return new XlisterWinXlister(this); }

void WinXlisterHandle::Reload(int) {
  model_.Reload();
  if (XlisterWinXlister* w = Win()) w->AfterReload();
}

void WinXlisterHandle::RefreshScrollbar() {
  if (XlisterWinXlister* w = Win()) w->RefreshScrollbar();
}

void WinXlisterHandle::InvalidateRows(int first, int last) {
  if (XlisterWinXlister* w = Win()) w->InvalidateRows(first, last);
}

void WinXlisterHandle::SelectListRows(int first, int last) {
  if (XlisterWinXlister* w = Win()) w->SelectListRows(first, last);
}

const char* WinXlisterHandle::TriggerInfo(uint32_t* trigger, uint32_t* lines) {
  if (!TheFrame->traceUploaded) TheFrame->StopAnalyzer(0);
  TheFrame->SendCommand("trigger_info()", 1);
  if (CmdError) {
    // The copy in answer_ keeps the returned pointer valid past later commands, until the next
    // trigger_info error.
    answer_ = CmdError;
    return answer_.c_str();
  }
  // An answer of 1200,4096 gives trigger 1200 and 4096 lines. Without a comma right after the
  // first number the line count is 0, and an empty answer gives 0 for both.
  const char* text = CmdAnswer ? CmdAnswer : "";
  char* end = nullptr;
  *trigger = uint32_t(std::strtoul(text, &end, 10));
  *lines = *end == ',' ? uint32_t(std::strtoul(end + 1, nullptr, 10)) : 0;
  return nullptr;
}

const char* WinXlisterHandle::ReadRows(uint32_t line, uint32_t count, int forward,
                                       std::vector<std::optional<std::string>>* slots) {
  // Without a session the rows stay empty, and that is no error.
  if (!TheFrame->Session()) return nullptr;
  CardSession& session = TheCardSession();
  std::vector<char*> rows(count, nullptr);
  const char* error = session.read_transaction_lister(line, count, forward, rows.data());
  // The slots are written by index, so the caller must have sized them to count. The texts are
  // copied before erase_lister gets the array, also after a failed read; null entries leave their
  // slot as it was.
  for (uint32_t i = 0; i < count; ++i)
    if (rows[i]) (*slots)[i] = rows[i];
  session.erase_lister(rows.data(), count);
  return error;
}

void WinXlisterHandle::Message(const std::string& text) {
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
}

int WinXlisterHandle::RunProgress(XListerModel&) {
  const bool done = ProcessWinProcess::RunTask(kXListerTask) != nullptr;
  RefreshScrollbar();
  return done ? 0 : 1;
}

bool WinXlisterHandle::AskExportRange(int* choice, int* from, int* to, bool noSelection, int lower,
                                      int upper) {
  long f = *from, t = *to;
  if (!SaveselWinSaveSel::Run(choice, &f, &t, noSelection, lower, upper, 1)) return false;
  *from = int(f), *to = int(t);
  return true;
}

bool WinXlisterHandle::AskExportFile(std::string* path) { return SelectExportFile(path); }

// ---- the window ----

XlisterWinXlister::XlisterWinXlister(WinXlisterHandle* handle)
    : XlisterWinXlister(handle, kTools) {}

// A derived window can pass its own tools, whose names are looked up in the layout. The casts are
// unchecked, so LBox has to be a list box and Sb a range widget.
XlisterWinXlister::XlisterWinXlister(WinXlisterHandle* handle, std::span<const ListerTool> tools)
    : NDWin("xlister", "WinXlister", nullptr),
      handle_(handle),
      model_(handle->Model()),
      list_(static_cast<NDLBox*>(GetNamedWgt("LBox"))),
      sb_(static_cast<NDRangeWgt*>(GetNamedWgt("Sb"))) {
  GetNamedWgt("Toolbar");
  list_->SetResizeFlags(kStretch);
  sb_->SetResizeFlags(kStretchDownAtRight);
  SetWgtNfyHandler(this, NDNfy::Init, &XlisterWinXlister::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinShow, &XlisterWinXlister::OnShow);
  SetWgtNfyHandler(this, NDNfy::Alarm, &XlisterWinXlister::OnAlarm);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &XlisterWinXlister::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice,
                   [this](NDWgt*, NDEvent*) { MenuItem(QueryMBar()->ChosenGetId()); });
  SetWgtNfyHandler(list_, NDNfy::LBoxInit, [this](NDWgt* w, NDEvent* ev) {
    list_->SetCounts(kListRows, 1);
    list_->SetTitleExt(0, 0);
    list_->SetRowHeights(1, kListRows, kRowHeight);
    DefNfy(w, NDNfy::LBoxInit, ev);
    list_->SetHVFlags(NDSArea::HBar);  // the own scroll bar "Sb" moves through the rows
  });
  SetWgtNfyHandler(list_, NDNfy::Resize, &XlisterWinXlister::OnListResize);
  SetWgtNfyHandler(list_, NDNfy::DrawCell, &XlisterWinXlister::OnDrawCell);
  SetWgtNfyHandler(list_, NDNfy::MouseDown, &XlisterWinXlister::OnListPress);
  SetWgtNfyHandler(list_, NDNfy::CellClick, [](NDWgt*, NDEvent*) {});
  SetWgtNfyHandler(sb_, NDNfy::ValueChanged, &XlisterWinXlister::OnScroll);
  SetWgtNfyHandler(list_, NDNfy::Key, &XlisterWinXlister::OnListKey);
  SetWgtNfyHandler(GetNamedWgt("STEdGoTo"), NDNfy::Key, &XlisterWinXlister::OnGoTo);
  for (const ListerTool& t : tools)
    SetWgtNfyHandler(GetNamedWgt(t.name), NDNfy::Pressed,
                     [this, type = t.type](NDWgt*, NDEvent*) { ToolButton(type); });
}

void XlisterWinXlister::ReadSettings() {
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  colors_.Read(kColorPrefix);
}

void XlisterWinXlister::SaveSettings() {
  colors_.Write(kColorPrefix);
  TheFrame->SaveWinBox(this, kBoxKey);
}

void XlisterWinXlister::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel("&Save to file...")) save->SetEnabled(false);
  ReadSettings();
  // Kept before SetWinTitle runs, so that AfterReload can restore this text before it sets the
  // title again.
  label_ = QueryText();
  TheFrame->SetWinTitle(this, 1);
  model_.ReadTriggerInfo();
  GetNamedWgt("STEdGoTo")->SetHelpStr(kGoToTip);
  // The selection lives in the model and can be older than this window, which starts with no row
  // marked.
  model_.SelectCrossRef();
}

void XlisterWinXlister::OnShow(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::WinShow, ev);
  // Only an empty model needs filling; a reopened window can find the rows still there. The alarm
  // moves the fill out of the show notification.
  if (TheFrame->traceUploaded && model_.GetState() == XListerModel::kEmpty)
    StartAlarm(kFillAlarm, 0);
}

void XlisterWinXlister::OnAlarm(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Alarm, ev);
  // The model must learn the window's row count once before it fills. Whichever comes first, this
  // alarm or the list's resize, does it.
  if (!resized_) {
    resized_ = true;
    model_.StartWindow(ViewRows());
  }
  if (ev->AlarmGetData() == kFillAlarm)
    model_.GotoSample(0, 0);
  else
    model_.Resize(ViewRows());
}

void XlisterWinXlister::OnTerminate(NDWgt* w, NDEvent* ev) {
  SaveSettings();
  StopAllAlarms();
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void XlisterWinXlister::AfterReload() {
  SetText(label_);
  TheFrame->SetWinTitle(this, 1);
  ReadSettings();
  model_.GotoSample(0, 0);
}

int XlisterWinXlister::ViewRows() const {
  const int h = list_->QueryBox().h - 2;  // inside the frame
  // Rounds up so that a partly shown row counts: a box 365 high leaves 363, and (363 + 17) / 18
  // gives 21, of which 20 are whole. The limits keep at least one row and no more than the list
  // box has.
  return std::clamp((h + kRowHeight - 1) / kRowHeight, 1, kListRows);
}

void XlisterWinXlister::OnListResize(NDWgt*, NDEvent*) {
  list_->SetColWidths(1, 1, std::max(list_->QueryBox().w - 4, kRowWidth));
  if (!resized_) {
    resized_ = true;
    model_.StartWindow(ViewRows());
  }
  // The model's Resize waits for the alarm and uses the size the list has by then.
  StartAlarm(kResizeAlarm, kResizeDelayMs);
}

void XlisterWinXlister::OnDrawCell(NDWgt*, NDEvent*) {
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  if (r < 1 || r > kListRows || c != 1) {
    list_->DrawCellDefault("");
    return;
  }
  const std::string& text = model_.RowText(r);
  const bool selected = r >= selFirstRow_ && r <= selLastRow_;
  const NDBox b = list_->QueryCellBox(r, c);
  const NDBox part = list_->QueryPartBox(NDSArea::Part::Data);
  // Clips to the overlap of the cell and the data area, as a 1500 pixel cell can reach past it. A
  // successful clip has to be undone by DrawClipReset.
  const int x0 = std::max(b.x, part.x), y0 = std::max(b.y, part.y);
  const int x1 = std::min(b.x + b.w, part.x + part.w), y1 = std::min(b.y + b.h, part.y + part.h);
  if (!list_->DrawClipRect({x0, y0, x1 - x0, y1 - y0})) return;
  const std::optional<unsigned short> color = colors_.ColorOf(text);
  // The background goes first because the text is drawn transparently. Selected rows ignore the
  // pattern colour, and rows without a matching pattern are black.
  list_->DrawFillRect(b, selected ? NDColor::Id(kDarkBlue) : NDColor::Res("vorn2", "BgColor"));
  list_->SetFont(NDFont::Res("Font", "Fixed"));
  list_->SetFgColor(selected ? NDColor::Id(kWhite) : NDColor::Id(color ? *color : kBlack));
  list_->SetTransparent(true);
  list_->DrawText({b.x + 4, b.y, b.w - 4, b.h}, text, kLeftMiddle);
  list_->DrawClipReset();
}

void XlisterWinXlister::OnListPress(NDWgt*, NDEvent* ev) {
  int row = 0, col = 0;
  if (!list_->LocateCell(ev->MouseX(), ev->MouseY(), row, col)) return;
  ev->MarkHandled();
  const int anchor = row;
  SelectListRows(row, row);
  int x = ev->MouseX(), y = ev->MouseY();
  // Tracks the drag until the button is released, redrawing only when the row changes; positions
  // outside the cells keep the last row. The model hears of the range once, at the end: a press on
  // row 7 dragged to row 3 gives SelectRows(3, 5).
  while (list_->MouseTrackDown(x, y)) {
    int r = 0, c = 0;
    if (list_->LocateCell(x, y, r, c) && r != row) {
      row = r;
      SelectListRows(std::min(anchor, row), std::max(anchor, row));
    }
  }
  const int first = std::min(anchor, row), last = std::max(anchor, row);
  model_.SelectRows(first, last - first + 1);
  model_.SelectCrossRef();
}

void XlisterWinXlister::InvalidateRows(int, int) { list_->Invalidate(); }

void XlisterWinXlister::RefreshScrollbar() {
  const XListerScrollbar s = model_.Scrollbar();
  // Setting the bar may raise ValueChanged; the flag keeps OnScroll from taking that for the
  // user's move.
  settingBar_ = true;
  sb_->SetRange(s.minimum, s.maximum);
  sb_->SetPage(s.page);
  sb_->SetPos(s.position);
  settingBar_ = false;
}

void XlisterWinXlister::SelectListRows(int first, int last) {
  selFirstRow_ = first, selLastRow_ = last;
  list_->Invalidate();
}

void XlisterWinXlister::OnScroll(NDWgt*, NDEvent*) {
  if (settingBar_) return;
  // The hit part is derived from the distance between the bar's position and the model's. With
  // page 40 and position 100, 101 is a line down, 60 a page up and 117 a thumb move. The line test
  // comes first and so wins when a page is 1.
  const XListerScrollbar s = model_.Scrollbar();
  const int pos = sb_->QueryPos(), delta = pos - s.position;
  if (delta == -1 || delta == 1) {
    model_.ScrollHit(delta < 0 ? kLineUp : kLineDown, pos);
  } else if (delta == -s.page || delta == s.page) {
    // The toolkit's page press comes as two page requests, of which the model takes one.
    for (int twice = 0; twice < 2; ++twice) model_.ScrollHit(delta < 0 ? kPageUp : kPageDown, pos);
  } else if (delta != 0) {
    model_.ScrollHit(kThumb, pos);
  }
  RefreshScrollbar();
}

void XlisterWinXlister::OnListKey(NDWgt*, NDEvent* ev) {
  switch (ev->KbUserGetKey()) {
    case NDKey::Up:
      model_.ScrollUp(1);
      break;
    case NDKey::Down:
      model_.ScrollDown(1);
      break;
    case NDKey::PageUp:
      model_.ScrollUp(model_.VisibleRows());
      break;
    case NDKey::PageDown:
      model_.ScrollDown(model_.VisibleRows());
      break;
    default:
      return;
  }
  ev->MarkHandled();
}

void XlisterWinXlister::OnGoTo(NDWgt* w, NDEvent* ev) {
  if (ev->KbUserGetKey() != NDKey::Enter) return;
  ev->MarkHandled();
  long sample = 0;
  if (!ParseSampleNumber(w->QueryText(), &sample)) {
    ShowMessage(kSampleFormatError, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  model_.GotoSample(sample, 1);
}

void XlisterWinXlister::CrossReference() {
  const std::optional<TraceXref> x = model_.CrossRefOut();
  if (!x) return;
  TheFrame->CrossRefWaveDisp(x->first, x->last);
  TheFrame->CrossRefBLister(x->first, x->last);
  TheFrame->CrossRefBusAct(x->first, x->last);
}

void XlisterWinXlister::ColorDialog() {
  // The picker works on the window's own colours. When it returns true they are saved at once, and
  // the list returns to the trigger.
  if (!XlisterWinColorPicker::Run(&colors_)) return;
  SaveSettings();
  model_.GotoSample(0, 1);
}

// The result tells an override whether the id was taken here, so that it can add entries of its
// own. The handler set in the constructor ignores it.
int XlisterWinXlister::MenuItem(int id) {
  switch (id) {
    case kLoad:
      TheFrame->LoadWaveformFile();
      break;
    case kSave:
      TheFrame->SaveWaveformFile();
      break;
    case kExport:
      model_.Export();
      break;
    case kPrint:
      PrintActiveWin();
      break;
    case kClose:
      RequestTerminate();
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

// StartAnalyzer and StopAnalyzer do nothing unless a derived window overrides them. kToolStopTrace
// is not among kTools, but a derived window can pass a tool with that type.
void XlisterWinXlister::ToolButton(int type) {
  switch (type) {
    case kToolStart:
      StartAnalyzer();
      break;
    case kToolStop:
    case kToolStopTrace:
      StopAnalyzer();
      break;
    case kToolTrigger:
      model_.GotoSample(0, 0);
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
