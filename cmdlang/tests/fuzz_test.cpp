/*
 * Feeds random text to the scanner and the parser to show that they come to an end and that errors
 * keep their form. The generators have fixed seeds, so a failing text comes up again on the next
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>

#include "cmdlang/parser.h"
#include "cmdlang/scanner.h"

namespace {

// Bytes that the language gives a meaning, so that random strings reach deep
// into the grammar, mixed with arbitrary bytes.
const std::string kAlphabet = "aZ_x0179fFhHbB\\=<>(){},;\"'/*~!&|^$+-:%# \n\r\t";

std::string random_text(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(0, 120);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kAlphabet.size()) - 1);
  // Starts at 1, because a zero byte would end the text early when it is passed as a C string.
  std::uniform_int_distribution<int> any(1, 255);
  std::bernoulli_distribution raw(0.2);
  std::string text(length(rng), ' ');
  for (char& c : text) c = static_cast<char>(raw(rng) ? any(rng) : kAlphabet[pick(rng)]);
  return text;
}

TEST(Fuzz, ScannerAlwaysReachesTheEnd) {
  std::mt19937 rng(20240601);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = random_text(rng);
    Scanner scanner;
    scanner.start(text.c_str());
    // A token must use up at least one byte, so more tokens than bytes means that the scanner is
    // stuck; the ASSERT ends the loop then.
    size_t tokens = 0;
    while (scanner.yy_str_lex() != Scanner::END) ASSERT_LE(++tokens, text.size()) << text;
    EXPECT_EQ(scanner.yy_str_lex(), Scanner::END);
  }
}

TEST(Fuzz, ParserAnswersNothingOrAWellFormedError) {
  // [^]* also matches newlines.
  const std::regex error_form("ERROR: [^]* in line: ([0-9]+)\n");
  std::mt19937 rng(7);
  CommandParser parser;
  int accepted = 0, refused = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = random_text(rng);
    CommandList* list = nullptr;
    const char* error = parser.cmd_parse(text.c_str(), &list);
    // The list is set even when parsing fails, and is cleared in both cases.
    ASSERT_NE(list, nullptr);
    if (error == nullptr) {
      ++accepted;
    } else {
      ++refused;
      std::cmatch match;
      ASSERT_TRUE(std::regex_match(error, match, error_form)) << error;
      const int line = std::stoi(match[1].str());
      EXPECT_GE(line, 1) << text;
      EXPECT_LE(line, 1 + std::count(text.begin(), text.end(), '\n')) << text;
    }
    list->Clear();
  }
  // Both outcomes must occur, or one branch above would go untested.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
}

}  // namespace
