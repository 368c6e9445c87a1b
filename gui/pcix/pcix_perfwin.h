// vornx's performance report and chart windows: the shared windows with vornx's help and about
// items, and the PCI-X charts (split transactions and PCI-X throughput, no full clocks).
#pragma once

#include "gui/windows/pdispl_win.h"
#include "gui/windows/preport_win.h"

extern const PerfMenuItem kPcixPerfMenu[2];
extern const PerfChartFamily kPcixCharts;

class PcixPReportHandle : public WinPReportHandle {
 public:
  PcixPReportHandle(WinKind kind, const char* fullName)
      : WinPReportHandle(kind, fullName, kPcixPerfMenu) {}
};

class PcixPDisplayHandle : public WinPDisplayHandle {
 public:
  PcixPDisplayHandle(WinKind kind, const char* fullName)
      : WinPDisplayHandle(kind, fullName, kPcixCharts, kPcixPerfMenu) {}
};
