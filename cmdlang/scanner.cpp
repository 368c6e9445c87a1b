/*
 * Cuts a NUL-terminated string into tokens, choosing a helper by the first character of each. The
 * helpers advance pos_ and set lval_, after which yy_str_lex cuts the token's text from the span
 * they covered. Lines are counted only in yy_str_input, so code that moves pos_ directly must
 * never step over a line break. Errors are recorded and scanning continues with some token. The
 * input is not copied, so it must stay alive while tokens are read.
 */
#include "cmdlang/scanner.h"

#include <cstring>

#include "cmdlang/ignore_case.h"
#include "hwlayer/messages.h"

namespace {

// Stands in for a NULL input, so that pos_ can be read at any time.
const unsigned char kNoInput[1] = {0};

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(int c) { return is_letter(c) || is_digit(c); }
bool is_binary_digit(int c) { return c == '0' || c == '1'; }
bool is_hex_h(int c) { return c == 'h' || c == 'H'; }

int hex_digit(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool is_hex_digit(int c) { return hex_digit(c) >= 0; }

template <typename Pred>
size_t run_length(const unsigned char* p, Pred pred) {
  // Needs no length limit because the predicates refuse the closing NUL.
  size_t n = 0;
  while (pred(p[n])) ++n;
  return n;
}

// Value of n digits of the radix, modulo 2^32.
uint32_t digits_value(const unsigned char* p, size_t n, uint32_t radix) {
  uint32_t value = 0;
  // hex_digit serves every radix, since the callers have already checked the digits. On overflow
  // the value wraps: 4294967296 becomes 0.
  for (size_t i = 0; i < n; ++i) value = value * radix + static_cast<uint32_t>(hex_digit(p[i]));
  return value;
}

struct Word {
  std::string_view text;
  int token;
};

// Operator words count only in all capitals or all small letters.
constexpr Word kOperatorWords[] = {
    {"NOT", Scanner::OP_LOG_NOT}, {"not", Scanner::OP_LOG_NOT}, {"AND", Scanner::OP_LOG_AND},
    {"and", Scanner::OP_LOG_AND}, {"OR", Scanner::OP_LOG_OR},   {"or", Scanner::OP_LOG_OR},
    {"MOD", Scanner::OP_MODULO},  {"mod", Scanner::OP_MODULO},  {"NEQ", Scanner::OP_LOG_XOR},
    {"neq", Scanner::OP_LOG_XOR}, {"XOR", Scanner::OP_LOG_XOR}, {"xor", Scanner::OP_LOG_XOR},
    {"EQ", Scanner::OP_LOG_EQ},   {"eq", Scanner::OP_LOG_EQ},
};

// Keywords match ignoring case, in this order.
constexpr Word yy_str_keywords[] = {
    {"bin_trans", Scanner::K_BINTRANS},
    {"abcprop", Scanner::K_SETPROP},
    {"abcvrn", Scanner::K_LOADVRN},
    {"start_log", Scanner::K_STARTLOG},
};

constexpr size_t kMaxStringBytes = 1024;
constexpr int kMaxCharConstantBytes = 4;

}  // namespace

void Scanner::start(const char* text) {
  // Bytes are read as unsigned so that those above 127 compare as large values and are skipped as
  // blanks rather than turning negative.
  pos_ = text != nullptr ? reinterpret_cast<const unsigned char*>(text) : kNoInput;
  lineno_ = 1;
  lval_.reset();
  text_ = {};
  message_ = nullptr;
  message_line_ = 0;
}

void Scanner::yy_str_error(const char* message) {
  // Only the pointer is kept, so the text must outlive the scanner's use of it.
  message_ = message;
  message_line_ = lineno_;
}

int Scanner::yy_str_input() {
  const int c = *pos_;
  // The position stays on the NUL, so further calls at the end keep returning 0.
  if (c == 0) return 0;
  ++pos_;
  if (c == '\n') ++lineno_;
  return c;
}

int Scanner::yy_str_lex() {
  for (;;) {
    const unsigned char* token_start = pos_;
    const int c = *pos_;
    int token;
    if (c == 0) {
      lval_.reset();
      text_ = {};
      return END;
    } else if (is_letter(c)) {
      token = identifier();
    } else if (is_digit(c)) {
      token = digits();
    } else if (c == '"') {
      token = string();
    } else if (c == '\'') {
      token = char_constant();
    } else if (c == '/' && pos_[1] == '/') {
      while (*pos_ != 0 && *pos_ != '\n') ++pos_;
      // The line break itself is left in place for the next round, where yy_str_input counts it.
      continue;
    } else if (c == '/' && pos_[1] == '*') {
      block_comment();
      continue;
    } else if (c <= ' ' || c >= 127) {
      // Goes through yy_str_input because the skipped byte may be a line break.
      yy_str_input();
      continue;
    } else {
      token = operator_or_char();
    }
    text_ = std::string_view(reinterpret_cast<const char*>(token_start), pos_ - token_start);
    return token;
  }
}

int Scanner::operator_or_char() {
  lval_.reset();
  const int c = *pos_++;
  // Consumes the second character only when it completes the longer operator, so "<<" is one token
  // and "<" leaves what follows untouched.
  auto pair = [this](int second, int both, int single) {
    if (*pos_ != second) return single;
    ++pos_;
    return both;
  };
  switch (c) {
    case '~':
      return OP_BIT_NOT;
    case '!':
      return pair('=', OP_BIT_XOR, OP_LOG_NOT);
    case '&':
      return pair('&', OP_LOG_AND, OP_BIT_AND);
    case ':':
      return pair(':', OP_BIT_AND, ':');
    case '|':
      return pair('|', OP_LOG_OR, OP_BIT_OR);
    case '+':
      return OP_PLUS;
    case '-':
      return OP_MINUS;
    case '*':
      return OP_MULTIPLY;
    case '/':
      return OP_DIVIDE;
    case '^':
      return OP_BIT_XOR;
    case '$':
      return OP_LOG_XOR;
    case '=':
      return pair('=', OP_BIT_EQ, OP_ASSIGN);
    case '<':
      return pair('<', OP_SHL, OP_INPUT);
    case '>':
      return pair('>', OP_SHR, OP_OUTPUT);
    default:
      // Punctuation such as ';', ',', '(' and '{' is returned as its own character code, which the
      // grammar compares against directly.
      return c;
  }
}

int Scanner::number_token(size_t length, uint32_t value, bool too_long) {
  pos_ += length;
  // The token is still delivered, with its value wrapped to 32 bits; the recorded message is what
  // makes the parse fail.
  if (too_long) yy_str_error(msg_number_too_long);
  lval_ = NodeRef(value, lineno_);
  return NUMBER;
}

int Scanner::identifier() {
  // For the form with a backslash, FF\h has a name run of 2 that is all hex digits, so 4
  // characters are taken and the value is 255. More than 8 digits are too long.
  const unsigned char* p = pos_;
  const size_t length = run_length(p, is_name_char);
  // FF\h is a number although FF and FFh are identifiers.
  if (run_length(p, is_hex_digit) == length && p[length] == '\\' && is_hex_h(p[length + 1]))
    return number_token(length + 2, digits_value(p, length, 16), length + 2 > 10);

  const std::string_view word(reinterpret_cast<const char*>(p), length);
  pos_ += length;
  // This comparison is exact, so "Mod" matches neither spelling and ends up as an identifier.
  for (const Word& w : kOperatorWords) {
    if (w.text == word) {
      lval_.reset();
      return w.token;
    }
  }
  for (const Word& w : yy_str_keywords) {
    if (equals_ignore_case(w.text, word)) {
      lval_.reset();
      return w.token;
    }
  }
  lval_ = NodeRef(word, lineno_);
  return ID;
}

int Scanner::digits() {
  const unsigned char* p = pos_;
  // The longest of the four number forms wins; on equal length the decimal
  // form, which comes first.
  const size_t decimal = run_length(p, is_digit);
  // In 12ABh the decimal run is 2 and the hex run 4, so the suffixed form takes 5 characters. In
  // 101b the b counts as a hex digit but no h follows, so the decimal 101 wins and b starts the
  // next token.
  const size_t hex = run_length(p, is_hex_digit);
  size_t hex_suffixed = 0;
  if (is_hex_h(p[hex]))
    hex_suffixed = hex + 1;
  else if (p[hex] == '\\' && is_hex_h(p[hex + 1]))
    hex_suffixed = hex + 2;
  size_t hex_prefixed = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    const size_t n = run_length(p + 2, is_hex_digit);
    // A bare 0x has no digits and does not count, leaving the number 0 followed by the identifier
    // x.
    if (n > 0) hex_prefixed = n + 2;
  }
  const size_t bits = run_length(p, is_binary_digit);
  const size_t binary =
      (p[bits] == '\\' && (p[bits + 1] == 'b' || p[bits + 1] == 'B')) ? bits + 2 : 0;

