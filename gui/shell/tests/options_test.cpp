/*
 * Checks how the shell's command line becomes a ShellOptions and how the scanner beneath it walks
 * the arguments. A table covers accepted and refused lines; two more tests follow the debug
 * options into the card stack's global flags and the scanner's position at its end.
 */
#include "gui/shell/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "trace/debugflags.h"

namespace {

struct Case {
  std::vector<const char*> args;  // after the program name
  bool ok;
  const char* ini;
  const char* report;
  const char* settings;  // null: none
};

TEST(OptionsTest, CommandLines) {
  const Case cases[] = {
      {{}, true, "vorn.ini", "", nullptr},
      {{"-pmy.ini"}, true, "my.ini", "", nullptr},
      {{"-p", "my.ini"}, true, "my.ini", "", nullptr},
      {{"-b", "rep.txt", "a.vrn"}, true, "vorn.ini", "rep.txt", "a.vrn"},
      {{"-p", "my.ini", "file.vrn", "extra"}, true, "my.ini", "", "file.vrn"},
      // Scanning stops at the first argument that is not an option.
      {{"a.vrn", "-p", "x.ini"}, true, "vorn.ini", "", "a.vrn"},
      {{"a.vrn", "b.vrn"}, true, "vorn.ini", "", "a.vrn"},
      {{"--", "a.vrn"}, false, "vorn.ini", "", nullptr},
      {{"-x"}, false, "vorn.ini", "", nullptr},
      {{"-?"}, false, "vorn.ini", "", nullptr},
      {{"-"}, false, "vorn.ini", "", nullptr},
      // A value-taking option without its value.
      {{"-p"}, false, "vorn.ini", "", nullptr},
      {{"-b"}, false, "vorn.ini", "", nullptr},
  };
  for (const Case& c : cases) {
    // Scanning begins after argv[0], so the vector needs a program name in front of the arguments.
    std::vector<const char*> argv{"vornx"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    ShellOptions o;
    EXPECT_EQ(ParseCommandLine(int(argv.size()), argv.data(), o), c.ok);
    // For a refused line just the return value counts; its other columns are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(o.iniFile, c.ini);
    // The table has no column for this: a row counts as named when its ini differs from the
    // default.
    EXPECT_EQ(o.iniNamed, std::string(c.ini) != "vorn.ini");
    EXPECT_EQ(o.reportFile, c.report);
    EXPECT_EQ(o.settingsFile.value_or("<none>"), c.settings ? c.settings : "<none>");
  }
}

// Each -d toggles one debug option of the card stack, in the order given.
TEST(OptionsTest, EachDebugOptionIsHandedOn) {
  const uint32_t before = dbg_flag;
  const char* once[] = {"vornx", "-d", "set"};
  ShellOptions o;
  ASSERT_TRUE(ParseCommandLine(3, once, o, set_dbg));
  // The exclusive or leaves just the bits that the option changed, whatever was set before.
  const uint32_t set = dbg_flag ^ before;
  EXPECT_NE(set, 0u);
  // The option is still toggled from the first call. Two more toggles cancel out, so the
  // difference from before remains the same.
  const char* twice[] = {"vornx", "-d", "set", "-dset"};
  ASSERT_TRUE(ParseCommandLine(4, twice, o, set_dbg));
  EXPECT_EQ(dbg_flag ^ before, set) << "the second -d set toggles the option back";
  // The flags are global to the process and would carry over into later tests.
  dbg_flag = before;
}

TEST(OptionsTest, ScannerReportsWhereTheOptionsEnd) {
  const char* argv[] = {"vornx", "-pa.ini", "-d", "x", "s.vrn", "-b", "r"};
  OptionScanner scan;
  EXPECT_EQ(scan.Next(7, argv, kOptionLetters), 'p');
  EXPECT_STREQ(scan.optarg, "a.ini");
  EXPECT_EQ(scan.Next(7, argv, kOptionLetters), 'd');
  EXPECT_STREQ(scan.optarg, "x");
  EXPECT_EQ(scan.Next(7, argv, kOptionLetters), -1);
  // Index 1 holds -p with its value attached, 2 and 3 hold -d and its value, and 4 is the first
  // plain argument. The -b behind it is not reached.
  EXPECT_EQ(scan.optind, 4);
}

}  // namespace
