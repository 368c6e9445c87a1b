// The frame's life, its command channel, the message box and the registry of windows.
#include "gui/shell/appframe.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gui/shell/card_session.h"
#include "gui/widgets/gridhost.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

AppFrame* TheFrame = nullptr;
char* CmdAnswer = nullptr;
const char* CmdError = nullptr;
ProcessWinProcess* ProgressWin = nullptr;

namespace {

constexpr const char* kQuoteRefused =
    "ERROR: A name or value holds a double quote (\"); the command was not sent.";

}  // namespace

int ShowMessage(const char* text, const char* button1, const char* button2, const char* button3) {
  NDAlrtWInfo info{{button1 ? button1 : "OK"}, kMessageTitle};
  if (button2) info.labels.push_back(button2);
  if (button3) info.labels.push_back(button3);
  if (TheFrame && TheFrame->IsBatch()) {
    std::fprintf(stderr, "%s: %s\n", kMessageTitle, text ? text : "");
    return 0;
  }
  const size_t buttons = info.labels.size();
  const int id = NDAlrtW(std::move(info)).Process(text ? text : "");
  NDEvent::ProcessPending();
  AppFrame::SetCursorAll(true);
  switch (id) {
    case 2:
      return 0;
    case 1:
      return buttons > 1 ? 1 : -1;
    case 3:
      return buttons > 2 ? 2 : -1;
    default:
      return -1;
  }
}

AppFrame::AppFrame(const ShellVariant& variant, ShellOptions options)
    : variant_(variant), options_(std::move(options)) {
  CmdAnswer = nullptr;
  CmdError = nullptr;
  for (const HandleRow& row : variant_.handles)
    handles_.push_back(row.make ? row.make(row.kind, row.fullName)
                                : std::make_unique<WinHandle>(row.kind, row.fullName));
  // The grids' messages are the program's.
  TheGridHost().message = [](const std::string& text, const std::string& button) {
    ShowMessage(text, button.empty() ? "OK" : button.c_str());
  };
}

// The interpreter is gone already unless the main window never closed; the handles go in table
// order, the main window's first.
AppFrame::~AppFrame() {
  TheGridHost().message = nullptr;
  DeleteInterpreter();
  for (auto& h : handles_) h.reset();
}

int AppFrame::CreateInterpreter() {
  const std::string ini = NDFName::CvtToAbsolute(options_.iniFile);
  // A settings file named on the command line that cannot be read is said so; the session
  // then starts from the default settings and writes them there when it ends.
  if (options_.iniNamed && !std::ifstream(ini)) {
    const std::string text =
        "ERROR: Cannot open file for reading:\n" + ini + "\nThe default host settings are used.";
    ShowMessage(text.c_str(), "OK");
    SetCursorAll(false);
  }
  channel_ = variant_.makeChannel(ini);
  // The user's folder is the one the program was started in; the program's own files (help
  // pages, firmware images) are found from the program's folder.
  std::error_code failed;
  const std::string start = std::filesystem::current_path(failed).string();
  Send(0, "SetIniProp(property=\"HomeDirectory\",value=\"%s\")", start);
  CheckCmdError();
  if (variant_.cardSession) TheCardSession().set_program_folder(options_.programDir);
  folders.dataDefault = start;
  folders.settings = folders.memory = folders.waveform = folders.text = folders.busCycle =
      folders.dataDefault;
  return 1;
}

void AppFrame::DeleteInterpreter() {
  channel_.reset();
  CmdAnswer = nullptr;
  CmdError = nullptr;
}

void AppFrame::SendCommand(const char* command, int wait, CommandType type) {
  if (wait) SetCursorAll(true);
  if (channel_) {
    channel_->SndCommand(command, &CmdAnswer, &CmdError, type, nullptr);
  } else {
    CmdAnswer = nullptr;
    CmdError = kNoInterpreter;
  }
  if (wait) SetCursorAll(false);
}

void AppFrame::SendFormatted(const std::optional<std::string>& command, int wait,
                             CommandType type) {
  if (command) {
    SendCommand(command->c_str(), wait, type);
    return;
  }
  CmdAnswer = nullptr;
  CmdError = kQuoteRefused;
}

void AppFrame::SendWithData(const char* command, void** data) {
  if (channel_) {
    channel_->SndCommand(command, &CmdAnswer, &CmdError, kSessionCommand, data);
    return;
  }
  CmdAnswer = nullptr;
  CmdError = kNoInterpreter;
}

std::string AppFrame::AnswerOf(const std::optional<std::string>& command) {
  SendFormatted(command, 0, kSessionCommand);
  return CmdError || !CmdAnswer ? std::string() : std::string(CmdAnswer);
}

// The text is copied first: the message box lets events through, and a poll may send a command
// meanwhile.
int AppFrame::CheckCmdError(const char* button) {
  if (!CmdError) return 1;
  const std::string text = CmdError;
  ShowMessage(text.c_str(), button);
  SetCursorAll(false);
  return 0;
}

int AppFrame::IsVrnPropModified() {
  SendCommand("VrnPropModified()");
  if (!CheckCmdError("Close")) return 1;
  return CmdAnswer && CmdAnswer[0] == '0' ? 0 : 1;
}

WinHandle* AppFrame::Handle(WinKind kind) const {
  for (const auto& h : handles_)
    if (h && h->Kind() == kind) return h.get();
  return nullptr;
}

void AppFrame::PopUp(WinKind kind) const {
  if (WinHandle* h = Handle(kind)) h->PopUp();
}

NDWin* AppFrame::FindTopLevelWin(const std::string& fullName) {
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i)
    if (w->QueryFullName() == fullName) return w;
  return nullptr;
}

void AppFrame::SetCursorAll(bool wait, int step) {
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i) {
    if (wait)
      NDCursor::WaitCursor(w, step);
    else
      NDCursor::ArrowCursor(w);
  }
}

int AppFrame::IsClosableTopLevelWin(NDWin* win, const std::vector<std::string>* keep) const {
  if (!win || win->QueryFullName() == Main().FullName()) return 0;
  if (!keep) return 1;
  for (const std::string& name : *keep)
    if (win->QueryFullName() == name) return 0;
  return 1;
}

// From the last opened to the first, each window through its own close handler, which may
// look at Closing() and skip its questions.
void AppFrame::CloseTopLevelWins(const std::vector<std::string>* keep) {
  closing_ = true;
  std::vector<NDWin*> open;
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i) open.push_back(w);
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    bool stillOpen = false;
    for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i) stillOpen |= w == *it;
    if (stillOpen && IsClosableTopLevelWin(*it, keep)) (*it)->RequestTerminate();
  }
  closing_ = false;
}

void AppFrame::RefreshAll() {
  for (WinKind kind : variant_.refreshOrder) {
    if (kind == WinKind::Main)
      RefreshMainMenus();
    else if (WinHandle* h = Handle(kind))
      h->Refresh();
  }
}

int AppFrame::CrossRef(WinKind kind, int first, int last) {
  crossRefFirst = first;
  crossRefLast = last;
  WinHandle* h = Handle(kind);
  return h ? h->ShowCrossRef(first, last) : 0;
}
