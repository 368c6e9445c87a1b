/*
 * Takes a program from its command line to its exit code. ProgramMain parses the options, sets up
 * the toolkit and points it at the layout folders before RunProgram creates the frame and opens
 * the main window. RunProgram holds the global TheFrame for the length of the event loop and
 * clears it afterwards.
 */
#include "gui/shell/program.h"

#include <cstdio>
#include <filesystem>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndapp.h"
#include "platform/ndtk/ndargs.h"
#include "platform/ndtk/ndres.h"

namespace fs = std::filesystem;

namespace {

// The folder of the program file, which the layouts and the data folders are found from.
std::string ProgramDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, argv0 is resolved against the working directory instead.
  if (ec) exe = fs::absolute(argv0 ? argv0 : ".", ec);
  return exe.parent_path().string();
}

}  // namespace

int ProgramMain(int argc, char** argv, const ShellVariant& variant) {
  ShellOptions options;
  if (!ParseCommandLine(argc, argv, options, variant.setDebug)) {
    std::fputs(kUsageText, stdout);
    return 1;
  }
  options.programDir = ProgramDir(argc > 0 ? argv[0] : nullptr);
  NDArgs::Init(argc, argv);
  ToolkitInit(argc, argv);
  const fs::path layouts = fs::path(options.programDir) / ".." / "layouts";
  // A program in /opt/x/bin with the set "common" gets /opt/x/layouts/common.
  std::vector<std::string> folders;
  for (const char* set : variant.layoutSets)
    folders.push_back((layouts / set).lexically_normal().string());
  NDRLib::SetFolders(std::move(folders));
  const int code = RunProgram(variant, options);
  ToolkitTerm();
  return code;
}

int RunProgram(const ShellVariant& variant, const ShellOptions& options) {
  TheFrame = new AppFrame(variant, options);
  const int opened = TheFrame->Main().OpenMainWin();
  if (opened) ToolkitRun();
  // Worked out before the delete because it asks the frame. Outside batch mode even a main window
  // that did not open gives 0.
  const bool failed = TheFrame->IsBatch() && (!opened || TheFrame->BatchExitCode());
  delete TheFrame;
  TheFrame = nullptr;
  return failed ? 1 : 0;
}
