// The exerciser's block and attribute pages, its parameter records, the
// sequencers of the performance measures and the trigger I/O lines.
#include <functional>
#include <string>

#include "platform/cardapia/tests/fixture.h"

namespace {

// Opens one card per test and keeps its handle. The two read helpers return the current
// properties, which a line read fills from the page; a test therefore reads a line first and then
// asks for single values.
class cardapiaExerciser : public ClassicCardTest {
 protected:
  // The base class is set up first, because opening a card relies on its helper.
  void SetUp() override {
    ClassicCardTest::SetUp();
    h = open_offline(B_HW_T4473A);
  }
  // A failed read gives 0 and a recorded failure, but does not end the test.
  uint32_t block(b_blkproptype prop) {
    uint32_t value = 0;
    EXPECT_EQ(VornMasterBlockPropGet(h, prop, &value), B_OK);
    return value;
  }
  uint32_t attr(b_mattrproptype prop) {
    uint32_t value = 0;
    EXPECT_EQ(VornMasterAttrPropGet(h, prop, &value), B_OK);
    return value;
  }
  int h = B_NO_HANDLE;
};

TEST_F(cardapiaExerciser, ABlockPageHoldsTheBlocksAppendedToIt) {
  // Appending needs a page begun with VornMasterBlockPageInit; without one there is nowhere to put
  // the block.
  EXPECT_EQ(VornMasterBlockProg(h), B_ERR_RANGE) << "no page begun";
  ASSERT_EQ(VornMasterBlockPageInit(h, 3), B_OK);
  // Needed once, before the loop: programming a block keeps the current properties, so the second
  // block inherits what it does not set.
  ASSERT_EQ(VornMasterBlockPropDefaultSet(h), B_OK);
  // The addresses follow from the lengths, 0x2000 and 0x5000, so the two blocks can be told apart
  // when read back.
  for (uint32_t dwords : {2u, 5u}) {
    ASSERT_EQ(VornMasterBlockPropSet(h, B_BLK_BUSADDR, 0x1000 * dwords), B_OK);
    ASSERT_EQ(VornMasterBlockPropSet(h, B_BLK_NOFDWORDS, dwords), B_OK);
    ASSERT_EQ(VornMasterBlockProg(h), B_OK);
  }
  uint32_t last = 9;
  // Copies the stored line into the current properties, where block() then finds it.
  ASSERT_EQ(VornMasterBlockLineRead(h, 3, 0, &last), B_OK);
  EXPECT_EQ(last, 0u);
  EXPECT_EQ(block(B_BLK_NOFDWORDS), 2u);
  EXPECT_EQ(block(B_BLK_BUSCMD), B_CMD_MEM_READ) << "a default carried into the line";
  ASSERT_EQ(VornMasterBlockLineRead(h, 3, 1, &last), B_OK);
  EXPECT_EQ(last, 1u);
  EXPECT_EQ(block(B_BLK_BUSADDR), 0x5000u);
  EXPECT_EQ(VornMasterBlockLineRead(h, 3, 2, &last), B_ERR_RANGE);
  EXPECT_EQ(cardasim_block_page(h, 3).size(), 2u);

  EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_BYTEN, 16), B_ERR_RANGE);
  EXPECT_EQ(VornMasterBlockPropSet(h, static_cast<b_blkproptype>(13), 0), B_ERR_BAD_ARGUMENT);
  // With the two blocks already on the page, these lines fill it to exactly B_PAGE_LINES.
  const std::vector<cardasim_line> many(B_PAGE_LINES - 2, cardasim_line{{B_BLK_NOFDWORDS, 1}});
  ASSERT_EQ(cardasim_block_lines_append(h, many), B_OK);
  EXPECT_EQ(VornMasterBlockProg(h), B_ERR_RANGE);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Block page 3 is full");
  // The simulation's own way of appending keeps the same limit, even for an empty line.
  EXPECT_EQ(cardasim_block_lines_append(h, {cardasim_line{}}), B_ERR_RANGE);
  ASSERT_EQ(VornMasterBlockPageInit(h, 3), B_OK);
  EXPECT_TRUE(cardasim_block_page(h, 3).empty()) << "a new beginning empties the page";
}

