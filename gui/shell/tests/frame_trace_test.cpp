// The frame's trace, performance and bus services.
#include <filesystem>
#include <fstream>

#include "gui/shell/tests/shell_fixture.h"

namespace {

using FrameTraceTest = ShellTest;

// Without the card's figures: the card settings, else the offline defaults. (The card's own
// figures show in the main window's poll.)
TEST_F(FrameTraceTest, PciBusInfo) {
  AppFrame& f = Frame(false);
  std::string speed, width, geo;
  f.GetPciBusInfo(&speed, &width, &geo, 1);
  EXPECT_EQ(speed, "33.000 MHz");
  EXPECT_EQ(width, "32 Bit");
  EXPECT_EQ(geo, "unknown");
  rec.Answer("GetVrnProp(property=\"PCIBus.BusSpeed\")", "66.000");
  rec.Answer("GetVrnProp(property=\"PCIBus.BusWidth\")", "64");
  rec.Answer("SystemInfo(infotyp=cpciga)", "7");
  // Clears the log only; the three scripted answers stay queued for the next call.
  rec.Clear();
  f.GetPciBusInfo(&speed, &width, &geo, 1);
  EXPECT_EQ(speed, "66.000 MHz");
  EXPECT_EQ(width, "64 Bit");
  // The number is padded to two places, hence the two blanks before the 7.
  EXPECT_EQ(geo, "Geographic address:  7");
  EXPECT_EQ(rec.Texts(),
            (Texts{"GetVrnProp(property=\"PCIBus.BusSpeed\")",
                   "GetVrnProp(property=\"PCIBus.BusWidth\")", "SystemInfo(infotyp=cpciga)"}));
}

TEST_F(FrameTraceTest, StopAnalyzerFetchesTheTraceOfTheLastStart) {
  AppFrame& f = Frame(false);
  f.perfbit = 1;
  rec.Answer("stop_la()", std::nullopt, "ERROR: not running");
  // The failed stop is shown in a box, but the trace is fetched all the same and marked as
  // uploaded. The perfbit set above goes into the la_result command.
  EXPECT_EQ(f.StopAnalyzer(0), 0);
  EXPECT_EQ(rec.Texts(),
            (Texts{"stop_la()", "la_result(load_file=\"\",perfbit=1,save_file=\"\")"}));
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: not running"});
  EXPECT_EQ(f.traceUploaded, 1);
}

// A card with the repeater repeats the measurement the set number of times: the first run
// reads the count, the later ones are continued runs; a non-zero answer ends early.
TEST_F(FrameTraceTest, PerformanceResetWithTheRepeater) {
  AppFrame& f = Frame(false);
  f.hw.capabilities = 1u << 14;
  f.perfbit = 1;
  // clang-format off
  const struct {
    const char* count;
    int repeats;
  } counts[] = {{"0x10", 15}, {"010", 7}, {"", 0}, {"3", 2}};
  // clang-format on
  for (const auto& c : counts) {
    // With no repeats pending, each pass is a first run that reads the repeater settings again.
    f.performanceRepeats = 0;
    rec.Answer("GetVrnProp(property=\"PerfSetup.PairSelect.RepeaterEnable\")", "true");
    rec.Answer("GetVrnProp(property=\"PerfSetup.PairSelect.RepeaterCount\")", c.count);
    rec.Answer("performance_reset(load_file=\"\",options=1,save_file=\"\")", "0");
    EXPECT_NE(f.RunPerformanceReset(nullptr), nullptr) << c.count;
    EXPECT_EQ(f.performanceRepeats, c.repeats) << c.count;
  }
  rec.Clear();
  // The case "3" left 2 repeats, so this is a continued run: it is sent with options=51, asks for
  // no settings and brings the count down to 1.
  rec.Answer("performance_reset(load_file=\"\",options=51,save_file=\"\")", "0");
  EXPECT_NE(f.RunPerformanceReset(nullptr), nullptr);
  EXPECT_EQ(f.performanceRepeats, 1);
  // The leading 1 makes the answer non-zero in spite of the characters after it.
  rec.Answer("performance_reset(load_file=\"\",options=51,save_file=\"\")", "1\\h");
  EXPECT_NE(f.RunPerformanceReset(nullptr), nullptr);
  EXPECT_EQ(f.performanceRepeats, 0) << "a non-zero answer stops the repetition";
  EXPECT_EQ(rec.Texts(), (Texts{"performance_reset(load_file=\"\",options=51,save_file=\"\")",
                                "performance_reset(load_file=\"\",options=51,save_file=\"\")"}));
  // A failing run returns null and drops all 4 pending repeats, so the measurement does not go on
  // after an error.
  f.performanceRepeats = 4;
  f.performanceFile = "run.wfm";
  rec.Answer("performance_reset(load_file=\"run.wfm\",options=51,save_file=\"\")", std::nullopt,
             "ERROR: no trace");
  EXPECT_EQ(f.RunPerformanceReset(nullptr), nullptr);
  EXPECT_EQ(f.performanceRepeats, 0);
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: no trace"});
  EXPECT_EQ(ProgressWin, nullptr);
}

// The shell's trigger set-up asks the card setting only when the card has the performance unit.
TEST_F(FrameTraceTest, TriggerSetupByTheCardSetting) {
  AppFrame& f = Frame(false);
  const std::string query = "GetVrnProp(property=\"Mode.Analyzer.TriggerMode\")";
  // The two values differ only in bit 2 (0x4), so the single query in the log comes from the
  // second pass.
  for (uint32_t capabilities : {0x3u, 0x7u}) {
    f.hw.capabilities = capabilities;
    rec.Answer(query, "Sequencer");
    f.OpenTriggerSetup();
  }
  EXPECT_EQ(rec.Texts(), Texts{query});
  EXPECT_TRUE(h.Alerts().empty()) << "no window, no message";
}

}  // namespace

