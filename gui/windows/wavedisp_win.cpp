/*
 * Shows the session's trace in a waveform display and turns menu and tool bar choices into calls
 * on it. Most tool buttons go through MenuItem, which first handles the choices that work without
 * a display and then those that need one. display_ stays null when the session has no data source,
 * so the methods test it before use. The row height and window position are restored in OnInit and
 * saved in OnTerminate; the menu's check mark carries the height in between.
 */
#include "gui/windows/wavedisp_win.h"

#include <strings.h>

#include <QTimer>
#include <QWidget>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/print.h"
#include "gui/shell/qrmhelp.h"
#include "gui/widgets/wave_display.h"
#include "gui/windows/arrsig_win.h"
#include "gui/windows/trace_xref.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsarea.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "WaveLister.Box";
constexpr const char* kHeightKey = "WaveLister.SignalHeight";
constexpr int kMarkerA = 1, kMarkerB = 2;
constexpr int kX = 2, kY = 44, kW = 600, kH = 438;
// From the widget's 1 sample a division out to 10: a stretch of the trace around the trigger.
constexpr int kOpeningZoomOuts = 3;
// The arrange dialog's about item in this layout set.

struct Height {
  // setting is the value stored under kHeightKey and item the menu label. The index in kHeights is
  // the row height given to the display, so Medium is 1.
  const char* setting;
  const char* item;
};
constexpr Height kHeights[] = {
    {"Small", "&Small Height"}, {"Medium", "&Medium Height"}, {"Large", "&Large Height"}};

// Tool bar button ids; 0 to 8 do what the menu items of kToolMenu do.
enum ToolId {
  kToolXref = 12,
  kToolRepaint = 13,
  kToolStart = 14,
  kToolStop = 15,
  kToolStopTrace = 16,
  kToolPrint = 32
};
using W = WavedispWinWaveDisp;
// Indexed by tool id, so the order must match ids 0 to 8 in kTools: IButZoomOut has id 3, and
// entry 3 is kZoomOut.
constexpr int kToolMenu[] = {W::kShowA,   W::kShowB,    W::kRedraw,  W::kZoomOut, W::kZoomIn,
                             W::kTrigger, W::kBNextToA, W::kCenterA, W::kCenterB};
// clang-format off
struct Tool {
  const char* name;
  int id;
};
constexpr Tool kTools[] = {
    {"IButMarkerA", 0}, {"IButMarkerB", 1}, {"IButRedraw", 2}, {"IButZoomOut", 3},
    {"IButZoomIn", 4}, {"IButTrigger", 5}, {"IButBNextA", 6}, {"IButCenterA", 7},
    {"IButCenterB", 8}, {"IButXRef", kToolXref}, {"IButRepaint", kToolRepaint},
    {"IButStart", kToolStart}, {"IButStop", kToolStop}, {"IButPrint", kToolPrint},
};
// clang-format on

// The display also saves its signal list when it goes with a window that outlived the frame.
std::string SendForAnswer(const std::string& command) {
  // A missing frame, a failed command and a null answer all give an empty string, so the caller
  // can't tell them apart.
  if (!TheFrame) return {};
  TheFrame->SendCommand(command.c_str());
  return !CmdError && CmdAnswer ? std::string(CmdAnswer) : std::string();
}

}  // namespace

// ---- the handle ----

WavedispWinWaveDisp* WinWaveDispHandle::Win() const {
  // The cast gives null when there is no window or it is of another class, so callers test the
  // result.
  return dynamic_cast<WavedispWinWaveDisp*>(Window());
}

NDWin* WinWaveDispHandle::Open() {
  WavedispWinWaveDisp* w = MakeWindow();
  w->Show();
  return w;
}

WavedispWinWaveDisp* WinWaveDispHandle::MakeWindow() { return new WavedispWinWaveDisp; }

void WinWaveDispHandle::Reload(int signalsChanged) {
  if (WavedispWinWaveDisp* w = Win()) w->Reloaded(signalsChanged);
}

// Puts marker A on first and marker B on last, then invalidates the area so they get drawn.
// Returns 0 and changes nothing when there is no window, no display or last lies before first.
int WinWaveDispHandle::ShowCrossRef(int first, int last) {
  WavedispWinWaveDisp* w = Win();
  if (!w || !w->Display() || last < first) return 0;
  w->Display()->set_marker(kMarkerA, first);
  w->Display()->set_marker(kMarkerB, last);
  w->Display()->area()->Invalidate();
  return 1;
}

