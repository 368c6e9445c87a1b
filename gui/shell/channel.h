// The command channel under the frame: the interpreter object, or a stand-in that tests put in
// its place to record the exact commands and answer them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cmdlang/string_int.h"

class Vornclass;

class CommandChannel {
 public:
  virtual ~CommandChannel() = default;
  // As StringInt::SndCommand: answer and error stay valid until the next command.
  virtual void SndCommand(const char* command, char** answer, const char** error, CommandType type,
                          void** data) = 0;
  // 0 while a command is running.
  virtual int InterfaceFree() const = 0;
  // The card session for the windows that call it directly; null when there is none.
  virtual Vornclass* GetVornPtr() const = 0;
};

// Makes the program's channel on the absolute host settings path.
using ChannelFactory = std::function<std::unique_ptr<CommandChannel>(const std::string& iniPath)>;
