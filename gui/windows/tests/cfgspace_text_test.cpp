/*
 * Checks the texts that stand for configuration registers: binary or hex digits closed by \b or
 * \h, with x for a digit whose bits may change. Mask texts are first judged against a rule, then
 * parsed into fixed bits and changeable bits. Value texts use the same notation but allow no x.
 * CapabilityText goes the other way, and its output is fed back through the check and the parser.
 */
#include "gui/windows/cfgspace_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CfgSpaceText, MaskTextsByRule) {
  struct Case {
    const char* text;
    MaskRule rule;
    bool ok;
  };
  // Under kBar the x digits start at the top digit and run without a gap, so x0x00000 and 0xxx0000
  // fail. kRom also takes an x in bit 0, but not in bit 1. No rule takes more than 32 bits.
  const Case cases[] = {
      {"xxxx0000\\h", MaskRule::kBar, true},
      {"x0x00000\\h", MaskRule::kBar, false},
      {"0xxx0000\\h", MaskRule::kBar, false},
      {"0xxx0000\\h", MaskRule::kSyntax, true},
      {"  xxxx0000\\h ", MaskRule::kBar, true},
      {"xxxxxxxxxxxxxxxxxxxxx0000000000x\\b", MaskRule::kRom, true},
      {"xxxxxxxxxxxxxxxxxxxxx0000000000x\\b", MaskRule::kBar, false},
      {"xxxxxxxxxxxxxxxxxxxxx000000000x0\\b", MaskRule::kRom, false},
      {"00000000\\h", MaskRule::kBar, true},
      {"123456789\\h", MaskRule::kSyntax, false},
      {"000000000000000000000000000000000\\b", MaskRule::kSyntax, false},
      {"0002\\b", MaskRule::kSyntax, false},
      {"fg\\h", MaskRule::kSyntax, false},
      {"12", MaskRule::kSyntax, false},
      {"\\h", MaskRule::kSyntax, false},
      {"12/h", MaskRule::kSyntax, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckMaskText(c.text, c.rule), c.ok) << c.text;
}

TEST(CfgSpaceText, ValueTextsHaveNoChangeableDigits) {
  EXPECT_TRUE(CheckValueText(" ffff0001\\h "));
  EXPECT_FALSE(CheckValueText("ffffx001\\h"));
  EXPECT_FALSE(CheckValueText("1x\\b"));
  EXPECT_EQ(ParseValueText(" ffff0001\\h "), ParseValueText("ffff0001\\h"));
  EXPECT_EQ(ParseValueText("ffff0001\\h"), 0xffff0001u);
  EXPECT_EQ(ParseValueText("101\\b"), 5u);
}

TEST(CfgSpaceText, MaskTextsGiveFixedValuesAndChangeableBits) {
  struct Case {
    std::string text;
    uint32_t value, changeable;
  };
  // A hex x covers four bits and a binary x one: xX3\h leaves 3 fixed and gives 0xFF0 changeable.
  const Case cases[] = {
      {"xxxx0001\\h", 0x00000001, 0xFFFF0000},
      {"xX3\\h", 0x003, 0xFF0},
      {"1x0\\b", 0x4, 0x2},
      {CapabilityText(0x00000008, 0xFFFFF000), 0x8, 0xFFFFF000},
  };
  for (const Case& c : cases) {
    const MaskBits bits = ParseMaskText(c.text);
    EXPECT_EQ(bits.value, c.value) << c.text;
    EXPECT_EQ(bits.changeable, c.changeable) << c.text;
  }
}

TEST(CfgSpaceText, AFourKilobyteBarShowsTwentyXAndTwelveValueBits) {
  const std::string text = CapabilityText(0x0000000C, 0xFFFFF000);
  EXPECT_EQ(text, std::string(20, 'x') + "000000001100\\b");
  EXPECT_TRUE(CheckMaskText(text, MaskRule::kBar));
  EXPECT_EQ(RegisterText(0xC), "0000000c\\h");
}

}  // namespace
