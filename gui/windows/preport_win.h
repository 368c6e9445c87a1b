// The performance report window: the report of the last evaluated measurement as a web page
// (written to report.htm in the home folder and loaded from there) or as plain text, chosen by
// the host setting Performance.ReportFile.HTTP when the window opens; it exports the report as
// text and prints it.
#pragma once

#include <memory>
#include <span>

#include "gui/shell/winhandle.h"
#include "gui/windows/perf_menu.h"
#include "platform/ndtk/ndwin.h"

class ReportView;

// menu: the items each program adds (help, about).
class WinPReportHandle : public WinHandle {
 public:
  WinPReportHandle(WinKind kind, const char* fullName, std::span<const PerfMenuItem> menu)
      : WinHandle(kind, fullName), menu_(menu) {}
  std::span<const PerfMenuItem> Menu() const { return menu_; }
  // Both fetch the report again into an open window.
  void Refresh() override;
  void Reload(int) override { Refresh(); }

 protected:
  NDWin* Open() override;

 private:
  std::span<const PerfMenuItem> menu_;
};

class P_reporWinPReport : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuExport = 103, kMenuPrint = 104, kMenuClose = 105 };
  static constexpr const char* kFullName = "p_repor.WinPReport";
  explicit P_reporWinPReport(std::span<const PerfMenuItem> menu);
  ~P_reporWinPReport() override;

  bool HtmlMode() const { return html_; }
  // Fetches the report; without one (an error or an empty report) the window shows none.
  void ShowReport();
  void ExportText();
  void PrintContents();
  ReportView& View() { return *view_; }

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  std::span<const PerfMenuItem> menu_;
  std::unique_ptr<ReportView> view_;
  bool html_ = false;
};

// vorn2's report window handle: its menu opens the performance about window.
class ClassicPReportHandle : public WinPReportHandle {
 public:
  static const PerfMenuItem kMenu[1];
  ClassicPReportHandle(WinKind kind, const char* fullName)
      : WinPReportHandle(kind, fullName, kMenu) {}
};
