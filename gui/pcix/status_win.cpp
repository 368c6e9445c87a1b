/*
 * Shows one of three card reports in a text box, rereads it on request and clears the errors
 * behind it. The mode number given to Open picks the report function, the row of kModes and the
 * status codes that Clear resets. Fill makes a new SessionStatus for each report, so nothing is
 * kept from one reading to the next. CompareStatusHandle holds a pointer to the window it opened,
 * and the window's terminate handler makes it forget that pointer.
 */
#include "gui/pcix/status_win.h"

#include "gui/pcix/status_report.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

// clang-format off
constexpr struct {
  // The window's mode is used directly as the row index, so the rows must keep the order of the
  // Mode enum: 0 exerciser, 1 analyzer, 2 card.
  WinKind kind;
  const char* boxKey;
  const char* clearTip;
  const char* title;
} kModes[] = {
    {WinKind::ExerciserStatus, "RunOptCompareStatusExerciser.Box", "Clears compare and abort errors", "Exerciser Status"},
    {WinKind::AnalyzerStatus,  "RunOptCompareStatusAnalyzer.Box",  "Clears protocol errors",          "Analyzer Status"},
    {WinKind::CardStatus,      "RunOptCompareStatusMain.Box",      "",                                "Card Status"},
};
// clang-format on

// The card as the frame's session and command channel read it.
class SessionStatus : public StatusSource {
 public:
  std::optional<uint32_t> Status(uint32_t code) override {
    Vornclass* session = TheFrame->Session();
    uint32_t value = 0;
    // StatusRead returns non-zero on failure. Giving nullopt then lets the report tell an
    // unreadable status from one that really is 0.
    if (!session || session->StatusRead(code, &value)) return std::nullopt;
    return value;
  }
  std::optional<std::string> CardCommand(const char* command) override {
    TheFrame->SendCommand(command, 0, kCardCommand);
    if (CmdError) return std::nullopt;
    // A command may succeed without an answer; std::string must not be built from a null pointer,
    // so that case becomes an empty string.
    return std::string(CmdAnswer ? CmdAnswer : "");
  }
  std::string Ini(const char* key) override {
    TheFrame->Send(0, "GetIniProp(property=\"%s\")", key);
    return CmdAnswer && !CmdError ? CmdAnswer : "";
  }
  std::string HardwareName() override { return TheFrame->hw.texts[2]; }
};

}  // namespace

RunoptWinCompareStatus::RunoptWinCompareStatus(int mode)
    : NDWin("runopt", "WinCompareStatus", nullptr), mode_(mode) {
  SetWgtNfyHandler(this, NDNfy::Init, &RunoptWinCompareStatus::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &RunoptWinCompareStatus::OnTerminate);
  SetWgtNfyHandler(GetNamedWgt("PButUpdate"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Fill(); });
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed, &RunoptWinCompareStatus::OnClear);
}

RunoptWinCompareStatus* RunoptWinCompareStatus::Open(int mode) {
  auto* w = new RunoptWinCompareStatus(mode);
  w->Show();
  return w;
}

void RunoptWinCompareStatus::Fill() {
  auto* text = static_cast<NDMTEd*>(GetNamedWgt("MTEdStatus"));
  SessionStatus source;
  const std::string report = mode_ == kExerciser  ? ExerciserReport(source)
                             : mode_ == kAnalyzer ? AnalyzerReport(source)
                                                  : CardReport(source);
  text->SetText(report);
  text->SetInsertPos(0);
}

void RunoptWinCompareStatus::OnInit(NDWgt*, NDEvent*) {
  const auto& m = kModes[mode_];
  GetNamedWgt("PButUpdate")->SetHelpStr("Rereads status information from card");
  TheFrame->RestoreWinBox(this, m.boxKey, 0);
  GetNamedWgt("PButClear")->SetHelpStr(m.clearTip);
  // In card mode OnClear has no code to clear and would just refill the text, so the button is
  // hidden.
  GetNamedWgt("PButClear")->SetVisible(mode_ != kCard);
  SetText(m.title);
  TheFrame->SetWinTitle(this, 0);
  Fill();
}

void RunoptWinCompareStatus::OnTerminate(NDWgt* w, NDEvent* ev) {
  TheFrame->SaveWinBox(this, kModes[mode_].boxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
  if (auto* h = TheFrame->HandleAs<CompareStatusHandle>(kModes[mode_].kind)) h->Forget();
}

// Errors of the clearing are not shown; the report tells what is left.
void RunoptWinCompareStatus::OnClear(NDWgt*, NDEvent*) {
  if (Vornclass* session = TheFrame->Session()) {
    if (mode_ == kExerciser) {
      session->StatusClear(VX_STAT_CMP_FAIL);
      session->StatusClear(VX_STAT_CLEAR_ALL_CMP);
    } else if (mode_ == kAnalyzer) {
      session->StatusClear(VX_STAT_OBS_ERR);
    }
  }
  Fill();
}

// win_ is only compared with the live top-level windows and not followed, so a pointer to a window
// that is gone does no harm. A window already terminating counts as none.
NDWin* CompareStatusHandle::Window() const {
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i)
    if (w == win_ && !w->IsTerminated()) return w;
  return nullptr;
}

NDWin* CompareStatusHandle::Open() {
  // The row index doubles as the mode: for the CardStatus kind, rows 0 and 1 are passed over and
  // mode 2 is opened.
  for (int mode = 0; mode < int(std::size(kModes)); ++mode)
    if (kModes[mode].kind == Kind()) win_ = RunoptWinCompareStatus::Open(mode);
  return win_;
}
