/*
 * Loads settings text from temporary files into a chain of property sections and checks what the
 * chain holds, which errors are thrown and which bytes a save writes back. The head section stands
 * for the root object and uses that object's property definitions, while bracketed lines in a file
 * add further sections behind it. Objects take their values from the chain with CheckOut and hand
 * them back with Update before SaveSettings writes the file. The fixture names its files after the
 * running test and removes the registered ones at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "service/berr.h"
#include "validation/core/include/propsect.h"
#include "validation/core/tests/testsupport.h"

namespace {

// A setup of the root, one scenario, one test and one card, as written.
const char kSetup[] =
    "# Marvole T4492A/93A Kelvaro Settings File\n"
    "title = \"Validation of slot 3\"\n"
    "interval.query = 3\\h\n"
    "offline = False\n"
    "action.error = Stop\n"
    "items.list = \"S1\"\n"
    "# end section TVK <TVK>\n"
    "\n"
    "[Scenario S1]\n"
    "items.list = \"T1\"\n"
    "# end section Scenario <S1>\n"
    "\n"
    "[Test T1]\n"
    "function = \"sysmemread\"\n"
    "duration = \"60\"\n"
    "address = \"<MEM:000b8000\\h>\"\n"
    "description = \"says \"hello\" twice\"\n"
    "items.list = \"C1\"\n"
    "# end section Test <T1>\n"
    "\n"
    "[Testcard C1]\n"
    "card.model = \"T4475A\"\n"
    "card.location = \"Bus 2 Device 3 Function 0\"\n"
    "use.master = \"True\"\n";

// Turns "a\n" into "a\r\n". Tests load both forms and expect the same outcome, so the carriage
// return at a line's end must not reach a value or an error text.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// head_ is built from the address of root_'s definitions, so root_ has to stay declared before it:
// members are constructed in this order and destroyed in reverse.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = ::testing::TempDir() + "tkv_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    // remove_all deletes folders as well as files and does not mind a name that was never created,
    // so a test may register a path it expects to stay missing.
    for (const std::string& p : made_) std::filesystem::remove_all(p);
  }
  // Registers the name for removal before anything exists under it, so a test that fails early
  // still cleans up.
  std::string Path(const std::string& suffix) {
    made_.push_back(base_ + suffix);
    return base_ + suffix;
  }
  std::string Put(const std::string& text, const std::string& suffix = ".tkv") {
    const std::string path = Path(suffix);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the \r and \n bytes as given, and a second Put with the
    // same suffix replaces the earlier text.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string base_;
  std::vector<std::string> made_;
  TestObject root_{T_TVK};
  TVKPropSection head_{&root_.Defs()};
};

TEST_F(SettingsFile, LoadsBindsSavesAndReloadsByteForByte) {
  for (const std::string& text : {std::string(kSetup), WithCrLf(kSetup)}) {
    // The objects are made without IDs; the scenario and the card get S1 and C1 from their
    // sections during CheckOut.
    TestObject root(T_TVK), scenario(T_SCENARIO), test(T_TEST), card(T_TESTCARD);
    TVKPropSection head(&root.Defs());
    head.LoadSettings(Put(text).c_str());
    EXPECT_EQ(SectionIds(head),
              (std::vector<std::string>{"Scenario S1", "Test T1", "Testcard C1"}));
    for (TestObject* o : {&root, &scenario, &test, &card}) {
      ASSERT_TRUE(head.CheckOut(o, o->Props()));
    }
    EXPECT_STREQ(root.GetID(), "TVK");
    EXPECT_STREQ(scenario.GetID(), "S1");
    EXPECT_STREQ(card.GetID(), "C1");
    EXPECT_EQ(static_cast<uint32_t>(root.Props()[pIntervalQuery]), 3u);
    // Just the outer pair of quotes is taken off; the inner ones belong to the value.
    EXPECT_STREQ(test.Props()[pDescription], "says \"hello\" twice");

    // Each object prints its values in its own types: the test's duration is a number.
    std::ostringstream printed;
    // The file says duration = "60", and the test object prints the number in hex: 60 = 3 * 16 +
    // 12, hence 3c\h. The section keeps its own spelling, as the saved file below has "60" again.
    printed << root.Props()[pTitle] << '\n' << test.Props()[pDuration] << '\n';
    EXPECT_EQ(printed.str(), "title = \"Validation of slot 3\"\nduration = 3c\\h\n");

    // The values go back in the opposite order, card first, yet the file must come out in the
    // order it was read: Update finds the existing section and does not move it.
    for (TestObject* o : {&card, &test, &scenario, &root}) head.Update(o, o->Props());
    const std::string saved = Path(".saved.tkv");
    head.SaveSettings(saved.c_str());
    // Compared with the plain \n text in both passes, so a file read with \r\n is written back
    // with \n.
    EXPECT_EQ(Contents(saved), kSetup);
    EXPECT_EQ(std::string(head.GetFileName()), saved);

    // The head's ID is the root's: a file is written after the root gave its values back.
    TestObject again(T_TVK);
    TVKPropSection reread(&again.Defs());
    reread.LoadSettings(saved.c_str());
    ASSERT_TRUE(reread.CheckOut(&again, again.Props()));
    reread.Update(&again, again.Props());
    const std::string backup = saved + "~";
    // Registered by hand because the name is built from saved and not by Path.
    made_.push_back(backup);
    reread.SaveSettings(backup.c_str());
    EXPECT_EQ(Contents(backup), kSetup);
    EXPECT_EQ(Contents(saved), kSetup) << "saving under the backup name leaves the file alone";
  }
}

TEST_F(SettingsFile, SavesARootAndOneScenario) {
  root_.Props()[pTitle] = "T";
  TestObject scenario(T_SCENARIO, "S1");
  scenario.Props()[pItemList] = "T1";
  // The scenario is handed over before the root, but the root's values still come first in the
  // file, since they live in the head. They have no bracketed line of their own, and the last
  // section is written without an "end section" line.
  head_.Update(&scenario, scenario.Props());
  head_.Update(&root_, root_.Props());
  const std::string path = Path(".tkv");
  head_.SaveSettings(path.c_str());
  EXPECT_EQ(Contents(path),
            "# Marvole T4492A/93A Kelvaro Settings File\n"
            "title = \"T\"\n"
            "# end section TVK <TVK>\n"
            "\n"
            "[Scenario S1]\n"
            "items.list = \"T1\"\n");
}

TEST_F(SettingsFile, EveryBadLineIsReportedAndLoadsNothing) {
  const std::string text =
      "# a comment\n"
      "title = \"kept\"\n"
      "interval.query = abc\n"
      "offline = True\n"
      "# title = skipped\n"
      "[Test T1]\n"
      "duration = abc\n"
      "   title\n"
      "size = 8\n";
  for (const std::string& variant : {text, WithCrLf(text)}) {
    TestObject root(T_TVK);
    TVKPropSection head(&root.Defs());
    // A value set beforehand lets the test tell a refused line, which leaves 7, from one that
    // clears or overwrites the property.
    head[pIntervalQuery] = "7";
    BErr::EErrstate kind = BErr::es_OK;
    try {
      head.LoadSettings(Put(variant).c_str());
    } catch (const BErr& e) {
      kind = e();
      EXPECT_EQ(std::string(e.GetErrorText()),
                "Syntax error (line 3): >Section: TVK , Offset 3\ninterval.query = abc\n<\n"
                "Syntax error (line 2): >Section: Test T1, Offset 2\n   title\n<");
    }
    EXPECT_EQ(kind, BErr::es_SYNTAX);
    EXPECT_STREQ(head[pIntervalQuery], "7") << "a refused value leaves the old one";
    EXPECT_STREQ(head[pTitle], "kept");
    EXPECT_STREQ(head[pOffline], "True") << "reading goes on after a bad line";
    ASSERT_NE(head.GetNext(), nullptr);
    // The head checks interval.query against the root's definitions and refuses abc, whereas the
    // same text passes as the duration of a test section.
    EXPECT_STREQ((*head.GetNext())["duration"], "abc") << "other objects' values are texts";
    EXPECT_STREQ((*head.GetNext())["size"], "8");
    EXPECT_FALSE(head.GetNext()->Exists(pTitle));
  }
  TestObject root(T_TVK);
  // This head starts without the property, the opposite of the preset 7 above, so an element
  // created before the value was checked would show up here.
  TVKPropSection fresh(&root.Defs());
  EXPECT_NE(ErrorOf([&] { fresh.LoadSettings(Put("interval.query = abc\n", ".2.tkv").c_str()); }),
            "no error");
  EXPECT_FALSE(fresh.Exists(pIntervalQuery)) << "no element made for a refused line";
}

// The table fixes how a line is cut. A value ends before its last quote, so say "hi" there becomes
// say "hi, and a single opening quote leaves nothing. Spaces after the equals sign are skipped but
// a tab is kept, a doubled equals sign counts as one, and a carriage return ends the value. "empty
// =" gives an empty value, while "key=" is refused.
TEST_F(SettingsFile, PropertyLinesAreSplitIntoKeyAndValue) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  // clang-format off
  const Case cases[] = {
      {"title = \"My setup\"",      "title",    "My setup"},
      {"size=4096",                 "size",     "4096"},
      {"duration = 3c\\h",          "duration", "3c\\h"},
      {"note = say \"hi\" there",   "note",     "say \"hi"},
      {"inner = \"a \"b\" c\"",     "inner",    "a \"b\" c"},
      {"open = \"starts",           "open",     ""},
      {"empty =",                   "empty",    ""},
      {"tabbed\t=\tv",              "tabbed",   "\tv"},
      {"  lead = v",                "lead",     "v"},
      {"eq==v",                     "eq",       "v"},
      {"cr = a\rb",                 "cr",       "a"},
  };
  // clang-format on
  std::string text = "[Test T]\n";
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  text += "novalue\nkey=\n= v\n";
  const std::string error = ErrorOf([&] { head_.LoadSettings(Put(text).c_str()); });
  TVKPropSection* test = head_.GetNext();
  ASSERT_NE(test, nullptr);
  for (const Case& c : cases) {
    ASSERT_TRUE(test->Exists(c.key)) << c.line;
    EXPECT_STREQ((*test)[c.key], c.value) << c.line;
  }
  // The section line has offset 0 and the 11 cases take offsets 1 to 11, so the first refused line
  // is number 12 and the other two are 13 and 14.
  const size_t first = std::size(cases) + 1;
  EXPECT_EQ(error, "Syntax error (line " + std::to_string(first) + "): >Section: Test T, Offset " +
                       std::to_string(first) + "\nnovalue\n<\n" + "Syntax error (line " +
                       std::to_string(first + 1) + "): >Section: Test T, Offset " +
                       std::to_string(first + 1) + "\nkey=\n<\n" + "Syntax error (line " +
                       std::to_string(first + 2) + "): >Section: Test T, Offset " +
                       std::to_string(first + 2) + "\n= v\n<");
}

// Type names ignore case, and a dot separates type and ID as well as a space does. A repeated ID
// gets a number appended: X, X1, X2. A missing ID becomes the type name with 0, so three such
// sections give Test0, Test01 and Test02. Spaces inside and at the end of an ID are kept, text
// behind the closing bracket is ignored, and the bracket itself may be absent.
TEST_F(SettingsFile, SectionLinesNameTypeAndId) {
  head_.LoadSettings(Put("[Test X]\n[Test X]\n[Test X]\n[Test]\n[test]\n[TEST]\n"
                         "[scenario.S1]\n[ Scenario  S2]\n[Pool  My  pool ] trailing\n"
                         "[Testcard C1\n")
                         .c_str());
  EXPECT_EQ(SectionIds(head_),
            (std::vector<std::string>{"Test X", "Test X1", "Test X2", "Test Test0", "Test Test01",
                                      "Test Test02", "Scenario S1", "Scenario S2", "Pool My  pool ",
                                      "Testcard C1"}));
}

TEST_F(SettingsFile, AnUnknownSectionTypeEndsTheReading) {
  const std::string error = ErrorOf([&] {
    head_.LoadSettings(
        Put("title = \"a\"\n[Test T1]\nsize = 1\n[Board B1]\nx = 1\n[Test T2]\n").c_str());
  });
  // rfind with position 0 tests for a prefix, which leaves the source line number in the message
  // open.
  EXPECT_EQ(error.rfind("Assertion failed tvkbase: (\"Unknown Type of object\", 0) line ", 0), 0u)
      << error;
  EXPECT_EQ(SectionIds(head_), (std::vector<std::string>{"Test T1"})) << "what was read stays";
  EXPECT_STREQ(head_[pTitle], "a");
}

TEST_F(SettingsFile, LongValuesAndNamesSurviveTheRoundTrip) {
  const std::string description(3000, 'd');
  const std::string id(120, 'n');
  TestObject test(T_TEST, id.c_str());
  test.Props()[pDescription] = description.c_str();
  head_.Update(&test, test.Props());
  const std::string path = Path(".tkv");
  head_.SaveSettings(path.c_str());

  TestObject root(T_TVK);
  TVKPropSection reread(&root.Defs());
  reread.LoadSettings(path.c_str());
  EXPECT_EQ(SectionIds(reread), (std::vector<std::string>{"Test " + id}));
  EXPECT_EQ(std::string((*reread.GetNext())[pDescription]), description);
  // One property shows that the 3000 characters came back as a single line and were not broken
  // into several.
  EXPECT_EQ(reread.GetNext()->Count(), 1u);
}

// Every section of the chain with its values, as read.
std::string Dump(TVKPropSection& head) {
  std::string out;
  // Starts at the head itself, unlike SectionIds, which lists the sections behind it. The angle
  // brackets make empty values, blanks and control characters at the edges count in the
  // comparison.
  for (TVKPropSection* s = &head; s; s = s->GetNext()) {
    out += std::string(TVKBase::GetNameByObjectType(s->GetSectionType())) + " <" +
           std::string(s->GetID()) + ">\n";
    for (uint32_t i = 0; i < s->Count(); ++i) {
      out += "  <" + std::string(s->At(i).GetPropDefEntry()->GetKey()) + "> = <" +
             std::string(s->At(i)) + ">\n";
    }
  }
  return out;
}

// Whatever a file's reading kept, the file saved from it reads back alike,
// and saving that writes the same bytes.
TEST_F(SettingsFile, WhatIsReadIsWrittenSoThatItReadsBack) {
  struct Case {
    const char* text;
    const char* kept;  // a part of the first reading's dump
  };
  // A # or [ behind a leading space is an ordinary key and not a comment or a section, so the
  // writer must produce a line that is read as a key again. A [TVK X] line makes a separate
  // section and does not fall together with the head, which keeps its own title.
  const Case cases[] = {
      {"n=\r\r\xff\n", "<n> = <>"},
      {"[Test T]\nd = a\rb\rc\r\n", "<d> = <a>"},
      {" \r=x\n", "<\r> = <x>"},
      {" #= \n[Test T]\n #=1\n", "<#> = <1>"},
      {" [=1\n[Test T]\nsize = 2\n", "<[> = <1>\nTest <T>"},
      {"title = \"a\"\n[TVK X]\ntitle = \"b\"\n[Test T1]\nsize = 1\n",
       "<title> = <a>\nTVK <X>\n  <title> = <b>"},
  };
  auto roundTrip = [&](const std::string& text, const std::string& name) {
    TestObject root(T_TVK);
    TVKPropSection first(&root.Defs());
    // The error text is dropped on purpose: the input may contain refused lines, and the
    // comparison is about what was kept. The second load reads a file the program wrote itself and
    // must report nothing.
    ErrorOf([&] { first.LoadSettings(Put(text, name + ".tkv").c_str()); });
    const std::string saved = Path(name + ".saved.tkv");
    first.SaveSettings(saved.c_str());
    TVKPropSection second(&root.Defs());
    EXPECT_EQ(ErrorOf([&] { second.LoadSettings(saved.c_str()); }), "no error");
    EXPECT_EQ(Dump(second), Dump(first));
    const std::string again = Path(name + ".again.tkv");
    second.SaveSettings(again.c_str());
    EXPECT_EQ(Contents(again), Contents(saved));
    return Dump(first);
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NE(roundTrip(c.text, std::to_string(++n)).find(c.kept), std::string::npos);
  }

  // Lines of the characters that mean something to the reader, in any order.
  const char alphabet[] = " \t=\"#[]\r.a\xff";
  // The empty start is listed twice, so two lines in five begin without a prefix.
  const char* starts[] = {"", "", "[Test ", "[TVK ", "key"};
  // The constant seed makes the generator deliver the same numbers in each run, so a failing file
  // can be produced again.
  std::mt19937 random(67);
  for (int file = 0; file < 200; ++file) {
    std::string text;
    for (int line = std::uniform_int_distribution<int>(1, 6)(random); line > 0; --line) {
      text += starts[std::uniform_int_distribution<size_t>(0, std::size(starts) - 1)(random)];
      for (int k = std::uniform_int_distribution<int>(0, 8)(random); k > 0; --k) {
        // The bounds are inclusive. The array has 11 characters and the closing zero, so sizeof is
        // 12 and the last usable index is 10.
        text += alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 2)(random)];
      }
      text += '\n';
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    roundTrip(text, "random" + std::to_string(file));
  }
}

TEST_F(SettingsFile, FilesThatCannotBeReadOrWritten) {
  const std::string missing = Path(".missing.tkv");
  EXPECT_EQ(ErrorOf([&] { head_.LoadSettings(missing.c_str()); }), "File not found: " + missing);
  const std::string folder = Path(".d");
  std::filesystem::create_directory(folder);
  // A folder is reported with the same message as a missing file.
  EXPECT_EQ(ErrorOf([&] { head_.LoadSettings(folder.c_str()); }), "File not found: " + folder);
  EXPECT_EQ(ErrorOf([&] { head_.SaveSettings(folder.c_str()); }),
            "Fatal Error: Cannot write settings file " + folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  const std::string nowhere = "/no/such/folder/setup.tkv";
  EXPECT_EQ(ErrorOf([&] { head_.SaveSettings(nowhere.c_str()); }),
            "Fatal Error: Cannot write settings file " + nowhere);

  // A write that fails half-way keeps the old file whole.
  const std::string path = Put("old settings\n");
  // A folder now occupies the file's name with the process ID and .tmp added, so a save that
  // writes there first cannot open it and must give up before touching the old settings.
  std::filesystem::create_directory(path + "." + std::to_string(::getpid()) + ".tmp");
  head_[pTitle] = "new";
  EXPECT_NE(ErrorOf([&] { head_.SaveSettings(path.c_str()); }), "no error");
  EXPECT_EQ(Contents(path), "old settings\n");
  EXPECT_NE(std::string(head_.GetFileName()), path) << "the name is taken only by a written file";
}

}  // namespace
