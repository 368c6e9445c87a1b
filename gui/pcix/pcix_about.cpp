/*
 * Shows a modal box with the program's version and the card's hardware data. Run creates the
 * window and blocks in its modal loop, the init handler composes the text, and the OK button ends
 * the loop so that Run can dispose of the window. The hardware lines come from a table of
 * commands, sent one after the other.
 */
#include "gui/pcix/pcix_about.h"

#include <string>
#include <vector>

#include "gui/pcix/pcix_versions.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBuildStamp = "(@09091312)";
constexpr int kTabWidth = 12;

// clang-format off
constexpr struct {
  const char* label;
  const char* command;
} kHwLines[] = {
    {"\nProduct:",    "HwInfo(vertyp=product)"},
    {"\nSerial: ",    "HwInfo(vertyp=serialno)"},
    {"\nFirm:    ",   "HwInfo(vertyp=firmware)"},
    {"Core:    ",     "HwInfo(vertyp=core)"},
    {"CARDAPI:    ",  "HwInfo(vertyp=cardapi)"},
};
// clang-format on

}  // namespace

AbouWinAbout::AbouWinAbout() : NDWin("abou", "WinAbout", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &AbouWinAbout::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

void AbouWinAbout::Run() {
  auto* w = new AbouWinAbout;
  AppFrame::PlaceWin(w);
  w->Show();
  w->ModalProcess();
  w->Terminate();
}

void AbouWinAbout::OnInit(NDWgt*, NDEvent*) {
  AppFrame::CenterWin(this);
  auto* edit = static_cast<NDMTEd*>(GetNamedWgt("MTEdAbout"));
  edit->SetTabWidth(kTabWidth);
  edit->SetText("");
  edit->SetInsertPos(0);
  const std::vector<std::string> status = QueryStringList("status", "StrLStatus");
  // The third status text is wanted, so a shorter list is passed over rather than indexed beyond
  // its end.
  if (status.size() > 2) edit->InsertText(status[2]);
  const vx_vertype& v = kProgramVersion;
  edit->InsertText(std::to_string(v.major) + "," + std::to_string(v.minor) + "," +
                   std::to_string(v.third) + "," + std::to_string(v.fourth));
  edit->InsertText("\n");
  edit->InsertText(kBuildStamp);
  edit->InsertText("\n");
  for (const auto& line : kHwLines) AppendHwInfo(edit, line.command, line.label);
  edit->SetInsertPos(0);
  TheFrame->SetWinTitle(this, 0);
}

// The answer arrives in the globals CmdError and CmdAnswer, so it must be used before another
// command is sent. A failed command, a null answer and an empty one all show as dashes, and the
// line is still finished, so one missing value does not stop the others.
void AbouWinAbout::AppendHwInfo(NDMTEd* edit, const char* command, const char* label) {
  edit->InsertText(std::string(label) + " ");
  TheFrame->SendCommand(command, 1);
  edit->InsertText(!CmdError && CmdAnswer && *CmdAnswer ? CmdAnswer : "------");
  edit->InsertText("\n");
}