// ---- the window ----

WavedispWinWaveDisp::WavedispWinWaveDisp() : NDWin("wavedisp", "WinWaveDisp", nullptr) {
  GetNamedWgt("ToolBar");
  SetWgtNfyHandler(this, NDNfy::Init, &WavedispWinWaveDisp::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &WavedispWinWaveDisp::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice,
                   [this](NDWgt*, NDEvent*) { MenuItem(QueryMBar()->ChosenGetId()); });
  // The id is captured by value, so each handler keeps its own.
  for (const Tool& t : kTools)
    SetWgtNfyHandler(GetNamedWgt(t.name), NDNfy::Pressed,
                     [this, id = t.id](NDWgt*, NDEvent*) { ToolButton(id); });
  if (!TheFrame->traceUploaded) TheFrame->StopAnalyzer(0);
  if (dig_data_access* source = TheCardSession().waveclass())
    display_ = std::make_unique<waveform_display>(this, kX, kY, kW, kH, source, 0, SendForAnswer);
  // After the paint that met the error: an alert inside a paint would paint again under it.
  if (display_)
    display_->on_read_error([this](const std::string& error) {
      // The message is copied because the callback runs later from the event loop. With the
      // window's widget as context, Qt drops the callback if the widget is destroyed first.
      QTimer::singleShot(0, QtWidget(), [error] { ShowMessage(error, "OK"); });
    });
}

WavedispWinWaveDisp::~WavedispWinWaveDisp() = default;

void WavedispWinWaveDisp::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  int height = 0;
  if (display_) {
    display_->configure_per_div_choice();
    // Zero zooms out, as MenuItem passes true for kZoomIn.
    for (int i = 0; i < kOpeningZoomOuts; ++i) display_->_zoom(0);
    display_->GetProps();
    TheFrame->Send(0, "GetIniProp(property=\"%s\")", kHeightKey);
    const std::string h = !CmdError && CmdAnswer ? CmdAnswer : "";
    // The search starts at 1 because height is already 0: a missing, failed or unknown setting
    // ends up as Small. Case is ignored, so "LARGE" gives 2.
    for (int i = 1; i < int(std::size(kHeights)); ++i)
      if (strcasecmp(h.c_str(), kHeights[i].setting) == 0) height = i;
  }
  SetRowHeight(height);
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  FitRangeText();
  // Taken before SetWinTitle, so that Reloaded can put this text back before it calls SetWinTitle
  // again.
  label_ = QueryText();
  TheFrame->SetWinTitle(this, 1);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel("&Save to file...")) save->SetEnabled(false);
}

// Sets the display's height and checks the matching menu item, clearing the other two. The check
// marks must stay in step with the display, since OnTerminate reads the height to save from them.
void WavedispWinWaveDisp::SetRowHeight(int height) {
  if (display_) display_->set_row_height(height);
  NDMnu* menu = QueryMBar()->FindByLabel("&Signals");
  for (int i = 0; i < int(std::size(kHeights)); ++i)
    if (NDMnu* item = menu ? menu->FindByLabel(kHeights[i].item) : nullptr)
      item->SetChecked(i == height);
}

