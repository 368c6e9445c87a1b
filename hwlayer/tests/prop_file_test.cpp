/*
 * Tests how Prop stores its keys and values in a text file and reads them back. Tests either write
 * a Prop and compare the bytes, or put hand-made bytes in a file and compare the values read. They
 * also follow two pieces of state beside the entries: the remembered file name and the modified
 * flag, which a successful write clears and a failed one leaves set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hwlayer/prop.h"

namespace {

class PropFile : public ::testing::Test {
 protected:
  // A folder of its own per run, so parallel runs do not share files.
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
    // literal.
    std::string dir = ::testing::TempDir() + "propXXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    path_ = dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string contents() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
  std::string path_;
};

// Quotes are added only where a plain line would lose something: blanks at either end or a line
// break. Inner quotes and backslashes stay as they are. "Empty = " keeps its trailing blank,
// because the reader skips a bare "Empty =".
TEST_F(PropFile, WritesHeaderAndPlainAndQuotedForms) {
  Prop p;
  p.set("A", "plain value");
  p.set("Empty", "");
  p.set("Lead", " x");
  p.set("Trail", "x ");
  p.set("Quote", "say \"hi\"");
  p.set("Multi", "one\ntwo");
  p.set("Back", "C:\\dir\\file");
  ASSERT_EQ(p.write(path_.c_str()), 0);
  EXPECT_EQ(contents(),
            "#\n# Marvole T4463 configuration file\n#\n[Marvole T4463] (03000006)\n"
            "A = plain value\n"
            "Empty = \n"
            "Lead = \" x\"\n"
            "Trail = \"x \"\n"
            "Quote = say \"hi\"\n"
            "Multi = \"one\ntwo\"\n"
            "Back = C:\\dir\\file\n");
  EXPECT_EQ(p.modified(), 0);
  EXPECT_STREQ(p.filename(), path_.c_str());
}

TEST_F(PropFile, RoundTripKeepsKeysValuesAndOrder) {
  // These values sit at the edges of the quoting rules, such as a backslash just before the
  // closing quote. Keys starting with # or [ would otherwise be taken for comment or section
  // lines.
  const char* values[][2] = {
      {"Plain", "abc"},
      {"Empty", ""},
      {"LeadBlank", "  two blanks"},
      {"TrailBlank", "blank "},
      {"Quoted", "\"starts with a quote"},
      {"Quotes", " \"inner\" and \\\" mixed"},
      {"Lines", "first line\nsecond line\n"},
      {"LinesWithBlanks", "first   \nsecond"},
      {"Tab", "\tstarts with a tab"},
      {"Equals", "=starts with equals"},
      {"Backslash", " ends in a backslash\\"},
      {"Backslashes", "\nends in two\\\\"},
      {"QuoteBackslash", " quote then backslash\"\\"},
      {"Key With Blank", "v"},
      {"CrLf", "one\r\ntwo\r\n"},
      {"#HashKey", "v"},
      {"[BracketKey", "v"},
      {"Inner#[Key", "v"},
  };
  Prop p;
  for (auto& kv : values) p.set(kv[0], kv[1]);
  ASSERT_EQ(p.write(path_.c_str()), 0);

  Prop q;
  ASSERT_EQ(q.read(path_.c_str()), 0);
  ASSERT_EQ(q.count(), static_cast<int>(std::size(values)));
  // Entries are compared by index, so their order is checked as well as their contents.
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_STREQ(q.entry(static_cast<int>(i))->key(), values[i][0]);
    EXPECT_STREQ(q.entry(static_cast<int>(i))->value(), values[i][1]) << values[i][0];
  }
  EXPECT_EQ(q.modified(), 0);
}

TEST_F(PropFile, ReadsTheLineForms) {
  put("# comment\n"
      "[Section]\n"
      "\n"
      "   Blanks   =   around   \n"
      "Tabbed\tvalue after tab\n"
      "NoValue =\n"
      "EmptyValue = \n"
      "= no key\n"
      "JustAKey\n"
      "Dup = first\n"
      "Dup = second\n"
      "Quoted = \"a \\\"b\\\" c\\d\" ignored after\n"
      "Split = \"line one\n"
      "line two\" rest\n"
      "Crlf = windows\r\n"
      "Last = no newline");
  Prop p;
  ASSERT_EQ(p.read(path_.c_str()), 0);
  EXPECT_STREQ(p.get("Blanks"), "around");
  EXPECT_STREQ(p.get("Tabbed"), "value after tab");
  EXPECT_EQ(p.get("NoValue"), nullptr) << "\"key =\" alone is skipped";
  EXPECT_STREQ(p.get("EmptyValue"), "");
  EXPECT_EQ(p.get("JustAKey"), nullptr);
  EXPECT_STREQ(p.get("Dup"), "second");
  // Inside quotes \" becomes a quote, while a backslash before another character stays, and text
  // after the closing quote is dropped.
  EXPECT_STREQ(p.get("Quoted"), "a \"b\" c\\d");
  EXPECT_STREQ(p.get("Split"), "line one\nline two");
  EXPECT_STREQ(p.get("Crlf"), "windows");
  EXPECT_STREQ(p.get("Last"), "no newline");
  // The eight are Blanks, Tabbed, EmptyValue, Dup, Quoted, Split, Crlf and Last; a repeated key
  // replaces its value and counts once.
  EXPECT_EQ(p.count(), 8);
  EXPECT_EQ(p.modified(), 0);
}

TEST_F(PropFile, ACrlfFileReadsAndWritesBackAsTheSameFileWithLf) {
  const std::string lf =
      "#\n# Marvole T4463 configuration file\n#\n[Marvole T4463] (03000006)\n"
      "Plain = one\n"
      "Multi = \"x\ny\nz\"\n"
      "Open = \"a\nb\n";
  std::string crlf;
  // Each LF becomes CR LF, also inside the quoted values, so the reader must drop the CR there
  // too.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  put(crlf);
  Prop p;
  ASSERT_EQ(p.read(path_.c_str()), 0);
  EXPECT_STREQ(p.get("Plain"), "one");
  EXPECT_STREQ(p.get("Multi"), "x\ny\nz");
  EXPECT_STREQ(p.get("Open"), "a\nb\n");
  ASSERT_EQ(p.write(path_.c_str()), 0);
  EXPECT_EQ(contents(), lf + "\"\n") << "written back with LF alone, the open quote closed";
}

TEST_F(PropFile, UnclosedQuoteRunsToTheEndOfTheFile) {
  put("A = \"open\nstill open\n");
  Prop p;
  ASSERT_EQ(p.read(path_.c_str()), 0);
  EXPECT_STREQ(p.get("A"), "open\nstill open\n");
}

TEST_F(PropFile, SpecialPathsAndFailures) {
  Prop p;
  // The name NOLOAD succeeds without reading anything and leaves the remembered file name as it
  // was.
  EXPECT_EQ(p.read("NOLOAD"), 0);
  EXPECT_EQ(p.filename(), nullptr);

  const std::string missing = dir_ + "/does_not_exist.ini";
  EXPECT_EQ(p.read(missing.c_str()), -1);
  EXPECT_STREQ(p.filename(), missing.c_str()) << "the name is taken even when the file is missing";
  EXPECT_EQ(p.read("NOLOAD"), 0);
  EXPECT_STREQ(p.filename(), missing.c_str());

  Prop unnamed;
  unnamed.set("A", "1");
  // With neither an argument nor a remembered name, writing succeeds without a file and still
  // clears the modified flag.
  EXPECT_EQ(unnamed.write(nullptr), 0);
  EXPECT_EQ(unnamed.modified(), 0);

  Prop bad;
  bad.set("A", "1");
  EXPECT_EQ(bad.write(""), -1);
  // A failed write keeps the flag set, so the change still counts as unsaved.
  EXPECT_EQ(bad.modified(), 1);
  EXPECT_EQ(bad.write("/nonexistent-dir/x.ini"), -1);
  EXPECT_EQ(bad.modified(), 1);
}

TEST_F(PropFile, AnythingButARegularFileCannotBeRead) {
  // /dev/zero never ends, so it has to be refused before reading. Entries already in the store
  // must survive the refusal.
  for (const char* path : {"/tmp", "/dev/null", "/dev/zero"}) {
    Prop p;
    p.set("Kept", "yes");
    EXPECT_EQ(p.read(path), -1) << path;
    EXPECT_STREQ(p.get("Kept"), "yes") << path;
  }
  put("A = 1\n");
  std::filesystem::permissions(path_, std::filesystem::perms::none);
  Prop p;
  // Root reads every file; the check holds for everyone else.
  if (std::FILE* f = std::fopen(path_.c_str(), "r")) {
    std::fclose(f);
  } else {
    EXPECT_EQ(p.read(path_.c_str()), -1);
  }
}

TEST_F(PropFile, KeysTheFileCannotCarryAreRefused) {
  Prop p;
  // Blanks and tabs at the ends would be trimmed on reading, and an equals sign, tab or line break
  // inside would end the key early. A blank in the middle is allowed.
  for (const char* key : {"", " Lead", "\tTab", "Trail ", "A=B", "A\tB", "A\nB", "A\rB"}) {
    EXPECT_EQ(p.set(key, "v"), -1) << key;
    EXPECT_NE(Prop::key_error(key), nullptr) << key;
  }
  EXPECT_EQ(p.count(), 0);
  EXPECT_EQ(p.modified(), 0);
  EXPECT_EQ(Prop::key_error("Capture.Trigger.BusCmd.Enabled"), nullptr);
}

TEST_F(PropFile, AKeyWithANulByteIsSkipped) {
  // The explicit length is needed because the constructor would stop at the NUL byte: 12 + 8 + 9 =
  // 29 bytes.
  put(std::string("Cut\0Off = 1\nCut = 2\nNext = 3\n", 29));
  Prop p;
  ASSERT_EQ(p.read(path_.c_str()), 0);
  EXPECT_STREQ(p.get("Cut"), "2") << "the line with the NUL byte does not rename to Cut";
  EXPECT_STREQ(p.get("Next"), "3");
  EXPECT_EQ(p.count(), 2);
}

TEST_F(PropFile, AcceptsBackslashSeparatedNames) {
  Prop p;
  p.set("A", "1");
  std::string windows_style = path_;
  // Every separator is turned round, so both write and read have to convert the name to reach the
  // file.
  for (char& c : windows_style) c = c == '/' ? '\\' : c;
  ASSERT_EQ(p.write(windows_style.c_str()), 0);
  Prop q;
  ASSERT_EQ(q.read(windows_style.c_str()), 0);
  EXPECT_STREQ(q.get("A"), "1");
}

TEST_F(PropFile, WriteOnUsesTheCallersStream) {
  Prop p;
  p.set("A", "1");
  FILE* f = std::fopen(path_.c_str(), "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(p.write_on(f), 0);
  std::fclose(f);
  // The section line has no number in brackets here, unlike the one from write(). The file name
  // and modified flag also stay untouched, since the stream belongs to the caller.
  EXPECT_EQ(contents(), "#\n# Marvole T4463 configuration file\n#\n[Marvole T4463]\nA = 1\n");
  EXPECT_EQ(p.filename(), nullptr);
  EXPECT_EQ(p.modified(), 1);
}

TEST_F(PropFile, ReadsAValueAsLongAsTheFile) {
  // A fixed line buffer would cut or split a value of 100000 characters.
  const std::string big(100000, 'v');
  put("Big = " + big + "\n");
  Prop p;
  ASSERT_EQ(p.read(path_.c_str()), 0);
  EXPECT_EQ(std::string(p.get("Big")), big);
}

}  // namespace
