// Scanner of the command language: cuts a command string into tokens by
// longest match, gives number, identifier and string tokens their parse-tree
// value, skips blanks, control bytes and comments, counts lines, and records
// lexical errors without ever stopping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cmdlang/parse_tree.h"

class Scanner {
 public:
  // Token codes shared with the grammar; 1-255 stand for a single character.
  enum Token : int {
    END = 0,
    OP_ASSIGN = 257,
    OP_OUTPUT = 258,
    OP_INPUT = 259,
    OP_LOG_OR = 260,
    OP_LOG_AND = 261,
    OP_BIT_OR = 262,
    OP_BIT_XOR = 263,
    OP_BIT_AND = 264,
    OP_LOG_EQ = 265,
    OP_BIT_EQ = 266,
    OP_LOG_XOR = 267,
    OP_SHL = 268,
    OP_SHR = 269,
    OP_PLUS = 270,
    OP_MINUS = 271,
    OP_MODULO = 272,
    OP_MULTIPLY = 273,
    OP_DIVIDE = 274,
    OP_LOG_NOT = 275,
    OP_BIT_NOT = 276,
    K_BINTRANS = 277,
    K_SETPROP = 278,
    K_LOADVRN = 279,
    K_STARTLOG = 280,
    NUMBER = 281,
    ID = 283,
    STRING = 284,
  };

  Scanner() { start(nullptr); }

  // Installs a NUL-terminated string (NULL reads as empty), sets line 1 and
  // clears the recorded message.
  void start(const char* text);

  // The next token code; 0 at the end of the input and on every later call.
  int yy_str_lex();
  // Value of the token just returned: a NumberNode for NUMBER, a TextNode for
  // ID and STRING, the null handle otherwise.
  const NodeRef& yy_str_lval() const { return lval_; }
  // Characters of the token just returned, as they stand in the input.
  std::string_view yy_str_text() const { return text_; }
  int yy_str_lineno() const { return lineno_; }

  // Records a message on the current line; a later message replaces it.
  void yy_str_error(const char* message);
  const char* message() const { return message_; }
  int message_line() const { return message_line_; }

 private:
  int yy_str_input();
  int operator_or_char();
  int number_token(size_t length, uint32_t value, bool too_long);
  int identifier();
  int digits();
  int string();
  int char_constant();
  void block_comment();

  const unsigned char* pos_ = nullptr;
  int lineno_ = 1;
  NodeRef lval_;
  std::string_view text_;
  const char* message_ = nullptr;
  int message_line_ = 0;
};
