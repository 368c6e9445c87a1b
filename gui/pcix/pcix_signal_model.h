// vornx's signal model of the pattern editor: pattern kinds are masks of signal groups.
#pragma once

#include "gui/windows/pattsignal_source.h"

// Signal groups, the pattern kinds the PCI-X windows pass.
enum PcixPatternKind : long {
  kBusSignals = 1,
  kStorageSignals = 2,
  kCondStartSignals = 4,
  kObserverSignals = 8,
  kErrorSignals = 16,  // OR-ed
};

extern const PatternSignalModel kPcixSignalModel;