namespace {

TEST_F(FrameTraceTest, WaveformFileBecomesTheTrace) {
  AppFrame& f = Frame(false);
  const std::string file = dir + "/run.wfm";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(file) << "trace\n";
  // Stands for a cancelled file dialog: nothing is sent and the load returns 0.
  h.AnswerFile(std::nullopt);
  EXPECT_EQ(f.LoadWaveformFile(), 0);
  EXPECT_TRUE(rec.Texts().empty());
  h.AnswerFile(file);
  // This answer serves once. The second try sends the same command, finds no script and so
  // succeeds.
  rec.Answer("la_result(load_file=\"" + file + "\",perfbit=0,save_file=\"\")", std::nullopt,
             "ERROR: not a waveform file");
  EXPECT_EQ(f.LoadWaveformFile(), 0);
  EXPECT_EQ(f.loadedWaveformFile, "") << "a file that does not load is not taken";
  h.AnswerFile(file);
  EXPECT_EQ(f.LoadWaveformFile(), 1);
  EXPECT_EQ(f.loadedWaveformFile, file);
  EXPECT_EQ(f.traceUploaded, 1);
  ASSERT_EQ(h.FileRequests().size(), 3u);
  EXPECT_EQ(h.FileRequests()[0].prompt, "Load");
  EXPECT_EQ(h.FileRequests()[0].filters.front(),
            (std::pair<std::string, std::string>{"*.wfm", "Waveform Files (*.wfm)"}));
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: not a waveform file"});
}

}  // namespace

namespace {

// The card's whole trace, relative to its trigger, into a chosen file.
TEST_F(FrameTraceTest, WaveformFileSavedFromTheCard) {
  // Needs the real interpreter, because the waveform file must really be written.
  AppFrame& f = Frame(true);
  f.StopAnalyzer(0);  // the card's trace into the session
  rec.Clear();
  // Toolkit id 2 is the first button, which goes on with the save; id 1, used further down, is the
  // second and aborts.
  h.AnswerAlert("The waveform file will be saved", 2);
  h.AnswerFile(dir + "/out");
  EXPECT_EQ(f.SaveWaveformFile(), 1);
  // The range from -1024 to 3071 covers 4096 positions, 1024 of them before the trigger. The
  // chosen name "out" gets the extension .wfm.
  EXPECT_EQ(rec.Texts(),
            (Texts{"SetVrnProp(property=\"Trace.WfmSaveMode\",value=\"0,-1024,3071\")",
                   "la_result(load_file=\"\",perfbit=0,save_file=\"" + dir + "/out.wfm\")"}));
  EXPECT_TRUE(std::filesystem::exists(dir + "/out.wfm"));
  rec.Clear();
  h.AnswerAlert("The waveform file will be saved", 1);  // Abort
  // The abort comes before the file dialog, so no file answer is queued for it and no command is
  // sent.
  EXPECT_EQ(f.SaveWaveformFile(), 0);
  EXPECT_TRUE(rec.Texts().empty());
}

}  // namespace
