/*
 * Checks command formatting in two stages. The static_asserts decide at compile time whether a
 * format fits the kinds and number of its arguments; the tests then compare the texts built at run
 * time. The result is optional-like: it is dereferenced where a text is expected and tested for
 * emptiness where the command must be refused.
 */
#include "gui/shell/cmdformat.h"

#include <gtest/gtest.h>

namespace {

using cmdformat::Conv;

constexpr Conv kText[] = {Conv::Text};
constexpr Conv kInt[] = {Conv::Int};
constexpr Conv kIntIntText[] = {Conv::Int, Conv::Int, Conv::Text};
// Formats that do not fit their arguments do not compile; these are the checks behind that.
static_assert(cmdformat::Matches("GetIniProp(property=\"%s\")", kText, 1));
static_assert(!cmdformat::Matches("GetIniProp(property=\"%s\")", kInt, 1));
static_assert(!cmdformat::Matches("%s %s", kText, 1));
// Refused even with an integer at hand, because in printf %n writes through a pointer instead of
// printing.
static_assert(!cmdformat::Matches("%n", kInt, 1));
// "%%" uses up no argument, so %d, %lu and %s pair with the three kinds; %lu counts as Int just
// like %d.
static_assert(cmdformat::Matches("%d%% %lu \"%s\"", kIntIntText, 3));
// With a count of 2 the %s has no argument left.
static_assert(!cmdformat::Matches("%d%% %lu \"%s\"", kIntIntText, 2));
static_assert(cmdformat::Matches("100%% done", kText, 0));

TEST(CmdFormatTest, CommandsAreFormattedAsWritten) {
  EXPECT_EQ(*FormatCommand("SetIniProp(property=\"%s\",value=\"%s\")", "Main.Box",
                           std::string("1;2;3;4")),
            "SetIniProp(property=\"Main.Box\",value=\"1;2;3;4\")");
  // 65535 is the largest 16-bit value; read as a signed short it would print as -1.
  EXPECT_EQ(
      *FormatCommand("BHWTableInfo(quest=%d,index=%u)", 3, static_cast<unsigned short>(65535)),
      "BHWTableInfo(quest=3,index=65535)");
  EXPECT_EQ(*FormatCommand("BHWSupport quest=%lu", 4294967295ul), "BHWSupport quest=4294967295");
  EXPECT_EQ(*FormatCommand("SetVrnProp(property=\"Trace.WfmSaveMode\",value=\"%d,%ld,%ld\")", 1,
                           -100l, 100l),
            "SetVrnProp(property=\"Trace.WfmSaveMode\",value=\"1,-100,100\")");
  EXPECT_EQ(*FormatCommand("%6.3f MHz %2d%%", 66.0, 64), "66.000 MHz 64%");
  const char* none = nullptr;
  // A null text is written as an empty one.
  EXPECT_EQ(*FormatCommand("GetIniProp(property=\"%s\")", none), "GetIniProp(property=\"\")");
}

// A text with a double quote would close the quoted value and could add commands of its own.
TEST(CmdFormatTest, TextsWithAQuoteAreRefused) {
  EXPECT_FALSE(FormatCommand("vrn_file_saveload(filename=\"%s\",action=1)",
                             std::string("x.vrn\",action=0); vrn_reset(\"")));
  // Single quotes, semicolons and parentheses pass, since they cannot end the quoted value.
  EXPECT_TRUE(FormatCommand("SetIniProp(property=\"%s\",value=\"%s\")", "k", "it's ok; (1)"));
}

}  // namespace
