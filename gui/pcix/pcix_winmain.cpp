#include "gui/pcix/pcix_winmain.h"

#include <strings.h>

#include <cstdlib>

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
constexpr struct {
  const char* port;
  const char* text;
  const char* numberKey;
} kConnections[] = {{"PCI", "PCI-X", nullptr},
                    {"PARALLEL", "Parallel on LPT", "TestcardConfig.HostIF.Lpt"},
                    {"USB", "USB ", "TestcardConfig.HostIF.USB"},
                    {"FHIF", "Fast Host Interface ", "TestcardConfig.HostIF.FHIF"},
                    {"OFFLINE", "Offline/Demo", nullptr},
                    {nullptr, "RS232 on COM", "TestcardConfig.HostIF.Com"}};

constexpr int kMenuExit = 105;
constexpr int kMenuCloseAll = 173;

}  // namespace

PcixWinMain::PcixWinMain() { SetWgtNfyHandler(this, NDNfy::MenuChoice, &PcixWinMain::OnMenu); }

void PcixWinMain::RefreshMenus() { UpdateStatusLine(); }

void PcixWinMain::UpdateStatusLine() {
  AppFrame& frame = *TheFrame;
  std::string line = "Hardware: " + frame.hw.texts[2] + ",  ";
  frame.SendCommand("GetIniProp(property=\"TestcardConfig.HostIF.Port\")");
  if (!CmdError && CmdAnswer) {
    const std::string port = CmdAnswer;
    auto row = std::begin(kConnections);
    while (row->port && strcasecmp(row->port, port.c_str()) != 0) ++row;
    line += "Connection: ";
    if (!row->numberKey) {
      line += row->text;
    } else {
      frame.Send(0, "GetIniProp(property=\"%s\")", row->numberKey);
      if (!CmdError && CmdAnswer && *CmdAnswer)
        line += row->text +
                std::to_string(static_cast<unsigned short>(std::strtol(CmdAnswer, nullptr, 10)));
    }
  }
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
