/*
 * Evaluates a pattern expression against one bus clock, computing the result while it reads the
 * text, without building a tree. The parser descends from "or" through "and", comparison and
 * negation to numbers, names and brackets, which sets how tightly each operator binds. Names are
 * looked up in the trace line or the flags of the clock; the name of a pattern term fetches that
 * term's own expression and runs a nested parser on it. An empty optional means a syntax error and
 * is passed up through every level, and the entry point turns it into false.
 */
#include "platform/cardapix/src/expr.h"

#include <strings.h>

#include <cctype>
#include <optional>

#include "platform/cardapix/vx_analyzer.h"
#include "platform/cardapix/vx_trace.h"

namespace cardapix::expr {

namespace {

// A value and the bits that count in a comparison (don't-care digits clear).
struct Value {
  uint32_t bits = 0;
  uint32_t care = 0xFFFFFFFFu;
};

// Results of operators are 0 or 1 with every bit counting, so don't-care digits of the operands do
// not reach further up.
Value truth(bool b) { return {b ? 1u : 0u, 0xFFFFFFFFu}; }

// Terms refer to terms; a ring of them ends here.
constexpr int kMaxDepth = 8;

// These names are matched with exact case, while trace labels are matched without regard to case.
constexpr struct {
  const char* name;
  vx_patttype term;
} kTerms[] = {
    {"bus0", VX_PATT_BUS0},   {"bus1", VX_PATT_BUS1}, {"cond0", VX_PATT_COND0},
    {"cond1", VX_PATT_COND1}, {"bus2", VX_PATT_BUS2}, {"bus3", VX_PATT_BUS3},
    {"obs0", VX_PATT_OBS0},   {"obs1", VX_PATT_OBS1}, {"obs2", VX_PATT_OBS2},
    {"obs3", VX_PATT_OBS3},   {"obs4", VX_PATT_OBS4}, {"obs5", VX_PATT_OBS5},
    {"err0", VX_PATT_ERR0},   {"err1", VX_PATT_ERR1},
};

uint32_t label_value(const uint32_t* line, const vx_trace_label& l) {
  // Without a trace line every label reads as 0.
  if (!line) return 0;
  // Shifting a 32-bit one by 32 is undefined, so full-width labels get their mask directly. A
  // width of 3 gives the mask 7.
  const uint32_t mask = l.width >= 32 ? 0xFFFFFFFFu : (1u << l.width) - 1;
  // The position counts bits across the whole line: position 37 is bit 5 of word 1.
  return (line[l.pos / 32] >> (l.pos % 32)) & mask;
}

// Finds a trace label without regard to case and accepts "b_state" as a second spelling of
// "bstate". Sizes are compared first, so a mere prefix of a label does not match and strncasecmp
// stays within the view, which has no terminating zero.
const vx_trace_label* find_label(std::string_view name) {
  if (name.size() == 7 && strncasecmp(name.data(), "b_state", 7) == 0) name = "bstate";
  for (const vx_trace_label& l : vx_trace_layout)
    if (std::string_view(l.name).size() == name.size() &&
        strncasecmp(l.name, name.data(), name.size()) == 0)
      return &l;
  return nullptr;
}

class Parser {
 public:
  Parser(std::string_view text, const Clock& clock, int depth)
      : m_text(text), m_clock(clock), m_depth(depth) {}

  // The whole text as one truth value; nothing when it does not parse.
  std::optional<bool> whole() {
    skip();
    // Blank text is a syntax error, not a false value, though the callers here turn both into
    // false.
    if (m_pos == m_text.size()) return std::nullopt;
    std::optional<Value> v = any();
    skip();
    // Text left over after a complete expression, as in "1 2", makes the whole invalid.
    if (!v || m_pos != m_text.size()) return std::nullopt;
    return v->bits != 0;
  }

 private:
  void skip() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
      ++m_pos;
  }
  // Moves past the token only when it matches, so callers can try several tokens in turn. Leading
  // white space is skipped either way.
  bool take(std::string_view token) {
    skip();
    if (m_text.substr(m_pos, token.size()) != token) return false;
    m_pos += token.size();
    return true;
  }
  char peek() {
    skip();
    return m_pos < m_text.size() ? m_text[m_pos] : '\0';
  }

  std::optional<Value> any() {
    std::optional<Value> v = all();
    // The doubled form is tried first; otherwise the second bar would be left to begin the next
    // operand and fail there.
    while (v && (take("||") || take("|"))) {
      // The right side is parsed even when the left already decides the result, because the
      // position must move past it and its syntax errors must count.
      std::optional<Value> r = all();
      if (!r) return std::nullopt;
      v = truth(v->bits != 0 || r->bits != 0);
    }
    return v;
  }

  std::optional<Value> all() {
    std::optional<Value> v = compared();
    while (v && (take("&&") || take("&"))) {
      std::optional<Value> r = compared();
      if (!r) return std::nullopt;
      v = truth(v->bits != 0 && r->bits != 0);
    }
    return v;
  }

  std::optional<Value> compared() {
    std::optional<Value> v = unary();
    if (!v) return v;
    bool equal;
    if (take("==")) {
      equal = true;
    } else if (take("!=")) {
      // A single "=" also means equality. The test comes after "==", which would otherwise be cut
      // in half.
      equal = false;
    } else if (peek() == '=') {
      take("=");
      equal = true;
    } else {
      return v;
    }
    // Only one comparison is taken at each level: in "a == b == c" the second "==" stays unread
    // and whole() rejects the text. Brackets make such a chain possible.
    std::optional<Value> r = unary();
    if (!r) return std::nullopt;
    // Only bits that count on both sides are compared. The number 1x\b has bits 2 and care 2, so a
    // value of 3 differs only in an ignored bit and is equal.
    const bool same = ((v->bits ^ r->bits) & v->care & r->care) == 0;
    return truth(same == equal);
  }

