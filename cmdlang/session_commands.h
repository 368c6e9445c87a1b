// Session commands: the commands in function syntax that reach the card
// session rather than the card function library. One table row per command
// names its parameters, how each is read, and how the answer is written.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmdlang/command_list.h"
#include "cmdlang/command_param.h"

class StringInt;
class Vornclass;

enum class AnswerFormat {
  kNone,
  kText,     // "%s"
  kInt,      // "%d"
  kLong,     // "%ld" of a 32-bit value
  kULong,    // "%lu"
  kHex,      // "%lx"
  kHex8,     // "%08lx"
  kHex0x,    // "0x%08lx"
  kTrigger,  // position and line count as "%ld," each, then the flag "%d"
};

constexpr size_t kMaxSessionParams = 4;

// Parameter values in table order: texts for text parameters, numbers for
// number and choice parameters.
struct SessionValues {
  std::array<const char*, kMaxSessionParams> text{};
  std::array<int32_t, kMaxSessionParams> number{};
  // What the caller put in the data slot, for commands that fill or read the caller's memory;
  // a command string can never give it.
  void* slot = nullptr;
};

struct SessionAnswer {
  const char* text = nullptr;
  int64_t number = 0;
  uint32_t position = 0;  // trigger_info only
  uint32_t lines = 0;
};

using SessionCall = const char* (*)(Vornclass& session, const SessionValues& values,
                                    SessionAnswer& answer);

struct SessionCommand {
  const char* name;
  std::array<CommandParam, kMaxSessionParams> params;
  AnswerFormat answer;
  SessionCall call;
};

// The session commands both card families share, in compare order.
std::span<const SessionCommand> session_commands();
// The card family's own session commands (cmdlang/family_pcix.cpp,
// cmdlang/classic/family.cpp); names are unique over both tables.
std::span<const SessionCommand> family_session_commands();
// The row of that name (ignoring case), or null.
const SessionCommand* find_session_command(const char* name);
// Reads the row's parameters from the command (or the data slot), calls the
// session and writes the answer; returns the error text or null.
const char* run_session_command(const SessionCommand& row, StringInt& interpreter,
                                const Command& command, void** data, char** result);
