/*
 * Checks the table of symbolic constants and GetDefine, the lookup that turns a name or alias into
 * its number. Lookups ignore case and take the first matching entry, so the order of the table
 * decides what an alias means when entries share it. The table tests therefore fix its size and
 * the aliases whose entries disagree.
 */
#include "cmdlang/constants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cmdlang/ignore_case.h"

namespace {

struct Define {
  const char* name;
  uint32_t value;
};

class KnownNames : public testing::TestWithParam<Define> {};

TEST_P(KnownNames, GiveTheFirstMatchingEntry) {
  int32_t value = 12345;
  ASSERT_TRUE(GetDefine(GetParam().name, &value)) << GetParam().name;
  // GetDefine delivers a signed value; the cast lets constants such as 0xFFFFFFFF be compared as
  // written.
  EXPECT_EQ(static_cast<uint32_t>(value), GetParam().value) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, KnownNames,
    testing::Values(
        Define{"vx_true", 1}, Define{"VX_TRUE", 1}, Define{"True", 1}, Define{"true", 1},
        Define{"capall", 0xFFFFF800}, Define{"locationoff", 0xFFFFFFFF},
        Define{"VX_RIGEN_RETRY_POSTPONE", 0xFFFFFFFF}, Define{"VX_CAPABILITY_RESIDENT", 0x80000000},
        // Shared aliases with different values: the first entry wins.
        Define{"read", 0}, Define{"READ", 0}, Define{"totempole", 3}, Define{"Next", 1},
        Define{"None", 2}, Define{"TAbort", 3}, Define{"Tabort", 3}, Define{"tabort", 3},
        // The later entries stay reachable by their long names.
        Define{"VX_TSTCMD_READ", 4}, Define{"VX_TRIGIO_TOTEMPOLE", 1},
        Define{"VX_RIBEH_QUEUE_NEXT", 3}, Define{"VX_RIBLK_BYTEN_NONE", 15},
        Define{"VX_CTBEH_SUBSEQ_TABORT", 2}, Define{"Random", 1}, Define{"VX_INTA", 1},
        Define{"IntD", 8}, Define{"VX_BD_19200", 19200}, Define{"VX_PERFMEAS_3", 3},
        Define{"t4471", 0}, Define{"VX_HOST_VERIFY", 256}, Define{"Bar5", 32},
        Define{"VX_CTSPLIT_CMDS_ALL", 0x4D4D}, Define{"VX_EGEN_ERR_PHASE_ATTR", 1025},
        Define{"writereadcompare", 3}));

TEST(GetDefine, UnknownNameLeavesTheValueAlone) {
  // Names must match in full: "rea" is only the start of read, and VX_TRUEX goes beyond VX_TRUE. A
  // failed lookup must leave the caller's value as it was.
  for (const char* name : {"nosuchconstant", "", "VX_", "VX_TRUEX", "rea"}) {
    int32_t value = 12345;
    EXPECT_FALSE(GetDefine(name, &value)) << name;
    EXPECT_EQ(value, 12345) << name;
  }
  int32_t value = 12345;
  EXPECT_FALSE(GetDefine(nullptr, &value));
  EXPECT_EQ(value, 12345);
}

TEST(SymbolicConstants, TableShape) {
  const auto table = symbolic_constants();
  EXPECT_EQ(table.size(), 300u);
  int aliases = 0;
  std::set<std::string> names;
  for (const SymbolicConstant& c : table) {
    const std::string name = c.name;
    EXPECT_TRUE(name.rfind("VX_", 0) == 0 || name.rfind("VXZQT_", 0) == 0) << name;
    // Long names are unique, which keeps an entry reachable when its alias is taken by an earlier
    // one.
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    if (c.alias != nullptr) ++aliases;
  }
  // An alias is optional, and 131 of the 300 entries have a null one, so users of the table must
  // test for it.
  EXPECT_EQ(aliases, 169);
}

// Of the aliases that several entries share, exactly these five differ in value.
TEST(SymbolicConstants, SharedAliasesAgreeExceptTheKnownFive) {
  std::map<std::string, std::set<uint32_t>> values;
  std::map<std::string, int> uses;
  for (const SymbolicConstant& c : symbolic_constants()) {
    if (c.alias == nullptr) continue;
    std::string key;
    for (const char* p = c.alias; *p != '\0'; ++p) key += ascii_lower(*p);
    // The set keeps distinct values only, so more than one element means that entries disagree,
    // while uses counts the entries themselves. For example, read collects 0 and 4.
    values[key].insert(c.value);
    ++uses[key];
  }
  std::set<std::string> differing, shared;
  for (const auto& [alias, set] : values) {
    if (uses[alias] > 1) shared.insert(alias);
    if (set.size() > 1) differing.insert(alias);
  }
  EXPECT_EQ(differing, (std::set<std::string>{"next", "none", "read", "tabort", "totempole"}));
  // With five differing, 19 shared aliases agree in value, and for those the table order does not
  // matter.
  EXPECT_EQ(shared.size(), 24u);
}

}  // namespace
