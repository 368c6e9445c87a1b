/*
 * Shows the PCI bus data and, when the card does not measure them, lets the user change speed and
 * width. Run drives the modal cycle: init fills the widgets and remembers the starting values, and
 * OK validates and compares against them. A non-null modal result means that settings were
 * written, and only then is the hardware state reset.
 */
#include "gui/shell/pcibus_win.h"

#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/shell/cmdformat.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr double kClassicMaxMHz = 70.0;

}  // namespace

std::optional<std::string> CheckBusSpeed(const std::string& text, double maxMHz) {
  // Trailing text after the number is ignored. The range test is written in the positive form so
  // that NaN fails it too.
  const double value = std::strtod(text.c_str(), nullptr);
  if (!(value >= 1 && value <= maxMHz)) return std::nullopt;
  // With a limit of 70, an input of 66.6 gives " 67", padded to three characters, while 70.4 is
  // rejected before any rounding.
  return cmdformat::Print("%3.0f", value);
}

std::string BusSpeedError(double maxMHz) {
  return cmdformat::Print("ERROR: Invalid value for bus speed.\nValid range is from 1 to %3.0f MHz",
                          maxMHz);
}

int PcibusWinPciBus::Open() {
  // Offline there is no card to measure, so the values become editable even if the meta flag is
  // set.
  const bool measured = TheFrame->hw.meta[0] && !TheFrame->IsOffline();
  return Run(new PcibusWinPciBus(kClassicMaxMHz, measured));
}

PcibusWinPciBus::PcibusWinPciBus(double maxMHz, bool measured)
    : NDWin("pcibus", "WinPciBus", nullptr),
      maxMHz_(maxMHz),
      measured_(measured),
      speed_(static_cast<NDSTEd*>(GetNamedWgt("STEdMHZ"))),
      bit32_(static_cast<NDButton*>(GetNamedWgt("RBut32Bit"))),
      bit64_(static_cast<NDButton*>(GetNamedWgt("RBut64Bit"))),
      geo_(GetNamedWgt("TAreaGA")) {
  if (measured_) speed_->SetReadOnly(true);
  SetWgtNfyHandler(this, NDNfy::Init, &PcibusWinPciBus::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    if (QueryMBar()->ChosenGetId() == kMenuAbout) TheFrame->PopUp(WinKind::About);
  });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &PcibusWinPciBus::OnOk);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

// Takes ownership of w, which must not be used after the call. Init runs after construction is
// complete, so ShowExtras reaches a subclass's override.
int PcibusWinPciBus::Run(PcibusWinPciBus* w) {
  w->Init();
  AppFrame::PlaceWin(w);
  const int result = w->ModalProcess() != nullptr;
  w->Terminate();
  if (result) TheFrame->ResetNewHardware();
  return result;
}

void PcibusWinPciBus::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  speed_->SetHelpStr(
      measured_ ? std::string("The current PCI bus speed")
                : cmdformat::Print("The bus speed used for performance computation.\nValid "
                                   "range is from 1 to %3.0f MHz",
                                   maxMHz_));
  ShowBusInfo();
  TheFrame->SetWinTitle(this, 0);
}

void PcibusWinPciBus::ShowBusInfo() {
  std::string speedText, width, geo;
  TheFrame->GetPciBusInfo(&speedText, &width, &geo, 0);
  const double speed = std::strtod(speedText.c_str(), nullptr);
  if (measured_) {
    speed_->SetText(cmdformat::Print("%6.3f", speed));
  } else {
    // Saved in the same format that CheckBusSpeed returns, so that OnOk can compare the two as
    // text. A stored 33.3 is saved as " 33", and typing 33 then counts as unchanged.
    savedSpeed_ = cmdformat::Print("%3.0f", speed);
    speed_->SetText(savedSpeed_);
  }
  saved64_ = width == "64";
  (saved64_ ? bit64_ : bit32_)->SetValue(true);
  // A measured width is only displayed, so the button for the other width is disabled.
  if (measured_) (saved64_ ? bit32_ : bit64_)->SetEnabled(false);
  geo_->SetText("Geographic address: " + geo);
  geo_->SetVisible(TheFrame->hw.meta[3] != 0);
  ShowExtras();
}

void PcibusWinPciBus::OnOk(NDWgt*, NDEvent*) {
  // Runs before the speed is checked, so the extras are written even when the speed is then
  // rejected, and again at the next OK. In measured mode they are the only thing OK writes.
  WriteExtras();
  if (measured_) return ModalReturn(nullptr);
  const std::optional<std::string> speed = CheckBusSpeed(speed_->QueryText(), maxMHz_);
  if (!speed) {
    ShowMessage(BusSpeedError(maxMHz_), "OK");
    AppFrame::SetCursorAll(false);
    // The window stays open with the rejected text selected, ready to be typed over.
    speed_->SetFocus();
    speed_->SetSelection(0, int(speed_->QueryText().size()));
    return;
  }
  // WriteBusProps reads the speed back from the field, so the normalized text has to be put there
  // first.
  speed_->SetText(*speed);
  const bool changed = *speed != savedSpeed_ || bit64_->QueryValue() != saved64_;
  if (!changed) return ModalReturn(nullptr);
  WriteBusProps();
  ModalReturn(this);
}

void PcibusWinPciBus::WriteBusProps() {
  TheFrame->Send(0, "SetVrnProp(property=\"PCIBus.BusSpeed\",value=\"%s\")", speed_->QueryText());
  TheFrame->Send(0, "SetVrnProp(property=\"PCIBus.BusWidth\",value=\"%lu\")",
                 bit64_->QueryValue() ? 64ul : 32ul);
}
