// The command line window's logic without the window: the history of typed lines, the log file,
// executing a typed line and running a script into the output.
#pragma once

#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

// A ring of the last N input texts; Prev and Next walk it from the newest entry.
template <int N>
class CmdHistory {
 public:
  void Add(const std::string& text) {
    slots_[write_] = text;
    write_ = (write_ + 1) % N;
    read_ = write_;
  }
  // Null when the slot reached is empty.
  const std::string* Prev() {
    read_ = (read_ + N - 1) % N;
    return At(read_);
  }
  const std::string* Next() {
    read_ = (read_ + 1) % N;
    return At(read_);
  }

 private:
  const std::string* At(int i) const { return slots_[i].empty() ? nullptr : &slots_[i]; }
  std::array<std::string, N> slots_;
  int read_ = 0, write_ = 0;
};

// What the model needs of the window.
class CliView {
 public:
  virtual ~CliView() = default;
  // Inserts at the output's insertion point, which then goes to the end.
  virtual void AppendOutput(const std::string& text) = 0;
  // Empties the output and resets the input to the prompt.
  virtual void ClearOutput() = 0;
  // Delivers pending events, so that the stop key reaches the break flag.
  virtual void ProcessPending() = 0;
};

// How one program's command line differs from the shared one.
struct CliForm {
  bool echoComments = false;      // script comment lines are echoed into the output
  bool breakAfterAnswer = false;  // a line break follows each script answer
  // The program's own commands ("version"): nullopt for a command that is not one; a result
  // with shown false has been written to the output already.
  struct BuiltIn {
    std::string text;
    bool shown = false;
  };
  std::function<std::optional<BuiltIn>(const std::string& command, CliView& view)> builtIn;
  // Where "help" finds the help file (the program's folder).
  std::string helpFolder;
};

class CliModel {
 public:
  // The answer or the error of one card command.
  struct Reply {
    std::optional<std::string> answer, error;
  };
  using Sender = std::function<Reply(const std::string& command)>;

  CliModel(CliView& view, CliForm form, Sender send);

  // Runs the command typed after the prompt: echo, log, execute and its result line.
  void Execute(const std::string& command);
  // The error text of the first failing line, one of the two texts of a missing or unreadable
  // file, or nullopt when every line succeeded.
  std::optional<std::string> RunScript(const std::string& path);

  // False when the file cannot be written; an open log is closed first.
  bool StartLog(const std::string& path);
  void StopLog();
  bool Logging() const { return log_.is_open(); }

  static constexpr int kHistorySize = 50;
  CmdHistory<kHistorySize> history;

 private:
  void Log(const std::string& line);

  CliView& view_;
  CliForm form_;
  Sender send_;
  std::ofstream log_;
};
