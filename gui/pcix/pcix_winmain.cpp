#include "gui/pcix/pcix_winmain.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

// The status texts and the data source of the main window handle that each shows.
constexpr struct {
  int source;
  const char* widget;
} kStatusViews[] = {{1, "STEdStatusLine"},
                    {3, "STEdExerciser"},
                    {4, "STEdAnalyzer"},
                    {5, "STEdRun"},
                    {6, "STEdPerformance"}};

// The connection part of the status line by port; a port not listed is an RS232 one.
// clang-format off
constexpr PortTitle kConnections[] = {
    {"PCI",      "PCI-X"},
    {"PARALLEL", "Parallel on LPT",      "TestcardConfig.HostIF.Lpt"},
    {"USB",      "USB ",                 "TestcardConfig.HostIF.USB"},
    {"FHIF",     "Fast Host Interface ", "TestcardConfig.HostIF.FHIF"},
    {"OFFLINE",  "Offline/Demo"},
    {nullptr,    "RS232 on COM",         "TestcardConfig.HostIF.Com"},
};
// clang-format on

constexpr int kMenuExit = 105;
constexpr int kMenuCloseAll = 173;

}  // namespace

PcixWinMain::PcixWinMain() { SetWgtNfyHandler(this, NDNfy::MenuChoice, &PcixWinMain::OnMenu); }

void PcixWinMain::RefreshMenus() { UpdateStatusLine(); }

void PcixWinMain::UpdateStatusLine() {
  AppFrame& frame = *TheFrame;
  std::string line = "Hardware: " + frame.hw.texts[2] + ",  ";
  if (const std::optional<std::string> connection = frame.ConnectionText(kConnections))
    line += "Connection: " + *connection;
  frame.Main().SetStatusLine(line);
}

void PcixWinMain::Opened() {
  for (const auto& v : kStatusViews)
    if (NDWgt* w = GetNamedWgt(v.widget)) TheFrame->Main().Source(v.source).RegisterView(w);
}

void PcixWinMain::Closed() {
  for (const auto& v : kStatusViews)
    if (NDWgt* w = GetNamedWgt(v.widget)) TheFrame->Main().Source(v.source).UnregisterView(w);
}

void PcixWinMain::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuExit:
      RequestTerminate();
      break;
    case kMenuCloseAll:
      TheFrame->CloseTopLevelWins();
      break;
    default:
      break;
  }
}