  if (binary > decimal && binary > hex_suffixed && binary > hex_prefixed)
    return number_token(binary, digits_value(p, bits, 2), bits > 32);
  if (hex_prefixed > decimal && hex_prefixed > hex_suffixed)
    return number_token(hex_prefixed, digits_value(p + 2, hex_prefixed - 2, 16), hex_prefixed > 10);
  if (hex_suffixed > decimal)
    return number_token(hex_suffixed, digits_value(p, hex, 16), hex_suffixed > 10);
  // At equal length, comparing digits as text orders them like numbers, so 4294967295 passes and
  // 4294967296 does not. Leading zeros count towards the length.
  const bool too_long = decimal > 10 || (decimal == 10 && std::memcmp(p, "4294967295", 10) > 0);
  return number_token(decimal, digits_value(p, decimal, 10), too_long);
}

int Scanner::string() {
  ++pos_;
  const unsigned char* from = pos_;
  // An over-long string ends after its 1024th byte without a message; the
  // rest is scanned as ordinary input.
  size_t taken = 0;
  for (; taken < kMaxStringBytes; ++taken) {
    // No escapes are processed, so a backslash is kept as it stands. Line breaks may occur inside
    // and are counted, which makes the value's line the one where the string ends.
    const int c = yy_str_input();
    if (c == '"') break;
    if (c == 0) {
      yy_str_error(msg_unterminated_string);
      break;
    }
  }
  lval_ = NodeRef(std::string_view(reinterpret_cast<const char*>(from), taken), lineno_);
  return STRING;
}

