/*
 * Polls and drives a card's hot-swap lines through numbered session tasks. One table ties each
 * line to its widgets, its read and write tasks and the values its buttons send. A button press
 * writes through Call, and so does every read, so an error is shown and the cursor reset in one
 * place. The mode is read at initialisation and decides which widgets are enabled; the alarm
 * refreshes the bits and then arms itself again.
 */
#include "gui/classic/compci_win.h"

#include <string>

#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/shell/mode_win.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "CPci.Box";
constexpr unsigned long kReadMode = 7;
constexpr unsigned long kFullHotSwap = 3, kHighAvailability = 4;

// clang-format off
constexpr const char* kModeTexts[] = {
    "Current Hot Swap Mode: Unknown",
    "Current Hot Swap Mode: Non Hot Swap",
    "Current Hot Swap Mode: Basic Hot Swap",
    "Current Hot Swap Mode: Full Hot Swap",
    "Current Hot Swap Mode: High Availability",
    "Current Hot Swap Mode: Stealth Mode",
};
// A register bit or signal: its widgets' name, its read task, its write task and the values
// its two buttons write.
struct Line {
  // Spliced into widget names by Widget(): INS gives TAreaINS, TAreaINSBit, PButINSSet and
  // PButINSClr, so a change here must match the layout.
  const char* name;
  unsigned long read, write;
  const char* onButton;
  // Register bits write 1 to set, but the signal rows write 0 to assert and 1 to deassert; keeping
  // the values in the table lets one handler serve both.
  unsigned long onValue;
  const char* offButton;
  unsigned long offValue;
  // True limits the line's widgets to mode 4; false enables them in modes 3 and 4.
  bool highAvailabilityOnly;
};
// In the order of the bit update.
constexpr Line kLines[] = {
    {"INS",     12, 8,  "Set",    1, "Clr",      0, false},
    {"EXT",     13, 9,  "Set",    1, "Clr",      0, false},
    {"LOO",     14, 10, "Set",    1, "Clr",      0, false},
    {"EIM",     15, 11, "Set",    1, "Clr",      0, false},
    {"BDSEL",   19, 16, "Assert", 0, "Deassert", 1, true},
    {"HEALTHY", 21, 18, "Assert", 0, "Deassert", 1, true},
    {"ENUM",    20, 17, "Assert", 0, "Deassert", 1, false},
};
// clang-format on

std::string Widget(const char* prefix, const Line& l, const char* suffix = "") {
  return std::string(prefix) + l.name + suffix;
}

}  // namespace

NDWin* WinCPciHandle::Open() {
  auto* w = new CompciWinCPci;
  w->Show();
  return w;
}

CompciWinCPci::CompciWinCPci() : NDWin("compci", "WinCPci", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &CompciWinCPci::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &CompciWinCPci::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CompciWinCPci::OnMenu);
  // The alarm is armed again even if UpdateBits stopped at an error, so one failed read does not
  // end the polling.
  SetWgtNfyHandler(this, NDNfy::Alarm, [this](NDWgt*, NDEvent*) {
    UpdateBits();
    StartAlarm(0, kPollMs);
  });
  for (const Line& l : kLines) {
    // Capturing l by reference works because it refers to an element of kLines, which has static
    // storage; a loop-local copy would dangle when a button is pressed later.
    SetWgtNfyHandler(GetNamedWgt(Widget("PBut", l, l.onButton)), NDNfy::Pressed,
                     [this, &l](NDWgt*, NDEvent*) { Write(l.write, l.onValue); });
    SetWgtNfyHandler(GetNamedWgt(Widget("PBut", l, l.offButton)), NDNfy::Pressed,
                     [this, &l](NDWgt*, NDEvent*) { Write(l.write, l.offValue); });
  }
}

const char* CompciWinCPci::CompactControl(unsigned long task, unsigned long* value) {
  return TheFrame->CompactControl(task, value);
}

void CompciWinCPci::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  TheFrame->RestoreWinBox(this, kBoxKey, 1);
  UpdateMode();
  UpdateBits();
  StartAlarm(0, kPollMs);
}

void CompciWinCPci::OnTerminate(NDWgt* w, NDEvent* ev) {
  StopAllAlarms();
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void CompciWinCPci::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  if (id == kMenuMode)
    ModeWinMode::Open(ModeWinMode::kCompactPci);
  else
    ChooseStandardMenu(*this, kMenu, id);
}

bool CompciWinCPci::Call(unsigned long task, unsigned long* value) {
  const bool ok = CheckSessionError(CompactControl(task, value)) != 0;
  AppFrame::SetCursorAll(false);
  return ok;
}

void CompciWinCPci::UpdateMode() {
  unsigned long mode = 0;
  // The result is ignored: if a failed call leaves mode at 0, the text reads Unknown and the
  // panels are disabled.
  Call(kReadMode, &mode);
  // The mode is the index into the texts, 0 to 5; a larger answer such as 6 shows the Unknown text
  // instead of reading past the table.
  GetNamedWgt("TAreaHSMode")
      ->SetText(mode < std::size(kModeTexts) ? kModeTexts[mode] : kModeTexts[0]);
  const bool full = mode == kFullHotSwap || mode == kHighAvailability;
  const bool high = mode == kHighAvailability;
  GetNamedWgt("PanelCfgReg")->SetEnabled(full);
  GetNamedWgt("PanelPCISig")->SetEnabled(full);
  for (const Line& l : kLines) {
    // In mode 3 ENUM is enabled while BDSEL and HEALTHY are not; mode 4 enables all the lines.
    const bool on = l.highAvailabilityOnly ? high : full;
    for (const std::string& name : {Widget("TArea", l), Widget("TArea", l, "Bit"),
                                    Widget("PBut", l, l.onButton), Widget("PBut", l, l.offButton)})
      GetNamedWgt(name)->SetEnabled(on);
  }
}

void CompciWinCPci::UpdateBits() {
  for (const Line& l : kLines) {
    unsigned long value = 0;
    // Lines after the failing one keep the text they last showed.
    if (!Call(l.read, &value)) return;
    GetNamedWgt(Widget("TArea", l, "Bit"))->SetText(value ? "1" : "0");
  }
}

// The pointer is to the parameter's own copy, so whatever the task may store there is dropped.
void CompciWinCPci::Write(unsigned long task, unsigned long value) { Call(task, &value); }
