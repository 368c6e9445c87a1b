/*
 * Lets the user pick interrupt lines and assert or deassert them together. The toggles and the
 * command are linked through the card settings: each press of a toggle stores the selection, while
 * the command itself carries just the assert flag and names no line. One table ties each toggle to
 * its setting, default and help text, and every loop over the lines runs on it.
 */
#include "gui/windows/intgen_win.h"

#include "gui/shell/appframe.h"
#include "gui/windows/card_props.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "IntrGen.Box";

// toggle is the widget's name in the layout and key the card setting that holds its state.
// byDefault is handed to ReadToggle along with the key.
struct Line {
  const char* toggle;
  const char* key;
  bool byDefault;
  const char* help;
};
// clang-format off
constexpr Line kLines[] = {
    {"CButIntA", "IntGen.Interrupts.IntA.Enabled", true,  "Selects Interrupt A to be (de-)asserted"},
    {"CButIntB", "IntGen.Interrupts.IntB.Enabled", false, "Selects Interrupt B to be (de-)asserted"},
    {"CButIntC", "IntGen.Interrupts.IntC.Enabled", false, "Selects Interrupt C to be (de-)asserted"},
    {"CButIntD", "IntGen.Interrupts.IntD.Enabled", false, "Selects Interrupt D to be (de-)asserted"},
};
// clang-format on

}  // namespace

IntgenWinIntGen::IntgenWinIntGen() : NDWin("intgen", "WinIntGen", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &IntgenWinIntGen::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &IntgenWinIntGen::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    if (QueryMBar()->ChosenGetId() == kMenuAbout) TheFrame->PopUp(WinKind::About);
  });
  SetWgtNfyHandler(GetNamedWgt("PButAssert"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { Generate(1); });
  SetWgtNfyHandler(GetNamedWgt("PButDeassert"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { Generate(0); });
  // Any one toggle stores all four states, so the settings match the whole panel after each press.
  for (const Line& l : kLines)
    SetWgtNfyHandler(GetNamedWgt(l.toggle), NDNfy::Pressed,
                     [this](NDWgt*, NDEvent*) { WriteSelection(); });
}

void IntgenWinIntGen::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  TheFrame->RestoreWinBox(this, kBoxKey, 1);
  // Loads the toggles from the same keys that WriteSelection writes, so the selection carries over
  // to the next time the window is opened.
  for (const Line& l : kLines)
    ReadToggle(static_cast<NDButton*>(GetNamedWgt(l.toggle)), l.key, l.byDefault);
  GetNamedWgt("PButAssert")->SetHelpStr("Asserts the selected interrupts");
  GetNamedWgt("PButDeassert")->SetHelpStr("Deasserts the selected interrupts");
  for (const Line& l : kLines) GetNamedWgt(l.toggle)->SetHelpStr(l.help);
  GetNamedWgt("PanelInterrupt")
      ->SetHelpStr("You can select the interrupts\nwhich are(de-)asserted simultaneously");
  TheFrame->SetWinTitle(this, 0);
}

void IntgenWinIntGen::OnTerminate(NDWgt* w, NDEvent* ev) {
  // The window box is saved before the default handling of the termination runs, under the key
  // that OnInit restores it from.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void IntgenWinIntGen::WriteSelection() {
  for (const Line& l : kLines)
    WriteVrnPropBool(l.key, static_cast<NDButton*>(GetNamedWgt(l.toggle))->QueryValue());
}

// assert is 1 to assert and 0 to deassert. The command names no lines, so a change of selection
// has to be stored by WriteSelection before this is sent.
void IntgenWinIntGen::Generate(int assert) {
  TheFrame->Send(1, "generate_interrupt(Assert=%d)", assert);
  TheFrame->CheckCmdError();
  AppFrame::SetCursorAll(false);
}
