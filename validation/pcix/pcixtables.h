// The PCI-X driver's tables: the models a card object can stand for, the
// port names of connection.port, and the definitions the driver adds to a
// card's properties.
#pragma once

#include <cstdint>

#include "permute/zqt_ids.h"
#include "validation/core/include/propdef.h"

// One model and the port an offline card of it opens on.
struct PcixModel {
  const char* name;
  uint32_t offlinePortnum;  // on VX_PORT_OFFLINE
};
// The serial number and port name of every model row.
inline constexpr char kModelSerial[] = "UniqueID";
inline constexpr char kModelPortName[] = "COM 1";

// The row of a model, ignoring case; null for none.
const PcixModel* FindPcixModel(const char* name);

// The names of the port kinds, also connection.port's value list.
extern const PropStrList kPcixPortNames[];
extern const PropDefEntry kConnectionPortDef;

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
