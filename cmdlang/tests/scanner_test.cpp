/*
 * Tests the scanner that cuts command text into tokens. Each test hands a string to start() and
 * then calls yy_str_lex() until it returns END, reading the value, message and line number that
 * belong to the latest token. The tables cover number forms and their limits, the choice between
 * competing rules, and strings; the single tests cover line counting and how messages replace one
 * another. An error in a token sets a message but still yields a token.
 */
#include "cmdlang/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hwlayer/messages.h"

namespace {

using T = Scanner::Token;

// Collects the tokens without the closing END. Messages are ignored, so a sequence may match even
// where one was set.
std::vector<int> tokens_of(const char* text) {
  Scanner scanner;
  scanner.start(text);
  std::vector<int> tokens;
  for (int t; (t = scanner.yy_str_lex()) != T::END;) tokens.push_back(t);
  return tokens;
}

struct NumberCase {
  std::string text;
  uint32_t value;
  const char* message;
};

class NumberForms : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberForms, ValueAndLimit) {
  const NumberCase& c = GetParam();
  Scanner scanner;
  scanner.start(c.text.c_str());
  ASSERT_EQ(scanner.yy_str_lex(), T::NUMBER);
  // The kind is asserted first because the cast below does not check the node's class.
  ASSERT_EQ(scanner.yy_str_lval()->kind(), kNumberNode);
  EXPECT_EQ(static_cast<const NumberNode*>(scanner.yy_str_lval().get())->number(), c.value);
  if (c.message == nullptr)
    EXPECT_EQ(scanner.message(), nullptr);
  else
    EXPECT_STREQ(scanner.message(), c.message);
  EXPECT_EQ(scanner.yy_str_lex(), T::END) << "one token only";
}

const std::string k32Ones(32, '1');

// A decimal number may have ten digits, zeros included, so eleven digits with value 1 still set
// the message. Eight hex digits fit before \h and nine before h, whose first digit is lost without
// a message: 123456789h gives 0x23456789. Too large values keep their low 32 bits, as 9999999999 -
// 2 * 4294967296 = 1410065407, and 'abcde' keeps its last four characters. A backslash at the end
// of the input adds a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumberForms,
    testing::Values(
        NumberCase{"4294967295", 4294967295u, nullptr},
        NumberCase{"4294967296", 0u, msg_number_too_long},
        NumberCase{"9999999999", 1410065407u, msg_number_too_long},
        NumberCase{"0000000001", 1u, nullptr}, NumberCase{"00000000001", 1u, msg_number_too_long},
        NumberCase{"101", 101u, nullptr}, NumberCase{"0xFFFFFFFF", 0xFFFFFFFFu, nullptr},
        NumberCase{"0xffffffff", 0xFFFFFFFFu, nullptr}, NumberCase{"0X1f", 0x1Fu, nullptr},
        NumberCase{"0x100000000", 0u, msg_number_too_long},
        NumberCase{"FFFFFFFF\\h", 0xFFFFFFFFu, nullptr}, NumberCase{"ff\\H", 0xFFu, nullptr},
        NumberCase{"0FFFFFFFF\\h", 0xFFFFFFFFu, msg_number_too_long},
        NumberCase{"0FFh", 0xFFu, nullptr}, NumberCase{"0FFFFFFFFh", 0xFFFFFFFFu, nullptr},
        NumberCase{"00FFFFFFFFh", 0xFFFFFFFFu, msg_number_too_long},
        NumberCase{"123456789h", 0x23456789u, nullptr}, NumberCase{"101h", 0x101u, nullptr},
        NumberCase{"101\\h", 0x101u, nullptr}, NumberCase{"1e5H", 0x1E5u, nullptr},
        NumberCase{"101\\b", 5u, nullptr}, NumberCase{"0\\B", 0u, nullptr},
        NumberCase{k32Ones + "\\b", 0xFFFFFFFFu, nullptr},
        NumberCase{"10" + k32Ones + "\\b", 0xFFFFFFFFu, msg_number_too_long},
        NumberCase{"'ab'", 0x6162u, nullptr}, NumberCase{"''", 0u, nullptr},
        NumberCase{"'abcd'", 0x61626364u, nullptr},
        NumberCase{"'abcde'", 0x62636465u, msg_char_constant_too_large},
        NumberCase{"'\\b\\f\\n\\t'", 0x080C0A09u, nullptr}, NumberCase{"'\\''", 0x27u, nullptr},
        NumberCase{"'\\\\'", 0x5Cu, nullptr}, NumberCase{"'\\q'", 'q', nullptr},
        NumberCase{"'ab", 0x6162u, msg_unterminated_char},
        NumberCase{"'a\\", 0x6100u, msg_unterminated_char},
        NumberCase{"'a\\\rb'", 0x610D62u, msg_unterminated_char}));

struct TokenCase {
  const char* text;
  std::vector<int> tokens;
};

