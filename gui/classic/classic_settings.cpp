// The main window's card settings files, the card's power-up behaviour and the firmware
// update's port.
#include "gui/classic/classic_winmain.h"
#include "gui/shell/appframe.h"
#include "gui/shell/powerup_win.h"
#include "gui/shell/upgrade_win.h"

namespace {

constexpr const char* kFixedBitsKey = "Mode.Target.RunDownloadsFixedBits.Enabled";
// The card's power-up behaviour by the choices' bits; the store is on when the configuration
// is not restored.
constexpr struct {
  const char* task;
  int bit;
  bool inverted;
} kPowerUpTasks[] = {{"DLL_POWERUP_LA", PowerupPUChoices::kTraceRun, false},
                     {"DLL_POWERUP_OBS", PowerupPUChoices::kObsRun, false},
                     {"DLL_POWERUP_STORE", PowerupPUChoices::kConfRestore, true}};

}  // namespace

int ClassicWinMain::AskSaveSetup() {
  return AskSaveSettings("Your Setup is not saved", {"Overwrite", "Cancel", "Save"}, 0, 2);
}

int ClassicWinMain::New() {
  // A zero answer from AskSaveSetup stops here, before any setting is reset; with nothing modified
  // the question is not asked.
  if (TheFrame->IsVrnPropModified() && !AskSaveSetup()) return 0;
  ResetSettings();
  return 1;
}

int ClassicWinMain::Load() {
  if (TheFrame->IsVrnPropModified() && !AskSaveSetup()) return 0;
  return LoadSettings();
}

int ClassicWinMain::PowerUpChoices() {
  const int choices = PowerupPUChoices::Run();
  // No choice bit set ends the call as a success with no command sent.
  if (!choices) return 1;
  AppFrame& frame = *TheFrame;
  frame.Send(0, "GetVrnProp (property=\"%s\")", kFixedBitsKey);
  if (!frame.CheckCmdError()) return 0;
  // The answer is copied, at most 31 characters of it, before the next command brings its own; it
  // goes back into the property after the last task.
  const std::string kept = CmdAnswer ? std::string(CmdAnswer).substr(0, 31) : "";
  frame.Send(0, "SetVrnProp (property=\"%s\",value=\"%s\")", kFixedBitsKey, "TRUE");
  if (!frame.CheckCmdError()) return 0;
  for (const auto& t : kPowerUpTasks) {
    const int on = (choices & t.bit) ? 1 : 0;
    // With kConfRestore chosen, on is 1 and the inverted DLL_POWERUP_STORE task gets value=0;
    // without it the task gets 1. The other two tasks take on as it is.
    frame.Send(1, "power_up_properties task=%s value=%d", t.task, t.inverted ? 1 - on : on);
    if (!frame.CheckCmdError()) return 0;
  }
  frame.Send(0, "SetVrnProp (property=\"%s\",value=\"%s\")", kFixedBitsKey, kept);
  return frame.CheckCmdError();
}

void ClassicWinMain::FirmwareUpdate() {
  std::string kind;
  long number = 0;
  // Run fills kind and number, and they are used only when it reports true.
  if (UpgradeWinUpdate::Run(UpgradeWinUpdate::SharedPorts(), &kind, &number))
    MainWin::FirmwareUpdate(kind, static_cast<unsigned long>(number));
}
