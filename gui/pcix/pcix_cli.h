// vornx's command line window: the shared window with the built-in "version" report, comment
// lines echoed and a line break after each script answer.
#pragma once

#include <optional>
#include <string>

#include "gui/shell/cli_win.h"

// The nine version lines, or the mismatch text of the version check (mismatch set).
std::string PcixVersionReport(bool* mismatch);

class PcixWinCli : public CliWinCli {
 public:
  PcixWinCli();
};
