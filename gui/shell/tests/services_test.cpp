/*
 * Exercises the services that the shell's windows share: number parsing, hardware facts, settings,
 * window boxes and titles, file selection and the command set. Most tests script the answers to
 * commands, call one AppFrame method and compare its result with the commands recorded or the
 * alerts shown. Many are tables in which a row holds the input and the expected outcome. The last
 * test sends the commands to the interpreter instead, so that the answers scripted elsewhere rest
 * on real ones.
 */
#include <unistd.h>

#include <QCursor>
#include <filesystem>
#include <fstream>
#include <regex>

#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

namespace {

namespace fs = std::filesystem;

using ServicesTest = ShellTest;

// A marker, \h or /h for hexadecimal and \b or /b for binary, overrides the base argument: "101/b"
// is 5 even with base 16. The marker counts as consumed when it follows the digits directly. In
// "12 \h" it still makes the value 0x12 = 18, but the end stays after the two digits.
TEST(StrToLongTest, RadixMarkers) {
  struct Case {
    const char* text;
    int base;
    long value;
    int end;  // characters consumed
  } cases[] = {
      {"1a\\h", 10, 26, 4}, {"1a/h", 10, 26, 4},   {"101\\b", 10, 5, 5},
      {"101/b", 16, 5, 5},  {"12", 10, 12, 2},     {"0x1f", 0, 31, 4},
      {"017", 0, 15, 3},    {"12 \\h", 10, 18, 2},  // the marker chooses the base anyway
      {"-7", 10, -7, 2},    {"zz", 10, 0, 0},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(StrToLong(c.text, &end, c.base), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.end) << c.text;
  }
  // Null text gives 0, and the end pointer may be null as well.
  EXPECT_EQ(StrToLong(nullptr, nullptr, 10), 0);
  // Eight hexadecimal digits need the full unsigned 32-bit range.
  EXPECT_EQ(ParseRadixNumber("ffffffff\\h", nullptr, 10), 0xfffffffful);
}

TEST_F(ServicesTest, HardwareFactsInTheirOrder) {
  AppFrame& f = Frame(false);
  rec.Answer("BHWMetaInfoBool(metainfo=2)", "1");
  // Read as hexadecimal although it carries no marker: bits 0, 1, 2 and 14.
  rec.Answer("BHWTableInfo(quest=3,index=65535)", "4007");
  rec.Answer("BHWSupport quest=0", "1\\h", {}, true);
  rec.Answer("BHWSupport quest=1", "0");
  rec.Answer("BHWTableInfo(quest=0,index=65535)", "T4475A");
  // A failing question and one without an answer both end as "Unknown".
  rec.Answer("BHWTableInfo(quest=2,index=65535)", {}, "no name");
  EXPECT_EQ(f.ReadHwInfo(), 1);
  // Flag 1 is not asked for, and the question for text 1 comes before the one for text 0; the
  // results are still stored by their own index.
  EXPECT_EQ(rec.Texts(),
            Texts({"BHWMetaInfoBool(metainfo=0)", "BHWMetaInfoBool(metainfo=2)",
                   "BHWMetaInfoBool(metainfo=3)", "BHWTableInfo(quest=3,index=65535)",
                   "BHWSupport quest=0", "BHWSupport quest=0", "BHWSupport quest=1",
                   "BHWTableInfo(quest=1,index=65535)", "BHWTableInfo(quest=0,index=65535)",
                   "BHWTableInfo(quest=2,index=65535)", "BHWTableInfo(quest=5,index=65535)"}));
  EXPECT_EQ(f.hw.meta, (std::array<int, 4>{0, 0, 1, 0}));
  EXPECT_EQ(f.hw.capabilities, 0x4007u);
  // The one "0" answer, to quest=1, clears entry 1; entries without an answer of 0 stay usable.
  EXPECT_EQ(f.hw.usable, (std::array<int, 4>{1, 0, 1, 1}));
  EXPECT_EQ(f.hw.texts, (std::array<std::string, 4>{"T4475A", "Unknown", "Unknown", "Unknown"}));
  EXPECT_TRUE(h.Alerts().empty()) << "hardware questions show no errors";
}

TEST_F(ServicesTest, BoardListOfTheCard) {
  AppFrame& f = Frame(false);
  rec.Answer("BHWMetaCount()", "2");
  rec.Answer("BHWTableInfo(quest=0,index=1)", "Second");
  EXPECT_EQ(f.StartHwMetaList(), 2u);
  const char* name = nullptr;
  // Starts at 1, so the 0 expected below proves that the call wrote it.
  uint32_t caps = 1;
  // Outputs that are not wanted may be null. Entry 0 has no scripted answers, so its name is
  // "Unknown" and its capabilities are 0.
  EXPECT_EQ(f.NextHwMetaEntry(&name, nullptr, &caps, nullptr), 1);
  EXPECT_STREQ(name, "Unknown");
  EXPECT_EQ(caps, 0u);
  EXPECT_EQ(f.NextHwMetaEntry(&name, nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(name, "Second");
  // The count was 2, so the third call reports the end.
  EXPECT_EQ(f.NextHwMetaEntry(&name, nullptr, nullptr, nullptr), 0);
}

// A unit is enabled when its capability bit is set and it is usable (or forced); offline its
// host switch decides.
TEST_F(ServicesTest, UnitsEnabled) {
  AppFrame& f = Frame(false);
  // Forcing replaces the usable fact but not the capability bit, as the fourth row shows. Offline,
  // the host switch has to read true: an empty or other text such as "yes" counts as off.
  struct Case {
    uint32_t caps;
    int usable;
    int force;
    const char* port;
    const char* setting;
    int enabled;
  } cases[] = {
      {0x1, 1, 0, "USB", nullptr, 1},   {0x1, 0, 0, "USB", nullptr, 0},
      {0x1, 0, 1, "USB", nullptr, 1},   {0x0, 1, 1, "USB", nullptr, 0},
      {0x1, 1, 0, "offline", "", 0},    {0x1, 1, 0, "OFFLINE", "True", 1},
      {0x1, 1, 0, "OFFLINE", "yes", 0},
  };
  for (const Case& c : cases) {
    // Without this a host switch scripted for one row would still answer in the next.
    rec.ClearScript();
    f.hw.capabilities = c.caps;
    f.hw.usable[0] = c.usable;
    rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", c.port);
    if (c.setting)
      rec.Answer("GetIniProp(property=\"TestcardConfig.TestCard.Analyzer.Enabled\")", c.setting);
    EXPECT_EQ(f.IsAnalyzerEnabled(c.force), c.enabled) << c.caps << c.usable << c.force << c.port;
  }
}

TEST_F(ServicesTest, SettingsBooleansAndFolders) {
  AppFrame& f = Frame();
  f.SetIniPropBool("Frame.ToolTipsEnabled", 0);
  f.SetVrnPropBool("RunOptions.Analyzer.Enabled", 1);
  // The default passed in is the opposite of the stored value, here and in the next line, so
  // falling back to it would fail the check.
  EXPECT_EQ(f.GetIniPropBool("Frame.ToolTipsEnabled", 1), 0);
  EXPECT_EQ(f.GetVrnPropBool("RunOptions.Analyzer.Enabled", 0), 1);
  EXPECT_EQ(f.GetVrnPropBool("No.Such.Key", 1), 1);
  // Stores just one of the five folders; the others have to take the folder the frame started in.
  f.Send(0, "SetIniProp(property=\"%s\",value=\"%s\")", "MEMDirectory", "/mem");
  rec.Clear();
  f.ReadDirectories();
  EXPECT_EQ(f.folders.memory, "/mem");
  const std::string data = fs::current_path().string();  // where the frame started
  EXPECT_EQ(f.folders.settings, data);
  f.SaveDirectories();
  // Reading and saving go through the folders in the same sequence, and the stored /mem comes back
  // unchanged.
  EXPECT_EQ(rec.Texts(),
            Texts({"GetIniProp(property=\"VRNDirectory\")", "GetIniProp(property=\"WFMDirectory\")",
                   "GetIniProp(property=\"TXTDirectory\")", "GetIniProp(property=\"MEMDirectory\")",
                   "GetIniProp(property=\"BCYDirectory\")",
                   "SetIniProp(property=\"VRNDirectory\",value=\"" + data + "\")",
                   "SetIniProp(property=\"WFMDirectory\",value=\"" + data + "\")",
                   "SetIniProp(property=\"TXTDirectory\",value=\"" + data + "\")",
                   "SetIniProp(property=\"MEMDirectory\",value=\"/mem\")",
                   "SetIniProp(property=\"BCYDirectory\",value=\"" + data + "\")"}));
}

TEST_F(ServicesTest, WindowBoxes) {
  AppFrame& f = Frame(false);
  auto* win = new NDWin("report", "WinReport", nullptr);
  win->Show();
  win->SetBox({50, 60, 400, 300});
  // With keepSize two numbers are enough and the size stays. Without it all four are needed, and
  // an empty field or a zero width refuses the whole text, so no part of it is applied.
  struct Case {
    const char* stored;
    int keepSize;
    int result;
    NDBox box;
  } cases[] = {
      {"10;20", 1, 1, {10, 20, 400, 300}},
      {"10;20;300", 0, 0, {50, 60, 400, 300}},
      {"10;20;300;200", 0, 1, {10, 20, 300, 200}},
      {"10;;300;200", 0, 0, {50, 60, 400, 300}},
      {"a;b", 1, 0, {50, 60, 400, 300}},
      {"10;20;0;200", 0, 0, {50, 60, 400, 300}},
      {"", 1, 0, {50, 60, 400, 300}},
  };
  for (const Case& c : cases) {
    // Back to a known box, so that a refused text can be seen to change nothing.
    win->SetBox({50, 60, 400, 300});
    rec.Answer("GetIniProp(property=\"Test.Box\")", c.stored);
    EXPECT_EQ(f.RestoreWinBox(win, "Test.Box", c.keepSize), c.result) << c.stored;
    EXPECT_EQ(win->QueryBox(), c.box) << c.stored;
  }
  rec.Clear();
  win->SetBox({10, 20, 300, 200});
  f.SaveWinBox(win, "Test.Box");
  EXPECT_EQ(rec.Texts(), Texts{"SetIniProp(property=\"Test.Box\",value=\"10;20;300;200\")"});
}

// Centred on the mouse pointer, but never past the display's right or bottom edge nor at
// negative coordinates.
TEST_F(ServicesTest, PlacedOnTheMouse) {
  Frame(false);
  auto* win = new NDWin("process", "WinProcess", nullptr);
  win->Show();
  int dw = 0, dh = 0;
  NDDsply::QueryExt(dw, dh);
  // The frame with its decorations, not the inner box, is what has to fit on the display.
  const NDBox f = win->QueryRelFrame();
  // In the middle the frame is centred on the pointer. At the far corner it would stick out, so it
  // is moved back to dw - f.w and dh - f.h. At 5, 5 half the frame would be at negative
  // coordinates, which become 0.
  struct Case {
    int mx, my, x, y;
  } cases[] = {{dw / 2, dh / 2, dw / 2 - f.w / 2, dh / 2 - f.h / 2},
               {dw - 1, dh - 1, dw - f.w, dh - f.h},
               {5, 5, 0, 0}};
  for (const Case& c : cases) {
    QCursor::setPos(c.mx, c.my);
    AppFrame::PlaceWin(win);
    EXPECT_EQ((std::pair{win->QueryRelFrame().x, win->QueryRelFrame().y}), (std::pair{c.x, c.y}));
  }
  AppFrame::CenterWin(win);
  EXPECT_EQ(win->QueryBox().x, (dw - win->QueryBox().w) / 2);
  win->Terminate();
}

TEST(StripInsideDisplayTest, OnlyAStripFullyOffTheDisplayMoves) {
  // The display is 800 by 600. At x = -200 a frame 200 wide ends at 0 and shows nothing, so it
  // moves to 0. At 900, 700 it moves to 800 - 200 = 600 and 600 - 20 = 580. An axis that is
  // already inside keeps its value.
  struct Case {
    NDBox frame;
    int strip;
    std::optional<NDPoint> moved;
  } cases[] = {
      {{100, 100, 200, 150}, 20, std::nullopt},
      {{-190, 100, 200, 150}, 20, std::nullopt},  // ten pixels still show
      {{-200, 100, 200, 150}, 20, NDPoint{0, 100}},
      {{900, 700, 200, 150}, 20, NDPoint{600, 580}},
      {{100, -20, 200, 150}, 20, NDPoint{100, 0}},
      {{100, 600, 200, 150}, 0, NDPoint{100, 599}},  // no decorations: the top line counts
  };
  for (const Case& c : cases) {
    const auto moved = StripInsideDisplay(c.frame, c.strip, 800, 600);
    // Stops the test when just one side has a point, since both are dereferenced below.
    ASSERT_EQ(moved.has_value(), c.moved.has_value()) << c.frame.x << "," << c.frame.y;
    if (moved) {
      EXPECT_EQ((std::pair{moved->x, moved->y}), (std::pair{c.moved->x, c.moved->y}));
    }
  }
}

TEST_F(ServicesTest, WindowTitles) {
  AppFrame& f = Frame(false);
  f.hw.texts[0] = "T4475A";
  auto* win = new NDWin("report", "WinReport", nullptr);
  // The number appears only for USB, and an empty one drops the "on USB" part. The file is shown
  // without its folder, and only when asked for and set. An unknown port gives 0 and leaves the
  // title alone.
  struct Case {
    const char* port;
    std::optional<std::string> number;
    const char* file;
    int withFile;
    int result;
    const char* title;
  } cases[] = {
      {"usb", "128", "", 1, 1, "Report (T4475A on USB128)"},
      {"USB", "", "", 0, 1, "Report (T4475A)"},
      {"OFFLINE", {}, "/w/trace.wfm", 1, 1, "Report (T4475A - Offline) [trace.wfm]"},
      {"OFFLINE", {}, "c:\\w\\trace.wfm", 0, 1, "Report (T4475A - Offline)"},
      {"COM9", {}, "", 0, 0, "Report"},
  };
  for (const Case& c : cases) {
    win->SetText("Report");
    f.loadedWaveformFile = c.file;
    rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", c.port);
    if (c.number) rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.USB\")", c.number);
    EXPECT_EQ(f.SetWinTitle(win, c.withFile), c.result) << c.port;
    EXPECT_EQ(win->QueryText(), c.title);
  }
  // A failing port question also gives 0 and leaves the title as it was.
  rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", {}, "gone");
  EXPECT_EQ(f.SetWinTitle(win, 0), 0);
  EXPECT_EQ(win->QueryText(), "Report");
  win->Terminate();
}

class FileChoiceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Remembered before a dialog runs, to check that the process's current folder is restored.
    before = fs::current_path();
    fs::create_directories(dir + "/data");
    fs::create_directories(dir + "/wfm");
  }
  fs::path before;
};

