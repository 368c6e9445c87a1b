// vorn2 over its own card stack (the classic interpreter and session) and the simulated
// classic card online on COM1: the start and poll, the command line window, the capture set-up,
// a trace captured and shown in both listers and the waveform window, the timing checker, the
// CompactPCI and configuration space windows, the decoder window, and a performance run with its
// report, also in batch mode.
#include <gtest/gtest.h>

#include <QtCore/Qt>
#include <QtWidgets/QPlainTextEdit>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "gui/classic/compci_win.h"
#include "gui/classic/tchecker_win.h"
#include "gui/classic/tests/classic_fixture.h"
#include "gui/classic/textedit_win.h"
#include "gui/widgets/grid.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/dataedit_win.h"
#include "platform/cardapia/cardapia.h"
#include "platform/cardapia/cardasim.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

using classic_test::Texts;

constexpr int kFirstButton = 2;  // the alert id of a message's first button
constexpr const char* kOnline =
    "TestcardConfig.HostIF.Port = RS232\nTestcardConfig.HostIF.Com = 1\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ClassicStackTest : public classic_test::ClassicProgramTest {
 protected:
  void SetUp() override {
    cardasim_reset();
    cardasim_place_card(B_PORT_RS232, 1, cardasim_figures{});
    StartIn(kOnline, true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override {
    ClassicProgramTest::TearDown();
    cardasim_reset();
  }
  int Run(std::function<void(ClassicWinMain&)> body, std::vector<const char*> args = {}) {
    return RunVorn2(std::move(body), std::move(args));
  }
  // Polls until the analyzer reads "Stopped" again.
  void PollUntilStopped(ClassicWinMain& main) {
    h.Advance(ClassicWinMain::kPollMs);
    for (int poll = 0; poll < 20 && Text(main, "STEdAnalyzer") != "Stopped"; ++poll)
      h.Advance(ClassicWinMain::kPollMs);
  }
};

TEST_F(ClassicStackTest, StartsOnTheCardAndPolls) {
  std::string status, analyzer, exerciser;
  Texts polled;
  bool polling = false;
  Run([&](ClassicWinMain& main) {
    polling = main.IsAutoPolling();
    rec.Clear();
    h.Advance(ClassicWinMain::kPollMs);
    polled = rec.Texts();
    status = Text(main, "STEdStatusLine");
    analyzer = Text(main, "STEdAnalyzer");
    exerciser = Text(main, "STEdExerciser");
    h.SavePng(&main, PngPath("vorn2.WinMain.online"));
  });
  EXPECT_TRUE(polling);
  EXPECT_EQ(polled, (Texts{"hw_serialnumber_check()", "la_status()", "vorn_status_get()"}));
  EXPECT_EQ(status.rfind("Hardware: ", 0), 0u) << status;
  EXPECT_NE(status.find("Connection: RS232 on COM1"), std::string::npos) << status;
  EXPECT_EQ(analyzer, "Stopped");
  EXPECT_EQ(exerciser, "Stopped");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

TEST_F(ClassicStackTest, CapturedTraceInBothListersAndTheWaveform) {
  bool started = false;
  std::vector<std::string> opened;
  Run([&](ClassicWinMain& main) {
    started = main.StartAnalyzer();
    PollUntilStopped(main);
    for (int menu : {149, 148, 147}) {  // transaction, bus cycle lister, waveform
      h.ChooseMenu(&main, menu);
      h.Advance(0);
    }
    for (const char* name : {"xlister.WinXlister", "blister.WinBLister", "wavedisp.WinWaveDisp"})
      if (NDWin* w = AppFrame::FindTopLevelWin(name)) {
        opened.push_back(name);
        h.SavePng(w, PngPath(std::string(name) + ".classic"));
      }
  });
  EXPECT_TRUE(started);
  const Texts sent = rec.Texts();
  EXPECT_EQ(
      std::count(sent.begin(), sent.end(), "la_result(load_file=\"\",perfbit=0,save_file=\"\")"),
      1);
  EXPECT_EQ(opened, (Texts{"xlister.WinXlister", "blister.WinBLister", "wavedisp.WinWaveDisp"}));
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// After the capture the card holds a shorter trace than the session read the figures of: every
// line past it fails, and the windows say so instead of showing an empty trace.
TEST_F(ClassicStackTest, TraceLinesTheCardCannotGiveAreReportedNotShownAsAnEmptyTrace) {
  const auto failures = [&] {
    return std::count_if(h.Alerts().begin(), h.Alerts().end(), [](const std::string& a) {
      return a.find("goes past the 256 stored lines") != std::string::npos;
    });
  };
  long waveform = -1, lister = -1, afterSearch = -1;
  std::string unread, read;
  Run([&](ClassicWinMain& main) {
    main.StartAnalyzer();
    PollUntilStopped(main);
    Vornclass* session = TheFrame->Session();
    cardasim_trace_generate(session->hw_handle(), 256, 100, 1);
    session->rel_handle();

    // The waveform says so once, however often it is drawn again.
    h.AnswerAlert("goes past", 0);
    h.ChooseMenu(&main, 147);
    h.Advance(0);
    NDWin* wave = AppFrame::FindTopLevelWin("wavedisp.WinWaveDisp");
    ASSERT_NE(wave, nullptr);
    for (int i = 0; i < 3; ++i) {
      wave->QtWidget()->repaint();
      h.Advance(0);
    }
    h.SavePng(wave, PngPath("wavedisp.WinWaveDisp.classic.unreadable"));
    waveform = failures();

    // The transaction lister tells it at its fill.
    h.AnswerAlert("goes past", 0);
    h.ChooseMenu(&main, 149);
    h.Advance(0);
    if (NDWin* x = AppFrame::FindTopLevelWin("xlister.WinXlister"))
      h.SavePng(x, PngPath("xlister.WinXlister.classic.unreadable"));
    lister = failures();

    // The bus cycle lister marks the lines it could not read; the lines the card holds read,
    // and its search stops at the lines it cannot read instead of finding nothing in them.
    h.ChooseMenu(&main, 148);
    h.Advance(0);
    auto* handle = TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister);
    h.SavePng(AppFrame::FindTopLevelWin("blister.WinBLister"),
              PngPath("blister.WinBLister.classic.unreadable"));
    BListerSource source(handle);
    int rows = 0, columns = 0;
    source.GetSize(rows, columns);
    GridParams cell;
    source.GetParams(1000, 1, cell);
    unread = cell.text.value_or("");
    source.GetParams(1, 1, cell);
    read = cell.text.value_or("");
    handle->nextSearch = 1000;
    h.AnswerAlert("goes past", 0);
    handle->Win()->Find("no such text");
    afterSearch = failures();
  });
  EXPECT_EQ(waveform, 1);
  EXPECT_EQ(lister, 2);
  EXPECT_EQ(unread, BListerSource::kUploadError);
  EXPECT_NE(read, BListerSource::kUploadError);
  EXPECT_FALSE(read.empty());
  EXPECT_EQ(afterSearch, 3);
  EXPECT_TRUE(h.Unanswered().empty()) << h.Unanswered().front();
}

// Commands typed in the command line window reach the card and their answers are shown.
TEST_F(ClassicStackTest, CommandLineWindowTalksToTheCard) {
  std::string output;
  Run([&](ClassicWinMain& main) {
    h.ChooseMenu(&main, 191);
    NDWin* w = AppFrame::FindTopLevelWin("cli.WinCli");
    ASSERT_NE(w, nullptr);
    for (const char* command : {"versionget prop=product", "sysinfoget prop=width", "nosuch"}) {
      h.Type(w, "MTEdIn", command);
      h.Key(w, "MTEdIn", Qt::Key_Return);
    }
    output = w->GetNamedWgt("MTEdOut")->QueryText();
    h.SavePng(w, PngPath("cli.WinCli.classic"));
  });
  EXPECT_NE(output.find("\"T4472B\""), std::string::npos) << output;
  EXPECT_NE(output.find("64"), std::string::npos) << output;
  EXPECT_NE(output.find("nosuch"), std::string::npos) << output;
}

// The capture set-up is kept by the card stack, its trigger pattern is on the card when a trace
// is captured, and the window shows it again.
TEST_F(ClassicStackTest, CaptureSetUpIsKeptByTheCardStack) {
  std::string trigger, occurrence, cycles, errors;
  bool started = false, again = false;
  std::vector<std::string> log;
  Run([&](ClassicWinMain& main) {
    testing::internal::CaptureStderr();
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("capture.WinCapture");
      ASSERT_NE(w, nullptr);
      h.Press(w, "RButPattern");
      h.Press(w, "RButNotOccur");
      h.SavePng(w, PngPath("capture.WinCapture.classic-online"));
      h.Press(w, "PButOK");
    });
    TheFrame->SendCommand(
        "SetVrnProp(property=\"Capture.Trigger.Patterns\",value=\"FRAME=0&b_state=3\")");
    h.Press(&main, "IButCapture");
    errors = testing::internal::GetCapturedStderr();
    for (auto [key, out] : {std::pair{"Capture.Trigger", &trigger},
                            {"Capture.Trigger.Pattern.Occurence", &occurrence},
                            {"Capture.Trigger.Pattern.Occurence.Cycles", &cycles}}) {
      TheFrame->SendCommand(("GetVrnProp(property=\"" + std::string(key) + "\")").c_str());
      *out = CmdAnswer ? CmdAnswer : "";
    }
    cardasim_log_enable(true);
    cardasim_log_clear();
    started = main.StartAnalyzer();
    log = cardasim_log();
    PollUntilStopped(main);
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("capture.WinCapture");
      ASSERT_NE(w, nullptr);
      again = static_cast<NDButton*>(w->GetNamedWgt("RButPattern"))->QueryValue();
      h.Press(w, "PButCancel");
    });
    h.Press(&main, "IButCapture");
  });
  EXPECT_EQ(errors.find("unknown signal"), std::string::npos) << "every signal has a default";
  EXPECT_EQ(trigger, "Pattern");
  EXPECT_EQ(occurrence, "Heartbeat");
  EXPECT_EQ(cycles, "255");
  EXPECT_TRUE(started);
  EXPECT_TRUE(again);
  // The built-in trigger program with the trigger pattern is on the card before it runs.
  const auto at = [&](const std::string& call) {
    return std::find(log.begin(), log.end(), call) - log.begin();
  };
  const auto run = at("VornTraceRun(1)");
  ASSERT_LT(run, long(log.size()));
  EXPECT_LT(at("VornTrigSeqTranCondPropSet(1, 1, 0, \"pt3&!pt1\")"), run);
  EXPECT_LT(at("VornPattSet(1, 8, \"FRAME=0&b_state=3\")"), run);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// In the sequencer trigger mode the trigger set-up is the trigger sequencer; its example reaches