TEST_F(cardapiaExerciser, AttributeGroupsKeepTheirOwnLines) {
  for (uint32_t g = 0; g < B_MATTR_GROUPS; ++g) {
    ASSERT_EQ(cardasim_attr_page(h, false, 0, g).size(), 1u) << "power-on page 0, group " << g;
    ASSERT_EQ(VornMasterAttrGroupLineRead(h, static_cast<b_mattrgrouptype>(g), 0, 0), B_OK);
    EXPECT_EQ(attr(B_M_DOLOOP), 1u) << "the line loops, group " << g;
    EXPECT_EQ(attr(B_M_DELAY), 0u);
  }
  for (uint32_t g = 0; g < B_TATTR_GROUPS; ++g)
    EXPECT_EQ(cardasim_attr_page(h, true, 0, g).at(0).at(B_T_DOLOOP), 1u) << "target group " << g;
  // Only page 0 was seen with a line at power-on; page 1 starts empty.
  EXPECT_TRUE(cardasim_attr_page(h, false, 1, B_MATTR_BURST).empty());
  ASSERT_EQ(VornMasterAttrPageInit(h, 2), B_OK);
  ASSERT_EQ(VornMasterAttrPropDefaultSet(h), B_OK);
  EXPECT_EQ(attr(B_M_REPEAT), 1u) << "a line runs once by default";
  ASSERT_EQ(VornMasterAttrPropSet(h, B_M_WAITS, 3), B_OK);
  ASSERT_EQ(VornMasterAttrGroupLineProg(h, B_MATTR_WAITS, 2, 0), B_OK);
  ASSERT_EQ(VornMasterAttrPropSet(h, B_M_WAITS, 5), B_OK);
  ASSERT_EQ(VornMasterAttrPropSet(h, B_M_DOLOOP, 1), B_OK);
  ASSERT_EQ(VornMasterAttrGroupLineProg(h, B_MATTR_WAITS, 2, 1), B_OK);
  EXPECT_EQ(VornMasterAttrGroupLineProg(h, B_MATTR_WAITS, 2, 3), B_ERR_RANGE) << "a gap";
  ASSERT_EQ(VornMasterAttrGroupLineRead(h, B_MATTR_WAITS, 2, 0), B_OK);
  EXPECT_EQ(attr(B_M_WAITS), 3u);
  EXPECT_EQ(attr(B_M_DOLOOP), 0u);
  ASSERT_EQ(VornMasterAttrGroupLineRead(h, B_MATTR_WAITS, 2, 1), B_OK);
  EXPECT_EQ(attr(B_M_WAITS), 5u);
  // Only the waits group was programmed on page 2. The groups have separate lines, so the delay
  // group is still empty.
  EXPECT_EQ(VornMasterAttrGroupLineRead(h, B_MATTR_DELAY, 2, 0), B_ERR_RANGE) << "not programmed";
  EXPECT_EQ(VornMasterAttrGroupLineProg(h, static_cast<b_mattrgrouptype>(9), 2, 0), B_ERR_RANGE);

  // Without a group, the line goes to every group. It takes the current properties, whose waits
  // value is still the 5 from the last successful read.
  ASSERT_EQ(VornMasterAttrLineProg(h, 2, 0), B_OK);
  for (uint32_t g = 0; g < B_MATTR_GROUPS; ++g)
    EXPECT_EQ(cardasim_attr_page(h, false, 2, g).at(0).at(B_M_WAITS), 5u) << "every group " << g;
  // The largest delay is 1023, the same limit the parameter record gives in the next test.
  EXPECT_EQ(VornMasterAttrPropSet(h, B_M_DELAY, 1024), B_ERR_RANGE);
  EXPECT_EQ(attr(B_M_DELAY), 0u) << "a refused value changes nothing";

  // The target side repeats the steps with its own pages and properties.
  ASSERT_EQ(VornTargetAttrPageInit(h, 4), B_OK);
  ASSERT_EQ(VornTargetAttrPropDefaultSet(h), B_OK);
  ASSERT_EQ(VornTargetAttrPropSet(h, B_T_TERM, 2), B_OK);
  ASSERT_EQ(VornTargetAttrGroupLineProg(h, B_TATTR_TERM, 4, 0), B_OK);
  EXPECT_EQ(cardasim_attr_page(h, true, 4, B_TATTR_TERM).at(0).at(B_T_TERM), 2u);
  EXPECT_EQ(VornTargetAttrGroupLineProg(h, static_cast<b_tattrgrouptype>(5), 4, 0), B_ERR_RANGE);
  // Selecting a page is seen in the simulated unit itself, not through a read call.
  ASSERT_EQ(VornTargetAttrPageSelect(h, 4), B_OK);
  EXPECT_EQ(cardasim_units(h).target_page, 4u);
  // Pages are numbered from 0, so B_PAGES is one too many.
  EXPECT_EQ(VornTargetAttrPageSelect(h, B_PAGES), B_ERR_RANGE);

  // Loads a whole page in one call, without a page init before it.
  ASSERT_EQ(cardasim_attr_page_load(h, false, 6, {cardasim_line{{B_M_DELAY, 7}}}), B_OK);
  // Reads another group than the one the delay belongs to, which shows that the line was stored in
  // it as well.
  ASSERT_EQ(VornMasterAttrGroupLineRead(h, B_MATTR_TRYBACK, 6, 0), B_OK);
  EXPECT_EQ(attr(B_M_DELAY), 7u) << "a loaded page fills every group";
}

