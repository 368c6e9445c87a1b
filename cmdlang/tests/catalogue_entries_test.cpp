// Every catalogue entry: its row agrees with the function it calls, and one
// valid command reaches that function and answers in the entry's form.
#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cmdlang/catalogue.h"
#include "cmdlang/ignore_case.h"
#include "cmdlang/tests/interpreter_fixture.h"
#include "platform/cardapix/cardsim.h"

namespace {

// size holds the expected entry count as a literal, so a row added to or lost from a catalogue
// table fails RowsMatchTheFunctionsTheyCall until the number here is changed too.
struct Table {
  const char* name;
  std::span<const CatEntry> entries;
  size_t size;
};

std::vector<Table> tables() {
  return {{"first", catalogue_first(), 149},
          {"second", catalogue_second(), 115},
          {"zqt second", catalogue_zqt_second(), 34},
          {"third", catalogue_third(), 18}};
}

// Pairs what a command parameter means with the shape of the C argument it is passed to. The
// switch has no default, so a ParamKind without a case here falls through to false and its rows
// fail. The 32-bit, 8-bit and enum results may go to either of two shapes, while bytes, traces and
// dates have one each.
bool shape_fits(ParamKind kind, CatShape shape) {
  switch (kind) {
    case ParamKind::kNumber:
    case ParamKind::kNumber8:
    case ParamKind::kChoice:
      return shape == CatShape::kValue;
    case ParamKind::kText:
      return shape == CatShape::kText;
    case ParamKind::kOut32:
    case ParamKind::kOut8:
    case ParamKind::kOutEnum:
      return shape == CatShape::kWords || shape == CatShape::kCell;
    case ParamKind::kOutText:
      return shape == CatShape::kTextOut;
    case ParamKind::kOutBytes:
      return shape == CatShape::kBytes;
    case ParamKind::kOutTrace:
    case ParamKind::kOutDates:
      return shape == CatShape::kWords;
  }
  return false;
}

// A value the parameter accepts: the first entry of a list, 0, or a text;
// a few parameters need other values.
std::string valid_value(const CommandParam& param) {
  // Looked up by the parameter's long name before its kind is considered, so the choice parameter
  // signal gets VX_SIG_FRAME and not the first entry of its list.
  static const std::map<std::string, std::string> kSpecial = {{"signal", "VX_SIG_FRAME"},
                                                              {"val", "1"},
                                                              {"value", "1"},
                                                              {"baudrate", "9600"},
                                                              {"list", "1"}};
  if (auto it = kSpecial.find(param.name); it != kSpecial.end()) return it->second;
  switch (param.kind) {
    case ParamKind::kChoice:
      // front() needs a non-empty list; RowsMatchTheFunctionsTheyCall checks that kChoice
      // parameters have one.
      return param.values.front().name;
    case ParamKind::kText:
      return "x";
    default:
      return "0";
  }
}

// Builds "name param=value ..." from an entry, leaving out the result parameters, since their
// values come back in the answer. An entry with a number parameter a and a result b gives "name
// a=0". Without a short name the long one is used.
std::string valid_command(const CatEntry& entry, bool by_short_name) {
  std::string command = by_short_name && entry.short_name[0] ? entry.short_name : entry.name;
  for (size_t i = 0; i < entry.param_count(); ++i) {
    const CommandParam& param = entry.params[i];
    if (!param.is_result()) command += std::string(" ") + param.name + "=" + valid_value(param);
  }
  return command;
}

}  // namespace

