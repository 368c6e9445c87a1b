/*
 * Drives the control methods of Hwclass that take a task number and turn it into library calls. No
 * port is configured, so the first call of a test opens an offline connection to a simulated card,
 * and its handle is the 1 at the start of the logged arguments. Most checks write a value with one
 * task and read it back with another, or look for the exact call in the log. The log is on from
 * SetUp, and a test clears it where earlier calls would disturb a count. Some tests also call the
 * library directly through the lent handle, to bring the card into a state first.
 */
#include <cstring>
#include <string>

#include "hwlayer/tests/hwclass_fixture.h"

namespace {

class HwclassTasks : public HwclassTest {
 protected:
  void SetUp() override {
    HwclassTest::SetUp();
    cardsim_log_enable(true);
  }
  // Turns a plain number into the enum type of a task, so that numbers with no task behind them,
  // such as 43, can be passed as well.
  template <class E>
  static E t(int n) {
    return static_cast<E>(n);
  }
};

TEST_F(HwclassTasks, UnknownTasksAnswerTheirRefusalTexts) {
  uint32_t v = 0;
  // The word in the buffer shows at the end whether a task wrote to it.
  char text[HW_DEC_TEXT_SIZE] = "keep";
  vx_porttype port = VX_PORT_UNKNOWN;
  // The calls run while this table is being built, from top to bottom. When the loop below
  // compares the texts, all of them have been made and are in the log.
  const struct {
    const char* refusal;
    ErrorClass err;
  } cases[] = {
      {"Wrong Exerciser command.", hw_.ExerciserControl(t<vx_exeprogtype>(43), 0, 0, 0, &v)},
      {"Wrong Exerciser command.", hw_.ExerciserControl(t<vx_exeprogtype>(46), 0, 0, 0, &v)},
      {"Wrong Data Memory command.", hw_.DataMemControl(t<vx_memprogtype>(7), 0, 0, nullptr)},
      {"Wrong Config Access.", hw_.ConfigControl(t<vx_confprogtype>(11), 0, &v)},
      {"Wrong Performance Access.", hw_.PerformanceControl(t<vx_perfcntprogtype>(5), 0, 0, &v)},
      {"Wrong Sequencer Access.",
       hw_.TrigSeqControl(t<vx_trigseqprogtype>(12), VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE,
                          VX_TRIGCOND_X, 0, nullptr, &v)},
      {"Wrong Sequencer Access.",
       hw_.SequencerControl(t<vx_sequencerprogtype>(7), VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, "1", 0,
                            0)},
      {"Wrong Performance Counter Access.",
       hw_.SeqPerfCntControl(t<vx_sequencerprogtype>(7), 0, VX_PERFTRAN_STATE, VX_PERFCOND_X, 0,
                             "1", 0, 0)},
      {"Sorry, this observer task does not exist.", hw_.ObserverControl(8, 0, &v)},
      {"TBD", hw_.PowerUpControl(t<vx_poweruptype>(0), 0)},
      {"TBD", hw_.PowerUpControl(t<vx_poweruptype>(5), 0)},
      {"Wrong Property Store command.", hw_.PowerUpControl(t<vx_poweruptype>(2), 0)},
      {"Wrong Resource Locking Access.",
       hw_.ResourceLockControl(t<vx_reslocktype>(4), VX_RES_ANALYZER, &port)},
  };
  // The exact wording is compared, so a changed refusal text has to be changed here too.
  // PowerUpControl has two of them: TBD for tasks 0 and 5, and another for task 2.
  for (const auto& c : cases) EXPECT_STREQ(c.err.ErrStr(), c.refusal);
  // The data memory refusal comes after the open and the group fetch.
  EXPECT_EQ(calls("VornXGenInfoGet(1, 18"), 1);
  // A decoder task it does not know does nothing and succeeds.
  cardsim_log_clear();
  EXPECT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(12), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_STREQ(text, "keep");
}

TEST_F(HwclassTasks, ExerciserTasksMapOntoTheUnitCalls) {
  uint32_t v = 0;
  EXPECT_FALSE(
      hw_.ExerciserControl(t<vx_exeprogtype>(12), VX_RIBLK_NUMBYTES, 5, 64, nullptr).Error());
  EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(15), 0, 5, 6, nullptr).Error());
  EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(14), VX_RIBLK_NUMBYTES, 6, 0, &v).Error());
  EXPECT_EQ(v, 64u);
  EXPECT_EQ(calls("VornXRIBlockCopyLine(1, 5, 6)"), 1);
  // For the board property the value is the third argument, while the block property above takes
  // its line there and its value in the fourth.
  EXPECT_FALSE(
      hw_.ExerciserControl(t<vx_exeprogtype>(41), VX_BOARD_DISPLAY, 2, 0, nullptr).Error());
  EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(42), VX_BOARD_DISPLAY, 0, 0, &v).Error());
  EXPECT_EQ(v, 2u);
  // A line past the memory is the library's error.
  EXPECT_TRUE(hw_.ExerciserControl(t<vx_exeprogtype>(23), 0, 100000, 0, nullptr).Error());
  // Offline, run control does not reach the library.
  cardsim_log_clear();
  // These tasks report success offline although nothing is run, so success alone does not mean
  // that the card did something.
  for (int task : {3, 4, 5, 6, 7})
    EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(task), 0, 0, 0, nullptr).Error());
  EXPECT_TRUE(cardsim_log().empty());
}

