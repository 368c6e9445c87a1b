/*
 * Builds the version report and offers it as the command line's "version" command.
 * PcixVersionReport lets sw_version compare the program and card library versions and fill seven
 * words; a non-null text from it is the mismatch message and replaces the nine-line table.
 */
#include "gui/pcix/pcix_cli.h"

#include <strings.h>

#include <array>
#include <cstdio>

#include "cmdlang/version_check.h"
#include "gui/pcix/pcix_versions.h"

std::string PcixVersionReport(bool* mismatch) {
  std::array<uint32_t, 7> w{};
  const char* text = sw_version(&kProgramVersion, &kCardLibraryVersion, &w[0], &w[1], &w[2], &w[3],
                                &w[4], &w[5], &w[6]);
  *mismatch = text != nullptr;
  if (text) return text;
  // Nine lines of under 40 characters each fit in 512 bytes; the casts match the %lx conversions.
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "GUI.GUI  = 0x%08lx\nGUI.CARDAPI = 0x%08lx\nCMDEXEC.GUI = 0x%08lx\n"
                "VORN.GUI = 0x%08lx\nLA.GUI   = 0x%08lx\nHW.GUI   = 0x%08lx\n"
                "CARDAPI.CARDAPI= 0x%08lx\nCARDAPI.BIOS= 0x%08lx\nCARDAPI.BIOS2X= 0x%08lx\n",
                (unsigned long)VersionWord(kProgramVersion),
                (unsigned long)VersionWord(kCardLibraryVersion), (unsigned long)w[0],
                (unsigned long)w[1], (unsigned long)w[2], (unsigned long)w[3], (unsigned long)w[4],
                (unsigned long)w[5], (unsigned long)w[6]);
  return buf;
}

namespace {

CliForm PcixForm() {
  CliForm f;
  f.echoComments = true;
  f.breakAfterAnswer = true;
  f.builtIn = [](const std::string& command, CliView& view) -> std::optional<CliForm::BuiltIn> {
    // The whole command must match, in either case; anything else is declined with nullopt.
    if (strcasecmp(command.c_str(), "version") != 0) return std::nullopt;
    bool mismatch = false;
    std::string report = PcixVersionReport(&mismatch);
    if (!mismatch) return CliForm::BuiltIn{report, true};
    // On a mismatch the report is appended to the output here and the answer is flagged false.
    view.AppendOutput(report + "\n");
    return CliForm::BuiltIn{report, false};
  };
  return f;
}

}  // namespace

PcixWinCli::PcixWinCli() : CliWinCli(PcixForm()) {}
