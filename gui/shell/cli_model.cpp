/*
 * Runs typed and scripted commands against a view and a sender that are both handed in, so nothing
 * here touches a window. Execute echoes and logs a line, then picks the first match among script,
 * clear, help, the program's own commands and finally the card, and prints one result. RunScript
 * sends its lines straight to the sender, so "do", "help" and built-in commands are not recognised
 * inside a script. Both paths write to the same log, which stays silent until StartLog has opened
 * it.
 */
#include "gui/shell/cli_model.h"

#include <strings.h>

#include <filesystem>

#include "platform/hostpath/hostpath.h"

namespace {

bool IsClear(const std::string& text) { return strcasecmp(text.c_str(), "clear") == 0; }
bool IsHelp(const std::string& text) { return strcasecmp(text.c_str(), "help") == 0; }
// The interpreter's help command, which reads the help file from the current folder.
constexpr const char* kHelpCommand = "PirnQuobelst";

}  // namespace

CliModel::CliModel(CliView& view, CliForm form, Sender send)
    : view_(view), form_(std::move(form)), send_(std::move(send)) {}

void CliModel::Execute(const std::string& command) {
  view_.AppendOutput(command + "\n");
  view_.ProcessPending();
  Log(command);
  std::optional<std::string> shown;
  if (command.size() >= 3 && strncasecmp(command.c_str(), "do ", 3) == 0) {
    shown = RunScript(command.substr(3));
  } else if (IsClear(command)) {
    view_.ClearOutput();
  } else if (IsHelp(command)) {
    // The error code overloads keep a failed folder change from throwing; the command is then sent
    // from whatever folder is current.
    std::error_code failed;
    const std::filesystem::path before = std::filesystem::current_path(failed);
    if (!form_.helpFolder.empty()) std::filesystem::current_path(form_.helpFolder, failed);
    Reply r = send_(kHelpCommand);
    if (!before.empty()) std::filesystem::current_path(before, failed);
    shown = r.error ? r.error : r.answer;
  } else if (auto built = form_.builtIn ? form_.builtIn(command, view_) : std::nullopt) {
    // Returning here skips the result line as well, since the command has already written its own
    // output.
    if (!built->shown) return;
    shown = built->text;
  } else {
    Reply r = send_(command);
    shown = r.error ? r.error : r.answer;
  }
  // "Ready" stands for every case without a text: clear, a script that ran through, or a command
  // with no answer.
  view_.AppendOutput(shown ? *shown : "Ready");
  view_.AppendOutput("\n");
}

// Lines are read whole and sent without their line end, so a long line stays one command and
// "clear" is known in a script as it is typed.
std::optional<std::string> CliModel::RunScript(const std::string& path) {
  if (path.empty()) return "Well, you need to specify a file name, you know?\n";
  // A name of spaces only makes the search return npos, which min turns into the size, giving an
  // empty name.
  const std::string name = path.substr(std::min(path.find_first_not_of(' '), path.size()));
  std::ifstream in(HostPath(name.c_str()));
  if (name.empty() || !in) return "Cannot open file, sorry.\n";
  std::string read;
  while (std::getline(in, read)) {
    // A last line without a line end sets eof, and its echo then gets no line break either.
    const bool ended = !in.eof();
    std::string line = read;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool comment = !line.empty() && line[0] == '#';
    if (comment && !form_.echoComments) continue;
    view_.AppendOutput(ended ? read + "\n" : read);
    view_.ProcessPending();
    if (comment) continue;
    Log(line);
    std::optional<std::string> answer;
    if (IsClear(line)) {
      view_.ClearOutput();
    } else {
      Reply r = send_(line);
      // The first error ends the script; the lines after it are neither echoed nor sent.
      if (r.error) return r.error;
      answer = r.answer;
    }
    view_.AppendOutput(answer.value_or(""));
    if (form_.breakAfterAnswer) view_.AppendOutput("\n");
  }
  return std::nullopt;
}

bool CliModel::StartLog(const std::string& path) {
  // The new file is opened before the old log is closed, so a failed open leaves the running log
  // in place.
  std::ofstream file(HostPath(path.c_str()), std::ios::trunc);
  if (!file) return false;
  StopLog();
  log_ = std::move(file);
  return true;
}

void CliModel::StopLog() {
  if (log_.is_open()) log_.close();
}

void CliModel::Log(const std::string& line) {
  if (log_.is_open()) log_ << line << '\n' << std::flush;
}