class TokenSequences : public testing::TestWithParam<TokenCase> {};

// The longest match wins, so ANDY is a name although it starts with AND. Word operators match in
// all capitals or all small letters, which makes And a name, while command keywords match in mixed
// case too.
TEST_P(TokenSequences, LongestMatchThenRuleOrder) {
  EXPECT_EQ(tokens_of(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TokenSequences,
    testing::Values(
        TokenCase{"x :: y", {T::ID, T::OP_BIT_AND, T::ID}},
        TokenCase{"x $ y", {T::ID, T::OP_LOG_XOR, T::ID}},
        TokenCase{"x XOR y xor z Xor", {T::ID, T::OP_LOG_XOR, T::ID, T::OP_LOG_XOR, T::ID, T::ID}},
        TokenCase{"x%y", {T::ID, '%', T::ID}}, TokenCase{"a=FFh", {T::ID, T::OP_ASSIGN, T::ID}},
        TokenCase{"a=0FFh", {T::ID, T::OP_ASSIGN, T::NUMBER}},
        TokenCase{"ANDY AND And and", {T::ID, T::OP_LOG_AND, T::ID, T::OP_LOG_AND}},
        TokenCase{"NOT not Not OR or MOD mod NEQ neq EQ eq Eq",
                  {T::OP_LOG_NOT, T::OP_LOG_NOT, T::ID, T::OP_LOG_OR, T::OP_LOG_OR, T::OP_MODULO,
                   T::OP_MODULO, T::OP_LOG_XOR, T::OP_LOG_XOR, T::OP_LOG_EQ, T::OP_LOG_EQ, T::ID}},
        TokenCase{"~ ! != & && | || ^",
                  {T::OP_BIT_NOT, T::OP_LOG_NOT, T::OP_BIT_XOR, T::OP_BIT_AND, T::OP_LOG_AND,
                   T::OP_BIT_OR, T::OP_LOG_OR, T::OP_BIT_XOR}},
        TokenCase{"+ - * / = == < << > >>",
                  {T::OP_PLUS, T::OP_MINUS, T::OP_MULTIPLY, T::OP_DIVIDE, T::OP_ASSIGN,
                   T::OP_BIT_EQ, T::OP_INPUT, T::OP_SHL, T::OP_OUTPUT, T::OP_SHR}},
        TokenCase{"&&& ===", {T::OP_LOG_AND, T::OP_BIT_AND, T::OP_BIT_EQ, T::OP_ASSIGN}},
        TokenCase{"bin_trans ABCPROP abcvrn Start_Log start_logs",
                  {T::K_BINTRANS, T::K_SETPROP, T::K_LOADVRN, T::K_STARTLOG, T::ID}},
        TokenCase{"; ( ) , { } # : \\ @ .",
                  {';', '(', ')', ',', '{', '}', '#', ':', '\\', '@', '.'}},
        TokenCase{"0x 0xg 12ab", {T::NUMBER, T::ID, T::NUMBER, T::ID, T::NUMBER, T::ID}},
        TokenCase{"0x1h 12\\x", {T::NUMBER, T::ID, T::NUMBER, '\\', T::ID}},
        TokenCase{"abc\\h AB\\h ABh\\h", {T::NUMBER, T::NUMBER, T::ID, '\\', T::ID}},
        TokenCase{"1/2//comment / * \"\n3", {T::NUMBER, T::OP_DIVIDE, T::NUMBER, T::NUMBER}},
        TokenCase{"a/*c\n*/b /* ** ***/c /*/ x */d", {T::ID, T::ID, T::ID, T::ID}},
        TokenCase{"\x01\x1f\t\r\n\x7f\x80\xff", {}}, TokenCase{"a\x80\x01\xfe b", {T::ID, T::ID}},
        TokenCase{"", {}}));

// A null pointer counts as empty input, and calling again after END is allowed.
TEST(Scanner, NoInputEndsAtOnceAndStaysEnded) {
  Scanner scanner;
  scanner.start(nullptr);
  EXPECT_EQ(scanner.yy_str_lex(), T::END);
  EXPECT_EQ(scanner.yy_str_lex(), T::END);
  EXPECT_EQ(scanner.message(), nullptr);
}

TEST(Scanner, IdentifierKeepsItsSpellingAndLength) {
  const std::string long_name = "Ab_" + std::string(300, 'z') + "9";
  Scanner scanner;
  scanner.start(long_name.c_str());
  ASSERT_EQ(scanner.yy_str_lex(), T::ID);
  EXPECT_STREQ(static_cast<const TextNode*>(scanner.yy_str_lval().get())->text(),
               long_name.c_str());
}

TEST(Scanner, OperatorsAndKeywordsCarryNoValue) {
  Scanner scanner;
  scanner.start("a + start_log %");
  // The casts give the list one element type, since the token constants and the character '%'
  // differ in type.
  for (int expected : {int(T::ID), int(T::OP_PLUS), int(T::K_STARTLOG), int('%')}) {
    ASSERT_EQ(scanner.yy_str_lex(), expected);
    // Only the name carries a node; the value left by the earlier token must not show through on
    // the operators after it.
    EXPECT_EQ(scanner.yy_str_lval().is_null(), expected != T::ID);
  }
}

struct StringCase {
  std::string text;
  std::string value;
  const char* message;
};

class Strings : public testing::TestWithParam<StringCase> {};

TEST_P(Strings, BytesTakenAsTheyAre) {
  Scanner scanner;
  scanner.start(GetParam().text.c_str());
  ASSERT_EQ(scanner.yy_str_lex(), T::STRING);
  EXPECT_EQ(std::string(static_cast<const TextNode*>(scanner.yy_str_lval().get())->text()),
            GetParam().value);
  if (GetParam().message == nullptr)
    EXPECT_EQ(scanner.message(), nullptr);
  else
    EXPECT_STREQ(scanner.message(), GetParam().message);
}

// A backslash has no special meaning inside a string. In "a\nb\" the quote after the last
// backslash closes the string, and both backslashes stay in the value. Comment signs in a string
// are plain text as well.
INSTANTIATE_TEST_SUITE_P(
    Forms, Strings,
    testing::Values(StringCase{"\"abc\"", "abc", nullptr}, StringCase{"\"\"", "", nullptr},
                    StringCase{"\"a\\nb\\\"", "a\\nb\\", nullptr},
                    StringCase{"\"/* x // y\"", "/* x // y", nullptr},
                    StringCase{"\"\x01\x80\xff\t\"", "\x01\x80\xff\t", nullptr},
                    StringCase{"\"abc", "abc", msg_unterminated_string}));

// The string is cut without a message. Scanning resumes at bb, so bb and cc become names, and the
// original closing quote opens a new string that never ends, which is where the message comes
// from.
TEST(Scanner, OverlongStringEndsAfter1024BytesAndTheRestIsScanned) {
  const std::string text = "\"" + std::string(1024, 'a') + "bb  cc\"";
  ASSERT_EQ(text.size(), 1 + 1030 + 1);
  Scanner scanner;
  scanner.start(text.c_str());
  ASSERT_EQ(scanner.yy_str_lex(), T::STRING);
  EXPECT_EQ(std::string(static_cast<const TextNode*>(scanner.yy_str_lval().get())->text()),
            std::string(1024, 'a'));
  EXPECT_EQ(scanner.message(), nullptr);
  ASSERT_EQ(scanner.yy_str_lex(), T::ID);
  ASSERT_EQ(scanner.yy_str_lex(), T::ID);
  ASSERT_EQ(scanner.yy_str_lex(), T::STRING);
  EXPECT_STREQ(scanner.message(), msg_unterminated_string);
  EXPECT_EQ(scanner.yy_str_lex(), T::END);
}

TEST(Scanner, CountsLinesInsideAndOutsideTokens) {
  Scanner scanner;
  scanner.start("a\n\"x\ny\"\n/*\n\n*/ b // c\n'q' \n");
  std::vector<int> lines;
  while (scanner.yy_str_lex() != T::END) lines.push_back(scanner.yy_str_lineno());
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 6, 7}));
  EXPECT_EQ(scanner.yy_str_lineno(), 8);
}

