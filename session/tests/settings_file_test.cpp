/*
 * Tests saving and loading a card settings file through vrn_file_saveload, where 1 loads and 0
 * saves. A load parses the text into the session's properties and programs the card from them; a
 * save reads the card back and writes the properties out. The tests write a small file, load it
 * and compare the simulator's call log or the saved text with what is expected. They also fix the
 * order of programming, the handling of errors and the number formats the files accept.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "session/tests/session_fixture.h"
#include "session/translators.h"

namespace {

class SettingsFile : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s_ = open();
    // Logging starts after the session is open, so the calls made by the open itself stay out of
    // the log.
    cardsim_log_enable(true);
  }
  const char* load(const std::string& body) {
    const std::string file = write_ini("load.ini", body);
    // Clearing just before the load means that later counts cover this load alone.
    cardsim_log_clear();
    return s_->vrn_file_saveload(file.c_str(), 1);
  }
  // Saves into the temporary folder; answers the file's text.
  std::string save() {
    const std::string file = (dir_ / "saved.ini").string();
    EXPECT_EQ(s_->vrn_file_saveload(file.c_str(), 0), nullptr);
    return read_file(file);
  }
  static bool has_line(const std::string& text, const std::string& line) {
    // The newline on both sides forces a match of the whole line, so a longer key or value does
    // not pass. The very first line of a file cannot match, as no newline comes before it.
    return text.find("\n" + line + "\n") != std::string::npos;
  }
  // Compares the complete call with its arguments, unlike calls, which looks at the name only.
  static bool logged(const std::string& call) {
    for (const std::string& line : cardsim_log())
      if (line == call) return true;
    return false;
  }

  std::unique_ptr<Vornclass> s_;
};

TEST_F(SettingsFile, LoadProgramSaveRoundTrip) {
  // The values use different notations on purpose. 010 is octal and comes back as 8, 0x7 as 7,
  // binary 11 as 00000003 with the hex suffix, and plain 12 as 0000000c. Capture.TrigSeq.FBA is
  // not given, so it comes back with its default of 4294967295.
  ASSERT_EQ(load("RIGen.NumBlk = 2\n"
                 "RIBlk.BusCmd[0] = 6\n"
                 "RIBlk.BusCmd[1] = 0x7\n"
                 "RIBlk.NumBytes[1] = 010\n"
                 "CTGen.NumBeh = 1\n"
                 "CTBeh.Latency[0] = 5\n"
                 "ExerciserGen.IntNum = 3\n"
                 "config.value.04 = 0006/h\n"
                 "config.mask.3c = 11\\b\n"
                 "config.value.60 = 12\n"
                 "Board.RespectBios = false\n"
                 "BAR1.Prefetch = YES\n"
                 "Capture.TrigSeq.FBB = 5\n"),
            nullptr);
  // The card took it; reading it back stores every value in its own form.
  const std::string text = save();
  for (const char* line :
       {"RIGen.NumBlk = 2", "RIBlk.BusCmd[0] = 6", "RIBlk.BusCmd[1] = 7", "RIBlk.NumBytes[1] = 8",
        "CTBeh.Latency[0] = 5", "ExerciserGen.IntNum = 3", "config.value.04 = 00000006\\h",
        "config.mask.3c = 00000003\\h", "config.value.60 = 0000000c\\h",
        "config.value.00 = 00000000\\h", "Board.RespectBios = FALSE", "BAR1.Prefetch = YES",
        "Capture.TrigSeq.FBB = 5", "Capture.TrigSeq.FBA = 4294967295"})
    EXPECT_TRUE(has_line(text, line)) << line;
  // Registers 0x40 to 0x5c are not part of a settings file.
  EXPECT_EQ(text.find("config.value.40"), std::string::npos);
  // The gap ends before 0x60: config.value.60 above is saved, and the mask at 0x7c is still in the
  // file.
  EXPECT_EQ(text.find("config.value.5c"), std::string::npos);
  EXPECT_TRUE(has_line(text, "config.mask.7c = 00000000\\h"));

  // Loading the saved file and saving again gives the same file.
  const std::string again = write_ini("again.ini", text);
  // The saved forms must be readable by the loader and lead to the same card state, otherwise the
  // second save would differ.
  ASSERT_EQ(s_->vrn_file_saveload(again.c_str(), 1), nullptr);
  EXPECT_EQ(save(), text);
}

TEST_F(SettingsFile, UnreadableFileChangesNothing) {
  s_->SetVrnProp("Capture.Trigger.PreHistory", "10");
  uint32_t result = 0;
  // This first update programs the whole counter path, so a later one shows whether the failed
  // loads made the graph stale.
  ASSERT_EQ(s_->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result),
            nullptr);
  const std::string missing = (dir_ / "missing.ini").string();
  cardsim_log_clear();
  // Covers a path that does not exist, a folder and a device that yields no text. Each must be
  // refused before a property or the card is touched.
  for (const std::string& file : {missing, dir_.string(), std::string("/dev/null")}) {
    EXPECT_EQ(s_->vrn_file_saveload(file.c_str(), 1), "Cannot open " + file);
  }
  EXPECT_TRUE(cardsim_log().empty());
  const char* value = nullptr;
  s_->GetVrnProp("Capture.Trigger.PreHistory", &value);
  EXPECT_STREQ(value, "10");
  // The graph kept its stamps: only the counter run is programmed.
  ASSERT_EQ(s_->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result),
            nullptr);
  // No sequencer is set up again, and the one VornXPerfProg call is the counter run that each
  // update makes. The log still starts at the clear above, since the failed loads added nothing.
  EXPECT_EQ(calls("VornXPerfDefaultSet"), 0);
  EXPECT_EQ(calls("VornXPerfProg"), 1);
}

TEST_F(SettingsFile, SaveFailuresAreReported) {
  // A failed read-back wins, but the file is written all the same.
  const std::string file = (dir_ / "partial.ini").string();
  // The save reads the card in a fixed order, so a fault at the CTGen read leaves the RIGen values
  // already fetched and the Board values not yet fetched.
  cardsim_fault("VornXCTGenGet", VX_ERR_RANGE);
  const char* text = s_->vrn_file_saveload(file.c_str(), 0);
  ASSERT_NE(text, nullptr);
  const std::string saved = read_file(file);
  EXPECT_TRUE(has_line(saved, "RIGen.NumBlk = 1")) << "read before the failure";
  EXPECT_EQ(saved.find("Board.RespectBios"), std::string::npos) << "not read after it";

  // The parent folder does not exist, so the file cannot be created.
  const std::string unwritable = (dir_ / "no" / "such.ini").string();
  EXPECT_EQ(std::string(s_->vrn_file_saveload(unwritable.c_str(), 0)),
            "Cannot write " + unwritable);
}

TEST_F(SettingsFile, FirstCardErrorEndsTheLoad) {
  cardsim_fault("VornXExerciserGenSet", VX_ERR_RANGE);
  // RIGen stands last in the text and is programmed all the same, because the order comes from the
  // loader and not from the file. The failing exerciser call then keeps the configuration
  // registers and the board from being set.
  EXPECT_NE(load("ExerciserGen.IntNum = 3\nconfig.value.04 = 6\nRIGen.NumBlk = 1\n"), nullptr);
  EXPECT_EQ(calls("VornXRIGenSet"), 1) << "memories come before the exerciser generics";
  EXPECT_EQ(calls("VornXConfRegSet"), 0);
  EXPECT_EQ(calls("VornXBoardSet"), 0);
}

TEST_F(SettingsFile, MemoryWithoutLineCountIsLeftAlone) {
  // RIGen.NumBlk is missing, so the RIBlk cell is not sent although it has a text. CTGen.NumBeh =
  // 1 gives the CTBeh memory one line, and its single filled cell makes exactly one call.
  ASSERT_EQ(load("RIBlk.BusCmd[0] = 5\nCTGen.NumBeh = 1\nCTBeh.Latency[0] = 2\n"), nullptr);
  EXPECT_EQ(calls("VornXRIBlockSet"), 0);
  EXPECT_EQ(calls("VornXRIBehSet"), 0);
  EXPECT_TRUE(logged("VornXCTBehSet(1, 0, 3, 2)"));
  // Cells without a text are skipped.
  EXPECT_EQ(calls("VornXCTBehSet"), 1);
}

TEST_F(SettingsFile, PatternTermsFollowTheTriggerMode) {
  const struct {
    const char* mode;
    bool sequencer_terms;
  } cases[] = {{"Standard", false}, {"Sequencer", true}, {"sequencer", false}, {"", false}};
  for (const auto& c : cases) {
    ASSERT_EQ(load(std::string("Mode.Analyzer.TriggerMode = ") + c.mode +
                   "\nCapture.BUS0 = FRAME=1\nCapture.Trigger.Patterns = IRDY=0\n"
                   "ConditionalStart.Cond0 = TRDY=0\n"),
              nullptr)
        << c.mode;
    // Pattern 0 has two possible sources: Capture.BUS0 in sequencer mode, Capture.Trigger.Patterns
    // otherwise. Both are in the file, so the log shows which one was chosen. The conditional
    // start term goes to pattern 2 in either case.
    EXPECT_EQ(logged("VornXPattProg(1, 0, \"FRAME=1\")"), c.sequencer_terms) << c.mode;
    EXPECT_EQ(logged("VornXPattProg(1, 0, \"IRDY=0\")"), !c.sequencer_terms) << c.mode;
    EXPECT_TRUE(logged("VornXPattProg(1, 2, \"TRDY=0\")")) << c.mode;
  }
}

TEST_F(SettingsFile, TriggerSequencerLines) {
  ASSERT_EQ(load("Mode.Analyzer.TriggerMode = Sequencer\n"
                 "Capture.TrigSeq.FBA = 0x10\n"
                 "Capture.TrigSeq.NumLines = 1\n"
                 "Capture.TrigSeq[0].State = 2\n"
                 "Capture.TrigSeq[0].NextState = 3\n"
                 "Capture.TrigSeq[0].X = pt1\n"
                 "Capture.TrigSeq[0].Trig = pt2\n"
                 "Capture.TrigSeq[0].SQ = 1\n"
                 "Capture.TrigSeq[0].FBALOAD = 0\n"
                 "Capture.TrigSeq[0].FBADEC = 1\n"
                 "Capture.TrigSeq[0].FBBLOAD = 0\n"
                 "Capture.TrigSeq[0].FBBDEC = 1\n"),
            nullptr);
  // Keeps only the trigger calls, in order, so that the whole sequence can be compared at once.
  std::vector<std::string> trig;
  for (const std::string& line : cardsim_log())
    if (line.compare(0, 9, "VornXTrig") == 0) trig.push_back(line);
  const std::vector<std::string> expected = {
      "VornXTrigGenSet(1, 0, 16)",
      "VornXTrigGenSet(1, 1, 4294967295)",
      "VornXTrigDefaultSet(1)",
      "VornXTrigTranSet(1, 0, 0, 2)",
      "VornXTrigTranSet(1, 0, 1, 3)",
      "VornXTrigCondSet(1, 0, 0, \"pt1\")",
      "VornXTrigCondSet(1, 0, 1, \"pt2\")",
      "VornXTrigCondSet(1, 0, 2, \"1\")",
      "VornXTrigCondSet(1, 0, 4, \"0\")",
      "VornXTrigCondSet(1, 0, 3, \"1\")",
      "VornXTrigCondSet(1, 0, 6, \"0\")",
      "VornXTrigCondSet(1, 0, 5, \"1\")",
  };
  EXPECT_EQ(trig, expected);
}

// A suffix wins over the base passed in: ff/h with base 10 gives 255, and 101/b with base 16 gives
// 5. Without a suffix, base 0 follows the C prefixes, so 017 is 15, while base 16 reads 17 as 23.
TEST(SettingsNumbers, RadixSuffixes) {
  const struct {
    const char* text;
    int base;
    uint32_t value;
    size_t end;  // characters read
  } cases[] = {
      {"0001\\b", 0, 1, 6},  {"FFFF0000\\h", 0, 0xFFFF0000u, 10},
      {"12", 0, 12, 2},      {"0x1f", 0, 31, 4},
      {"ff/h", 10, 255, 4},  {"101/b", 16, 5, 5},
      {"017", 0, 15, 3},     {"17", 16, 0x17, 2},
      {"7/h tail", 0, 7, 3},  // the suffix right after the number is read too
      {"7 /h", 0, 7, 1},      // a suffix further on only sets the base
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(vrn_conf2_cardapi_helper(c.text, &end, c.base), c.value) << c.text;
    // The end pointer shows how much was consumed. For 7/h it lies after the suffix at 3, for 7 /h
    // right after the digit at 1.
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.end) << c.text;
  }
  // A null text counts as 0, and the end pointer may be null as well.
  EXPECT_EQ(vrn_conf2_cardapi_helper(nullptr, nullptr, 0), 0u);
}

}  // namespace