TEST_F(HwclassTasks, ExerciserProgramAsksAboutDecodeSpeedAndMasterEnable) {
  int h = 0;
  // Lending the handle also opens the connection, which the direct library calls below need.
  ASSERT_FALSE(hw_.GiveHwHandle(&h).Error());
  VornXCTGenSet(h, VX_CTGEN_NUMBEH, 2);
  VornXCTBehSet(h, 1, VX_CTBEH_DECSPEED, 0);
  VornXCTBehSet(h, 0, VX_CTBEH_DECSPEED, 1);
  cardsim_status_set(h, VX_STAT_BUSSPEED, 133000000);
  // Clears the calls made for the preparation, so that only those of the program task are counted.
  cardsim_log_clear();
  EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(8), 0, 0, 0, nullptr).Error());
  // The recording callback answers 1, the first button, to every question. For the second question
  // that button is Yes.
  ASSERT_EQ(questions().size(), 2u);
  EXPECT_EQ(questions()[0],
            "Warning: Busspeed is too fast for decodespeed A (target behavior).Your settings will "
            "be preserved, butcard will only respond with decode speed B. [OK]");
  EXPECT_EQ(questions()[1],
            "Shall I always set the master enable bit for you, if necessary ? [Yes]");
  EXPECT_EQ(calls("VornXRIGenSet(1, 22, 1)"), 1);  // the answer was Yes
  EXPECT_EQ(calls("VornXExerciserProg"), 0);       // offline
  // Master enable now set, bus speed slow: no question.
  questions().clear();
  // The master enable bit is still set from the first run, so only the bus speed has to change for
  // both questions to disappear.
  cardsim_status_set(h, VX_STAT_BUSSPEED, 66000000);
  EXPECT_FALSE(hw_.ExerciserControl(t<vx_exeprogtype>(8), 0, 0, 0, nullptr).Error());
  EXPECT_TRUE(questions().empty());
}

