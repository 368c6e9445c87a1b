// The master's block page: the test range cut into aligned lines with their
// byte enables, bursts split before a lower qword half, the commands of the
// address space, the page's line budget, and permuted blocks.
#include <ostream>

#include "trace/tests/golden.h"
#include "validation/pci/tests/pcifixture.h"
#include "validation/pci/tvkzqtguard.h"

namespace {

// One block line as the card holds it.
struct Line {
  // byten follows the active-low byte enables of PCI: a set bit leaves its byte out. A start at
  // 0x1002 gives 0x3, since bytes 0 and 1 of the dword are skipped, and a two-byte tail gives 0xC.
  uint32_t address, dwords, byten, intAddr;
  bool operator==(const Line& o) const {
    return address == o.address && dwords == o.dwords && byten == o.byten && intAddr == o.intAddr;
  }
};
// GoogleTest finds this by argument-dependent lookup when a page comparison fails. The hex flag
// covers the dword count too, so ten dwords print as a.
void PrintTo(const Line& l, std::ostream* os) {
  *os << std::hex << "{0x" << l.address << ", " << l.dwords << " dwords, byten 0x" << l.byten
      << ", int 0x" << l.intAddr << "}";
}

class BlockTest : public PCIRunTest {
 protected:
  void SetUp() override {
    PCIRunTest::SetUp();
    // With the internal base at 0, the data memory address of a line is its bus address rounded
    // down to a dword, which is what the expected tables hold. A test that needs another base sets
    // the property again before Setup.
    card->Props()[pMasterAddressInternal] = 0u;
  }
  // The block page's lines, and one property of each.
  std::vector<Line> Page() const {
    std::vector<Line> lines;
    for (const cardasim_line& l : cardasim_block_page(h, kPage)) {
      lines.push_back(
          {l.at(B_BLK_BUSADDR), l.at(B_BLK_NOFDWORDS), l.at(B_BLK_BYTEN), l.at(B_BLK_INTADDR)});
    }
    return lines;
  }
  std::vector<uint32_t> Each(b_blkproptype prop) const {
    std::vector<uint32_t> values;
    for (const cardasim_line& l : cardasim_block_page(h, kPage)) values.push_back(l.at(prop));
    return values;
  }
  void Setup(TVKTestCard::EMasterMode mode, const BAddress& range) {
    Prepare(mode, range);
    card->MasterBlockSetup(range);
  }
  static constexpr uint32_t kPage = 1;  // master.blockpage's default
};

TEST_F(BlockTest, TheRangeBecomesAlignedLines) {
  struct Case {
    const char* name;
    TVKTestCard::EMasterMode mode;
    BAddress::EAddressSpace space;
    uint32_t address, size;
    uint8_t width;
    bool restrict64;
    std::vector<Line> lines;
  };
  const auto write = TVKTestCard::mm_WRITE, read = TVKTestCard::mm_READ;
  const auto mem = BAddress::as_MEM, io = BAddress::as_IO;
  // The split cases turn on where the last dword lies. From 0x2004, 40 bytes end at 0x202C, so the
  // last dword at 0x2028 is a lower qword half, and the burst is cut at 0x2020 into 7 and 3
  // dwords. From 0x2000 the last dword is at 0x2024, an upper half, and the line stays whole. The
  // 16 bytes from 0x2004 also end in a lower half, at 0x2010, but these 4 dwords are left as one
  // line.
  const Case cases[] = {
      {"head and body",
       write,
       mem,
       0x1002,
       10,
       64,
       false,
       {{0x1002, 1, 0x3, 0x1000}, {0x1004, 2, 0x0, 0x1004}}},
      {"head alone", write, mem, 0x1001, 3, 64, false, {{0x1001, 1, 0x1, 0x1000}}},
      {"body and tail",
       write,
       mem,
       0x1000,
       6,
       64,
       false,
       {{0x1000, 1, 0x0, 0x1000}, {0x1004, 1, 0xC, 0x1004}}},
      {"head, body and tail",
       write,
       mem,
       0x1003,
       7,
       32,
       false,
       {{0x1003, 1, 0x7, 0x1000}, {0x1004, 1, 0x0, 0x1004}, {0x1008, 1, 0xC, 0x1008}}},
      {"ends in an upper half", read, mem, 0x2000, 40, 64, false, {{0x2000, 10, 0x0, 0x2000}}},
      {"split on a 64-bit bus",
       read,
       mem,
       0x2004,
       40,
       64,
       false,
       {{0x2004, 7, 0x0, 0x2004}, {0x2020, 3, 0x0, 0x2020}}},
      {"32-bit bus", read, mem, 0x2004, 40, 32, false, {{0x2004, 10, 0x0, 0x2004}}},
      {"32-bit bus restricted",
       read,
       mem,
       0x2004,
       40,
       32,
       true,
       {{0x2004, 7, 0x0, 0x2004}, {0x2020, 3, 0x0, 0x2020}}},
      {"too short to split", read, mem, 0x2004, 16, 64, false, {{0x2004, 4, 0x0, 0x2004}}},
      {"I/O never splits", write, io, 0x2004, 40, 64, false, {{0x2004, 10, 0x0, 0x2004}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Width and restriction stay on the card from one pass to the next, so each case sets both
    // before the set-up uses them.
    card->m_location.SetBusWidth(c.width);
    ASSERT_EQ(VornMasterGenPropSet(h, B_MGEN_64BIT_RESTRICTION_ENABLE, c.restrict64), B_OK);
    Setup(c.mode, BAddress(c.address, 0, c.space, c.size));
    EXPECT_EQ(Page(), c.lines);
    for (uint32_t compare : Each(B_BLK_COMPFLAG)) EXPECT_EQ(compare, 0u) << "compares only in WRC";
  }
}

TEST_F(BlockTest, EachSpaceHasItsCommands) {
  Setup(TVKTestCard::mm_WRITE, BAddress(0x1000, 0, BAddress::as_IO, 8));
  EXPECT_EQ(Each(B_BLK_BUSCMD), std::vector<uint32_t>{B_CMD_IO_WRITE});
  Setup(TVKTestCard::mm_READ, BAddress(0x1000, 0, BAddress::as_IO, 8));
  EXPECT_EQ(Each(B_BLK_BUSCMD), std::vector<uint32_t>{B_CMD_IO_READ});

  card->Props()[pMasterBlockCmdWrite] = "B_CMD_MEM_WRITEINVALIDATE";
  card->Props()[pMasterBlockCmdRead] = "B_CMD_MEM_READLINE";
  Setup(TVKTestCard::mm_WRC, BAddress(0x1000, 0, BAddress::as_MEM, 8));
  EXPECT_EQ(Each(B_BLK_BUSCMD), (std::vector<uint32_t>{15, 14, 15, 14}));
  EXPECT_TRUE(card->NewLog().empty()) << "the settings are memory commands";
  // The settings' enumerations hold no other commands, so the override of a
  // non-memory command never shows here.

  Prepare(TVKTestCard::mm_WRITE, BAddress(0x1000, 0, BAddress::as_CONF, 8));
  EXPECT_EQ(ErrorOf([&] { card->MasterBlockSetup(BAddress(0x1000, 0, BAddress::as_CONF, 8)); }),
            "Card Error: Invalid address space for test");
  EXPECT_EQ(cardasim_log(), std::vector<std::string>{"VornIsOpen(" + std::to_string(h) + ")"})
      << "nothing programmed";
}

TEST_F(BlockTest, WriteReadCompareWritesAndReadsTwice) {
  card->Props()[pMasterAddressInternal] = 0x100u;
  // The 16 bytes give a pair of 4 dwords at internal 0x100 + 0x1004 = 0x1104. The second pair
  // starts at 0x110C and is 8 bytes shorter, hence 2 dwords. The high address dword of 1 puts the
  // target above 4 GB, which takes dual address cycles.
  Setup(TVKTestCard::mm_WRC, BAddress(0x1004, 1, BAddress::as_MEM, 16));
  // The second pair 8 bytes further into the data memory, at the same bus address.
  EXPECT_EQ(Page(), (std::vector<Line>{{0x1004, 4, 0, 0x1104},
                                       {0x1004, 4, 0, 0x1104},
                                       {0x1004, 2, 0, 0x110C},
                                       {0x1004, 2, 0, 0x110C}}));
  // Only the reads compare, and they do so against the data memory their write was sent from, so
  // the compare offset equals the internal address.
  EXPECT_EQ(Each(B_BLK_COMPFLAG), (std::vector<uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(Each(B_BLK_COMPOFFS), (std::vector<uint32_t>{0x1104, 0x1104, 0x110C, 0x110C}));
  EXPECT_EQ(Each(B_BLK_BUSADDR_HI), (std::vector<uint32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Each(B_BLK_BUSDAC), (std::vector<uint32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Each(B_BLK_ATTRPAGE), (std::vector<uint32_t>{0, 0, 0, 0})) << "no attribute set-up";
  EXPECT_EQ(Each(B_BLK_CONTATTR), (std::vector<uint32_t>{1, 1, 1, 1})) << "the card accepts it";

  // Near the end of the data memory the range shrinks to what is left.
  card->Props()[pMasterAddressInternal] = card->GetDataMemSize() - 12;
  // 12 bytes are left in the data memory, so the 0x40 bytes become 3 dwords; the second pair
  // starts 8 bytes later, where 4 bytes, 1 dword, remain.
  Setup(TVKTestCard::mm_WRC, BAddress(0, 0, BAddress::as_MEM, 0x40));
  EXPECT_EQ(Each(B_BLK_NOFDWORDS), (std::vector<uint32_t>{3, 3, 1, 1}));
}

TEST_F(BlockTest, AFullPageEndsTheSetUpWithoutErrorState) {
  Prepare(TVKTestCard::mm_WRITE, BAddress(0x1000, 0, BAddress::as_MEM, 10));
  ASSERT_EQ(VornMasterBlockPageInit(h, kPage), B_OK);
  // The range needs two lines, a head at 0x1002 and a body at 0x1004. The budget is passed by
  // reference and counts down per line: the head takes it to 0 and the body finds nothing left.
  uint32_t budget = 1;
  EXPECT_EQ(ErrorOf([&] {
              card->BlockTransferSetup(BAddress(0x1002, 0, BAddress::as_MEM, 10), 10, 0,
                                       B_CMD_MEM_WRITE, false, budget);
            }),
            "Card Error: Pagesize exceeded");
  EXPECT_EQ(budget, 0u);
  EXPECT_EQ(Page().size(), 1u) << "the line programmed before stays";
  // Unlike a failed driver call, a full page only throws; the card's state and its collected
  // errors stay as they were.
  EXPECT_NE(card->Status(), TVKBase::st_ERROR);
  EXPECT_FALSE(card->GetErr()) << "not collected";
}

TEST_F(BlockTest, PermutedBlocksComeFromThePermutationLibrary) {
  card->Props()[pUseZqt] = true;
  card->Props()[pMasterBlockpage] = 3u;
  Prepare(TVKTestCard::mm_WRC, BAddress(0x1000, 0, BAddress::as_MEM, 0x20));
  // The guard has to be initialised on the card's handle before the set-up, and it stays in scope
  // for the later runs of this test.
  TVKZqtGuard guard;
  ASSERT_TRUE(guard.Init(h));
  cardasim_log_clear();
  card->MasterBlockSetup(BAddress(0x1000, 0, BAddress::as_MEM, 0x20));
  EXPECT_GOLDEN("blocksetup_zqt_wrc.txt", LogText());
  const std::vector<cardasim_line> page = cardasim_block_page(h, 3);
  ASSERT_GE(page.size(), 4u);
  EXPECT_EQ(page.back().at(B_BLK_COMPFLAG), 1u) << "the permuted read compares";

  // The block lists stop at the first the library refuses.
  Prepare(TVKTestCard::mm_WRITE, BAddress(0x1000, 0, BAddress::as_MEM, 0x20));
  permsim_fault("VornZqtBlockVariationSet", B_ERR_RANGE);
  EXPECT_NE(ErrorOf([&] {
              card->MasterBlockSetup(BAddress(0x1000, 0, BAddress::as_MEM, 0x20));
            }).find("VornZqtBlockVariationSet"),
            std::string::npos);
  EXPECT_EQ(CallsOf("VornZqtBlockVariationSet").size(), 1u);
  EXPECT_TRUE(CallsOf("VornZqtBlockGenerate").empty());
  card->SetState(TVKBase::st_IDLE);

  Prepare(TVKTestCard::mm_READ, BAddress(0x1000, 0, BAddress::as_IO, 0x20));
  card->MasterBlockSetup(BAddress(0x1000, 0, BAddress::as_IO, 0x20));
  // pUseZqt is still on here, so the address space alone keeps the library out; the 0x20 bytes fit
  // one plain line of page 3.
  EXPECT_EQ(cardasim_block_page(h, 3).size(), 1u) << "I/O is never permuted";
  EXPECT_TRUE(CallsOf("VornZqtBlockInit").empty());
}

}  // namespace