// The dialog starts in the remembered folder and leaves it updated; the process's current folder
// is the one it was before, also after a cancel.
TEST_F(FileChoiceTest, FoldersAndFilters) {
  AppFrame& f = Frame(false);
  std::string folder = dir + "/wfm", path;
  // No file name stands for a cancelled dialog.
  h.AnswerFile(std::nullopt);
  const FileChoice choice{.prompt = "Load",
                          .pattern = "*.wfm",
                          .patternLabel = "Waveform Files (*.wfm)",
                          .load = true,
                          .addAllFiles = true};
  EXPECT_EQ(f.SelectFile(choice, &folder, &path), 0);
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_EQ(h.FileRequests().size(), 1u);
  // Used only until the next SelectFile adds a request; after that the list is indexed anew.
  const NDFileWRequest& req = h.FileRequests()[0];
  EXPECT_EQ(req.prompt, "Load");
  // Mode 0 goes with load; the default choice further down gives mode 2.
  EXPECT_EQ(req.mode, 0);
  EXPECT_EQ(req.dir, dir + "/wfm");
  using Filters = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(req.filters,
            (Filters{{"*.wfm", "Waveform Files (*.wfm)"}, {"*.*", "All Files (*.*)"}}));
  h.AnswerFile(dir + "/data/new.wfm");
  // An empty choice falls back to the prompt "File Selection" and the filter for all files. The
  // folder follows the file that was picked.
  EXPECT_EQ(f.SelectFile(FileChoice{}, &folder, &path), 1);
  EXPECT_EQ(path, dir + "/data/new.wfm");
  EXPECT_EQ(folder, dir + "/data");
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(h.FileRequests()[1].prompt, "File Selection");
  EXPECT_EQ(h.FileRequests()[1].mode, 2);
  EXPECT_EQ(h.FileRequests()[1].filters, (Filters{{"*.*", "All Files (*.*)"}}));
}