TEST_F(HwclassTasks, MaskedConfigWriteKeepsTheUnmaskedBits) {
  // Task 4 stores the mask, and bits set in it may be changed by the masked write of task 1.
  uint32_t v = 0xFF00;
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(4), 0x10, &v).Error());
  v = 0x1234;
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(0), 0x10, &v).Error());
  // The masked write keeps the low byte of 0x1234 and takes the high byte of 0xABCD: 0xAB00 + 0x34
  // = 0xAB34, or 43828 in the log. The merged value is also handed back in v.
  v = 0xABCD;
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(1), 0x10, &v).Error());
  EXPECT_EQ(v, 0xAB34u);
  EXPECT_EQ(calls("VornXConfRegSet(1, 4, 0, 43828)"), 1);  // line 4 = offset 0x10
  // The card differs until programmed.
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(8), 0, &v).Error());
  EXPECT_EQ(v, 1u);
  // Task 6 programs the card, after which the comparison of task 8 changes from 1, different, to
  // 0, equal.
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(6), 0, nullptr).Error());
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(8), 0, &v).Error());
  EXPECT_EQ(v, 0u);
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(3), 0x10, &v).Error());
  EXPECT_EQ(v, 0xAB34u);
  // Bad register offsets and missing addresses are refused.
  EXPECT_TRUE(hw_.ConfigControl(t<vx_confprogtype>(2), 0x13, &v).Error());
  EXPECT_TRUE(hw_.ConfigControl(t<vx_confprogtype>(2), 0x10, nullptr).Error());
}

TEST_F(HwclassTasks, DataMemoryFillsTheWholeMemory) {
  // The tasks differ only in the last two logged numbers. The length 131072 is the whole memory in
  // bytes.
  const struct {
    int task;
    const char* logged;
  } cases[] = {{2, "0, 131072, 0, 0, 0)"},
               {4, "0, 131072, 0, 1, 2)"},
               {5, "0, 131072, 0, 0, 3)"},
               {6, "0, 131072, 0, 0, 4)"}};
  for (const auto& c : cases) {
    cardsim_log_clear();
    // Address, length and data are passed as 0 and null, because a fill takes its range from the
    // card and not from the caller.
    ASSERT_FALSE(hw_.DataMemControl(t<vx_memprogtype>(c.task), 0, 0, nullptr).Error());
    EXPECT_EQ(calls(std::string("VornXDataMemPatternFill(1, ") + c.logged), 1) << c.task;
  }
  uint32_t words[2] = {0, 0};
  // Byte address 8 is word 8 / 4 = 2, and a walking 1 has bit 2 set there, which is 0x4.
  ASSERT_FALSE(hw_.DataMemControl(t<vx_memprogtype>(0), 8, 8, words).Error());
  EXPECT_EQ(words[0], 0x4u);  // the last fill was a walking 1: word 2
  const uint32_t mine[2] = {0xAFFEBAFF, 0x0000FFFF};
  std::memcpy(words, mine, sizeof words);
  ASSERT_FALSE(hw_.DataMemControl(t<vx_memprogtype>(1), 0, 8, words).Error());
  // Cleared first, so that the comparison cannot succeed with the values left over from the write.
  words[0] = words[1] = 0;
  ASSERT_FALSE(hw_.DataMemControl(t<vx_memprogtype>(0), 0, 8, words).Error());
  EXPECT_EQ(words[0], mine[0]);
  // Past the end: the library's error, nothing read.
  EXPECT_TRUE(hw_.DataMemControl(t<vx_memprogtype>(0), 131068, 8, words).Error());
}

