/*
 * Offers switches for hidden GUI features and unreleased features, plus buttons for the look
 * settings and the debug output. The init handler loads the toggles from the frame and the ini
 * properties. Each handler then applies its change immediately, so there is no OK step and nothing
 * to roll back on closing.
 */
#include "gui/shell/mysec_win.h"

#include <strings.h>

#include "gui/shell/appframe.h"
#include "gui/shell/callbacks.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

NDButton* Button(NDWin* w, const char* name) {
  return static_cast<NDButton*>(w->GetNamedWgt(name));
}

}  // namespace

MysecWinMySec::MysecWinMySec() : NDWin("mysec", "WinMySec", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &MysecWinMySec::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButLooks"), NDNfy::Pressed, &MysecWinMySec::OnLooks);
  SetWgtNfyHandler(GetNamedWgt("CButGUI"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    TheFrame->hiddenFeatures = Button(this, "CButGUI")->QueryValue() ? 1 : 0;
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
  // The first key stands for the whole list, since OnUnreleasedFeatures writes the same value to
  // every key. The list must therefore not be empty.
  TheFrame->Send(1, "GetIniProp(property=\"%s\")", TheFrame->Variant().unreleasedKeys.front());
  Button(this, "IButUnreleasedFeatures")
      ->SetValue(!CmdError && CmdAnswer && strcasecmp(CmdAnswer, "TRUE") == 0);
}

void MysecWinMySec::OnLooks(NDWgt*, NDEvent*) {
  NDLookW::LoadInit();
  // The message and debug windows are opened only while the hidden GUI features are on.
  if (!TheFrame->hiddenFeatures) return;
  MessageLogCallback("MESSAGE-WINDOW");
  BannerCallback("DEBUG-WINDOW");
}

// Where switching on does more than show features, the program's question comes first; a No
// leaves the toggle and the settings as they were.
void MysecWinMySec::OnUnreleasedFeatures(NDWgt*, NDEvent*) {
  NDButton* toggle = Button(this, "IButUnreleasedFeatures");
  const bool on = toggle->QueryValue();
  const ShellVariant& variant = TheFrame->Variant();
  if (on && variant.unreleasedQuestion) {
    const int answer = ShowMessage(variant.unreleasedQuestion, "Yes", "No");
    AppFrame::SetCursorAll(false);
    // The answer is the index of the pressed button, so 0 is Yes. The toggle has already switched
    // on by this point and must be set back.
    if (answer != 0) {
      toggle->SetValue(false);
      return;
    }
  }
  for (const char* key : variant.unreleasedKeys)
    TheFrame->Send(1, "SetIniProp(property=\"%s\",value=\"%s\")", key, on ? "TRUE" : "FALSE");
}

void MysecWinMySec::OnReport(NDWgt*, NDEvent*) {
  // Pops up the debug output only if the frame has a handle for it and its window is not open yet.
  if (WinHandle* debug = TheFrame->Handle(WinKind::DebugOutput); debug && !debug->Window())
    debug->PopUp();
}