TEST(CatalogueTables, RowsMatchTheFunctionsTheyCall) {
  for (const Table& table : tables()) {
    EXPECT_EQ(table.entries.size(), table.size) << table.name;
    for (const CatEntry& entry : table.entries) {
      // An ASSERT, because the loop below uses the same index for params and shapes and would read
      // past the shorter one.
      ASSERT_EQ(entry.param_count(), entry.shapes.size()) << entry.name;
      for (size_t i = 0; i < entry.param_count(); ++i) {
        const CommandParam& param = entry.params[i];
        EXPECT_TRUE(shape_fits(param.kind, entry.shapes[i])) << entry.name << " " << param.name;
        const bool needs_list =
            param.kind == ParamKind::kChoice || param.kind == ParamKind::kOutEnum;
        // Comparing the two flags checks both directions: a choice or enum result must have a
        // value list, and other kinds must not.
        EXPECT_EQ(needs_list, !param.values.empty()) << entry.name << " " << param.name;
        // The >= relies on the order of ParamKind: kOutBytes and the kinds declared after it are
        // results that need no format string.
        EXPECT_EQ(param.is_result(), param.format != nullptr || param.kind >= ParamKind::kOutBytes)
            << entry.name << " " << param.name;
        // count is the index of another parameter of the same entry, negative when there is none.
        // The range check comes before it is used as an index, and the parameter it points at must
        // be a plain number.
        if (param.count >= 0) {
          ASSERT_LT(static_cast<size_t>(param.count), entry.param_count()) << entry.name;
          EXPECT_EQ(entry.params[param.count].kind, ParamKind::kNumber) << entry.name;
        }
      }
    }
  }
}

// Long and short names of the four tables go into one set in lower case, so a clash between
// tables, or between a short name and another entry's long name, fails as well.
TEST(CatalogueTables, EveryNameSelectsOneEntry) {
  std::set<std::string> names;
  for (const Table& table : tables())
    for (const CatEntry& entry : table.entries)
      for (const char* name : {entry.name, entry.short_name}) {
        if (name[0] == '\0') continue;
        std::string lower;
        for (const char* c = name; *c; ++c) lower += ascii_lower(*c);
        EXPECT_TRUE(names.insert(lower).second) << name;
      }
}

class CatalogueEntries : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    cardsim_log_enable(true);
  }
};

TEST_F(CatalogueEntries, EveryEntryCallsItsFunctionAndAnswersInItsForm) {
  for (bool by_short_name : {false, true}) {
    // The permutation entries need the context that zqtinit makes; it must exist before the sweep
    // reaches them.
    ASSERT_FALSE(send("zqtinit", kCardCommand).error);
    for (const Table& table : tables()) {
      for (const CatEntry& entry : table.entries) {
        // These entries were already sent under their long name in the first pass.
        if (by_short_name && entry.short_name[0] == '\0') continue;
        if (std::string(entry.name) == "VornXZqtDelete") continue;  // runs last
        // The settings the sweep leaves behind plan no gaps; own case below.
        if (std::string(entry.name) == "VornXZqtRIBlkGapGet") continue;
        const std::string command = valid_command(entry, by_short_name);
        // Cleared for each command, so that a call logged for an earlier entry is not counted for
        // this one.
        cardsim_log_clear();
        const Reply reply = send(command, kCardCommand);
        EXPECT_FALSE(reply.error) << command << ": " << reply.error.value_or("");
        bool called = false;
        // The "(" keeps a function whose name merely begins with the entry's name from matching.
        for (const std::string& line : cardsim_log())
          called = called || line.rfind(std::string(entry.name) + "(", 0) == 0;
        // The permutation library logs the card functions it uses, not itself.
        if (std::string(entry.name).rfind("VornXZqt", 0) != 0) {
          EXPECT_TRUE(called) << command;
        }
        bool has_result = false;
        for (size_t i = 0; i < entry.param_count(); ++i)
          has_result = has_result || entry.params[i].is_result();
        // The command names no result parameter, yet the answer must be there when the entry has
        // one, and absent otherwise.
        EXPECT_EQ(reply.result.has_value(), has_result) << command;
      }
    }
    EXPECT_FALSE(send("zqtdelete", kCardCommand).error);
  }
}

TEST_F(CatalogueEntries, GapQueryOfTheDefaultPlan) {
  ASSERT_FALSE(send("zqtinit", kCardCommand).error);
  const Reply reply = send("zqtriblkgapget gap=0 prop=busaddr", kCardCommand);
  EXPECT_FALSE(reply.error) << *reply.error;
  // The pattern must match the whole answer: eight hex digits followed by a literal backslash and
  // h.
  EXPECT_THAT(reply.result.value_or(""), ::testing::MatchesRegex("[0-9a-f]{8}\\\\h"));
}