TEST_F(cardapiaExerciser, ParameterRecordsGiveLimitsAndGroups) {
  const b_param_infotype* delay = nullptr;
  ASSERT_EQ(VornParamInfoGet(h, B_PARAM_MASTER_ATTR, B_M_DELAY, 0, &delay, B_ID_SEARCH), B_OK);
  // Besides its limits, a record names the attribute group whose line holds the property.
  EXPECT_EQ(delay->group, B_MATTR_DELAY);
  EXPECT_EQ(delay->max, 1023u);
  const b_param_infotype* last = nullptr;
  const b_param_infotype* repeat = nullptr;
  ASSERT_EQ(VornParamInfoGet(h, B_PARAM_MASTER_ATTR, B_M_LAST, 0, &last, B_ID_SEARCH), B_OK);
  ASSERT_EQ(VornParamInfoGet(h, B_PARAM_MASTER_ATTR, B_M_REPEAT, 0, &repeat, B_ID_SEARCH), B_OK);
  EXPECT_EQ(last->group, repeat->group) << "a burst's length and its repeat count share a line";
  EXPECT_EQ(VornParamInfoGet(h, B_PARAM_MASTER_ATTR, 11, 0, &last, B_ID_SEARCH), B_ERR_RANGE);

  const b_generic_infotype* info = nullptr;
  ASSERT_EQ(VornGenInfoGet(h, B_PARAM_TARGET_ATTR, &info), B_OK);
  const b_param_infotype* record = nullptr;
  // The last valid index is count - 1; count itself is refused below. The count comes from the
  // group's own record, so the test follows if properties are added.
  ASSERT_EQ(VornParamInfoGet(h, B_PARAM_TARGET_ATTR, info->count - 1, 0, &record, B_INDEX_SEARCH),
            B_OK);
  EXPECT_EQ(VornParamInfoGet(h, B_PARAM_TARGET_ATTR, info->count, 0, &record, B_INDEX_SEARCH),
            B_ERR_RANGE);

  // Checks a value against the limits of a property without setting it.
  EXPECT_EQ(VornParamCheck(h, B_PARAM_MASTER_BLOCK, B_BLK_CONTATTR, 1), B_OK);
  EXPECT_EQ(VornParamCheck(h, B_PARAM_MASTER_BLOCK, B_BLK_CONTATTR, 2), B_ERR_RANGE);
  // Refused because of the group, before the property or value matters.
  EXPECT_EQ(VornParamCheck(h, B_PARAM_DECODER, 0, 0), B_ERR_UNKNOWN_GROUP);
}

