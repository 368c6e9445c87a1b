#include "cmdlang/version_check.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

struct VersionCheckCase {
  vx_vertype program;
  vx_vertype card;
  const char* text;  // null: everything fits
};

TEST(VersionCheckTest, FirstMismatchIsNamedAndOutWordsAreFilledAlways) {
  const VersionCheckCase cases[] = {
      {{3, 0, 0, 6}, {3, 0, 0, 6}, nullptr},
      {{3, 0, 0, 7},
       {3, 0, 0, 6},
       "The version of the executable (03000007) and the cmdexec.dll (03000006) do not match. "
       "Make sure you installed the proper DLLs."},
      {{2, 9, 0, 6},
       {3, 0, 0, 6},
       "The version of the executable (02090006) and the cmdexec.dll (03000006) do not match. "
       "Make sure you installed the proper DLLs."},
      {{3, 0, 0, 6},
       {4, 0, 0, 0},
       "The version of the executable (04000000) and the cardapi??.dll (03000006) do not match. "
       "Make sure you installed the proper DLLs."},
  };
  for (const VersionCheckCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "match");
    std::array<uint32_t, 7> out{};
    const char* text = sw_version(&c.program, &c.card, &out[0], &out[1], &out[2], &out[3], &out[4],
                                  &out[5], &out[6]);
    EXPECT_EQ(text ? std::optional<std::string>(text) : std::nullopt,
              c.text ? std::optional<std::string>(c.text) : std::nullopt);
    EXPECT_EQ(out[0], 0x03000006u);
    EXPECT_EQ(out[1], 0x03000006u);
    EXPECT_EQ(out[2], 0x03000006u);
    EXPECT_EQ(out[3], 0x03000006u);
    EXPECT_EQ(out[4], 0x03000006u);
  }
}

TEST(VersionCheckTest, OutPointersMayAllBeNull) {
  const vx_vertype own = {3, 0, 0, 6};
  EXPECT_EQ(sw_version(&own, &own, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST(VersionCheckTest, TextFormNamesTheRelease) {
  EXPECT_EQ(sw_version("R6.02.03"), nullptr);
  const char* text = sw_version("R5.00.00");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text,
               "The version of the executable (R5.00.00) and the cmdexec.dll (R6.02.03) do not "
               "match. Make sure you installed the proper DLLs.");
}

}  // namespace
