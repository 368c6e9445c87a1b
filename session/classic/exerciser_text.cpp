/*
 * Turns a program text into groups of named statements in one pass, looking one token ahead. The
 * Scanner cuts the text into tokens and counts lines, and the Parser holds the current token in
 * now_. Each parsing method starts on its first unread token and, on success, leaves now_ on the
 * one after its construct. A fault travels back up as a filled optional, so the first one ends the
 * parse. Only the form is checked here: which statement, parameter and value names make sense is
 * left to the caller.
 */
#include "session/classic/exerciser_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace exerciser_text {

namespace {

enum class Kind { Word, Number, Symbol, End };

// For a number, text keeps the digits as written, without a "\h" suffix, because fault messages
// quote it.
struct Token {
  Kind kind = Kind::End;
  std::string text;  // a word, or the symbol's character
  uint32_t number = 0;
  int line = 1;
};

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A number in the digits given, or nothing when they are no such number or beyond 32 bits.
std::optional<uint32_t> number_of(const std::string& digits, int base) {
  if (digits.empty()) return std::nullopt;
  // The digits are checked first because strtoull would accept a sign or leading blanks and stop
  // quietly at a bad character: "12x" would read as 12.
  for (char c : digits)
    if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c))
                   : !std::isdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  // strtoull sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number. The comparison below catches what fits 64 bits but not 32, such as 100000000\h.
  errno = 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
  if (errno || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

class Scanner {
 public:
  explicit Scanner(const std::string& text) : text_(text) {}

  // The next token, or a fault.
  std::optional<Fault> Next(Token& t) {
    skip_blanks_and_comments();
    t = Token{};
    // Taken after the blanks are skipped, so it is the line the token stands on and not the one
    // where the previous token ended.
    t.line = line_;
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (!word_char(c)) {
      if (std::string("{}();=,").find(c) == std::string::npos)
        return Fault{line_, std::string("unexpected character '") + c + "'"};
      t.kind = Kind::Symbol;
      t.text = std::string(1, c);
      ++pos_;
      return std::nullopt;
    }
    size_t end = pos_;
    while (end < text_.size() && word_char(text_[end])) ++end;
    std::string word = text_.substr(pos_, end - pos_);
    pos_ = end;
    std::optional<uint32_t> number;
    // The suffix is tested before the first character, since only it tells the number b8000\h from
    // the name b8000. It also makes 10\h 16 instead of 10.
    if (text_.compare(pos_, 2, "\\h") == 0 || text_.compare(pos_, 2, "\\H") == 0) {
      pos_ += 2;
      number = number_of(word, 16);
    } else if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
      number = number_of(word.substr(2), 16);
    } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
      number = number_of(word, 10);
    } else {
      t.kind = Kind::Word;
      t.text = std::move(word);
      return std::nullopt;
    }
    if (!number) return Fault{line_, "\"" + word + "\" is not a 32-bit number"};
    t.kind = Kind::Number;
    t.number = *number;
    t.text = std::move(word);
    return std::nullopt;
  }

 private:
  void skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        // The newline itself is left for the loop to count; without one, find gives npos and min
        // turns that into the end of the text.
        pos_ = std::min(text_.find('\n', pos_), text_.size());
      } else if (text_.compare(pos_, 2, "/*") == 0) {
        const size_t end = text_.find("*/", pos_ + 2);
        // A comment that is never closed runs to the end of the text without a fault.
        const size_t stop = end == std::string::npos ? text_.size() : end + 2;
        for (size_t i = pos_; i < stop; ++i)
          if (text_[i] == '\n') ++line_;
        pos_ = stop;
      } else {
        return;
      }
    }
  }

  // Held by reference, so the text must outlive the scanner.
  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  explicit Parser(const std::string& text) : scanner_(text) {}

  Parsed Run() {
    Parsed out;
    out.fault = advance();
    while (!out.fault && now_.kind != Kind::End) out.fault = group(out.groups);
    // Groups read before the fault are dropped, so a caller sees either a whole program or none.
    if (out.fault) out.groups.clear();
    return out;
  }

 private:
  std::optional<Fault> advance() { return scanner_.Next(now_); }
  bool at(const char* symbol) const { return now_.kind == Kind::Symbol && now_.text == symbol; }
  Fault expected(const std::string& what) const {
    const std::string found =
        now_.kind == Kind::End ? "the end of the text" : "\"" + now_.text + "\"";
    return Fault{now_.line, what + " expected, found " + found};
  }
  // The fault may also come from the token after the symbol, which is read here.
  std::optional<Fault> take(const char* symbol) {
    if (!at(symbol)) return expected(std::string("'") + symbol + "'");
    return advance();
  }

  // [name =] { statements } | a statement outside braces.
  std::optional<Fault> group(std::vector<Group>& groups) {
    Group g;
    g.line = now_.line;
    if (now_.kind == Kind::Word) {
      // Copied because advance overwrites now_, and only the next token tells a group's name from
      // a loose statement.
      Token name = now_;
      if (auto f = advance()) return f;
      if (at("(")) {  // a statement of its own
        // Neighbouring loose statements share one group; after a braced group the next one opens a
        // new group.
        if (groups.empty() || !loose_) {
          groups.push_back(Group{"", {}, name.line});
          loose_ = true;
        }
        return statement(std::move(name), groups.back().statements);
      }
      if (auto f = take("=")) return f;
      g.name = name.text;
    }
    loose_ = false;
    if (auto f = take("{")) return f;
    while (!at("}")) {
      // The end of the text is caught here too, so an unclosed brace gives a fault and not an
      // endless loop.
      if (now_.kind != Kind::Word) return expected("a statement or '}'");
      Token name = now_;
      if (auto f = advance()) return f;
      if (auto f = statement(std::move(name), g.statements)) return f;
    }
    if (auto f = advance()) return f;
    if (at(";")) {
      if (auto f = advance()) return f;
    }
    groups.push_back(std::move(g));
    return std::nullopt;
  }

  // name ( [param = value {, param = value}] ) ;  -- the name already read.
  std::optional<Fault> statement(Token name, std::vector<Statement>& into) {
    Statement s{name.text, {}, name.line};
    if (auto f = take("(")) return f;
    while (!at(")")) {
      // After a comma a name must follow, so "(waits = 3,)" is a fault.
      if (!s.params.empty())
        if (auto f = take(",")) return f;
      if (now_.kind != Kind::Word) return expected("a parameter name");
      Param p{now_.text, {}, now_.line};
      if (auto f = advance()) return f;
      if (auto f = take("=")) return f;
      if (now_.kind == Kind::Number) {
        p.value.number = now_.number;
      } else if (now_.kind == Kind::Word) {
        p.value.name = now_.text;
      } else {
        return expected("a value of " + p.name);
      }
      if (auto f = advance()) return f;
      s.params.push_back(std::move(p));
    }
    if (auto f = advance()) return f;
    if (auto f = take(";")) return f;
    into.push_back(std::move(s));
    return std::nullopt;
  }

  Scanner scanner_;
  Token now_;
  bool loose_ = false;  // the last group holds statements outside braces
};

}  // namespace

Parsed Parse(const std::string& text) { return Parser(text).Run(); }

}  // namespace exerciser_text
