// An uploaded trace file read back as the hardware layer reads it.
#pragma once

#include <string>

#include "hwlayer/hwclass.h"

struct WfmFigures {
  ErrorClass error;
  uint32_t trigger = 0;
  uint32_t lines = 0;
  int flags = 0;
};

// Opens the hardware layer offline, so no card is needed. The first failure ends up in error, and
// a failed opening leaves the other figures at 0, so callers must check error before they use
// them.
inline WfmFigures ReadBackWfm(const std::string& file) {
  Prop host;
  Prop settings;
  host.set("TestcardConfig.TestCard.MainBoard", "T4475A");
  Hwclass hw(&host, nullptr, &settings);
  WfmFigures figures;
  figures.error = hw.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
  if (figures.error.Error()) return figures;
  hw.UseWfmFile(file.c_str());
  int mode = 0;
  figures.error =
      hw.ReadWfmFile(&figures.trigger, &figures.lines, &figures.flags, &mode, 0, 0, nullptr);
  return figures;
}
