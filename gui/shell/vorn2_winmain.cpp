/*
 * Brings the main window up and down around the life of the interpreter. Init creates the
 * interpreter, restores the saved state, loads a settings file from the command line and then
 * builds the title; closing saves the state and deletes the interpreter. Commands leave their
 * outcome in the shared CmdError and CmdAnswer, which must be read before the next command is
 * sent.
 */
#include "gui/shell/vorn2_winmain.h"

#include <filesystem>

#include "gui/shell/appframe.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndnotify.h"

namespace {
constexpr const char* kBoxKey = "Main.Box";
}

Vorn2WinMain::Vorn2WinMain() : NDWin(kModule, kWindow, nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &Vorn2WinMain::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &Vorn2WinMain::OnTerminate);
}

void Vorn2WinMain::OnInit(NDWgt*, NDEvent*) {
  AppFrame& frame = *TheFrame;
  frame.CreateInterpreter();
  frame.ReadDirectories();
  frame.RestoreWinBox(this, kBoxKey, 1);
  frame.ReadHwInfo();
  LoadCmdLineVrnFile();
  UpdateTitle();
  RefreshMenus();
  Opened();
}

void Vorn2WinMain::OnTerminate(NDWgt* w, NDEvent* ev) {
  // Returning before the default handling is what refuses the close; nothing has been shut down or
  // saved yet.
  if (!MayClose()) return;
  AppFrame& frame = *TheFrame;
  frame.CloseTopLevelWins();
  frame.SaveWinBox(this, kBoxKey);
  StopAllAlarms();
  frame.SaveDirectories();
  frame.DeleteInterpreter();
  Closed();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

int Vorn2WinMain::LoadCmdLineVrnFile() {
  const std::optional<std::string>& file = TheFrame->Options().settingsFile;
  if (!file) return 0;
  TheFrame->Send(1, "vrn_file_saveload(filename=\"%s\",action=1)", *file);
  if (CmdError) {
    TheFrame->ShowInfo(CmdError);
    return 0;
  }
  // Reached only after a successful load, so a failed one keeps the earlier file name and skips
  // the refresh.
  settingsFile_ = *file;
  TheFrame->settingsAreDefaults = 0;
  TheFrame->RefreshAll();
  return 1;
}

void Vorn2WinMain::UpdateTitle() {
  TheFrame->SendCommand("GetVrnProp(property=\"Main.Title\")");
  // Copied into a string at once, because the subtitle command below replaces the answer. With
  // title T, file dir/a.vrn and subtitle S the result is "T [a.vrn] - S"; a failed title command
  // leaves that part empty.
  std::string label = !CmdError && CmdAnswer ? CmdAnswer : "";
  if (!settingsFile_.empty())
    label +=
        " [" + std::filesystem::path(HostPath(settingsFile_.c_str())).filename().string() + "]";
  TheFrame->SendCommand("GetIniProp(property=\"Main.SubTitle\")");
  if (!CmdError && CmdAnswer && *CmdAnswer) label += std::string(" - ") + CmdAnswer;
  SetText(label);
}