TEST_F(HwclassTasks, DecoderTextsAndLists) {
  // No length is passed along with the buffer, so it has to have the full HW_DEC_TEXT_SIZE that
  // the lists may need.
  char text[HW_DEC_TEXT_SIZE] = "";
  // Task 0 sets a decoder property from its value name and task 1 gives the name back. A name that
  // is not among the values is refused.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(0), VX_DEC_BAR1, VX_DECP_LOCATION, "locationio", text)
          .Error());
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(1), VX_DEC_BAR1, VX_DECP_LOCATION, "", text).Error());
  EXPECT_STREQ(text, "locationio");
  EXPECT_TRUE(
      hw_.TDecoderControl(t<vx_decprogtype>(0), VX_DEC_BAR1, VX_DECP_LOCATION, "nowhere", text)
          .Error());
  // Task 2 lists the decoders and task 3 the properties, each entry as a name, a comma and the
  // name in lower case, with semicolons between them.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(2), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_EQ(std::string(text).substr(0, 3), "9\\h");
  EXPECT_NE(std::string(text).find(";BAR0,bar0;BAR1,bar1;"), std::string::npos);
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(3), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_EQ(std::string(text).substr(0, 13), "9\\h;Size,size");
  // Task 4 lists the value names that the property accepts, the same ones that task 0 takes.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(4), VX_DEC_BAR0, VX_DECP_LOCATION, "", text).Error());
  EXPECT_STREQ(text, "locationmem;locationio;locationoff");
  // Task 5 gives the lowest and highest value. As a signed 32-bit number, 0xFFFFFFFF reads as -1.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(5), VX_DEC_BAR0, VX_DECP_LOCATION, "", text).Error());
  EXPECT_STREQ(text, "0,-1");  // 32-bit figures
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(9), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_STREQ(text, "0");  // decoders differ, but the last check, of the registers, does not
  // A changed configuration register makes the register check differ as well, so the answer of
  // task 9 turns to 1.
  uint32_t reg = 0x55;
  ASSERT_FALSE(hw_.ConfigControl(t<vx_confprogtype>(0), 0x3C, &reg).Error());
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(9), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_STREQ(text, "1");
  EXPECT_EQ(calls("VornXTConfigCheck"), 2);
  // Task 6 brings the card in line with the settings, after which task 9 finds no difference.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(6), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(9), VX_DEC_BAR0, VX_DECP_SIZE, "", text).Error());
  EXPECT_STREQ(text, "0");
  // A decoder number past the card's answers the library's error.
  EXPECT_TRUE(
      hw_.TDecoderControl(t<vx_decprogtype>(1), t<vx_dectype>(40), VX_DECP_SIZE, "", text).Error());
  EXPECT_TRUE(
      hw_.TDecoderControl(t<vx_decprogtype>(10), t<vx_dectype>(200), VX_DECP_SIZE, "on", text)
          .Error());
  // A missing text buffer is refused with an error.
  EXPECT_TRUE(
      hw_.TDecoderControl(t<vx_decprogtype>(1), VX_DEC_BAR0, VX_DECP_SIZE, "", nullptr).Error());
}

// Base addresses, their upper halves and the resource window have no value names: they are set
// and read as numbers, for every decoder.
TEST_F(HwclassTasks, DecoderNumbersAreReadAndSetAsNumbers) {
  char text[HW_DEC_TEXT_SIZE] = "";
  // Input may be plain decimal, hexadecimal with 0x or a trailing \h, or binary with /b. Reading
  // gives hexadecimal with \h each time: 4026531840 comes back as f0000000\h, and binary 10100 is
  // 20, so 14\h.
  const struct {
    vx_decproptype prop;
    const char* in;
    const char* out;
  } cases[] = {
      {VX_DECP_BASEADDR, "4026531840", "f0000000\\h"},
      {VX_DECP_BASEADDR_HI, "ffff\\h", "ffff\\h"},
      {VX_DECP_RESBASE, "0x1000", "1000\\h"},
      {VX_DECP_RESSIZE, "10100/b", "14\\h"},
  };
  for (vx_dectype dec : {VX_DEC_BAR0, VX_DEC_BAR3, VX_DEC_EXPROM})
    for (const auto& c : cases) {
      // Names the input text in a failure message, since the same lines run for every decoder and
      // row.
      SCOPED_TRACE(c.in);
      ASSERT_FALSE(hw_.TDecoderControl(t<vx_decprogtype>(0), dec, c.prop, c.in, text).Error());
      const ErrorClass got = hw_.TDecoderControl(t<vx_decprogtype>(1), dec, c.prop, "", text);
      EXPECT_FALSE(got.Error()) << got.ErrStr();
      EXPECT_STREQ(text, c.out);
    }
  // A text that is not wholly a 32-bit number is refused and changes nothing.
  for (const char* bad : {"", "12ab", "fff", "0x100000000", "1\\x"}) {
    // Hexadecimal digits need a prefix or suffix, so fff fails, and \x is not a known suffix.
    // 0x100000000 is one more than the largest 32-bit value, 0xFFFFFFFF.
    SCOPED_TRACE(bad);
    EXPECT_STREQ(hw_.TDecoderControl(t<vx_decprogtype>(0), VX_DEC_BAR0, VX_DECP_BASEADDR, bad, text)
                     .ErrStr(),
                 "The value is not a number.");
  }
  // The base address set in the first row of the loop above is still there, so the refused texts
  // did not alter it.
  ASSERT_FALSE(
      hw_.TDecoderControl(t<vx_decprogtype>(1), VX_DEC_BAR0, VX_DECP_BASEADDR, "", text).Error());
  EXPECT_STREQ(text, "f0000000\\h");
}

