/*
 * Drives the command line window as a user would and checks what it shows, sends and logs. The
 * tests put text in MTEdIn, press Return and compare MTEdOut, while the recorder rec gives
 * prepared answers and keeps the commands that were sent on. Answers for commands, files and
 * alerts are set before the step that needs them. The history ring is also tested on its own,
 * without a window.
 */
#include <QtCore/Qt>
#include <filesystem>
#include <fstream>

#include "gui/pcix/pcix_cli.h"
#include "gui/pcix/tests/pcix_fixture.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using CliTest = PcixTest;

// Stream buffer iterators keep blanks and line breaks, so whole files can be compared; a file that
// cannot be opened gives an empty string.
std::string CliReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// window reads the file.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string Output(NDWin* w) { return w->GetNamedWgt("MTEdOut")->QueryText(); }
std::string Input(NDWin* w) { return w->GetNamedWgt("MTEdIn")->QueryText(); }

class CliWindow : public CliTest {
 protected:
  // Clearing the recorder last drops anything recorded while the window opened, so rec.Texts()
  // starts with the test's own first command.
  NDWin* Open(bool interpreter = false) {
    Frame(interpreter);
    NDWin* w = TheFrame->Handle(WinKind::Cli)->PopUp();
    EXPECT_NE(w, nullptr);
    rec.Clear();
    return w;
  }
  void Enter(NDWin* w, const std::string& command) {
    h.Type(w, "MTEdIn", command);
    h.Key(w, "MTEdIn", Qt::Key_Return);
  }
  std::string Path(const std::string& name) { return dir + "/" + name; }
};

TEST(CmdHistoryTest, WalksBackFromTheNewestAndOverwritesTheOldest) {
  CmdHistory<3> history;
  EXPECT_EQ(history.Prev(), nullptr) << "an empty slot";
  history.Add("a");
  history.Add("b");
  EXPECT_EQ(*history.Prev(), "b");
  EXPECT_EQ(*history.Prev(), "a");
  EXPECT_EQ(history.Prev(), nullptr);
  // The step that returned null still moved onto the empty slot, so one step forward lands on "a"
  // and not on "b".
  EXPECT_EQ(*history.Next(), "a");
  history.Add("c");
  history.Add("d");  // overwrites "a"
  EXPECT_EQ(*history.Prev(), "d");
  EXPECT_EQ(*history.Prev(), "c");
  EXPECT_EQ(*history.Prev(), "b");
  // With all three slots filled there is no empty one to stop at, so the fourth step back wraps
  // round to the newest.
  EXPECT_EQ(*history.Prev(), "d");
}

// A script of three commands whose second fails: each line, its answer and a line break; then
// the failing line and its error; the third line is never read. Comments are echoed only.
TEST_F(CliWindow, ScriptStopsAtTheFirstFailingLine) {
  NDWin* w = Open();
  const std::string script = Path("three.cli");
  WriteFile(script, "# set-up\nprop_set a=1\n\nprop_set b=2\nprop_set c=3\n");
  rec.Answer("prop_set a=1", "done a");
  rec.Answer("prop_set b=2", std::nullopt, "ERROR: bad value b");
  Enter(w, "do " + script);
  EXPECT_EQ(Output(w), "do " + script + "\n# set-up\nprop_set a=1\ndone a\n\n\nprop_set b=2\n" +
                           "ERROR: bad value b\n");
  // "prop_set c=3" is absent, so the script really ends at the failure instead of only hiding the
  // later output.
  EXPECT_EQ(rec.Texts(), Texts({"prop_set a=1", "", "prop_set b=2"})) << "an empty line is sent";
  EXPECT_EQ(rec.Log()[0].type, kCardCommand);
  EXPECT_EQ(Input(w), "CLI> ");
  h.SavePng(w, PngPath("cli.WinCli"));
}

TEST_F(CliWindow, TypedLinesGiveTheirAnswerOrTheirOwnTexts) {
  NDWin* w = Open();
  rec.Answer("tdread dec=8", "0x12");
  rec.Answer("do", std::nullopt, "ERROR: Unknown Function: do");
  // A bare "do" has no blank after it and is sent on as an ordinary command. "do " has an empty
  // file name, while the further blanks in "do   " count as a name that cannot be opened.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"tdread dec=8", "0x12\n"},
      {"do", "ERROR: Unknown Function: do\n"},
      {"do ", "Well, you need to specify a file name, you know?\n\n"},
      {"do   ", "Cannot open file, sorry.\n\n"},
      {"do missing.cli", "Cannot open file, sorry.\n\n"},
      {"vorn_status_get", "Ready\n"},
  };
  for (const auto& c : cases) {
    // The output grows from case to case, so only the text after this offset belongs to the
    // current line.
    const size_t before = Output(w).size();
    Enter(w, c.typed);
    EXPECT_EQ(Output(w).substr(before), std::string(c.typed) + "\n" + c.shown) << c.typed;
  }
  EXPECT_EQ(rec.Texts(), Texts({"tdread dec=8", "do", "vorn_status_get"}));
  Enter(w, "CLEAR");
  EXPECT_EQ(Output(w), "Ready\n");
}

