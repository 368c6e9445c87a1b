// The classic exerciser's program language: the texts of the master transactions, the master
// attributes and the target attributes. A text is a list of groups, each of statements
//   name(param = value, ...);
// between braces, a group optionally named ("mypage = { ... }"); statements outside braces
// form groups of their own. Values are decimal numbers, hexadecimal numbers ending in "\h"
// (or starting with "0x"), or names. "//" and "/* */" are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exerciser_text {

struct Value {
  std::optional<uint32_t> number;  // else a name
  std::string name;
};

struct Param {
  std::string name;
  Value value;
  int line;
};

struct Statement {
  std::string name;
  std::vector<Param> params;
  int line;
};

struct Group {
  std::string name;  // empty when unnamed
  std::vector<Statement> statements;
  int line;
};

// A fault of a text: its line (from 1) and what is wrong.
struct Fault {
  int line;
  std::string message;
};

struct Parsed {
  std::vector<Group> groups;
  std::optional<Fault> fault;
};

Parsed Parse(const std::string& text);

}  // namespace exerciser_text
