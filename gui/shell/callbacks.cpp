#include "gui/shell/callbacks.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "gui/shell/appframe.h"
#include "gui/shell/cmdformat.h"
#include "gui/shell/process_win.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr const char* kCliWindow = "cli.WinCli";

// The firmware-update banner: its detail text and whether it shows green.
struct Banner {
  std::string detail;
  bool green = false;
} banner;

}  // namespace

void StatusLineCallback(MainStatusLineType, const char*) {}

int QuestionCallback(const char* text, const char* button1, const char* button2,
                     const char* button3) {
  return ShowMessage(text, button1, button2, button3) + 1;
}

int StopQueryCallback() {
  if (!TheFrame) return 0;
  if (TheFrame->Main().FindMainWin()) NDEvent::ProcessInval();
  return TheFrame->breakRequested ? 1 : 0;
}

// While a firmware update runs (banner counter not 0) every text counts; each 37th flips the
// status line's colour and shows the banner with the latest detail: "#45" gives "45 %", "$text"
// the text, '.', '<' and '>' keep the detail, anything else (or one character) empties it.
void BannerCallback(const char* text) {
  if (!TheFrame) return;
  AppFrame& frame = *TheFrame;
  if (frame.bannerCounter != 0) {
    if (!text || std::strlen(text) <= 1)
      banner.detail.clear();
    else if (text[0] == '#')
      banner.detail = std::string(text + 1) + " %";
    else if (text[0] == '$')
      banner.detail = text + 1;
    else if (!std::strchr(".<>", text[0]))
      banner.detail.clear();
    ++frame.bannerCounter;
    if (frame.bannerCounter % 37 == 0) {
      banner.green = !banner.green;
      const NDColor colour = NDColor::Id(banner.green ? 3 : 2);
      frame.Main().SetStatusLine(
          "***************** HARDWARE-UPDATE *****************PLEASE WAIT "
          "***************** DO NOT INTERRUPT !! ***************** (" +
              banner.detail + ") *****************",
          &colour);
      if (NDWin* main = frame.Main().FindMainWin()) main->Invalidate();
      NDEvent::ProcessPending();
    }
  }
  if (auto* debug = frame.HandleAs<DebugOutputHandle>(WinKind::DebugOutput); debug && text)
    debug->Append(text);
}

void MessageLogCallback(const char* text) {
  if (!TheFrame) return;
  if (auto* log = TheFrame->HandleAs<MessageLogHandle>(WinKind::MessageLog))
    log->Append(std::string(text ? text : "") + "\n");
}

void CliTextCallback(char* text) {
  if (auto* cli = dynamic_cast<CliTextSink*>(AppFrame::FindTopLevelWin(kCliWindow)); cli && text)
    cli->CliText(text);
}

void PrintfCallback(char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = format ? cmdformat::VPrint(format, args) : std::string();
  va_end(args);
  BannerCallback(text.c_str());
}

int ProgressCallback(double percent, char* text) {
  if (!ProgressWin) return 0;
  // Outside 0..65535 (or not a number) the percent shows as 0 or 100.
  const unsigned short p = percent >= 0 && percent < 65536 ? static_cast<unsigned short>(percent)
                           : percent < 0                   ? 0
                                                           : 100;
  return ProgressWin->SetProgress(p, text) ? -1 : 0;
}
