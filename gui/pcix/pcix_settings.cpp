// The main window's card settings files, the connection and the firmware update's port.
#include <strings.h>

#include "gui/pcix/pcix_upgrade.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndalrtw.h"

namespace {

constexpr const char* kPortKey = "TestcardConfig.HostIF.Port";

}  // namespace

int PcixWinMain::AskSaveSettings() {
  // A plain alert, without the program's title; batch mode takes No.
  if (TheFrame->IsBatch()) return 1;
  const int id = NDAlrtW(NDAlrtWInfo{{"Yes", "No", "Cancel"}})
                     .Process("Do you want to save current settings ?");
  if (id == NDAlrtW::IdOfButton(1)) return 1;
  if (id != NDAlrtW::IdOfButton(0)) return 0;
  if (!SettingsFileName().empty()) {
    SaveVrnFile();
    return 1;
  }
  return SaveVrnFileAs();
}

int PcixWinMain::New() {
  if (!AskSaveSettings()) return 0;
  AppFrame& frame = *TheFrame;
  frame.SendCommand("vrn_reset()", 1);
  frame.settingsAreDefaults = 1;
  SetSettingsFile("");
  UpdateTitle();
  frame.RefreshAll();
  return 1;
}

int PcixWinMain::Load() {
  if (!AskSaveSettings() || !LoadVrnFile()) return 0;
  TheFrame->RefreshAll();
  UpdateTitle();
  return 1;
}

int PcixWinMain::GoOnline() {
  AppFrame& frame = *TheFrame;
  if (frame.IsOffline()) {
    if (!New()) return 0;
    frame.Send(0, "GetIniProp(property=\"%s\")", "TestcardConfig.HostIF.LastOnlinePort");
    const std::string last = !CmdError && CmdAnswer ? CmdAnswer : "";
    const char* port = strcasecmp(last.c_str(), "PCI") == 0    ? "PCI"
                       : strcasecmp(last.c_str(), "FHIF") == 0 ? "FHIF"
                                                               : "USB";
    frame.Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", kPortKey, port);
    frame.ResetNewHardware();
  }
  SetAutoPolling(!frame.IsOffline(), false);
  return 1;
}

int PcixWinMain::GoOffline() {
  AppFrame& frame = *TheFrame;
  if (!frame.IsOffline()) {
    if (!New()) return 0;
    frame.Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", kPortKey, "OFFLINE");
    frame.ResetNewHardware();
  }
  SetAutoPolling(false, false);
  return 1;
}

void PcixWinMain::HwUpdate() {
  std::string kind;
  long number = 0;
  if (UpgradeWinUpdate::Run(PcixUpdatePorts(), &kind, &number))
    FirmwareUpdate(kind, static_cast<unsigned long>(number));
}
