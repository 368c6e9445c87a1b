/*
 * Fills a modal text window with the program's version lines, then one line for each row of a
 * table of card queries. Run takes the window from creation to termination; OnInit writes the
 * text. A query that fails puts dashes in its own line, and the rest still follow.
 */
#include "gui/shell/about_win.h"

#include <string>
#include <vector>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr int kTabWidth = 12;

// The card's lines: the label and the version kind of the command whose answer follows; null
// for the serial number's kind of the program.
// clang-format off
constexpr struct {
  const char* label;
  const char* kind;
} kHwLines[] = {
    {"\nProduct:",   "product"},
    {"\nSerial: ",   nullptr},
    {"\nFirm:    ",  "firmware"},
    {"Core:    ",    "core"},
    {"CARDAPI:    ", "cardapi"},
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
  const AboutForm& form = TheFrame->Variant().about;
  AppFrame::CenterWin(this);
  auto* edit = static_cast<NDMTEd*>(GetNamedWgt("MTEdAbout"));
  edit->SetTabWidth(kTabWidth);
  edit->SetText("");
  edit->SetInsertPos(0);
  const std::vector<std::string> status = QueryStringList("status", "StrLStatus");
  // A list shorter than three entries leaves this text out.
  if (status.size() > 2) edit->InsertText(status[2]);
  edit->InsertText(form.version);
  edit->InsertText("\n");
  edit->InsertText(form.build);
  edit->InsertText("\n");
  for (const auto& line : kHwLines) {
    // The first row sends HwInfo(vertyp=product); its label's leading newline follows the one
    // after the build, which makes an empty line.
    const std::string command =
        std::string("HwInfo(vertyp=") + (line.kind ? line.kind : form.serialKind) + ")";
    AppendHwInfo(edit, command.c_str(), line.label);
  }
  edit->SetInsertPos(0);
  TheFrame->SetWinTitle(this, 0);
}

void AbouWinAbout::AppendHwInfo(NDMTEd* edit, const char* command, const char* label) {
  edit->InsertText(std::string(label) + " ");
  TheFrame->SendCommand(command, 1);
  // CmdAnswer lasts only until the next command, so it is used before the next row is sent.
  // Without an interpreter SendCommand sets CmdError, which also gives the dashes.
  edit->InsertText(!CmdError && CmdAnswer && *CmdAnswer ? CmdAnswer : "------");
  edit->InsertText("\n");
}
