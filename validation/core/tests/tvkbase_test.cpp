#include <gtest/gtest.h>

#include <string>

#include "service/berr.h"
#include "validation/core/tests/testsupport.h"

namespace {

TEST(TVKBase, TypeNamesBothWays) {
  struct Case {
    const char* name;
    ETVKObjectType type;
  };
  const Case cases[] = {
      {"SCENARIO", T_SCENARIO}, {"tvk", T_TVK},         {"unknown", T_UNKNOWN},
      {"Testcard", T_TESTCARD}, {"cputest", T_CPUTEST}, {"FSITest", T_FSITEST},
      {"Pool", T_POOL},
  };
  for (const Case& c : cases) EXPECT_EQ(TVKBase::GetObjectTypeByName(c.name), c.type) << c.name;
  EXPECT_STREQ(TVKBase::GetNameByObjectType(T_TEST), "Test");
  EXPECT_STREQ(TVKBase::GetNameByObjectType(T_UNKNOWN), "Unknown");

  try {
    TVKBase::GetObjectTypeByName("Card");
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(e(), BErr::es_ASSERTION);
    EXPECT_EQ(std::string(e.GetErrorText())
                  .rfind("Assertion failed tvkbase: (\"Unknown Type of object\", 0) line ", 0),
              0u);
  }
  try {
    TVKBase::GetNameByObjectType(static_cast<ETVKObjectType>(10));
    ADD_FAILURE();
  } catch (const BErr& e) {
    EXPECT_EQ(std::string(e.GetErrorText())
                  .rfind("Assertion failed tvkbase: (\"Unknown  object\", 0) line ", 0),
              0u);
  }
}

TEST(TVKBase, ObjectsTakeTheDefinitionsOfTheirKind) {
  struct Case {
    ETVKObjectType type;
    uint32_t flag;
    uint32_t definitions;
  };
  const Case cases[] = {
      {T_TVK, 0x100000, 15},      {T_SCENARIO, 0x200000, 1}, {T_TEST, 0x400000, 27},
      {T_TESTCARD, 0x800000, 27}, {T_POOL, 0, 68},           {T_CPUTEST, 0, 68},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVKBase::GetObjectFlags(c.type), c.flag) << c.type;
    TestObject o(c.type);
    EXPECT_EQ(o.GetPropDefs()->Count(), c.definitions) << c.type;
    EXPECT_EQ(o.GetID(), o.Name()) << "the ID starts as the type name";
  }
}

}  // namespace
