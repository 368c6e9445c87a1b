/*
 * Checks the permutation calls against the simulated card: what they refuse, the text they leave
 * as the card's last error, the pages they generate and the entries they log. Each test starts
 * with two freshly opened offline cards, a and b, and creates a permutation context with
 * VornZqtInit. The generating tests then set up a section with its own Init call, store fixed
 * properties and variation lists, call Generate and read the resulting page back through cardasim.
 * Both simulators hold state outside the fixture, so they are reset before and after every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cardapia/cardasim.h"
#include "platform/permlibp/permsim.h"

namespace {

class Permlibp : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    permsim_reset();
    // Loops over pointers because VornOpenAdv writes the handle through h, and the address also
    // decides the model: a is a T4473A, b a T4472A.
    for (int* h : {&a, &b}) {
      const b_hwtype hw = h == &a ? B_HW_T4473A : B_HW_T4472A;
      ASSERT_EQ(VornOpenAdv(h, B_PORT_OFFLINE, cardasim_offline_word(hw), nullptr, 1), B_OK);
    }
  }
  void TearDown() override {
    permsim_reset();
    cardasim_reset();
  }
  // Copies the text, so a later call cannot change a report already taken. A failed call is
  // recorded without ending the test and gives an empty string.
  static std::string Report(int h) {
    const char* text = nullptr;
    EXPECT_EQ(VornZqtReportWrite(h, &text), B_OK);
    return text ? text : "";
  }
  int a = B_NO_HANDLE, b = B_NO_HANDLE;
};

TEST_F(Permlibp, EachHandleHasItsOwnContextAndReport) {
  EXPECT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSWIDTH, 64), BZQT_ERR_NO_CONTEXT);
  EXPECT_STREQ(VornLastErrorStringGet(a), "No permutation context for the card");
  ASSERT_EQ(VornZqtInit(a), B_OK);
  ASSERT_EQ(VornZqtInit(b), B_OK);
  ASSERT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSWIDTH, 64), B_OK);
  ASSERT_EQ(VornZqtGenPropSet(a, BZQT_GEN_BUSSPEED, 66), B_OK);
  ASSERT_EQ(VornZqtMAttrInit(a), B_OK);
  ASSERT_EQ(VornZqtMAttrPermPropSet(a, 0, 3), B_OK);
  ASSERT_EQ(VornZqtMAttrVariationSet(a, 1, "0,1,2", 0), B_OK);
  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_MA, 1), B_OK);
  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_MACONTENT, 255), B_OK);
  EXPECT_EQ(Report(a), "ZQT Report\nBus: 64 bit, 66 MHz\nMaster attributes: 0=3\n  1: 0,1,2\n");
  // Card b has a context but no property was set on it, so its report shows the default bus and no
  // attribute section.
  EXPECT_EQ(Report(b), "ZQT Report\nBus: 32 bit, 33 MHz\n") << "the other card's context";
  // A context alone is not enough: without VornZqtTAttrInit the target section gives the same
  // error as a missing context.
  EXPECT_EQ(VornZqtTAttrPermPropSet(b, 0, 2), BZQT_ERR_NO_CONTEXT) << "target not initialised";
  EXPECT_EQ(permsim_variations(a, "master").at(1), "0,1,2");

  ASSERT_EQ(VornZqtDelete(a), B_OK);
  EXPECT_FALSE(permsim_has_context(a));
  EXPECT_TRUE(permsim_has_context(b));
  EXPECT_NE(VornZqtDelete(B_NO_HANDLE), B_OK) << "no card: refused without harm";
  EXPECT_EQ(VornZqtInit(B_NO_HANDLE), B_ERR_INVALID_HANDLE);
}

TEST_F(Permlibp, FaultsAndFilesLeaveTheirTextAsTheCardsLastError) {
  ASSERT_EQ(VornZqtInit(a), B_OK);
  permsim_log_enable(true);
  // The fault is tied to the function name, so the VornZqtMAttrInit that follows still succeeds.
  permsim_fault("VornZqtMAttrVariationSet", BZQT_ERR_NOT_VARIABLE);
  ASSERT_EQ(VornZqtMAttrInit(a), B_OK);
  EXPECT_EQ(VornZqtMAttrVariationSet(a, 4, "no", 0), BZQT_ERR_NOT_VARIABLE);
  EXPECT_EQ(VornLastErrorGet(a), BZQT_ERR_NOT_VARIABLE);
  EXPECT_STREQ(VornLastErrorStringGet(a), "injected fault in VornZqtMAttrVariationSet");
  // The refused call is logged too, and reading the last error in between has added no entry
  // behind it.
  EXPECT_EQ(permsim_log().back(),
            "VornZqtMAttrVariationSet(" + std::to_string(a) + ", 4, \"no\", 0)");
  const std::string file = ::testing::TempDir() + "permlibp_report_" +
                           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                           ".rpt";
  EXPECT_EQ(VornZqtReportFile(a, file.c_str()), B_OK);
  std::remove(file.c_str());
  EXPECT_EQ(VornZqtReportFile(a, "/nonexistent/dir/x.rpt"), B_ERR_FILE);
  EXPECT_STREQ(VornLastErrorStringGet(a), "Cannot create report file /nonexistent/dir/x.rpt");
}

TEST_F(Permlibp, GeneratedAttributePagesTakeTheValuesInTurn) {
  ASSERT_EQ(VornZqtInit(a), B_OK);
  ASSERT_EQ(VornZqtMAttrInit(a), B_OK);
  EXPECT_EQ(VornZqtMAttrGenerate(a), B_ERR_BAD_ARGUMENT) << "no page";
  ASSERT_EQ(VornZqtMAttrPermPropSet(a, 0, 5), B_OK);
  // A count before the star repeats a value: "2*1, 3" stands for 1, 1, 3 and so gives three lines.
  // The single "no" below has to serve all of them.
  ASSERT_EQ(VornZqtMAttrVariationSet(a, B_M_WAITS, "2*1, 3", 0), B_OK);
  ASSERT_EQ(VornZqtMAttrVariationSet(a, B_M_REQ64, "no", 0), B_OK);
  ASSERT_EQ(VornZqtMAttrGenerate(a), B_OK);
  const std::vector<cardasim_line> lines = cardasim_attr_page(a, false, 5, B_MATTR_WAITS);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at(B_M_WAITS), 1u);
  EXPECT_EQ(lines[2].at(B_M_WAITS), 3u);
  EXPECT_EQ(lines[1].at(B_M_REQ64), 0u);
  EXPECT_EQ(lines[1].at(B_M_DOLOOP), 0u);
  EXPECT_EQ(lines[2].at(B_M_DOLOOP), 1u) << "the group loops on its last line";
  EXPECT_EQ(lines[2].at(B_M_REPEAT), 1u) << "what the lists leave keeps the card's default";

  struct Bad {
    const char* list;
    const char* why;
  };
  // Errors in the list itself are caught when it is set. The words depend on the attribute:
  // "retry" is unknown here but valid for B_T_TERM below.
  for (const Bad& bad : {Bad{"1,,2", "Empty value in the variation list \"1,,2\""},
                         Bad{"0*1", "Bad repeat count in \"0*1\""},
                         Bad{"retry", "Unknown value \"retry\" in the variation list of 1"}}) {
    EXPECT_EQ(VornZqtMAttrVariationSet(a, B_M_WAITS, bad.list, 0), B_ERR_BAD_ARGUMENT) << bad.list;
    EXPECT_STREQ(VornLastErrorStringGet(a), bad.why);
  }
  // A well-formed number is accepted when the list is set; the attribute's limits are applied only
  // by Generate.
  ASSERT_EQ(VornZqtMAttrVariationSet(a, B_M_WAITS, "40", 0), B_OK);
  EXPECT_EQ(VornZqtMAttrGenerate(a), B_ERR_RANGE) << "beyond the attribute's limits";

  ASSERT_EQ(VornZqtTAttrInit(a), B_OK);
  ASSERT_EQ(VornZqtTAttrPermPropSet(a, 0, 2), B_OK);
  // Expands to 32 + 2 + 1 = 35 lines: indexes 0 to 31 are noterm, 32 and 33 retry (1), and 34
  // disconnect (2).
  ASSERT_EQ(VornZqtTAttrVariationSet(a, B_T_TERM, "32*noterm,  2*retry,  disconnect", 0), B_OK);
  ASSERT_EQ(VornZqtTAttrGenerate(a), B_OK);
  const std::vector<cardasim_line> target = cardasim_attr_page(a, true, 2, B_TATTR_TERM);
  ASSERT_EQ(target.size(), 35u);
  EXPECT_EQ(target[33].at(B_T_TERM), 1u);
  EXPECT_EQ(target[34].at(B_T_TERM), 2u);
}

TEST_F(Permlibp, GeneratedBlocksCoverTheRangeWithinThePage) {
  ASSERT_EQ(VornZqtInit(a), B_OK);
  ASSERT_EQ(VornMasterBlockPageInit(a, 1), B_OK);
  ASSERT_EQ(VornZqtBlockInit(a), B_OK);
  // Only the first entry names std::pair; the list's element type is deduced from it and the
  // braced entries convert to it.
  for (auto [prop, value] : {std::pair{BZQT_BLK_PAGENUM, BZQT_BLK_APPEND},
                             {BZQT_BLK_PAGESIZEMAX, 254u},
                             {BZQT_BLK_BUSADDR, 0x1000u},
                             {BZQT_BLK_DIR, 1u},
                             {BZQT_BLK_INTADDR, 0x100u},
                             {BZQT_BLK_NOFDWORDS, 14u},
                             {BZQT_BLK_COMPFLAG, 1u}})
    ASSERT_EQ(VornZqtBlockPermPropSet(a, prop, value), B_OK);
  ASSERT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_SIZE, "4,8", BZQT_ALG_PERM), B_OK);
  ASSERT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_CMDS, "mem_write, mem_readline", 0), B_OK);
  ASSERT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_BYTEN, "dword0, byte2", 0), B_OK);
  ASSERT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_ALIGN, "(%32=0), (%32=4)", 0), B_OK);
  // A remainder of 32 cannot occur when dividing by 32, so the condition is refused.
  EXPECT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_ALIGN, "(%32=32)", 0), B_ERR_BAD_ARGUMENT);
  ASSERT_EQ(VornZqtBlockGenerate(a), B_OK);
  uint32_t lines = 0;
  ASSERT_EQ(VornZqtBlockResultGet(a, BZQT_BLK_PAGESIZEACT, &lines), B_OK);
  EXPECT_EQ(lines, 3u) << "4 + 8 + the 2 left";
  const std::vector<cardasim_line> page = cardasim_block_page(a, 1);
  ASSERT_EQ(page.size(), 3u);
  // The first block takes 4 dwords, or 16 bytes, so both addresses move on by 0x10: 0x1000 to
  // 0x1010 and 0x100 to 0x110.
  EXPECT_EQ(page[1].at(B_BLK_BUSADDR), 0x1010u);
  EXPECT_EQ(page[1].at(B_BLK_INTADDR), 0x110u);
  // Byte enables are active low: "byte2" clears bit 2 of 0xF, which leaves 0xB, and "dword0"
  // clears all four bits.
  EXPECT_EQ(page[1].at(B_BLK_BYTEN), 0xBu);
  EXPECT_EQ(page[2].at(B_BLK_NOFDWORDS), 2u);
  // With direction 1 the mem_write in the command list is passed over, so every line reads.
  // Direction 0 below picks mem_write instead.
  for (const cardasim_line& line : page) EXPECT_EQ(line.at(B_BLK_BUSCMD), B_CMD_MEM_READLINE);

  // The 14 dwords would still need three blocks; the limit of one line cuts generation short
  // without an error.
  ASSERT_EQ(VornZqtBlockPermPropSet(a, BZQT_BLK_PAGESIZEMAX, 1), B_OK);
  ASSERT_EQ(VornZqtBlockPermPropSet(a, BZQT_BLK_DIR, 0), B_OK);
  ASSERT_EQ(VornZqtBlockGenerate(a), B_OK);
  ASSERT_EQ(VornZqtBlockResultGet(a, BZQT_BLK_PAGESIZEACT, &lines), B_OK);
  EXPECT_EQ(lines, 1u) << "no more lines than the page may take";
  EXPECT_EQ(cardasim_block_page(a, 1).back().at(B_BLK_BUSCMD), B_CMD_MEM_WRITE);

  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_BLK, 1), B_OK);
  ASSERT_EQ(VornZqtReportPropSet(a, BZQT_REP_BLOCKCONTENT, 255), B_OK);
  const std::string report = Report(a);
  EXPECT_NE(report.find("  block 00001000 cmd 7 dwords 4 byten 0\n"), std::string::npos) << report;
  // Only page 1 was initialised. Setting the page number succeeds, and the refusal comes from
  // Generate.
  ASSERT_EQ(VornZqtBlockPermPropSet(a, BZQT_BLK_PAGENUM, 2), B_OK);
  EXPECT_EQ(VornZqtBlockGenerate(a), B_ERR_BAD_ARGUMENT);
}

TEST_F(Permlibp, BlocksBeyondTheDataMemoryWrapToItsStart) {
  // A range as large as the data memory, from its middle.
  const b_generic_infotype* memory = nullptr;
  ASSERT_EQ(VornGenInfoGet(a, B_PARAM_DATA_MEM, &memory), B_OK);
  // The range is bytes / 4 dwords from offset bytes / 2, so its second half runs past the end. At
  // 1024 dwords a block covers 4096 bytes, and the memory may need no more than the 254 lines
  // allowed.
  const uint32_t bytes = memory->size;
  ASSERT_EQ(VornZqtInit(a), B_OK);
  ASSERT_EQ(VornMasterBlockPageInit(a, 1), B_OK);
  ASSERT_EQ(VornZqtBlockInit(a), B_OK);
  for (auto [prop, value] : {std::pair{BZQT_BLK_PAGESIZEMAX, 254u},
                             {BZQT_BLK_INTADDR, bytes / 2},
                             {BZQT_BLK_COMPOFFS, bytes / 2},
                             {BZQT_BLK_NOFDWORDS, bytes / 4}})
    ASSERT_EQ(VornZqtBlockPermPropSet(a, prop, value), B_OK);
  ASSERT_EQ(VornZqtBlockVariationSet(a, BZQT_BLK_SIZE, "1024", BZQT_ALG_PERM), B_OK);
  ASSERT_EQ(VornZqtBlockGenerate(a), B_OK) << VornLastErrorStringGet(a);
  const std::vector<cardasim_line> page = cardasim_block_page(a, 1);
  ASSERT_EQ(page.size(), bytes / 4 / 1024);
  std::vector<uint32_t> internal, compare;
  for (const cardasim_line& line : page) {
    internal.push_back(line.at(B_BLK_INTADDR));
    compare.push_back(line.at(B_BLK_COMPOFFS));
  }
  EXPECT_EQ(internal[page.size() / 2 - 1], bytes - 4096);
  EXPECT_EQ(internal[page.size() / 2], 0u) << "the second half starts at the memory's start";
  // Both offsets start at bytes / 2, so they must wrap at the same line.
  EXPECT_EQ(compare, internal);
}

TEST_F(Permlibp, ItsCallsJoinTheCardsCallLog) {
  // Enabled after SetUp, so the calls that opened the cards are not in the expected list.
  cardasim_log_enable(true);
  ASSERT_EQ(VornZqtInit(a), B_OK);
  uint32_t status = 0;
  ASSERT_EQ(VornStatusRegGet(a, &status), B_OK);
  ASSERT_EQ(VornZqtDelete(a), B_OK);
  const std::string h = std::to_string(a);
  // An entry is written on entering a call, so VornZqtInit stands before the VornIsOpen it makes
  // itself.
  EXPECT_EQ(cardasim_log(), (std::vector<std::string>{
                                "VornZqtInit(" + h + ")", "VornIsOpen(" + h + ")",
                                "VornStatusRegGet(" + h + ", ptr)", "VornZqtDelete(" + h + ")"}))
      << "the context asks the card whether it is open";
}

}  // namespace