  std::optional<Value> unary() {
    // Negation binds tighter than comparison, so "!a == b" compares the negated a with b. An
    // operand that starts with "!=" is left to fail in primary().
    if (peek() == '!' && m_text.substr(m_pos, 2) != "!=") {
      ++m_pos;
      std::optional<Value> v = unary();
      if (!v) return v;
      return truth(v->bits == 0);
    }
    return primary();
  }

  std::optional<Value> primary() {
    const char c = peek();
    if (c == '(') {
      ++m_pos;
      std::optional<Value> v = any();
      if (!v || !take(")")) return std::nullopt;
      return v;
    }
    // A number must start with a decimal digit. "ff\h" would be read as a name, so it has to be
    // written "0ff\h".
    if (std::isdigit(static_cast<unsigned char>(c))) return number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return name();
    return std::nullopt;
  }

  std::optional<Value> number() {
    const size_t start = m_pos;
    // The base suffix follows the digits, so hex digits and x are collected first and checked
    // against the base later.
    auto digit_like = [&](char d) {
      return std::isxdigit(static_cast<unsigned char>(d)) || d == 'x' || d == 'X';
    };
    while (m_pos < m_text.size() && digit_like(m_text[m_pos])) ++m_pos;
    std::string_view digits = m_text.substr(start, m_pos - start);
    unsigned base = 10;
    // The suffix is tested before the 0x prefix. "0x1\h" is therefore three hex digits with a
    // don't-care in the middle, while "0x1" is the number 1.
    if (m_text.substr(m_pos, 2) == "\\h" || m_text.substr(m_pos, 2) == "\\H") {
      base = 16;
      m_pos += 2;
    } else if (m_text.substr(m_pos, 2) == "\\b" || m_text.substr(m_pos, 2) == "\\B") {
      base = 2;
      m_pos += 2;
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      base = 16;
      digits.remove_prefix(2);
    }
    const unsigned width = base == 16 ? 4 : base == 2 ? 1 : 0;
    Value v{0, 0xFFFFFFFFu};
    // Outside decimal, care gains its bits digit by digit: 3x\h ends with bits 0x30 and care 0xF0,
    // so 0x35 matches it.
    if (base != 10) v.care = 0;
    for (char d : digits) {
      const bool dont_care = d == 'x' || d == 'X';
      // A decimal digit covers no fixed group of bits, so a don't-care has no meaning there.
      if (dont_care && base == 10) return std::nullopt;
      if (dont_care) {
        v.bits <<= width;
        v.care <<= width;
        continue;
      }
      const unsigned digit = std::isdigit(static_cast<unsigned char>(d))
                                 ? static_cast<unsigned>(d - '0')
                                 : static_cast<unsigned>(std::tolower(d) - 'a' + 10);
      // Catches digits that were collected before the base was known, such as 2 in a binary number
      // or "a" in a decimal one.
      if (digit >= base) return std::nullopt;
      if (base == 10) {
        v.bits = v.bits * 10 + digit;
      } else {
        v.bits = v.bits << width | digit;
        v.care = v.care << width | ((1u << width) - 1);
      }
    }
    return v;
  }

  std::optional<Value> name() {
    const size_t start = m_pos;
    while (m_pos < m_text.size() &&
           (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
      ++m_pos;
    const std::string_view id = m_text.substr(start, m_pos - start);
    // T(label) is true when the label changed since the previous clock. An unknown label or a
    // missing previous clock gives false, not a syntax error.
    if (id == "T" && take("(")) {
      skip();
      const size_t inner = m_pos;
      while (m_pos < m_text.size() &&
             (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
        ++m_pos;
      const vx_trace_label* l = find_label(m_text.substr(inner, m_pos - inner));
      if (!take(")")) return std::nullopt;
      return truth(l && m_clock.previous &&
                   label_value(m_clock.line, *l) != label_value(m_clock.previous, *l));
    }
    return Value{value_of(id), 0xFFFFFFFFu};
  }

  // Trace labels are looked up first, so they win over the built-in names and the terms. A name
  // found nowhere reads as 0 and does not spoil the parse.
  uint32_t value_of(std::string_view id) {
    if (const vx_trace_label* l = find_label(id)) return label_value(m_clock.line, *l);
    if (id == "addr_phase") {
      const uint32_t state = label_value(m_clock.line, *vx_trace_label_of(VX_SIG_bstate));
      return state >= 2 && state <= 4 ? 1 : 0;
    }
    if (id == "tc_fba") return m_clock.tc_fba ? 1 : 0;
    if (id == "tc_fbb") return m_clock.tc_fbb ? 1 : 0;
    for (const auto& t : kTerms) {
      if (id != t.name) continue;
      // At depth 8 a term reads as 0 instead of opening another parser, so a term that names
      // itself still comes to an end. A clock without a term callback gives 0 as well.
      if (m_depth >= kMaxDepth || !m_clock.term) return 0;
      // The parser keeps only a view of the text, so the string must live in this variable until
      // the evaluation is over.
      const std::string text = m_clock.term(t.term);
      return Parser(text, m_clock, m_depth + 1).whole().value_or(false) ? 1 : 0;
    }
    return 0;
  }

  std::string_view m_text;
  const Clock& m_clock;
  int m_depth;
  size_t m_pos = 0;
};

}  // namespace

// Text that does not parse counts as not holding, so a caller cannot tell it from an expression
// that is false.
bool holds(std::string_view text, const Clock& clock) {
  return Parser(text, clock, 0).whole().value_or(false);
}

}  // namespace cardapix::expr
