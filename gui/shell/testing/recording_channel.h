// Test support for the GUI: a command channel that records every command exactly as sent and
// answers it from a script, or passes it on to the real interpreter over the simulated card.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gui/shell/channel.h"

class ChannelRecorder {
 public:
  struct Sent {
    std::string text;
    CommandType type;
    bool withData;
  };

  // For ShellVariant::makeChannel. With interpreter, the commands that no script answers run on
  // the interpreter of the card stack; without, they answer nothing and succeed.
  ChannelFactory Factory(bool interpreter = true);

  // The texts of the commands sent since the last Clear, in order.
  std::vector<std::string> Texts() const;
  const std::vector<Sent>& Log() const { return log_; }
  void Clear() { log_.clear(); }
  // The host settings path of the last channel made.
  const std::string& IniPath() const { return iniPath_; }

  // The next command with exactly this text (every one, with always) answers so instead of
  // running; an error makes the command fail.
  void Answer(const std::string& text, std::optional<std::string> answer,
              std::optional<std::string> error = std::nullopt, bool always = false);
  // Drops the answers not used yet.
  void ClearScript() { script_.clear(); }

 private:
  friend class RecordingChannel;
  struct Scripted {
    std::string text;
    std::optional<std::string> answer;
    std::optional<std::string> error;
    bool always;
  };
  // The scripted answer of a command, removing a one-time one.
  std::optional<Scripted> Take(const std::string& text);

  std::vector<Sent> log_;
  std::deque<Scripted> script_;
  std::string iniPath_;
};
