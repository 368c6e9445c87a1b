/*
 * Exercises properties and settings files under another build policy and property table. Values
 * pass through a pool or card object, which checks and normalizes them, and then through a section
 * chain into a file whose exact text is compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "service/berr.h"
#include "validation/core/include/propsect.h"
#include "validation/core/tests/testsupport.h"

namespace {

constexpr char kSeparator[] = "options.report.separator";

TEST(OtherBuild, PoolsOwnTheRootKeys) {
  TestObject pool(T_POOL);
  // The pool owns the separator, the interval and offline; use.performance belongs to the card.
  EXPECT_EQ(pool.GetPropDefs()->Count(), 3u);
  TestObject card(T_TESTCARD);
  EXPECT_EQ(card.GetPropDefs()->Count(), 1u);
}

TEST(OtherBuild, EnumerationsTakeNumbersAsTheirNames) {
  TestObject pool(T_POOL);
  TVKProp& p = pool.Props();
  EXPECT_STREQ(p[kSeparator], "Tab") << "the default 1 is stored as its name";
  p[kSeparator] = "2";
  EXPECT_STREQ(p[kSeparator], "Space");
  // A name matches without regard to case and keeps the spelling given, whereas a number is
  // replaced by its name from the table.
  p[kSeparator] = "comma";
  EXPECT_STREQ(p[kSeparator], "comma");
  EXPECT_EQ(static_cast<uint32_t>(p[kSeparator]), 0u);
  // Neither an unknown name, a number without an entry nor an empty text is accepted.
  for (const char* refused : {"New", "7", ""}) {
    EXPECT_EQ(ErrorOf([&] { p[kSeparator] = refused; }),
              "Undefined Property: Undefined/Unknown property found")
        << refused;
  }
  EXPECT_EQ(ErrorOf([&] { p["options.measure.interval"] = "fast"; }),
            "Assertion failed propbase.cpp: IsULong(pStr) line 327");
  p["offline"] = "yes";
  EXPECT_STREQ(p["offline"], "True");
}

TEST(OtherBuild, SettingsFilesCarryItsHeader) {
  TestObject pool(T_POOL, "Pool"), card(T_TESTCARD, "Testcard 0");
  TestObject head_owner(T_TVK);
  TVKPropSection head(&head_owner.Defs());
  card.Props()["use.performance"] = false;
  pool.Props()[kSeparator] = "0";
  // Sections are written in the order of these updates, so the card comes before the pool.
  head.Update(&card, card.Props());
  head.Update(&pool, pool.Props());
  const std::string path = ::testing::TempDir() + "othertkv.qsm";
  head.SaveSettings(path.c_str());
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "# Marvole Ratemon GUI Settings File\n"
            "# end section TVK <>\n"
            "\n"
            "[Testcard Testcard 0]\n"
            "use.performance = \"False\"\n"
            "# end section Testcard <Testcard 0>\n"
            "\n"
            "[Pool Pool]\n"
            "options.report.separator = Comma\n");
  std::remove(path.c_str());
}

}  // namespace
