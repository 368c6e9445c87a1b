// Parse driver of the command language. Every interpreter object owns one;
// the scanner, the recorded message, the byte staging area, the error text
// and the parsed command list live here rather than in the process, so two
// interpreters never share parse state.
#pragma once

#include <string>
#include <vector>

#include "cmdlang/command_list.h"
#include "cmdlang/scanner.h"

class CommandParser {
 public:
  // Largest byte list a parameter may carry, and the size of its data block.
  static constexpr int kByteListSize = 131072;
  // Deepest parser stack; deeper nesting is refused.
  static constexpr int kMaxStackDepth = 10000;

  // Parses text into this parser's command list and sets *list to it. NULL
  // when the text was accepted without any message, otherwise
  // "ERROR: <message> in line: <n>\n", valid until the next parse. After an
  // error the list may hold the commands built before it; the caller clears
  // the list after every parse.
  const char* cmd_parse(const char* text, CommandList** list);

 private:
  // 0 accepted, 1 syntax error, 2 stack overflow.
  int yy_str_parse();

  Scanner scanner_;
  std::vector<char> staging_;
  std::string error_text_;
  CommandList list_;
};
