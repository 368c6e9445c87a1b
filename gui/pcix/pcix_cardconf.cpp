/*
 * Describes to the shared card configuration window which ports this program offers, mostly as
 * data. The tables name the widgets, port numbers, stored names and tool tips, and one constant
 * form gathers them with a ping function and a function that makes the window. The window class
 * itself adds a single step, hiding the USB choice under certain conditions.
 */
#include "gui/pcix/pcix_cardconf.h"

#include "gui/shell/appframe.h"
#include "platform/cardapix/cardapix.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using K = PcixCardConfig::Kind;

// clang-format off
constexpr CardPortKind kKinds[] = {
    {K::kPCI,     "RButPCI",        "PCI"},
    {K::kRS232,   "RButRS232",      "RS232",   "CBoxRS232",      "TestcardConfig.HostIF.Com",  1, "COM ", 32},
    {K::kUSB,     "RButCentronics", "USB",     "CBoxCentronics", "TestcardConfig.HostIF.USB",  0, "USB ", 256},
    {K::kOffline, "RButOffline",    "OFFLINE"},
    {K::kFHIF,    "RButFHIF",       "FHIF",    "CBoxFHIF",       "TestcardConfig.HostIF.FHIF", 0, nullptr, 0, "FHIF"},
};
// Ties the port names of the stored configuration to kinds. USB has no name here; the form below
// gives it as otherKind.
constexpr CardConfigForm::StoredPort kStoredPorts[] = {
    {"PCI", K::kPCI}, {"PARALLEL", K::kParallel}, {"FHIF", K::kFHIF}, {"RS232", K::kRS232},
    {"OFFLINE", K::kOffline},
};
constexpr CardConfigForm::ToolTip kToolTips[] = {
    {"PanelConnection", "Sets up your connection to the testcard."},
    {"RButPCI",         "If checked, your communication with the testcard is through PCI-X bus.\nYour testcard must be plugged into the host machine"},
    {"FTEdBiosNr",      "Enter a 32 Bit hex number or use the Browse button"},
    {"RButRS232",       "If checked, your communication with the testcard is through a RS232 cable.\nYou control your testcard remotely."},
    {"RButCentronics",  "If checked, your communication with the testcard is through a USB cable.\nYou control your testcard remotely.\nConnection to T4475 cards start at index 128."},
    {"RButFHIF",        "If checked, your communication with the testcard is through a Fast Host Interface card.\nYou control your testcard remotely."},
    {"PButBrowse",      "Browses a PCI-X selection list for selecting a unique BIOS-number"},
    {"PButScanPorts",   "Show all available Vorn cards on all ports.\nPorts already opened exclusively (i.e. current connection) will not be shown"},
    {"PButPing",        "Tries to ping the currently selected port.\nOn success, card LEDs will flash."},
    {"CBoxCardType",    "In Offline/Demo mode you can select any Testcard"},
    {"TAreaHW",         "Switch to Demo/Offline mode in order to select any Testcard"},
};
// clang-format on

bool QuickPing(int kind, uint32_t number, PortCard* found) {
  // Zeroed, so that a model the ping does not fill in is null and becomes an empty text below.
  vx_device_data info{};
  if (VornXPortQuickPing(vx_porttype(kind), number, &info) != VX_OK) return false;
  *found = {int(info.port), info.portnum, info.model ? info.model : ""};
  // The caller's card data is written only on success, and it holds the port and number that the
  // ping reported back, not those passed in.
  return true;
}

}  // namespace

// Designated initializers must follow the order in which CardConfigForm declares its members, so a
// new one has to go in at its declared place. Each call of make creates a new window.
const CardConfigForm kPcixCardConfig{
    .kinds = kKinds,
    .pciKind = K::kPCI,
    .offlineKind = K::kOffline,
    .storedPorts = kStoredPorts,
    .otherKind = K::kUSB,
    .toolTips = kToolTips,
    .menu = {.help = 111, .about = 112},
    .quickPing = QuickPing,
    .make = []() -> CardconfWinCardConfig* { return new PcixCardConfig; },
};

// Takes effect only when QueryOS gives 0 and the hidden features are off; in all other cases USB
// stays on offer. The button and its port list are hidden together, so that neither is left
// standing alone. The USB entry in the table above is not touched, only its widgets, which bear
// the name Centronics.
void PcixCardConfig::Initialised() {
  if (TheFrame->QueryOS() != 0 || TheFrame->hiddenFeatures) return;
  Radio(kUSB)->SetVisible(false);
  GetNamedWgt("CBoxCentronics")->SetVisible(false);
}
