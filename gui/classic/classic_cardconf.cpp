/*
 * Describes the card connection dialog to the shared form through tables, and supplies a port
 * ping, a port scan and the handling of the unit boxes. The chosen board's capability bits decide
 * which boxes can be used; RefreshOptions sets them after a port recheck or a new card type,
 * OptionPressed undoes presses outside offline mode, and Applied writes the boxes and the location
 * to the host settings. Results of the board library are copied into the program's own record
 * types on the way.
 */
#include "gui/classic/classic_cardconf.h"

#include <vector>

#include "gui/shell/appframe.h"
#include "platform/cardapia/cardapia.h"
#include "platform/cardapix/vx_types.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using K = ClassicCardConfig::Kind;

// clang-format off
constexpr CardPortKind kKinds[] = {
    {K::kPCI,      "RButPCI",        "PCI"},
    {K::kRS232,    "RButRS232",      "RS232",    "CBoxRS232",      "TestcardConfig.HostIF.Com",  1, "COM ", 4},
    {K::kParallel, "RButCentronics", "PARALLEL", "CBoxCentronics", "TestcardConfig.HostIF.Lpt",  1, "LPT ", 3},
    {K::kOffline,  "RButOffline",    "OFFLINE"},
    {K::kFHIF,     "RButFHIF",       "FHIF",     "CBoxFHIF",       "TestcardConfig.HostIF.FHIF", 0, nullptr, 0, "FHIF"},
};
// RS232 has no entry here; kClassicCardConfig names it separately as otherKind.
constexpr CardConfigForm::StoredPort kStoredPorts[] = {
    {"PCI", K::kPCI}, {"PARALLEL", K::kParallel}, {"FHIF", K::kFHIF}, {"OFFLINE", K::kOffline},
};
constexpr CardConfigForm::ToolTip kToolTips[] = {
    {"PanelConnection", "Sets up your connection to the testcard."},
    {"RButPCI",         "If checked, your communication with the testcard is through PCI bus.\nYour testcard must be plugged into the host machine"},
    {"FTEdBiosNr",      "Enter a 32 Bit hex number or use the Browse button"},
    {"RButRS232",       "If checked, your communication with the testcard is through a RS232 cable.\nYou control your testcard remotely."},
    {"RButCentronics",  "If checked, your communication with the testcard is through a parallel cable.\nYou control your testcard remotely."},
    {"RButFHIF",        "If checked, your communication with the testcard is through a Fast Host Interface card.\nYou control your testcard remotely."},
    {"RButOffline",     "If checked, you are in Offline/Demo mode.\nThere is no connection to the card."},
    {"PButBrowse",      "Browses a PCI selection list for selecting a unique BIOS-number"},
    {"PButScanPorts",   "Show all available Vorn cards on all ports.\nPorts already opened exclusively (i.e. current connection) will not be shown"},
    {"PButPing",        "Tries to ping the currently selected port.\nOn success, card LEDs will flash."},
    {"CBoxCardType",    "In Offline/Demo mode you can select any Testcard"},
    {"TAreaHW",         "Switch to Demo/Offline mode in order to select any Testcard"},
    {"PanelLocation",   "The location of the testcard is needed for certain tests"},
    {"LocalButton",     "You can communicate via any port"},
    {"RemoteButton",    "In this case you cannot communicate via PCI"},
    {"PanelOptions",    "Option greyed out:\n   Current Testcard does not support this option"},
};
// The unit boxes: the capability bit of the board that offers the unit, the host setting that
// switches it, and whether the frame says it is on.
constexpr struct {
  const char* box;
  // A shift count, not a mask: 4 stands for 0x10.
  int bit;
  const char* key;
  int (AppFrame::*enabled)(int);
} kOptions[] = {
    {"CButAnalyzer",  0, "TestcardConfig.TestCard.Analyzer.Enabled",    &AppFrame::IsAnalyzerEnabled},
    {"CButExerciser", 1, "TestcardConfig.TestCard.Exerciser.Enabled",   &AppFrame::IsExerciserEnabled},
    {"CButPerfor",    2, "TestcardConfig.TestCard.Performance.Enabled", &AppFrame::IsPerformanceEnabled},
    {"CButZQT",       4, "TestcardConfig.TestCard.ZQT.Enabled",         &AppFrame::IsPermutationEnabled},
};
// clang-format on
constexpr const char* kRemoteKey = "TestcardConfig.Misc.Location.Remote.Enabled";

// Copies field by field because the two records are separate types; whatever is not assigned here
// stays zero. The model pointer is copied, not its text, so the text has to outlive the new
// record.
vx_device_data Record(const b_device_data& d) {
  vx_device_data r{};
  r.model = d.model;
  std::copy(std::begin(d.serial), std::end(d.serial), r.serial);
  std::copy(std::begin(d.portname), std::end(d.portname), r.portname);
  r.port = vx_porttype(d.port);
  r.portnum = d.portnum;
  r.model2 = d.model2;
  r.hwcode = d.hwcode;
  r.family = d.family;
  return r;
}

