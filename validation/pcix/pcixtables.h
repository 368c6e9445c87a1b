// The validation PCI-X driver's own tables: its ports (the value list of
// connection.port), and the definitions the driver adds to a card's
// properties. The models and the port names it shares with perf's driver
// are in include/pcixmodels.h.
#pragma once

#include <cstdint>

#include "permute/zqt_ids.h"
#include "validation/core/include/propdef.h"
#include "validation/pcix/include/pcixmodels.h"

// The driver's port names and fallbacks.
extern const PcixPortTable kPcixPorts;

// The definitions OpenCard installs with the libraries' parameter
// information, in installation order.
inline constexpr uint32_t kPcixDynamicDefCount = 36;
extern const PropDefEntry kPcixDynamicDefs[kPcixDynamicDefCount];

// One of the permutation library's group switches, with its names in the
// call texts.
struct PcixZqtSwitch {
  uint32_t id;
  const char* name;
  const char* variable;
};
inline constexpr PcixZqtSwitch kZqtRIBlk{VXZQT_GEN_USE_RIBLK, "VXZQT_GEN_USE_RIBLK", "riblk"};
inline constexpr PcixZqtSwitch kZqtRIBeh{VXZQT_GEN_USE_RIBEH, "VXZQT_GEN_USE_RIBEH", "ribeh"};
inline constexpr PcixZqtSwitch kZqtRTBeh{VXZQT_GEN_USE_RTBEH, "VXZQT_GEN_USE_RTBEH", "rtbeh"};
inline constexpr PcixZqtSwitch kZqtCIBeh{VXZQT_GEN_USE_CIBEH, "VXZQT_GEN_USE_CIBEH", "cibeh"};
inline constexpr PcixZqtSwitch kZqtCTBeh{VXZQT_GEN_USE_CTBEH, "VXZQT_GEN_USE_CTBEH", "ctbeh"};

// The command register and its bus-master enable bit.
inline constexpr uint32_t kCommandRegister = 0x4;
inline constexpr uint32_t kBusMasterEnable = 0x4;

// The line each section of the card report starts with.
inline constexpr char kReportSectionLine[] =
    "*******************************************************************************";
