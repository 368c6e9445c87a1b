/*
 * Shows the transactions of the last performance analysis as a one-column grid whose rows are
 * texts fetched from the card session, one command per row. The window makes the source and the
 * grid when it initialises and drops them when it ends, while selection and scroll position live
 * in the handle and so outlast it. BusActHash turns trace lines into lister lines and back, which
 * carries selections to and from the other trace windows. The commands answer through the shared
 * CmdAnswer and CmdError, which are read before the next one is sent.
 */
#include "gui/classic/busact_win.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/widgets/grid.h"
#include "gui/windows/lister_common.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "BusActLister.Box";
constexpr const char* kSaveItem = "&Save to file...";
constexpr const char* kHeader =
    "StartCycle StartTime[ns]  StopTime[ns]  Command   Address  BurstLen ByteCount 1st_Lat "
    "Sum_SubLat TotalClk Term   Efficiency";
constexpr const char* kBadLine =
    "ERROR: Invalid format for sample number.\nPlease enter an integer value";
constexpr short kLineWidth = 1000;
constexpr int kDirToLine = 0, kDirToSample = 1;

// The answer of busacthash as a number; nullopt (shown) on an error.
std::optional<long> BusActHash(int dir, long value) {
  TheFrame->Send(0, "performance_busacthash(dir=%d,linenum= %ld)", dir, value);
  if (CmdError) {
    ShowMessage(std::string(CmdError), "Close");
    TheFrame->SetCursorAll(false);
    return std::nullopt;
  }
  return StrToLong(CmdAnswer, nullptr, 0);
}

void MainStart() { TheFrame->Main().StartPerformance(); }
void MainStop() { TheFrame->Main().StopPerformance(); }

}  // namespace

// ---- the source ----

void BusActSource::GetSize(int& rows, int& columns) {
  // Each size query starts a reload, so the error message of GetParams may appear once more.
  cellErrorShown_ = false;
  columns = 1;
  TheFrame->SendCommand("performance_busactlines()");
  if (CmdError) {
    DeferMessage(CmdError, "Close", false);
    // rows_ is kept for GetCellType, which gives the placeholder row of an empty table no type; an
    // error counts as empty.
    rows = rows_ = 0;
    return;
  }
  rows = rows_ = std::max(0, int(std::strtol(CmdAnswer ? CmdAnswer : "0", nullptr, 10)));
}

void BusActSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  text = columnTitle && index == 1 ? kHeader : "";
}

void BusActSource::GetParams(int row, int, GridParams& params) {
  // Grid rows count from 1, the session's lines from 0.
  TheFrame->Send(0, "performance_lister(linenum= %ld)", long(row - 1));
  if (CmdError) {
    // Without the flag a failing session would raise one message for each row fetched.
    if (!cellErrorShown_) DeferMessage(CmdError, "Close", false);
    cellErrorShown_ = true;
    params.text = "ERROR";
    return;
  }
  params.text = CmdAnswer ? CmdAnswer : "";
}

void BusActSource::SelectionChanged(int firstRow, int lastRow) {
  handle_.first = firstRow;
  handle_.last = lastRow;
}

// ---- the handle ----

NDWin* WinBusActHandle::Open() {
  auto* w = new P_busactWinBusAct(*this);
  w->Show();
  return w;
}

void WinBusActHandle::Refresh() {
  if (auto* w = dynamic_cast<P_busactWinBusAct*>(Window())) w->BuildList();
}

int WinBusActHandle::ShowCrossRef(int firstLine, int lastLine) {
  auto* w = dynamic_cast<P_busactWinBusAct*>(Window());
  if (!w || !w->ListGrid()) return 0;
  const auto a = BusActHash(kDirToLine, firstLine - 1);
  if (!a) return 0;
  const auto b = BusActHash(kDirToLine, lastLine - 1);
  if (!b) return 0;
  // A trace line before the first transaction belongs to none; the range starts at the first.
  const int from = std::max(1L, *a), to = int(*b);
  if (lastLine < firstLine || to < from) return 0;
  w->ListGrid()->SelectLines(from, to, true);
  first = from;
  last = to;
  return 1;
}

// ---- the window ----

P_busactWinBusAct::P_busactWinBusAct(WinBusActHandle& handle)
    : NDWin("p_busact", "WinBusAct", nullptr), handle_(handle) {
  SetWgtNfyHandler(this, NDNfy::Init, &P_busactWinBusAct::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &P_busactWinBusAct::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &P_busactWinBusAct::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("IButStart"), NDNfy::Pressed, [](NDWgt*, NDEvent*) { MainStart(); });
  SetWgtNfyHandler(GetNamedWgt("IButStop"), NDNfy::Pressed, [](NDWgt*, NDEvent*) { MainStop(); });
  SetWgtNfyHandler(GetNamedWgt("IButXref"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ShowInOtherWindows(); });
  SetWgtNfyHandler(GetNamedWgt("IButPrint"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PrintActiveWin(); });
  SetWgtNfyHandler(GetNamedWgt("STEdGoTo"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    GoTo();
  });
}