void WavedispWinWaveDisp::OnTerminate(NDWgt* w, NDEvent* ev) {
  // Small is saved if the menu or a checked item can't be found.
  const char* height = kHeights[0].setting;
  if (NDMnu* menu = QueryMBar()->FindByLabel("&Signals"))
    for (const Height& h : kHeights)
      if (NDMnu* item = menu->FindByLabel(h.item); item && item->IsChecked()) height = h.setting;
  TheFrame->Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", kHeightKey, height);
  TheFrame->SaveWinBox(this, kBoxKey);
  // The display goes before the default handling of the termination; from here on the methods find
  // display_ null.
  display_.reset();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

// A nonzero signalsChanged tells the display that the signal information changed, zero that the
// data alone did. The new trace may have a longer range text, so the width is checked again.
void WavedispWinWaveDisp::Reloaded(int signalsChanged) {
  if (display_) {
    if (signalsChanged)
      display_->sig_info_changed();
    else
      display_->data_changed();
  }
  FitRangeText();
  SetText(label_);
  TheFrame->SetWinTitle(this, 1);
}

// The window is never narrower than the text of the trace's range needs.
void WavedispWinWaveDisp::FitRangeText() {
  if (!display_) return;
  if (const int more = display_->range_text_shortfall(); more > 0) {
    // The minimum grows from the current width: at 600 wide and 40 short it becomes 640. It is not
    // lowered again here when a later text is shorter.
    QWidget* top = QtWidget()->window();
    top->setMinimumWidth(top->width() + more);
  }
}

void WavedispWinWaveDisp::RedrawDisplay() {
  if (display_) display_->area()->Invalidate();
}

void WavedispWinWaveDisp::CrossReference() {
  const TraceXref x = display_ ? TraceXref::FromMarkers(display_->get_marker(kMarkerA),
                                                        display_->get_marker(kMarkerB))
                               : TraceXref{};
  // Without a display x is a default TraceXref, which takes the same way out as markers that give
  // no range.
  if (x.Empty()) {
    ShowMessage("For Crossreference you first have to set Markers A and B", "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  TheFrame->CrossRefXlister(x.first, x.last);
  TheFrame->CrossRefBLister(x.first, x.last);
  TheFrame->CrossRefBusAct(x.first, x.last);
}

void WavedispWinWaveDisp::SaveWaveform() {
  const TraceXref x = display_ ? TraceXref::FromMarkers(display_->get_marker(kMarkerA),
                                                        display_->get_marker(kMarkerB))
                               : TraceXref{};
  TheFrame->SaveWaveformFile(x.first, x.last);  // both markers: their lines; else the whole trace
}

void WavedispWinWaveDisp::ArrangeSignals() {
  if (display_) Arr_sigArrangeSigWin::Run(display_.get(), kArrangeAbout);
}

// Returns 1 for an id it handled and 0 for one it doesn't know, or one that needs the display when
// there is none.
int WavedispWinWaveDisp::MenuItem(int id) {
  waveform_display* d = display_.get();
  switch (id) {
    case kLoad:
      TheFrame->LoadWaveformFile();
      return 1;
    case kSave:
      SaveWaveform();
      return 1;
    case kPrint:
      PrintActiveWin();
      return 1;
    case kClose:
      RequestTerminate();
      return 1;
    case kStart:
      StartAnalyzer();
      return 1;
    case kStop:
    case kStopTrace:
      StopAnalyzer();
      return 1;
    case kArrange:
      ArrangeSignals();
      FitRangeText();  // the side panel may have grown
      return 1;
    case kXref:
      CrossReference();
      return 1;
    case kHelp:
      ShowHelpOnWin(*this);
      return 1;
    case kAbout:
      TheFrame->PopUp(WinKind::About);
      return 1;
    default:
      break;
  }
  if (!d) return 0;
  switch (id) {
    case kZoomIn:
    case kZoomOut:
      d->_zoom(id == kZoomIn);
      break;
    case kRedraw:
      RedrawDisplay();
      break;
    case kSmall:
    case kSmall + 1:
    case kSmall + 2:
      // The three height entries have consecutive ids in the order of kHeights: 132 - 131 gives 1,
      // Medium.
      SetRowHeight(id - kSmall);
      break;
    case kTrigger:
      d->show_trigger();
      break;
    case kShowA:
    case kShowB:
      d->show_marker(id == kShowA ? kMarkerA : kMarkerB);
      break;
    case kBNextToA:
      d->marker_b_next_to_a();
      break;
    case kCenterA:
    case kCenterB:
      d->center_marker(id == kCenterA ? kMarkerA : kMarkerB);
      break;
    default:
      return 0;
  }
  return 1;
}

// Ids that index kToolMenu act as their menu entries, so a derived window that overrides MenuItem
// changes these buttons too. The higher ids are handled one by one, and unknown ones are ignored.
void WavedispWinWaveDisp::ToolButton(int id) {
  if (id >= 0 && id < int(std::size(kToolMenu))) {
    MenuItem(kToolMenu[id]);
    return;
  }
  switch (id) {
    case kToolXref:
      CrossReference();
      break;
    case kToolRepaint:
      // Repaints the whole window widget, where kRedraw invalidates just the display's area.
      QtWidget()->update();
      break;
    case kToolStart:
      StartAnalyzer();
      break;
    case kToolStop:
    case kToolStopTrace:
      StopAnalyzer();
      break;
    case kToolPrint:
      PrintActiveWin();
      break;
    default:
      break;
  }
}