// The kind is cast straight to the library's port type, so the numbers of both have to agree.
// found is written on success only, with an empty text for a missing model name.
bool QuickPing(int kind, uint32_t number, PortCard* found) {
  b_device_data record{};
  if (VornPortPingQuick(b_porttype(kind), number, &record) != B_OK) return false;
  *found = {kind, number, record.model ? record.model : ""};
  return true;
}

NDButton* Button(NDWin* w, const char* name) {
  return static_cast<NDButton*>(w->GetNamedWgt(name));
}

}  // namespace

const CardConfigForm kClassicCardConfig{
    .kinds = kKinds,
    .pciKind = K::kPCI,
    .offlineKind = K::kOffline,
    .storedPorts = kStoredPorts,
    .otherKind = K::kRS232,
    .toolTips = kToolTips,
    .menu = {.about = 113},
    .boardCapabilities = true,
    .quickPing = QuickPing,
    .make = []() -> CardconfWinCardConfig* { return new ClassicCardConfig; },
};

// The static list owns the records, so the returned pointer holds until the next successful scan
// and must not be freed. A failed scan returns before the list and both outputs are touched.
bool ClassicPortScan(uint32_t* count, vx_device_data** records) {
  static std::vector<vx_device_data> list;
  b_device_data* found = nullptr;
  uint32_t n = 0;
  if (VornPortScan(&n, &found) != B_OK) return false;
  list.clear();
  for (uint32_t i = 0; i < n; ++i) list.push_back(Record(found[i]));
  *count = n;
  *records = list.data();
  return true;
}

ClassicCardConfig::ClassicCardConfig() : CardconfWinCardConfig(kClassicCardConfig) {
  SetWgtNfyHandler(CardType(), NDNfy::Choice, [this](NDWgt*, NDEvent*) { RefreshOptions(); });
  for (const auto& o : kOptions)
    SetWgtNfyHandler(GetNamedWgt(o.box), NDNfy::Pressed,
                     [this](NDWgt* w, NDEvent*) { OptionPressed(w); });
  // CButWDX is not in kOptions, so the loop does not reach it and it gets the same press handler
  // by hand.
  SetWgtNfyHandler(GetNamedWgt("CButWDX"), NDNfy::Pressed,
                   [this](NDWgt* w, NDEvent*) { OptionPressed(w); });
}

void ClassicCardConfig::Initialised() {
  const bool remote = TheFrame->GetIniPropBool(kRemoteKey, 0);
  Button(this, remote ? "RemoteButton" : "LocalButton")->SetValue(true);
  for (const char* hidden : {"CButWDX", "RButCentronics", "CBoxCentronics"})
    GetNamedWgt(hidden)->SetVisible(false);
}

// PCI needs the card in the local machine, so Remote is disabled and a Remote chosen under another
// port is turned back to Local.
void ClassicCardConfig::PortRechecked() {
  RefreshOptions();
  const bool pci = SelectedKind() == kPCI;
  GetNamedWgt("LocalButton")->SetEnabled(true);
  GetNamedWgt("RemoteButton")->SetEnabled(!pci);
  if (pci) Button(this, "LocalButton")->SetValue(true);
}

void ClassicCardConfig::RefreshOptions() {
  AppFrame& f = *TheFrame;
  if (CardType()->QueryElementCount() == 0) return;  // no board says what it offers
  const uint32_t capabilities = ChosenBoardCapabilities();
  for (const auto& o : kOptions) {
    NDButton* box = Button(this, o.box);
    // With capabilities 0x13, bits 0, 1 and 4 are set: analyzer, exerciser and ZQT are offered,
    // and the box for performance, bit 2, is disabled.
    const bool offered = (capabilities >> o.bit) & 1;
    box->SetEnabled(offered);
    if (!offered) box->SetValue(false);
    // While the dialog is being set up the boxes show what the frame has switched on; later, a
    // refresh ticks every unit the board offers.
    if (!IsInitialised()) {
      box->SetValue((f.*o.enabled)(0) != 0);
    } else if (offered) {
      box->SetValue(true);
    }
  }
}

// The press has already flipped the box when this runs, so flipping it again restores the old
// state. In offline mode the press stands.
void ClassicCardConfig::OptionPressed(NDWgt* w) {
  if (SelectedKind() == kOffline) return;
  auto* box = static_cast<NDButton*>(w);
  box->SetValue(!box->QueryValue());
  ShowMessage("You can toggle this Button in Offline/Demo mode only.", "OK");
  AppFrame::SetCursorAll(false);
}

// A box disabled for lack of the capability is written like the others, with its present value.
void ClassicCardConfig::Applied() {
  AppFrame& f = *TheFrame;
  for (const auto& o : kOptions) f.SetIniPropBool(o.key, Button(this, o.box)->QueryValue());
  f.SetIniPropBool(kRemoteKey, Button(this, "RemoteButton")->QueryValue());
}