int Scanner::char_constant() {
  ++pos_;
  uint32_t value = 0;
  int taken = 0;
  for (;;) {
    int c = yy_str_input();
    if (c == '\'') break;
    if (c == 0 || c == '\n') {
      yy_str_error(msg_unterminated_char);
      break;
    }
    if (c == '\\') {
      c = yy_str_input();
      switch (c) {
        // The break leaves only the switch. At the end of the input the next yy_str_input call
        // returns 0 again, and that ends the loop.
        case 0:
        case '\n':
        case '\r':
          yy_str_error(msg_unterminated_char);
          break;
        case 'b':
          c = 8;
          break;
        case 'f':
          c = 12;
          break;
        case 'n':
          c = 10;
          break;
        case 't':
          c = 9;
          break;
        // Any other escaped character stands for itself, which is how a quote can be part of the
        // constant.
        default:
          break;
      }
    }
    // From the fifth character on the message is recorded, and the shift below pushes the oldest
    // byte out. 'AB' gives 65 * 256 + 66 = 16706, and an empty constant gives 0.
    if (taken >= kMaxCharConstantBytes) yy_str_error(msg_char_constant_too_large);
    ++taken;
    value = (value << 8) | static_cast<uint32_t>(c);
  }
  lval_ = NodeRef(value, lineno_);
  return NUMBER;
}

void Scanner::block_comment() {
  const int first_line = lineno_;
  pos_ += 2;
  for (;;) {
    const int c = yy_str_input();
    if (c == 0) {
      // Puts the line back so that the message names where the comment began, not the last line of
      // the input.
      lineno_ = first_line;
      yy_str_error(msg_unexpected_eof);
      return;
    }
    // The run of stars is skipped before testing for '/', so a comment ending in several stars
    // closes correctly.
    if (c == '*') {
      while (*pos_ == '*') ++pos_;
      if (*pos_ == '/') {
        ++pos_;
        return;
      }
    }
  }
}