TEST_F(FileChoiceTest, ExtensionReplaceQuestionAndChecks) {
  AppFrame& f = Frame(false);
  std::string folder, path;
  const FileChoice save{
      .prompt = "Save", .pattern = "*.wfm", .extension = ".wfm", .checkWritable = true};
  h.AnswerFile(dir + "/data/trace");
  EXPECT_EQ(f.SelectFile(save, &folder, &path), 1);
  EXPECT_EQ(path, dir + "/data/trace.wfm");
  EXPECT_FALSE(fs::exists(path)) << "the writable test leaves no file behind";
  // The extension is added only to a name that has none, so trace.v2 stays as it is.
  h.AnswerFile(dir + "/data/trace.v2");
  EXPECT_EQ(f.SelectFile(save, &folder, &path), 1);
  EXPECT_EQ(path, dir + "/data/trace.v2");

  // An existing file: replacing it is asked, and the writable test does not empty it.
  std::ofstream(dir + "/data/kept.wfm") << "trace data";
  h.AnswerFile(dir + "/data/kept.wfm");
  h.AnswerAlert("This file already exists.", 1);  // No
  // Answering No counts as a cancel, so the result is 0.
  EXPECT_EQ(f.SelectFile(save, &folder, &path), 0);
  h.AnswerFile(dir + "/data/kept.wfm");
  h.AnswerAlert("This file already exists.", 2);  // Yes
  EXPECT_EQ(f.SelectFile(save, &folder, &path), 1);
  std::ifstream kept(dir + "/data/kept.wfm");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "trace data");
  EXPECT_EQ(h.Alerts().back(),
            dir + "/data/kept.wfm\nThis file already exists.\nReplace existing File ?");

  // The folder does not exist, so the trial opening fails and the choice is refused with a
  // message.
  h.AnswerFile(dir + "/no/such/folder/x.wfm");
  EXPECT_EQ(f.SelectFile(save, &folder, &path), 0);
  EXPECT_EQ(h.Alerts().back(),
            "ERROR: Cannot open file for writing:\n" + dir + "/no/such/folder/x.wfm");
  h.AnswerFile(dir + "/no/such/folder/x.wfm");
  EXPECT_EQ(f.SelectFile({.load = true, .checkReadable = true}, &folder, &path), 0);
  EXPECT_EQ(h.Alerts().back(),
            "ERROR: Cannot open file for reading:\n" + dir + "/no/such/folder/x.wfm");
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(ServicesTest, TriggerModeAndSystem) {
  AppFrame& f = Frame(false);
  // Names are matched without regard to case. An unknown name or no answer gives 0, while an error
  // is shown and gives 1, the same as Standard.
  struct Case {
    std::optional<std::string> answer, error;
    unsigned mode;
  } cases[] = {{"performance", {}, 2}, {"Standard", {}, 1}, {"ADVANCED", {}, 3},
               {"Sequencer", {}, 0},   {{}, {}, 0},         {{}, "no card", 1}};
  for (const Case& c : cases) {
    rec.Answer("GetTriggerMode()", c.answer, c.error);
    EXPECT_EQ(f.QueryTriggerMode(), c.mode) << c.answer.value_or("<none>");
  }
  rec.Answer("GetOS()", "os_unix");
  EXPECT_EQ(f.QueryOS(), 3);
  rec.Answer("GetOS()", "OS_BEOS");
  // A name in capitals works as well as the lower-case one above.
  EXPECT_EQ(f.QueryOS(), 5);
  // Only the row with an error raises an alert; an unknown mode passes silently here.
  EXPECT_EQ(h.Alerts(), Texts{"no card"});
}

}  // namespace

