/*
 * Maps the card's M66EN and PCIXCAP pins to one choice box and back. ShowExtras reads both pins
 * and selects the entry found by ChoiceOfPins; WriteExtras looks the chosen entry up in
 * kPinsOfChoice, sets both pins and then programs them. The position in that table is also the
 * box's element id, so table, labels and ChoiceOfPins must keep the same order.
 */
#include "gui/pcix/pcix_pcibus.h"

#include <string>

#include "gui/pcix/pcix_help.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

constexpr double kMaxMHz = 135.0;
constexpr uint32_t kPinUnknown = 2;      // M66EN of a card whose pins were never programmed
constexpr uint32_t kPcixCapUnknown = 5;  // PCIXCAP likewise
constexpr uint32_t kPcixCapLast = 4;

struct Pins {
  uint32_t m66en, pcixcap;
};
// The pins each choice stands for; choice 0 (unknown) programs nothing.
constexpr Pins kPinsOfChoice[] = {{}, {0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};

// A session call's error shown with "OK"; true when it succeeded.
bool Shown(const char* error) {
  if (!error) return true;
  ShowMessage(error, "OK");
  AppFrame::SetCursorAll(false);
  return false;
}

}  // namespace

// The reverse of kPinsOfChoice: M66EN 1 with PCIXCAP 3 gives 3 + 2 = 5, the entry {1, 3}. Either
// pin unknown gives choice 0. M66EN 0 with a nonzero PCIXCAP, or M66EN set with PCIXCAP above 5,
// gives choice 1 and a warning.
PinChoice ChoiceOfPins(uint32_t m66en, uint32_t pcixcap) {
  if (m66en == kPinUnknown || pcixcap == kPcixCapUnknown) return {0, nullptr};
  if (m66en != 0) {
    if (pcixcap <= kPcixCapLast) return {int(pcixcap) + 2, nullptr};
    return {1,
            "Warning: Invalid combination of PCIXCAP and M66EN pins found.\nReprogram by pressing "
            "OK (twice)"};
  }
  if (pcixcap == 0) return {1, nullptr};
  return {1,
          "Warning: Invalid combination of PCIXCAP and M66EN pins found.\nPlease reprogram by "
          "pressing OK (twice)"};
}

int PcixWinPciBus::Open() { return Run(new PcixWinPciBus); }

PcixWinPciBus::PcixWinPciBus()
    : PcibusWinPciBus(kMaxMHz, !TheFrame->IsOffline()),
      pins_(static_cast<NDCBox*>(GetNamedWgt("CBoxPCIXCAP"))) {
  const auto labels = NDRes::QueryStringList("pcibus", "StrLPinChoices");
  for (size_t id = 0; id < std::size(kPinsOfChoice); ++id)
    pins_->AddElement(id < labels.size() ? labels[id] : std::to_string(id), int(id));
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    ChooseStandardMenu(*this, kHelpAboutMenu, QueryMBar()->ChosenGetId());
  });
  pins_->SetHelpStr(
      "Sets the card's PCIXCAP and M66EN pins for system BIOS\nThe inital value is unknown "
      "(\"???\") until programmed to card once");
}

void PcixWinPciBus::ShowExtras() {
  // With hw.meta[0] set the box is hidden and no pin is read; WriteExtras makes the same test.
  if (TheFrame->hw.meta[0]) {
    pins_->SetVisible(false);
    return;
  }
  pins_->SetVisible(true);
  Vornclass* session = TheFrame->Session();
  if (!session) return;
  uint32_t pcixcap = 0, m66en = 0;
  if (!Shown(session->ExerciserControl(EXE_BOARD_GET, VX_BOARD_PCIXCAP, 0, 0, &pcixcap)) ||
      !Shown(session->ExerciserControl(EXE_BOARD_GET, VX_BOARD_M66EN, 0, 0, &m66en)))
    return;
  const PinChoice choice = ChoiceOfPins(m66en, pcixcap);
  // The warning does not stop the selection: the box then stands on choice 1, both pins 0.
  if (choice.warning) Shown(choice.warning);
  pins_->SetCurrentId(choice.choice);
}

void PcixWinPciBus::WriteExtras() {
  const int choice = pins_->QueryCurrentId();
  // Choice 0 is refused so that unknown pins are not overwritten with its empty entry; the upper
  // bound guards the table lookup.
  if (TheFrame->hw.meta[0] || choice <= 0 || choice >= int(std::size(kPinsOfChoice))) return;
  Vornclass* session = TheFrame->Session();
  if (!session) return;
  const Pins& pins = kPinsOfChoice[choice];
  // Each step runs only if the one before succeeded, so the pins are not programmed after a failed
  // set, and just the first error is shown.
  if (Shown(session->ExerciserControl(EXE_BOARD_SET, VX_BOARD_M66EN, pins.m66en, 0, nullptr)) &&
      Shown(session->ExerciserControl(EXE_BOARD_SET, VX_BOARD_PCIXCAP, pins.pcixcap, 0, nullptr)))
    Shown(session->ExerciserControl(EXE_BOARD_PROG, 0, 0, 0, nullptr));
}