TEST_F(cardapiaExerciser, ConfigurationMasksAndInterrupts) {
  // At power-on the whole register is writable.
  EXPECT_EQ(cardasim_conf_reg_mask(h, 0x10), 0xFFFFFFFFu);
  ASSERT_EQ(VornConfRegMaskSet(h, 0x10, 0xFFFFF000), B_OK);
  // The value lies inside the mask 0xFFFFF000, so it must read back unchanged.
  ASSERT_EQ(VornConfRegSet(h, 0x10, 0xE0000000), B_OK);
  uint32_t value = 0;
  ASSERT_EQ(VornConfRegGet(h, 0x10, &value), B_OK);
  EXPECT_EQ(value, 0xE0000000u);
  // Writing the register leaves its mask as it was. The mask is checked through the simulation and
  // then through the public call.
  EXPECT_EQ(cardasim_conf_reg_mask(h, 0x10), 0xFFFFF000u);
  ASSERT_EQ(VornConfRegMaskGet(h, 0x10, &value), B_OK);
  EXPECT_EQ(value, 0xFFFFF000u);
  // Registers are addressed in steps of four: 0x11 and 0x0E are not aligned, and 0x100 is the
  // first offset past the 256 bytes of configuration space.
  EXPECT_EQ(VornConfRegSet(h, 0x11, 0), B_ERR_RANGE);
  EXPECT_EQ(VornConfRegMaskSet(h, 0x100, 0), B_ERR_RANGE);
  EXPECT_EQ(VornConfRegMaskGet(h, 0x0E, &value), B_ERR_RANGE);
  EXPECT_EQ(VornConfRegMaskGet(h, 0x10, nullptr), B_ERR_NULL_POINTER);

  ASSERT_EQ(VornInterruptGenerate(h, B_INTC), B_OK);
  uint32_t status = 0;
  ASSERT_EQ(VornStatusRegGet(h, &status), B_OK);
  // INTC shows up as bit 10 of the status.
  EXPECT_EQ(status, 0x400u);
  EXPECT_EQ(VornInterruptGenerate(h, static_cast<b_interrupttype>(3)), B_ERR_BAD_ARGUMENT);
  // The argument names the bits to clear, here the one just read.
  ASSERT_EQ(VornStatusRegClear(h, 0x400), B_OK);
  ASSERT_EQ(VornStatusRegGet(h, &status), B_OK);
  EXPECT_EQ(status, 0u);
}

TEST_F(cardapiaExerciser, TheObserverKeepsItsMasksOverItsDefaults) {
  // The first two numbers select bits in the low and high word, and the last one is the value they
  // get. The second call selects the exact complement, so all 64 bits are known afterwards
  // whatever they were before.
  ASSERT_EQ(VornObsMaskRegSet(h, 0x5, 0x80000000, 1), B_OK);
  ASSERT_EQ(VornObsMaskRegSet(h, 0xFFFFFFFA, 0x7FFFFFFF, 0), B_OK);
  // Gives the observer a status to lose: the defaults must clear it while the masks stay.
  ASSERT_EQ(cardasim_observer_status(h, 1, 0, 1, 0), B_OK);
  ASSERT_EQ(VornObsPropDefaultSet(h), B_OK);
  uint32_t lo = 0, hi = 0, first = 9;
  ASSERT_EQ(VornObsMaskRegGet(h, &lo, &hi), B_OK);
  EXPECT_EQ(lo, 0x5u);
  EXPECT_EQ(hi, 0x80000000u);
  ASSERT_EQ(VornObsStatusGet(h, B_OBS_FIRSTERR, &first), B_OK);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(VornObsMaskRegGet(h, &lo, nullptr), B_ERR_NULL_POINTER);
}

