// The main window's card settings files, the connection and the firmware update's port.
#include <strings.h>

#include "gui/pcix/pcix_upgrade.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"

namespace {

// GoOnline and GoOffline both switch the connection by writing this property.
constexpr const char* kPortKey = "TestcardConfig.HostIF.Port";

}  // namespace

int PcixWinMain::AskSaveSettings() {
  return MainWin::AskSaveSettings("Do you want to save current settings ?", {"Yes", "No", "Cancel"},
                                  1, 0);
}

// Returns 0 without resetting anything when the question is cancelled; GoOnline and GoOffline then
// keep the connection as it is.
int PcixWinMain::New() {
  if (!AskSaveSettings()) return 0;
  ResetSettings();
  return 1;
}

// The short circuit keeps a cancelled question from loading over the current settings.
int PcixWinMain::Load() { return AskSaveSettings() && LoadSettings(); }

int PcixWinMain::GoOnline() {
  AppFrame& frame = *TheFrame;
  if (frame.IsOffline()) {
    if (!New()) return 0;
    frame.Send(0, "GetIniProp(property=\"%s\")", "TestcardConfig.HostIF.LastOnlinePort");
    const std::string last = !CmdError && CmdAnswer ? CmdAnswer : "";
    // Only PCI and FHIF are recognised, in any case: "pci" is written as "PCI". An empty, failed
    // or other answer falls back to USB.
    const char* port = strcasecmp(last.c_str(), "PCI") == 0    ? "PCI"
                       : strcasecmp(last.c_str(), "FHIF") == 0 ? "FHIF"
                                                               : "USB";
    frame.Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", kPortKey, port);
    frame.ResetNewHardware();
  }
  // Asks for the offline state again, since the port may just have changed. When already online,
  // this is the only step that runs.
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
  // The kind and number are used only when Run reports success.
  if (UpgradeWinUpdate::Run(PcixUpdatePorts(), &kind, &number))
    FirmwareUpdate(kind, static_cast<unsigned long>(number));
}