// The comment swallows both remaining lines, but neither the message line nor the scanner's own
// line moves on from 1.
TEST(Scanner, UnterminatedCommentReportsTheLineItBeganOn) {
  Scanner scanner;
  scanner.start("cmd /*\nsecond\nthird");
  EXPECT_EQ(scanner.yy_str_lex(), T::ID);
  EXPECT_EQ(scanner.yy_str_lex(), T::END);
  EXPECT_STREQ(scanner.message(), msg_unexpected_eof);
  EXPECT_EQ(scanner.message_line(), 1);
  EXPECT_EQ(scanner.yy_str_lineno(), 1);
}

TEST(Scanner, NewlineEndsACharacterConstant) {
  Scanner scanner;
  scanner.start("'ab\ncd");
  ASSERT_EQ(scanner.yy_str_lex(), T::NUMBER);
  EXPECT_EQ(scanner.yy_str_lval()->value(), 0x6162);
  EXPECT_STREQ(scanner.message(), msg_unterminated_char);
  EXPECT_EQ(scanner.message_line(), 2);
  EXPECT_EQ(scanner.yy_str_lex(), T::ID);
}

TEST(Scanner, LaterMessageReplacesEarlier) {
  Scanner scanner;
  scanner.start("99999999999 \n\"open");
  while (scanner.yy_str_lex() != T::END) {
  }
  EXPECT_STREQ(scanner.message(), msg_unterminated_string);
  EXPECT_EQ(scanner.message_line(), 2);
  scanner.start("x");
  EXPECT_EQ(scanner.message(), nullptr) << "a new string starts clean";
}

}  // namespace