// Each sequencer call refuses what its unit does not have.
TEST_F(cardapiaExerciser, SequencersRefuseWhatTheyDoNotHave) {
  struct Case {
    // Names the row in a failure message, because the lambdas cannot be printed.
    const char* what;
    // Holds plain lambdas as well as the one that captures perfCond.
    std::function<b_errtype(int)> call;
    b_errtype expected;
  };
  const auto perfCond = static_cast<b_perfseqcondtype>(3);
  // Mostly pairs around a limit, such as measure 7 and 8 or output 11 and 12. An index or value
  // out of range gives B_ERR_RANGE, an unknown property or condition B_ERR_BAD_ARGUMENT. Output 12
  // is given a valid mode, so the refusal can only come from the output. The rows run in this
  // order on one handle, and the accepted ones change its settings.
  const Case cases[] = {
      {"measure 7", [](int h) { return VornPerfSeqProg(h, 7); }, B_OK},
      {"measure 8", [](int h) { return VornPerfSeqProg(h, 8); }, B_ERR_RANGE},
      {"perf transition 4",
       [](int h) { return VornPerfSeqTranPropDefaultSet(h, 0, B_PERFSEQ_LINES); }, B_ERR_RANGE},
      {"perf next state 4",
       [](int h) { return VornPerfSeqTranPropSet(h, 0, 0, B_PERFSEQ_NEXTSTATE, 4); }, B_ERR_RANGE},
      {"perf condition 3",
       [&](int h) { return VornPerfSeqTranCondPropSet(h, 0, 0, perfCond, "1"); },
       B_ERR_BAD_ARGUMENT},
      {"perf null condition",
       [](int h) { return VornPerfSeqTranCondPropSet(h, 0, 0, B_PERFSEQ_CA_EN, nullptr); },
       B_ERR_NULL_POINTER},
      {"counting mode 2", [](int h) { return VornPerfGenPropSet(h, 0, B_PERFGEN_CAMODE, 2); },
       B_ERR_RANGE},
      {"output 11 open drain",
       [](int h) { return VornTrigIOGenPropSet(h, B_TRIGIOSEQGEN_OUT_0 + 11, B_TRIGIO_OPENDRAIN); },
       B_OK},
      {"output 12",
       [](int h) { return VornTrigIOGenPropSet(h, B_TRIGIOSEQGEN_OUT_0 + 12, B_TRIGIO_INPONLY); },
       B_ERR_BAD_ARGUMENT},
      {"output mode 2", [](int h) { return VornTrigIOGenPropSet(h, B_TRIGIOSEQGEN_OUT_0, 2); },
       B_ERR_RANGE},
      {"trigger I/O condition CDEC",
       [](int h) { return VornTrigIOSeqTranCondPropSet(h, 1, B_TRIGIOSEQ_CDEC, "pt3"); }, B_OK},
      {"trigger I/O condition beyond CDEC",
       [](int h) { return VornTrigIOSeqTranCondPropSet(h, 1, B_TRIGIOSEQ_CDEC + 1, "pt3"); },
       B_ERR_BAD_ARGUMENT},
      {"trigger I/O transition 4",
       [](int h) { return VornTrigIOSeqTranPropSet(h, 4, B_TRIGIOSEQ_STATE, 0); }, B_ERR_RANGE},
      {"trigger sequencer preload",
       [](int h) { return VornTrigSeqGenPropSet(h, B_TRIGSEQGEN_CTRC_PREL, 150); }, B_OK},
      {"trigger sequencer transition beyond",
       [](int h) { return VornTrigSeqTranPropDefaultSet(h, B_TRIGSEQ_LINES); }, B_ERR_RANGE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(h), c.expected) << c.what;
  EXPECT_EQ(VornPerfSeqProg(B_NO_HANDLE, 0), B_ERR_INVALID_HANDLE);
}

TEST_F(cardapiaExerciser, ACompanionsNotesJoinTheCallLog) {
  // The log is still off, so this note is dropped and must not appear after the log is enabled.
  cardasim_log_note("not logged");
  cardasim_log_enable(true);
  ASSERT_EQ(VornMasterBlockPropDefaultSet(h), B_OK);
  // A note enters the log word for word, in order with the real calls, and does not need to name
  // an existing call.
  cardasim_log_note("VornZqtBlockGenerate(1)");
  EXPECT_EQ(cardasim_log(),
            (std::vector<std::string>{"VornMasterBlockPropDefaultSet(" + std::to_string(h) + ")",
                                      "VornZqtBlockGenerate(1)"}));
}

}  // namespace