TEST_F(HwclassTasks, SplitConditionOnOffAndCustom) {
  char text[HW_DEC_TEXT_SIZE] = "";
  // The decoder stays at BAR5, which the library calls show as split condition 2. The direct
  // library calls further down therefore pass 2 as well.
  auto split = [&](int task, const char* in) {
    return hw_.TDecoderControl(t<vx_decprogtype>(task), VX_DEC_BAR5, VX_DECP_SIZE, in, text);
  };
  ASSERT_FALSE(split(10, "On").Error());
  EXPECT_EQ(calls("VornXCTSplitCondSet(1, 2, 5, 48)"), 1);
  EXPECT_EQ(calls("VornXCTSplitCondSet(1, 2, 4, 19789)"), 1);
  // Task 11 works out the word from the values on the card and does not remember what task 10 was
  // given, as the direct changes below show.
  ASSERT_FALSE(split(11, "").Error());
  EXPECT_STREQ(text, "On");
  ASSERT_FALSE(split(10, "OFF").Error());
  ASSERT_FALSE(split(11, "").Error());
  EXPECT_STREQ(text, "Off");
  int h = 0;
  hw_.GiveHwHandle(&h);
  // Changing one field behind the back of Hwclass leaves a mixture that is neither the On nor the
  // Off setting, so the answer becomes Custom.
  VornXCTSplitCondSet(h, 2, VX_CTSPLIT_CMDS, 1);
  ASSERT_FALSE(split(11, "").Error());
  EXPECT_STREQ(text, "Custom");
  // With this field set too, task 11 succeeds but writes no text. A caller sees the old content of
  // its buffer, here the word put in just before.
  VornXCTSplitCondSet(h, 2, VX_CTSPLIT_ADDRMASK_LO, 0xF0);
  std::strcpy(text, "left");
  ASSERT_FALSE(split(11, "").Error());
  EXPECT_STREQ(text, "left");
  cardsim_log_clear();
  // A word other than on or off is not an error: the call succeeds and changes nothing.
  ASSERT_FALSE(split(10, "maybe").Error());
  EXPECT_TRUE(cardsim_log().empty());
}

