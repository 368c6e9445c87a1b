// Parsed form of a command string: a list of commands, each with its named
// parameters, and the lookups through which command blocks read them.
#pragma once

#include <cstdint>
#include <memory>

#include "cmdlang/parse_tree.h"

// One parameter as written. The data block (bytes of a byte list or an input
// file, or the name of an output file) always ends in a NUL beyond its length,
// so a text lookup never reads past it.
class CommandAttr {
 public:
  CommandAttr(NodeRef name, NodeRef value, std::unique_ptr<char[]> data, int length)
      : name(std::move(name)), value(std::move(value)), data(std::move(data)), length(length) {}
  CommandAttr(const CommandAttr&) = delete;
  CommandAttr& operator=(const CommandAttr&) = delete;

  NodeRef name;  // null for the empty argument
  CommandAttr* prev = nullptr;
  CommandAttr* next = nullptr;
  NodeRef value;  // null when written without a value or carrying data
  std::unique_ptr<char[]> data;
  int length;  // bytes in data, or -1 when data names an output file
};

class Command {
 public:
  explicit Command(NodeRef name) : name(std::move(name)) {}
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  ~Command();

  void AddAttr(NodeRef name, NodeRef value, std::unique_ptr<char[]> data, int length);
  // Text of the name node.
  const char* name_text() const;

  NodeRef name;
  CommandAttr* first_attr = nullptr;
  CommandAttr* last_attr = nullptr;
  Command* prev = nullptr;
  Command* next = nullptr;
  int attr_count = 0;
};

class CommandList {
 public:
  CommandList() = default;
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  ~CommandList() { Clear(); }

  void Clear();
  // Adds a command without parameters at the end; returns the new count.
  int Append(NodeRef name);

  Command* head = nullptr;
  Command* tail = nullptr;
  int count = 0;
};

enum attr_status : int {
  kAttrFound = 0,
  kAttrNoValue = 1,  // named, but without a usable value
  kAttrMissing = 2,
  kAttrOutputFile = 3,  // text form only: the value is an output file name
};

// Decimal text of the last number that the text lookup converted.
struct NumberText {
  char text[24];
};

// The first parameter named long_name or short_name (ignoring case); the
// empty argument has no name and so matches nothing.
const CommandAttr* find_named_attr(const Command* command, const char* long_name,
                                   const char* short_name);
// Text form: a text value, a number as decimal text in `conversion`, or the
// data block. The first parameter named long_name or short_name (ignoring
// case) counts; callers pass "" for a parameter without a short name.
attr_status find_attr(const Command* command, const char* long_name, const char* short_name,
                      const char** out, NumberText& conversion);
// Number form: a number, or a text that names a symbolic constant.
attr_status find_attr(const Command* command, const char* long_name, const char* short_name,
                      int32_t* out);
// NULL when every parameter is named in the comma-separated list `allowed`,
// else the invalid-parameter text.
const char* check_attr(const Command* command, const char* allowed);