namespace {

// What the shell relies on, against the interpreter over the offline simulated card.
TEST_F(ServicesTest, ShellCommandsAgainstTheInterpreter) {
  AppFrame& f = Frame();
  // The rows share one session, so their sequence matters: the subtitle is set before it is read,
  // and debug mode is switched off again after it was switched on.
  struct Case {
    const char* command;
    const char* answer;  // a regular expression; null: no answer
  } cases[] = {
      {"BHWMetaInfoBool(metainfo=0)", "[01]"},
      {"BHWMetaInfoBool(metainfo=3)", "[01]"},
      {"BHWTableInfo(quest=0,index=65535)", "T4475A"},
      {"BHWTableInfo(quest=3,index=65535)", "[0-9a-fA-F]+"},
      {"BHWTableInfo(quest=4,index=65535)", "[0-9a-fA-F]+"},
      {"BHWMetaCount()", "[0-9]+"},
      {"BHWSupport quest=0", "1"},
      {"BHWSupport quest=1", "1"},
      {"GetTriggerMode()", "Standard"},
      {"GetOS()", "OS_UNIX"},
      {"VrnPropModified()", "0"},
      {"SetIniProp(property=\"Main.SubTitle\",value=\"demo\")", nullptr},
      {"GetIniProp(property=\"Main.SubTitle\")", "demo"},
      {"DebugMode(debug=1)", nullptr},
      {"DebugMode(debug=0)", nullptr},
      {"SystemInfo(infotyp=speed)", "[0-9]+"},
  };
  for (const Case& c : cases) {
    f.SendCommand(c.command);
    // A null error is turned into an empty text first, because a std::string must not be built
    // from null.
    EXPECT_EQ(CmdError ? CmdError : "", std::string()) << c.command;
    if (c.answer) {
      ASSERT_NE(CmdAnswer, nullptr) << c.command;
      // regex_match has to cover the whole answer, so extra characters around a number fail.
      EXPECT_TRUE(std::regex_match(CmdAnswer, std::regex(c.answer)))
          << c.command << ": " << CmdAnswer;
    } else {
      // No answer may show as null or as an empty text; both are accepted.
      EXPECT_TRUE(!CmdAnswer || !*CmdAnswer) << c.command;
    }
  }
  f.ReadHwInfo();
  EXPECT_EQ(f.hw.texts[0], "T4475A");
  // Unlike the scripted card above, the simulated one answers 1 to both support questions, so all
  // four entries are usable.
  EXPECT_EQ(f.hw.usable, (std::array<int, 4>{1, 1, 1, 1}));
}

}  // namespace
