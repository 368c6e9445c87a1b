// The .qsm settings file and perf's value rules.
#include "perfmon/tests/fixture.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

class Settings : public PerfTest {};

TEST_F(Settings, FreshDocumentWritesHeadThenCardsThenPoolAndReadsBackIdentical) {
  Pool().FileLoad(nullptr, true);
  Pool().FileSaveAs("fresh.qsm");
  const std::string written = Read("fresh.qsm");
  const std::vector<std::string> lines = Lines(written);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "# Marvole Ratemon GUI Settings File");
  // The unnamed head section has no entries, so its end mark follows the title at once.
  EXPECT_EQ(lines[1], "# end section TVK <>");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "[Testcard Testcard 1]");
  // The pool's heading divides the file: the card's settings are searched in front of it, the
  // pool's own behind it.
  const auto pool = std::find(lines.begin(), lines.end(), "[Pool Pool]");
  ASSERT_NE(pool, lines.end());
  // Counting starts at the pool's heading, so 1 means that no other section follows. An empty line
  // is no problem, as l[0] of an empty string is the null character.
  EXPECT_EQ(std::count_if(pool, lines.end(), [](const std::string& l) { return l[0] == '['; }), 1)
      << "the pool's section comes last";
  for (const char* line : {"card.model = \"T4475A_DEEP\"", "use.performance = \"True\""}) {
    EXPECT_NE(std::find(lines.begin(), pool, line), pool) << line;
  }
  EXPECT_EQ(*(pool + 1), "items.list = \"Testcard 1\"");

  // A second pool reads the file and saves it again. Equal text shows that loading loses no
  // setting and that the order of sections and lines is stable.
  perf::TVKPool again(nullptr, T_TESTCARD);
  again.FileLoad("fresh.qsm", true);
  again.FileSaveAs("again.qsm");
  EXPECT_EQ(Read("again.qsm"), written);
}

TEST_F(Settings, OptionsThatExistAreSavedInThePoolSection) {
  Pool().FileLoad(nullptr, true);
  // Both options are given as numbers but saved by name: 0 becomes Comma and 1 becomes True, and
  // loading turns the names back into the same values.
  Pool().GetPropA(pOptionsReportSeparator) = "0";
  Pool().GetPropA(pOptionsReportCreate) = "1";
  Pool().FileSaveAs("options.qsm");
  const std::vector<std::string> lines = Lines(Read("options.qsm"));
  const auto pool = std::find(lines.begin(), lines.end(), "[Pool Pool]");
  for (const char* line : {"options.report.separator = Comma", "options.report.create = True"}) {
    EXPECT_NE(std::find(pool, lines.end(), line), lines.end()) << line;
  }
  perf::TVKPool again(nullptr, T_TESTCARD);
  again.FileLoad("options.qsm", true);
  EXPECT_EQ(static_cast<uint32_t>(again.GetPropA(pOptionsReportSeparator)), 0u);
  EXPECT_TRUE(static_cast<bool>(again.GetPropA(pOptionsReportCreate)));
}

TEST_F(Settings, OptionsTakeTheListNamesOrTheirNumbers) {
  Pool().FileLoad(nullptr, true);
  CPropEl& separator = Pool().GetPropA(pOptionsReportSeparator);
  EXPECT_STREQ(separator, "Tab") << "the default 1 reads back as its name";
  // A name is matched without regard to case but kept as typed, so it reads back as "tab" and
  // still converts to 1. A number such as "2" is replaced by its name.
  separator = "tab";
  EXPECT_STREQ(separator, "tab");
  EXPECT_EQ(static_cast<uint32_t>(separator), 1u);
  separator = "2";
  EXPECT_STREQ(separator, "Space");
  // New is a valid value of the report's howfile option, but each option accepts only names from
  // its own list.
  EXPECT_EQ(ErrorOf([&] { separator = "New"; }),
            "Undefined Property: Undefined/Unknown property found");
  CPropEl& offline = Pool().GetPropA(pOffline);
  offline = "yes";
  EXPECT_STREQ(offline, "True");
  EXPECT_STREQ(Pool().GetPropA(pOptionsReportHowfile), "New");
  EXPECT_STREQ(Pool().GetPropA(pOptionsMeasureInterval), "250");
}

TEST_F(Settings, ALineTheReaderRefusesIsReportedAndTheRestLoads) {
  std::ofstream("bad.qsm") << "# Marvole Ratemon GUI Settings File\n"
                           << "[Pool Pool]\n"
                           << "options.report.separator = Semicolon\n"
                           << "options.measure.interval = 100\n";
  // The error is thrown only after the whole file was read: the interval in the line behind the
  // refused one has still taken effect.
  const std::string error = ErrorOf([&] { Pool().FileLoad("bad.qsm", true); });
  EXPECT_NE(error.find("options.report.separator = Semicolon"), std::string::npos) << error;
  EXPECT_STREQ(Pool().GetPropA(pOptionsMeasureInterval), "100");
  ASSERT_NE(Pool().GetSelected(), nullptr) << "the pool is usable with what could be built";
}

TEST_F(Settings, AFileThatCannotBeReadIsAFileError) {
  // The failure is reported by the exception, yet the pool is left usable, so a caller can catch
  // the error and carry on.
  const std::string error = ErrorOf([&] { Pool().FileLoad("missing.qsm", true); });
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Pool().Count(), 1) << "offline, the default card is still made";
}

}  // namespace