P_busactWinBusAct::~P_busactWinBusAct() = default;

void P_busactWinBusAct::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  BuildList();
  TheFrame->SetWinTitle(this, 0);
  if (TheFrame->IsOffline())
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* save = file->FindByLabel(kSaveItem)) save->SetEnabled(false);
}

void P_busactWinBusAct::OnTerminate(NDWgt* w, NDEvent* ev) {
  TheFrame->SaveWinBox(this, kBoxKey);
  // Stored one higher than the grid's position, so that 0 can stand for no stored line; it must be
  // read before the grid goes.
  if (grid_) handle_.scrollLine = grid_->QueryVPos() + 1;
  // The grid was given a raw pointer to the source, so it is destroyed first.
  grid_.reset();
  source_.reset();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void P_busactWinBusAct::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuLoad:
      TheFrame->LoadPerformanceData(1, 1);
      return;
    case kMenuSaveWaveform:
      TheFrame->SaveWaveformFile();
      return;
    case kMenuExport:
      ExportText();
      return;
    case kMenuPrint:
      PrintActiveWin();
      return;
    case kMenuClose:
      RequestTerminate();
      return;
    case kMenuSetup:
      TheFrame->PopUp(WinKind::TraceSet);
      return;
    case kMenuStart:
      MainStart();
      return;
    case kMenuStop:
    case kMenuStopToo:
      MainStop();
      return;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      return;
    default:
      return;
  }
}

void P_busactWinBusAct::BuildList() {
  // A refresh of an open window keeps the grid and only asks it to reload; the rest runs when
  // there is no grid yet.
  if (grid_) {
    grid_->PostReload();
    return;
  }
  source_ = std::make_unique<BusActSource>(handle_);
  GridOptions options;
  options.titleColumnWidth = 0;
  options.columnWidth = kLineWidth;
  options.font = NDFont::Res("vorn2", "Fixed");
  options.textColour = NDColor::Res("vorn2", "FgColor");
  options.background = NDColor::Res("vorn2", "BgColor");
  options.cellPen = NDPen(NDPen::Invisible);
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelBusActList")),
                                 source_.get(), &options, 100, 1);
  grid_->EnableSelection(true);
  // Puts back what the handle kept from the last time the window was open; first = 0 and last = -1
  // stand for no selection.
  grid_->SelectLines(handle_.first, handle_.last, false);
  if (handle_.scrollLine) grid_->GoCell(handle_.scrollLine, 1, true);
}

void P_busactWinBusAct::GoTo() {
  const std::string text = GetNamedWgt("STEdGoTo")->QueryText();
  char* end = nullptr;
  const long line = std::strtol(text.c_str(), &end, 10);
  // Refuses text without digits and text with anything after the number, such as 12x.
  if (end == text.c_str() || *end) {
    ShowMessage(kBadLine, "OK");
    TheFrame->SetCursorAll(false);
    return;
  }
  grid_->GoCell(int(line), 1, true);
}

void P_busactWinBusAct::ExportText() {
  std::string path;
  if (!SelectExportFile(&path, TheFrame->folders.dataDefault.c_str())) return;
  std::ofstream out(HostPath(path.c_str()), std::ios::binary | std::ios::trunc);
  if (!out) {
    TheFrame->ShowInfo("Cannot open  file for writing");
    return;
  }
  // The row count isn't asked: the first empty answer ends the file. An error ends it too, after a
  // message, and the lines written so far stay in it.
  for (long line = 0;; ++line) {
    TheFrame->Send(0, "performance_lister(linenum= %ld)", line);
    if (CmdError) {
      ShowMessage(std::string(CmdError), "Close");
      TheFrame->SetCursorAll(false);
      return;
    }
    if (!CmdAnswer || !*CmdAnswer) return;
    out << CmdAnswer << '\n';
  }
}

void P_busactWinBusAct::ShowInOtherWindows() {
  if (handle_.first > handle_.last) return;
  const auto s1 = BusActHash(kDirToSample, handle_.first - 1);
  if (!s1) return;
  const auto s2 = BusActHash(kDirToSample, handle_.last);
  if (!s2) return;
  // From the first trace line of the first transaction to the line before the one after.
  const int from = int(*s1) + 1, to = int(*s2);
  TheFrame->CrossRefBLister(from, to);
  TheFrame->CrossRefWaveDisp(from, to);
  TheFrame->CrossRefXlister(from, to);
}