// the card's sequencer when the analyzer starts.
TEST_F(ClassicStackTest, SequencerSetUpReachesTheCard) {
  bool shown = false, started = false;
  std::vector<std::string> log;
  Run([&](ClassicWinMain& main) {
    TheFrame->SendCommand("SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Sequencer\")");
    main.RefreshMenus();
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("trigseq.WinTrigSeq");
      ASSERT_NE(w, nullptr);
      shown = true;
      h.Press(w, "PButExample1");
      h.SavePng(w, PngPath("trigseq.WinTrigSeq.classic-online"));
      h.Press(w, "PButOK");
    });
    h.Press(&main, "IButCapture");
    cardasim_log_enable(true);
    cardasim_log_clear();
    started = main.StartAnalyzer();
    log = cardasim_log();
    PollUntilStopped(main);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(started);
  // The example's first line and its terms are on the card before the analyzer runs.
  const auto at = [&](const std::string& call) {
    return std::find(log.begin(), log.end(), call) - log.begin();
  };
  const auto run = at("VornTraceRun(1)");
  ASSERT_LT(run, long(log.size()));
  EXPECT_LT(at("VornTrigSeqTranCondPropSet(1, 0, 0, \"!pt1\")"), run);
  EXPECT_LT(at("VornTrigSeqTranPropSet(1, 2, 0, 1)"), run) << "line 2 is in state 1";
  EXPECT_LT(at("VornPattSet(1, 1, \"AD32=b8xxx\\h&b_state=3\")"), run);
  EXPECT_LT(at("VornPattSet(1, 3, \"b_state=1\")"), run);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The interrupt generator asserts the chosen lines on the card and releases them.
TEST_F(ClassicStackTest, InterruptGeneratorDrivesTheCardsLines) {
  uint32_t asserted = 0, released = 1;
  Run([&](ClassicWinMain& main) {
    h.ChooseMenu(&main, 130);
    NDWin* w = AppFrame::FindTopLevelWin("intgen.WinIntGen");
    ASSERT_NE(w, nullptr);
    h.Press(w, "CButIntC");  // INTA# is chosen when nothing is stored
    h.SavePng(w, PngPath("intgen.WinIntGen.classic"));
    h.Press(w, "PButAssert");
    ASSERT_EQ(VornStatusRegGet(1, &asserted), B_OK);
    h.Press(w, "PButDeassert");
    ASSERT_EQ(VornStatusRegGet(1, &released), B_OK);
  });
  EXPECT_EQ(asserted & 0xF00, B_STATUS_INTA | B_STATUS_INTA << 2);
  EXPECT_EQ(released & 0xF00, 0u);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The data memory editor over the card's memory: it shows what the card holds, an edited
// cell reaches the card, and the toolbar's fill clears the card's memory.
TEST_F(ClassicStackTest, DataMemoryEditorShowsAndWritesTheCardsMemory) {
  constexpr int kCard = 1;
  const auto cell = [](DataeditWinDataEdit* w, int row) {
    GridParams p;
    w->Source().GetParams(row, 2, p);
    return p.text.value_or("<none>");
  };
  std::string shown, last, edited, filled;
  uint32_t written = 0, cleared = 1;
  Run([&](ClassicWinMain& main) {
    const uint32_t words[] = {0x12345678, 0x9ABCDEF0};
    ASSERT_EQ(VornDataMemWrite(kCard, 0x10, sizeof words, words), B_OK);
    const uint32_t top = 0xCAFEF00D;
    ASSERT_EQ(VornDataMemWrite(kCard, 0xFFFC, 4, &top), B_OK);
    h.ChooseMenu(&main, 129);
    auto* w = dynamic_cast<DataeditWinDataEdit*>(AppFrame::FindTopLevelWin("dataedit.WinDataEdit"));
    ASSERT_NE(w, nullptr);
    h.Pump();
    shown = cell(w, 5) + cell(w, 6);
    last = cell(w, w->QueryGrid()->QueryRows());
    h.SavePng(w, PngPath("dataedit.WinDataEdit.classic-online"));
    GridTextChange change{"abcd"};
    w->Source().SetParams(6, 2, change);
    edited = cell(w, 6);
    ASSERT_EQ(VornDataMemRead(kCard, 0x14, 4, &written), B_OK);
    h.Press(w, "Toolbar2");
    h.Pump();
    filled = cell(w, 5);
    ASSERT_EQ(VornDataMemRead(kCard, 0x10, 4, &cleared), B_OK);
  });
  EXPECT_EQ(shown, "12345678 \\h9abcdef0 \\h");
  EXPECT_EQ(last, "cafef00d \\h") << "the whole 64 Kbyte memory";
  EXPECT_EQ(edited, "0000abcd \\h");
  EXPECT_EQ(written, 0xABCDu);
  EXPECT_EQ(filled, "00000000 \\h");
  EXPECT_EQ(cleared, 0u);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The exerciser's texts over the card: a compile fault opens the text's editor at its line; the
// corrected text compiles, and the master runs its blocks on the card until it is stopped.
TEST_F(ClassicStackTest, ExerciserTextsCompileAndRunOnTheCard) {
  constexpr int kCard = 1;
  std::string selected, compileError, running, stopped;
  int compiled = -1, started = -1;
  size_t blocks = 0;
  bool ranOnCard = false, stoppedOnCard = true;
  Run([&](ClassicWinMain& main) {
    Vornclass* session = TheFrame->Session();
    ASSERT_EQ(session->SetVrnProp("MasterTransactions",
                                  "{\n  m_block(busaddr = b8000\\h, cmd = mem_write, nod = 4, "
                                  "apage = slow);\n}\n"),
              nullptr);
    ASSERT_EQ(session->SetVrnProp("MasterAttributes", "slow = {\n  m_attr(waits = 3);\n}\n"),
              nullptr);
    ASSERT_EQ(session->SetVrnProp("TargetAttributes",
                                  "{\n  t_attr(waits = 2);\n  t_attr(term = stop);\n}\n"),
              nullptr);
    ASSERT_EQ(session->SetVrnProp("RunOptions.MasterInfiniteRun.Enabled", "TRUE"), nullptr);
    h.AnswerAlert("line 3", kFirstButton);
    EXPECT_EQ(main.Compile(), 0);
    compileError = h.Alerts().empty() ? "" : h.Alerts().back();
    auto* handle = TheFrame->HandleAs<EditorHandle>(WinKind::TargetAttrEditor);
    auto* editor = handle ? dynamic_cast<classic::EditWinEdit*>(handle->Window()) : nullptr;
    ASSERT_NE(editor, nullptr);
    auto* field = static_cast<QPlainTextEdit*>(editor->Field()->QtWidget());
    const QTextCursor cursor = field->textCursor();
    selected = field->toPlainText()
                   .mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart())
                   .toStdString();
    h.SavePng(editor, PngPath("edit.WinEdit.classic-compile-error"));
    field->setPlainText("{\n  t_attr(waits = 2);\n  t_attr(term = retry);\n}\n");
    editor->SaveText();

    h.AnswerAlert("No errors", kFirstButton);
    compiled = main.Compile();
    started = main.StartMaster();
    blocks = cardasim_block_page(kCard, 1).size();
    ranOnCard = cardasim_units(kCard).master_running;
    h.Advance(ClassicWinMain::kPollMs);
    running = Text(main, "STEdExerciser");
    h.SavePng(&main, PngPath("vorn2.WinMain.master-running"));
    main.StopMaster();
    stoppedOnCard = cardasim_units(kCard).master_running;
    for (int poll = 0; poll < 5; ++poll) h.Advance(ClassicWinMain::kPollMs);
    stopped = Text(main, "STEdExerciser");
  });
  EXPECT_EQ(compileError, "ERROR: line 3 of the target attributes: \"stop\" is no value of term");
  EXPECT_EQ(selected, "  t_attr(term = stop);\n");
  EXPECT_EQ(compiled, 1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(blocks, 1u);
  EXPECT_TRUE(ranOnCard);
  EXPECT_EQ(running, "Running...");
  EXPECT_FALSE(stoppedOnCard);
  EXPECT_EQ(stopped, "Stopped");
}

// The target start checks the card's configuration header against the settings: with settings
// fresh from New they are first taken from the card, so they match and the target starts.
TEST_F(ClassicStackTest, TargetStartsWhenTheCardsHeaderMatchesTheSettings) {
  int started = 0;
  std::string exerciser;
  Run([&](ClassicWinMain& main) {
    TheFrame->settingsAreDefaults = 1;
    started = main.InitTarget();
    exerciser = Text(main, "STEdExerciser");
  });
  EXPECT_EQ(started, 1);
  EXPECT_EQ(exerciser, "Target initialized");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The decoder window over the card's decoders: an upload fills it from the card and matches; a
// setting changed and downloaded reaches the card and matches again.
TEST_F(ClassicStackTest, DecoderWindowUploadsAndDownloadsTheCardsDecoders) {
  constexpr int kCard = 1;
  std::string opened, uploaded, changed, changedStatus, downloaded;
  uint32_t size = 0;
  Run([&](ClassicWinMain& main) {
    h.ChooseMenu(&main, 127);
    NDWin* w = AppFrame::FindTopLevelWin("tdecode.WinTDecode");
    ASSERT_NE(w, nullptr);
    h.Pump();
    opened = Text(*w, "StatusText");
    h.Press(w, "PButUpload");
    h.Pump();
    uploaded = Text(*w, "StatusText");
    h.SavePng(w, PngPath("tdecode.WinTDecode.classic"));
    TheFrame->SendCommand("SetVrnProp(property=\"Target.Decoder.std2.size\",value=\"12\")");
    TheFrame->SendCommand("TDecoderControl task=upload_check", 1);
    changed = CmdAnswer ? CmdAnswer : "";
    TheFrame->Handle(WinKind::TDecode)->Refresh();  // as after a settings file load
    h.Pump();
    changedStatus = Text(*w, "StatusText");
    h.Press(w, "PButDld");
    h.Pump();
    downloaded = Text(*w, "StatusText");
    size = cardasim_decoder_get(kCard, 2).size;
  });
  EXPECT_NE(opened, "Error condition. Please close this window");
  EXPECT_EQ(uploaded, "Match");
  EXPECT_NE(changed.find("Mismatch"), std::string::npos) << changed;
  EXPECT_EQ(changedStatus.rfind("No Match.", 0), 0u) << changedStatus;
  EXPECT_EQ(downloaded, "Match");
  EXPECT_EQ(size, 12u);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The configuration space window over the card: its first opening uploads the card's space, the
// card and the settings then match, and a download writes the settings' image to the card.
TEST_F(ClassicStackTest, ConfigurationSpaceWindowUploadsAndDownloads) {
  constexpr int kCard = 1;
  std::string status, edited;
  uint32_t subsystem = 0;
  Run([&](ClassicWinMain& main) {
    ASSERT_EQ(VornConfRegSet(kCard, 0x2C, 0xABCD1234), B_OK);
    h.ChooseMenu(&main, 122);
    NDWin* w = AppFrame::FindTopLevelWin("cfgspace.WinCfgSpace");
    ASSERT_NE(w, nullptr);
    status = Text(*w, "StatusText");
    TheFrame->SendCommand("td_info_get(task=\"C_VALUE\",offs=44)");
    edited = CmdAnswer ? CmdAnswer : "";
    h.SavePng(w, PngPath("cfgspace.WinCfgSpace.classic-online"));
    TheFrame->SendCommand("td_info_set(task=\"C_VALUE\",offs=44,data=305419896)");  // 0x12345678
    h.Press(w, "PButDownload");
    VornConfRegGet(kCard, 0x2C, &subsystem);
  });
  EXPECT_EQ(status, "Match");
  EXPECT_EQ(edited, "abcd1234");
  EXPECT_EQ(subsystem, 0x12345678u);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The timing checker window over the card: an uncalibrated card is reset on the user's word,
// the settings that differ are written to the card, the card's errors are shown and cleared,
// and times set by hand reach the card.
TEST_F(ClassicStackTest, TimingCheckerWorksOnTheCard) {
  constexpr int kCard = 1;
  std::vector<ObsRule> shown;
  std::string count, cleared, shownSetup;
  uint32_t irdy = 0, condition = 9;
  int32_t automatic = 1, cardSetup = 0;
  int chosen = 0;
  Run([&](ClassicWinMain& main) {
    ASSERT_EQ(cardasim_tc_uncalibrated(kCard, true), B_OK);
    TheFrame->SendCommand("SetVrnProp(property=\"TimingChecker.TCMask[IRDY]\",value=\"Disabled\")");
    h.AnswerAlert("Timing check cannot be performed", kFirstButton);             // Reset
    h.AnswerAlert("Your settings differ from the card settings", kFirstButton);  // Write
    h.ChooseMenu(&main, 142);
    NDWin* w = AppFrame::FindTopLevelWin(TcheckerWinTChecker::kFullName);
    ASSERT_NE(w, nullptr);
    VornTimCheckMaskGet(kCard, 9, &irdy);
    VornTimCheckStatusGet(kCard, B_TC_CONDITION, &condition);
    for (uint32_t signal : {8u, 9u, 71u}) cardasim_tc_error(kCard, signal);
    h.Press(w, "PButUpload");
    shown = TheFrame->HandleAs<WinTCheckerHandle>(WinKind::TChecker)->Signals();
    count = Text(*w, "TAreaRulVioOut");
    h.SavePng(w, PngPath("tchecker.WinTChecker.classic-online"));
    h.Press(w, "PButClear");
    cleared = Text(*w, "TAreaRulVioOut");
    // Times set by hand in the edit dialog are the card's from then on.
    h.Post([&] {
      NDWin* d = AppFrame::FindTopLevelWin("tchecker.WinHoldSet");
      ASSERT_NE(d, nullptr);
      h.Press(d, "RButManu");
      auto* setup = static_cast<NDCBox*>(d->GetNamedWgt("CBoxSetup"));
      setup->SetCurrentId(6000);
      chosen = setup->QueryCurrentId();
      h.Press(d, "PButOK");
    });
    h.Press(w, "PButEdit");
    VornTimCheckPropGet(kCard, B_TC_AUTO, &automatic);
    VornTimCheckPropGet(kCard, B_TC_SETUP, &cardSetup);
    shownSetup = Text(*w, "STEdSetupTime");
  });
  EXPECT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(condition, 0u) << "reset on the user's word";
  EXPECT_EQ(irdy, 1u) << "the masked signal written to the card";
  ASSERT_EQ(shown.size(), 22u);
  std::map<std::string, std::string> status;
  for (const ObsRule& signal : shown) status[signal.name] = signal.status;
  EXPECT_EQ(status["FRAME"], "ERROR");
  EXPECT_EQ(status["ACK64"], "ERROR");
  EXPECT_EQ(status["IRDY"], "error") << "masked";
  EXPECT_EQ(status["TRDY"], "OK");
  EXPECT_EQ(count, "2");
  EXPECT_EQ(cleared, "0");
  EXPECT_EQ(automatic, 0);
  EXPECT_EQ(chosen, 6000);
  EXPECT_EQ(cardSetup, chosen);
  EXPECT_EQ(shownSetup, std::to_string(cardSetup));
}

// The CompactPCI window over a CompactPCI card: its mode, the bits polled each second, the
// buttons writing them, and the hot swap mode chosen for the next power-up.
TEST_F(ClassicStackTest, CompactPciWindowDrivesTheHotSwapControl) {
  constexpr int kCard = 1;
  cardasim_figures compact = cardasim_model_figures(cardasim_offline_word(B_HW_T4483A));
  cardasim_place_card(B_PORT_RS232, 1, compact);
  std::string mode, ext, ins, running;
  bool bdsel = true, loo = false, full = false;
  uint32_t next = 0;
  uint32_t cardIns = 0, cardEnum = 1;
  Run([&](ClassicWinMain& main) {
    h.ChooseMenu(&main, 123);
    NDWin* w = AppFrame::FindTopLevelWin(CompciWinCPci::kFullName);
    ASSERT_NE(w, nullptr);
    mode = Text(*w, "TAreaHSMode");
    bdsel = w->GetNamedWgt("PButBDSELAssert")->IsEnabled();
    loo = w->GetNamedWgt("PButLOOSet")->IsEnabled();
    h.Press(w, "PButINSSet");
    h.Press(w, "PButENUMAssert");
    VornCPCIPropGet(kCard, B_CPCI_INS, &cardIns);
    VornCPCIPropGet(kCard, B_CPCI_ENUM, &cardEnum);
    VornCPCIPropSet(kCard, B_CPCI_EXT, 1);  // the system sets a bit
    h.Advance(CompciWinCPci::kPollMs);
    ext = Text(*w, "TAreaEXTBit");
    ins = Text(*w, "TAreaINSBit");
    h.SavePng(w, PngPath("compci.WinCPci.classic-online"));
    // Its Setup menu opens the mode notebook's hot swap page; the mode chosen there is the one
    // the card runs after the next power-up.
    h.Post([&] {
      NDWin* m = AppFrame::FindTopLevelWin("mode.WinMode");
      ASSERT_NE(m, nullptr);
      running = Text(*m, "TAreaChanges");
      full = static_cast<NDButton*>(m->GetNamedWgt("RButFull"))->QueryValue();
      h.SavePng(m, PngPath("mode.WinMode.classic-hotswap"));
      h.Press(m, "RButStealth");
      h.Press(m, "PButOk");
    });
    h.ChooseMenu(w, 111);
    VornCPCIPropGet(kCard, B_CPCI_NEXTMODE, &next);
  });
  EXPECT_EQ(running, "Current Hot Swap Mode: Full Hot Swap");
  EXPECT_TRUE(full);
  EXPECT_EQ(next, 5u);
  EXPECT_EQ(mode, "Current Hot Swap Mode: Full Hot Swap");
  EXPECT_FALSE(bdsel) << "high availability only";
  EXPECT_TRUE(loo);
  EXPECT_EQ(cardIns, 1u);
  EXPECT_EQ(cardEnum, 0u) << "asserted";
  EXPECT_EQ(ext, "1");
  EXPECT_EQ(ins, "1");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

TEST_F(ClassicStackTest, PerformanceRunGivesTheClassicReport) {
  bool started = false;
  std::string report;
  Run([&](ClassicWinMain& main) {
    TheFrame->SendCommand(
        "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Performance\")");
    main.RefreshMenus();
    started = main.StartPerformance();
    PollUntilStopped(main);
    h.ChooseMenu(&main, 165);
    if (NDWin* w = AppFrame::FindTopLevelWin("p_repor.WinPReport")) {
      h.SavePng(w, PngPath("p_repor.WinPReport.classic"));
      report = "shown";
    }
  });
  EXPECT_TRUE(started);
  EXPECT_EQ(report, "shown");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

TEST_F(ClassicStackTest, BatchModeWritesTheClassicReport) {
  Run([&](ClassicWinMain&) {
    TheFrame->SendCommand(
        "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Performance\")");
    TheFrame->SendCommand("vrn_file_saveload(filename=\"perf.vrn\",action=0)");
    ASSERT_EQ(CmdError, nullptr) << CmdError;
  });
  // The polls run on the virtual clock until the measurement has ended the program.
  h.Post([this] {
    for (int poll = 0; poll < 30 && AppFrame::FindTopLevelWin("vorn2.WinMain"); ++poll)
      h.Advance(ClassicWinMain::kPollMs);
  });
  std::vector<const char*> args = {"vorn2", "-p", "t.ini", "-b", "rep.txt", "perf.vrn"};
  ShellOptions options;
  ASSERT_TRUE(ParseCommandLine(int(args.size()), args.data(), options));
  options.programDir = dir + "/bin";
  const int code = RunProgram(variant, options);
  const std::string report = ReadFile(dir + "/rep.txt");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(report.rfind("Marvole T4488A PCI Performance Analyzer SW (R6.02.03)\n", 0), 0u)
      << report.substr(0, 200);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

}  // namespace