// "help" shows the help file of the program's folder; a session command typed without "$" is
// answered with how to send it.
TEST_F(CliWindow, HelpAndSessionCommandsWithoutTheDollar) {
  std::filesystem::create_directories(options.programDir);
  WriteFile(options.programDir + "/clihelp.hlp", "Command line window\nhelp text\n");
  NDWin* w = Open(true);
  Enter(w, "help");
  EXPECT_EQ(Output(w), "help\nCommand line window\nhelp text\n\n");
  Enter(w, "CLEAR");
  Enter(w, "la_status()");
  EXPECT_EQ(Output(w),
            "Ready\nla_status()\nERROR: Unknown Function: la_status\nSession commands "
            "begin with \"$\": $la_status\n");
}

// "version" is vornx's own: nine lines with the program's and the libraries' words.
TEST_F(CliWindow, VersionPrintsItsNineLines) {
  NDWin* w = Open(true);
  Enter(w, "Version");
  const std::string out = Output(w);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // digits after the last 0x are left open.
  EXPECT_EQ(
      out.rfind("Version\nGUI.GUI  = 0x03000006\nGUI.CARDAPI = 0x03000006\nCMDEXEC.GUI = 0x", 0),
      0u)
      << out;
  // One break for the echoed command, nine for the version lines and one for the empty line make
  // 11.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 11);
  EXPECT_NE(out.find("\nCARDAPI.BIOS2X= 0x"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n") << "an empty line follows";
  EXPECT_TRUE(rec.Texts().empty());
}

TEST_F(CliWindow, HistoryKeysWalkTheTypedLines) {
  NDWin* w = Open();
  Enter(w, "first");
  Enter(w, "second");
  h.Key(w, "MTEdIn", Qt::Key_Up);
  EXPECT_EQ(Input(w), "CLI> second");
  h.Key(w, "MTEdIn", Qt::Key_Up);
  EXPECT_EQ(Input(w), "CLI> first");
  h.Key(w, "MTEdIn", Qt::Key_Up);
  EXPECT_EQ(Input(w), "CLI> ") << "an empty slot gives the prompt";
  // Down leaves the empty slot for "first" again, and Return runs it, which is why "first" is
  // expected twice below.
  h.Key(w, "MTEdIn", Qt::Key_Down);
  h.Key(w, "MTEdIn", Qt::Key_Return);
  EXPECT_EQ(rec.Texts(), Texts({"first", "second", "first"}));
  h.Key(w, "MTEdIn", Qt::Key_Backspace);
  EXPECT_EQ(Input(w), "CLI> ") << "the prompt stays";
  h.Key(w, "MTEdIn", Qt::Key_Escape);
  EXPECT_TRUE(TheFrame->breakRequested) << "the stop key";
  Enter(w, "next");
  EXPECT_FALSE(TheFrame->breakRequested) << "cleared at every execution";
}

// The log holds typed and scripted commands; a new log closes the old one; a script error from
// the menu goes to a message box.
TEST_F(CliWindow, LogAndMenuScript) {
  NDWin* w = Open();
  const std::string first = Path("first.cli"), second = Path("second.cli");
  h.AnswerFile(first);
  h.ChooseMenu(w, 103);
  EXPECT_EQ(w->QueryText(), "Command Line Interface (Log: " + first + ")");
  Enter(w, "one");
  h.AnswerFile(second);
  // The first log is still open here; "two" must go to the second file alone.
  h.ChooseMenu(w, 103);
  Enter(w, "two");
  const std::string script = Path("s.cli");
  WriteFile(script, "# c\nthree\nfour\n");
  rec.Answer("four", std::nullopt, "ERROR: four refused");
  h.AnswerFile(script);
  h.AnswerAlert("four refused", 0);
  h.ChooseMenu(w, 105);
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: four refused"});
  h.ChooseMenu(w, 104);
  EXPECT_EQ(w->QueryText(), "Command Line Interface");
  EXPECT_EQ(CliReadFile(first), "one\n");
  // "four" is logged although it was refused, but the script's comment line is not.
  EXPECT_EQ(CliReadFile(second), "two\nthree\nfour\n");

  const std::string saved = Path("out.txt");
  h.AnswerFile(saved);
  h.ChooseMenu(w, 102);
  EXPECT_EQ(CliReadFile(saved), Output(w));
}

}  // namespace
