/*
 * Fetches the performance report from the card side and shows it either as a web page or as plain
 * text. The mode is read once while the window initialises, and fetching, exporting and printing
 * then follow it. In web mode the report goes through a file that the view loads; in text mode it
 * goes straight into the edit field. A failure on the way clears the view, so that the window
 * never keeps an outdated page.
 */
#include "gui/windows/preport_win.h"

#include <strings.h>

#include <fstream>

#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/windows/lister_common.h"
#include "gui/windows/report_view.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "P_Report.Box";
constexpr const char* kSaveItem = "&Save to file...";
constexpr const char* kReportFile = "/report.htm";

void ShowPerfAbout(NDWin*) { TheFrame->PopUp(WinKind::PAbout); }

}  // namespace

const PerfMenuItem ClassicPReportHandle::kMenu[1] = {{131, ShowPerfAbout}};

void WinPReportHandle::Refresh() {
  // The cast gives null when no report window is there, and the refresh then does nothing.
  if (auto* w = dynamic_cast<P_reporWinPReport*>(Window())) w->ShowReport();
}

NDWin* WinPReportHandle::Open() {
  auto* w = new P_reporWinPReport(menu_);
  w->Show();
  return w;
}

P_reporWinPReport::P_reporWinPReport(std::span<const PerfMenuItem> menu)
    : NDWin("p_repor", "WinPReport", nullptr),
      menu_(menu),
      view_(std::make_unique<ReportView>(GetNamedWgt("WebWReport"))) {
  // The handlers capture or receive this window, and OnInit does the rest of the set-up once the
  // Init notification arrives.
  SetWgtNfyHandler(this, NDNfy::Init, &P_reporWinPReport::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt* w, NDEvent* ev) {
    TheFrame->SaveWinBox(this, kBoxKey);
    DefNfy(w, NDNfy::WinTerminate, ev);
  });
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &P_reporWinPReport::OnMenu);
  BindPerfToolBar(this, [](NDWin* w) { static_cast<P_reporWinPReport*>(w)->PrintContents(); });
  SetWgtNfyHandler(GetNamedWgt("IButBack"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { view_->Back(); });
}

// Defined here because destroying the unique_ptr needs the complete ReportView, which the header
// only declares.
P_reporWinPReport::~P_reporWinPReport() = default;

void P_reporWinPReport::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel(kSaveItem)) save->SetEnabled(false);
  TheFrame->SendCommand("GetIniProp(property=\"Performance.ReportFile.HTTP\")");
  // Only an answer of "Disabled", in any case, selects plain text; an error or a missing answer
  // leaves the web page. This must be settled before ShowReport, which asks for the report in the
  // matching format.
  html_ = CmdError || !CmdAnswer || strcasecmp(CmdAnswer, "Disabled") != 0;
  GetNamedWgt("PanelTextEdit")->SetVisible(!html_);
  GetNamedWgt("PanelHTTPDisplay")->SetVisible(html_);
  ShowReport();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

void P_reporWinPReport::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  // The shared performance window items get the id first, then this window's own entries; what
  // remains is looked up in the items the program supplied.
  if (RunPerfWindowMenuItem(id)) return;
  switch (id) {
    case kMenuExport:
      ExportText();
      return;
    case kMenuPrint:
      PrintContents();
      return;
    case kMenuClose:
      RequestTerminate();
      return;
    default:
      RunPerfMenuItem(menu_, this, id);
  }
}

void P_reporWinPReport::ShowReport() {
  void* data = nullptr;
  TheFrame->SendWithData(
      html_ ? "performance_report(httpmode = 1)" : "performance_report(httpmode = 0)", &data);
  const char* report = static_cast<const char*>(data);
  if (CmdError || !report || !*report) {
    // An old report would pass for the result of the evaluation that failed.
    view_->Clear();
    GetNamedWgt("PerfReport")->SetText("");
    return;
  }
  if (!html_) {
    auto* text = static_cast<NDMTEd*>(GetNamedWgt("PerfReport"));
    text->SetText(report);
    text->SetInsertPos(0);
    return;
  }
  TheFrame->SendCommand("GetIniProp(property=\"HomeDirectory\")");
  if (!TheFrame->CheckCmdError()) {
    view_->Clear();
    return;
  }
  const std::string path =
      HostPath((std::string(CmdAnswer ? CmdAnswer : "") + kReportFile).c_str());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << report;
  // Closing flushes the buffered text, so the test after it covers a failed open, write or flush
  // alike. The view may load the file only after this.
  out.close();
  if (!out) {
    // The page shown would pass for the new report.
    view_->Clear();
    TheFrame->ShowInfo("Cannot write the report page " + path);
    return;
  }
  view_->Reload(path);
}

void P_reporWinPReport::ExportText() {
  std::string path;
  if (!SelectExportFile(&path, TheFrame->folders.dataDefault.c_str())) return;
  std::ofstream out(HostPath(path.c_str()), std::ios::binary | std::ios::trunc);
  // In web mode the text comes from the view, not from the page file, so the export holds no
  // markup.
  if (out) out << (html_ ? view_->PlainText() : GetNamedWgt("PerfReport")->QueryText());
  out.close();
  if (!out) TheFrame->ShowInfo("Cannot open  file for writing");
}

void P_reporWinPReport::PrintContents() {
  PrintWgt(GetNamedWgt(html_ ? "WebWReport" : "PerfReport"));
}
