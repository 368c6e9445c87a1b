/*
 * Implements one text window with two modes, and the handles that feed it. MessageLogHandle opens
 * the window on demand and queues text until it can be written, while DebugOutputHandle writes
 * only to a window that is already open. In debug mode the window's Init and WinTerminate handlers
 * switch the card stack's debug mode on and off and record that state in a property. On closing,
 * the window tells its handle to forget it.
 */
#include "gui/shell/report_win.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kLabels[] = {"Message Logging", "Debug Output"};

WinKind KindOf(int mode) {
  return mode == ReportWinReport::kDebugOutput ? WinKind::DebugOutput : WinKind::MessageLog;
}

}  // namespace

ReportWinReport::ReportWinReport(int mode)
    : NDWin("report", "WinReport", nullptr),
      mode_(mode),
      report_(static_cast<NDMTEd*>(GetNamedWgt("MTEdReport"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &ReportWinReport::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &ReportWinReport::OnTerminate);
}

ReportWinReport* ReportWinReport::Open(int mode) {
  auto* w = new ReportWinReport(mode);
  w->Init();
  // kLabels is indexed by mode, so its order must follow the Mode enum; with another value the
  // label is left alone.
  if (mode == kMessageLogging || mode == kDebugOutput) w->SetText(kLabels[mode]);
  w->Show();
  return w;
}

void ReportWinReport::AppendText(const std::string& text) {
  report_->InsertText(text);
  report_->SetInsertPosEnd();
}

void ReportWinReport::OnInit(NDWgt*, NDEvent*) {
  if (mode_ == kDebugOutput) {
    TheFrame->RestoreWinBox(this, kBoxKey, 0);
    TheFrame->SendCommand("DebugMode(debug=1)");
    TheFrame->SendCommand("SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"TRUE\")");
    TheFrame->CheckCmdError();
  }
  TheFrame->SetWinTitle(this, 0);
}

void ReportWinReport::OnTerminate(NDWgt* w, NDEvent* ev) {
  if (mode_ == kDebugOutput) {
    TheFrame->SaveWinBox(this, kBoxKey);
    TheFrame->SendCommand("DebugMode(debug=0)");
    TheFrame->CheckCmdError();
    TheFrame->SendCommand("SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"FALSE\")");
  }
  // The handle drops its pointer before the default handling ends the window, so later text is not
  // sent to a closed one.
  if (auto* h = TheFrame->HandleAs<ReportHandle>(KindOf(mode_))) h->Forget();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

// win_ counts only while it is found among the open top-level windows. The search compares
// addresses and does not look into win_ itself.
NDWin* ReportHandle::Window() const {
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i)
    if (w == win_) return w;
  return nullptr;
}

NDWin* ReportHandle::Open() {
  win_ = ReportWinReport::Open(mode_);
  return win_;
}

// A note that arrives while the window opens (from a command of its init) waits for it.
void MessageLogHandle::Append(const std::string& text) {
  // If "A" opens the window and its init brings in "B", the inner call stops at opening_ after
  // queueing, and the outer call then writes "AB" in one go.
  pending_ += text;
  if (opening_) return;
  if (!Window()) {
    opening_ = true;
    PopUp();
    opening_ = false;
  }
  // When no window came up, the text stays in pending_ and goes out with the next note that finds
  // one.
  if (!win_) return;
  win_->AppendText(pending_);
  pending_.clear();
}

void DebugOutputHandle::Append(const std::string& text) {
  if (Window()) win_->AppendText(text);
}