TEST_F(HwclassTasks, PerformanceCountersCanBeProgrammedAndRead) {
  uint32_t v = 0;
  // The counters are programmed by task 0, the sequencer by its task 6.
  EXPECT_FALSE(hw_.PerformanceControl(t<vx_perfcntprogtype>(0), 1, 0, &v).Error());
  EXPECT_EQ(calls("VornXPerfProg(1, 1)"), 1);
  EXPECT_FALSE(hw_.SeqPerfCntControl(t<vx_sequencerprogtype>(3), 0, VX_PERFTRAN_STATE,
                                     VX_PERFCOND_CTRAINC, 0, "obs0 && !obs1 ", 0, 2)
                   .Error());
  // Programming the sequencer needs no condition, so the expression may be null for task 6.
  EXPECT_FALSE(hw_.SeqPerfCntControl(t<vx_sequencerprogtype>(6), 0, VX_PERFTRAN_STATE,
                                     VX_PERFCOND_X, 0, nullptr, 0, 0)
                   .Error());
  // The expression reaches the library exactly as given, including the blank at its end.
  EXPECT_EQ(calls("VornXPerfCondSet(1, 2, 1, \"obs0 && !obs1 \")"), 1);
  EXPECT_FALSE(hw_.PerformanceControl(t<vx_perfcntprogtype>(6), 1, 1, &v).Error());
  EXPECT_EQ(calls("VornXPerfGenSet(1, 1, 1, 1)"), 1);
  // Offline, a demo value in second x 300 + 1 .. second x 300 + 300.
  for (int i = 0; i < 20; ++i) {
    // The demo value can differ from read to read, so it is read 20 times. For second 2 the range
    // is 2 x 300 + 1 = 601 to 2 x 300 + 300 = 900.
    EXPECT_FALSE(hw_.PerformanceControl(t<vx_perfcntprogtype>(3), 0, 2, &v).Error());
    EXPECT_GE(v, 601u);
    EXPECT_LE(v, 900u);
  }
  EXPECT_TRUE(hw_.PerformanceControl(t<vx_perfcntprogtype>(4), 0, 0, &v).Error());
  EXPECT_TRUE(hw_.SeqPerfCntControl(t<vx_sequencerprogtype>(2), 5, VX_PERFTRAN_STATE, VX_PERFCOND_X,
                                    0, nullptr, 0, 0)
                  .Error());
}

TEST_F(HwclassTasks, TriggerSequencerRoundTrips) {
  const char* expr = "bus0 && obs2";
  uint32_t v = 3;
  // expr and v are captured by reference and passed by address, so the same two variables carry
  // values in for tasks 6 and 8 and out for tasks 5 and 7.
  auto seq = [&](int task, uint32_t line) {
    return hw_.TrigSeqControl(t<vx_trigseqprogtype>(task), VX_TRIGGEN_FBB, VX_TRIGTRAN_NEXTSTATE,
                              VX_TRIGCOND_TRIG, line, &expr, &v);
  };
  ASSERT_FALSE(seq(6, 2).Error());
  ASSERT_FALSE(seq(8, 2).Error());
  // Both variables are emptied before reading, so the old values cannot pass for the answer.
  expr = nullptr;
  v = 0;
  ASSERT_FALSE(seq(5, 2).Error());
  ASSERT_FALSE(seq(7, 2).Error());
  EXPECT_STREQ(expr, "bus0 && obs2");
  EXPECT_EQ(v, 3u);
  ASSERT_FALSE(seq(10, 0).Error());
  EXPECT_EQ(v, 16u);
  ASSERT_FALSE(seq(3, 0).Error());
  ASSERT_FALSE(seq(5, 2).Error());
  EXPECT_STREQ(expr, "0");
  // The sequencer is programmed through SequencerControl, not through the trigger tasks above, and
  // this has to lead to one library call.
  ASSERT_FALSE(hw_.SequencerControl(t<vx_sequencerprogtype>(6), VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0,
                                    nullptr, 0, 0)
                   .Error());
  EXPECT_EQ(calls("VornXTrigProg"), 1);
  // Lines count from 0, so VX_TRIG_LINES is the first number past the end and is refused.
  EXPECT_TRUE(seq(8, VX_TRIG_LINES).Error());
}

TEST_F(HwclassTasks, ObserverMasksAndRuleList) {
  uint32_t v = 1;
  // Task 0 stores the mask of a rule from v and task 1 reads it into v, which is set to 0 in
  // between so that the 1 has to come from the card.
  ASSERT_FALSE(hw_.ObserverControl(0, 7, &v).Error());
  v = 0;
  ASSERT_FALSE(hw_.ObserverControl(1, 7, &v).Error());
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(calls("VornXObsRuleGet(1, 7"), 2);
  EXPECT_TRUE(hw_.ObserverControl(0, 99, &v).Error());
  const char* list = nullptr;
  ASSERT_FALSE(hw_.obs_err_list(&list).Error());
  const std::string rules = list;
  // The list alternates rule names and numbers, separated by commas. One entry such as
  // INITIATOR_0,0, takes 14 characters, so the first two fill 28.
  EXPECT_EQ(rules.substr(0, 28), "INITIATOR_0,0,INITIATOR_1,1,");
  EXPECT_NE(rules.find("SEM_13,52"), std::string::npos);
  EXPECT_EQ(rules.find("ECC_0"), std::string::npos);  // mode 2 rules on a mode 1 board
  // No comma may follow the last number, or splitting the list would give an empty entry at the
  // end.
  EXPECT_NE(rules.back(), ',');
  const char* text = nullptr;
  ASSERT_FALSE(hw_.ObserverError(4, &text).Error());
  EXPECT_STREQ(text, "Target rule 0");
}

