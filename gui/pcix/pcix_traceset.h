// vornx's performance set-up: four pages with the completer and requester sets, the pair and
// the analysis end over the PCI-X bus commands; no report switches, no run repeats, and no
// results-current flag, so loading results always evaluates the trace again.
#pragma once

#include "gui/windows/traceset_win.h"

extern const PerfSetupFamily kPcixPerfSetup;

class PcixTraceSetHandle : public WinTraceSetHandle {
 public:
  PcixTraceSetHandle(WinKind kind, const char* fullName)
      : WinTraceSetHandle(kind, fullName, kPcixPerfSetup) {}
};
