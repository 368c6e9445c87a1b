/*
 * Runs the hidden settings window, whose handlers write straight to the frame or to the session's
 * ini properties, with no OK step. OnInit sets both switches from the current state; after that
 * each press is carried out by its own handler. The hidden features flag lives in the frame and
 * also decides whether OnLooks opens the message and debug windows.
 */
#include "gui/pcix/pcix_mysec.h"

#include <strings.h>

#include "gui/shell/appframe.h"
#include "gui/shell/callbacks.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// The developers' host settings that the unreleased-features toggle sets together.
constexpr const char* kUnreleasedKeys[] = {"Unreleased.Features.Enabled", "CoreOpen",
                                           "HWUpdate.All"};

NDButton* Button(NDWin* w, const char* name) {
  return static_cast<NDButton*>(w->GetNamedWgt(name));
}

}  // namespace

MysecWinMySec::MysecWinMySec() : NDWin("mysec", "WinMySec", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &MysecWinMySec::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButLooks"), NDNfy::Pressed, &MysecWinMySec::OnLooks);
  SetWgtNfyHandler(GetNamedWgt("CButGUI"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    TheFrame->hiddenFeatures = Button(this, "CButGUI")->QueryValue() ? 1 : 0;
    // The flag must be set before the refresh, so that the windows see the new value.
    TheFrame->RefreshAll();
  });
  SetWgtNfyHandler(GetNamedWgt("IButUnreleasedFeatures"), NDNfy::Pressed,
                   &MysecWinMySec::OnUnreleasedFeatures);
  SetWgtNfyHandler(GetNamedWgt("PButReport"), NDNfy::Pressed, &MysecWinMySec::OnReport);
}

MysecWinMySec* MysecWinMySec::Open() {
  auto* w = new MysecWinMySec;
  w->Show();
  return w;
}

void MysecWinMySec::OnInit(NDWgt*, NDEvent*) {
  Button(this, "CButGUI")->SetValue(TheFrame->hiddenFeatures != 0);
  TheFrame->SendCommand("GetIniProp(property=\"Unreleased.Features.Enabled\")", 1);
  // The answer is left in the globals CmdError and CmdAnswer, so it must be read before another
  // command is sent. An error, no answer or any text but TRUE shows the switch as off; the first
  // of the three keys stands for all.
  Button(this, "IButUnreleasedFeatures")
      ->SetValue(!CmdError && CmdAnswer && strcasecmp(CmdAnswer, "TRUE") == 0);
}

void MysecWinMySec::OnLooks(NDWgt*, NDEvent*) {
  NDLookW::LoadInit();
  if (!TheFrame->hiddenFeatures) return;
  MessageLogCallback("MESSAGE-WINDOW");
  BannerCallback("DEBUG-WINDOW");
}

// Switching on also makes the next firmware update skip the hardware check and re-flash every
// part, so it is asked first; a No leaves the toggle and the settings as they were.
void MysecWinMySec::OnUnreleasedFeatures(NDWgt*, NDEvent*) {
  NDButton* toggle = Button(this, "IButUnreleasedFeatures");
  // The button has already flipped when this runs, so the value read is the wanted state, and a No
  // has to set it back. Switching off is not asked.
  const bool on = toggle->QueryValue();
  if (on) {
    const int answer = ShowMessage(
        "Unreleased features also open the card's core and make the next firmware update\n"
        "skip the hardware check and re-flash every part.\nSwitch them on?",
        "Yes", "No");
    AppFrame::SetCursorAll(false);
    if (answer != 0) {
      toggle->SetValue(false);
      return;
    }
  }
  for (const char* key : kUnreleasedKeys)
    TheFrame->Send(1, "SetIniProp(property=\"%s\",value=\"%s\")", key, on ? "TRUE" : "FALSE");
}

void MysecWinMySec::OnReport(NDWgt*, NDEvent*) {
  // Pops the debug output up only if it has a handle and no window yet.
  if (WinHandle* debug = TheFrame->Handle(WinKind::DebugOutput); debug && !debug->Window())
    debug->PopUp();
}