TEST_F(HwclassTasks, ResourceLockQueryTellsTheHolderAndWhetherLocked) {
  // Port and flag start with values that the query is not expected to give, so the checks show
  // that it writes both.
  vx_porttype port = VX_PORT_RS232;
  int locked = -1;
  ASSERT_FALSE(
      hw_.ResourceLockControl(t<vx_reslocktype>(3), VX_RES_ANALYZER, &port, &locked).Error());
  EXPECT_EQ(locked, 0);
  EXPECT_EQ(port, VX_PORT_UNKNOWN);
  // The address for the locked flag can be left out, as the lock and unlock tasks do here.
  ASSERT_FALSE(hw_.ResourceLockControl(t<vx_reslocktype>(0), VX_RES_ANALYZER, &port).Error());
  ASSERT_FALSE(
      hw_.ResourceLockControl(t<vx_reslocktype>(3), VX_RES_ANALYZER, &port, &locked).Error());
  EXPECT_EQ(locked, 1);
  // The holder is given as VX_PORT_CURRENT, because the lock was taken through this same
  // connection.
  EXPECT_EQ(port, VX_PORT_CURRENT);
  // Task 2 releases the lock. Once it is gone, task 1 fails, as checked below.
  ASSERT_FALSE(hw_.ResourceLockControl(t<vx_reslocktype>(2), VX_RES_ANALYZER, &port).Error());
  ASSERT_FALSE(
      hw_.ResourceLockControl(t<vx_reslocktype>(3), VX_RES_ANALYZER, &port, &locked).Error());
  EXPECT_EQ(locked, 0);
  EXPECT_TRUE(hw_.ResourceLockControl(t<vx_reslocktype>(1), VX_RES_ANALYZER, &port).Error());
  // The query has to store the holder, so a null port address is refused.
  EXPECT_TRUE(hw_.ResourceLockControl(t<vx_reslocktype>(3), VX_RES_ANALYZER, nullptr).Error());
}

TEST_F(HwclassTasks, InterruptsAndPowerUp) {
  // Each mask bit stands for one interrupt line: 0x5 is binary 101, which raises INTA and INTC and
  // leaves INTB alone.
  ASSERT_FALSE(hw_.InterruptGenerate(0x5, 1).Error());
  uint32_t a = 0, c = 0, b = 9;
  hw_.StatusRead(VX_STAT_INTA, &a);
  hw_.StatusRead(VX_STAT_INTB, &b);
  hw_.StatusRead(VX_STAT_INTC, &c);
  // Puts the mask together again from the three lines: 1 + 0 x 2 + 1 x 4 = 5. b starts at 9, so a
  // read that left it untouched would give 23.
  EXPECT_EQ(a + b * 2 + c * 4, 5u);
  // A second argument of 0 takes the named line back instead of raising it.
  ASSERT_FALSE(hw_.InterruptGenerate(0x1, 0).Error());
  hw_.StatusRead(VX_STAT_INTA, &a);
  EXPECT_EQ(a, 0u);
  EXPECT_TRUE(hw_.InterruptGenerate(0x10, 1).Error());
  // Task 1 is one that PowerUpControl does know, and it sets all defaults with a single library
  // call.
  ASSERT_FALSE(hw_.PowerUpControl(t<vx_poweruptype>(1), 0).Error());
  EXPECT_EQ(calls("VornXAllDefaultSet"), 1);
}

}  // namespace
