// Session commands: the commands in function syntax that reach the card
// session rather than the card function library. One table row per command
// names its parameters, how each is read, and how the answer is written.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cmdlang/command_list.h"
#include "cmdlang/value_list.h"

class StringInt;
class Vornclass;

enum class ParamKind { kText, kNumber, kChoice };

struct SessionParam {
  const char* name = nullptr;
  const char* short_name = "";
  ParamKind kind = ParamKind::kNumber;
  std::span<const ValueEntry> values = {};
  // Taken from a non-empty data slot instead of the command string.
  bool slot = false;
  // Used when the parameter is not given at all.
  bool has_default = false;
  int32_t default_number = 0;
  const char* default_text = nullptr;
  // A second accepted name, looked up when the first is not given.
  const char* second_name = nullptr;

  constexpr SessionParam in_slot() const {
    SessionParam p = *this;
    p.slot = true;
    return p;
  }
  constexpr SessionParam or_number(int32_t value) const {
    SessionParam p = *this;
    p.has_default = true;
    p.default_number = value;
    return p;
  }
  constexpr SessionParam or_text(const char* text) const {
    SessionParam p = *this;
    p.has_default = true;
    p.default_text = text;
    return p;
  }
  constexpr SessionParam also(const char* name) const {
    SessionParam p = *this;
    p.second_name = name;
    return p;
  }
};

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
  std::array<SessionParam, kMaxSessionParams> params;
  AnswerFormat answer;
  SessionCall call;
};

// Every session command in compare order.
std::span<const SessionCommand> session_commands();
// The row of that name (ignoring case), or null.
const SessionCommand* find_session_command(const char* name);
// Reads the row's parameters from the command (or the data slot), calls the
// session and writes the answer; returns the error text or null.
const char* run_session_command(const SessionCommand& row, StringInt& interpreter,
                                const Command& command, void** data, char** result);
