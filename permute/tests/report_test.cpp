// The permutation report: layout, sections, contents limit and file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "permute/tests/fixture.h"
#include "permute/zqt_report.h"
#include "platform/hostclock/hostclock.h"

namespace {

// Compares report text with expected text: one report as a whole, the others by searching for
// single sections or lines. The report prints the current date and time, so this clock and a fixed
// time zone make it repeatable. ReportTest puts the clock in place before the card is opened,
// takes it out again at the end, and offers helpers that enable one part, write the report and cut
// a section out of it. A test first sets lists and report properties, then writes, since each
// report is made from the settings of that moment.
class FixedClock : public HostClock {
 public:
  std::time_t Now() override { return 1700000000; }  // 14-Nov-2023, 22:13:20 UTC
};

class ReportTest : public ZqtTest {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the new TZ value; changing the environment alone need not
    // affect local time conversion.
    tzset();
    HostClock::Set(&clock_);
    ZqtTest::SetUp();
  }
  void TearDown() override {
    // The clock is a member of the fixture, so it must be withdrawn before the fixture is
    // destroyed.
    HostClock::Set(nullptr);
    ZqtTest::TearDown();
  }
  // Switches on the part with the given id and the other four off. The loop relies on the five ids
  // being consecutive, with Use CI Beh as the highest, though it isn't last in place order.
  void only(uint32_t use) {
    for (uint32_t u = VXZQT_GEN_USE_RIBLK; u <= VXZQT_GEN_USE_CIBEH; ++u)
      ASSERT_EQ(VornXZqtGenSet(h, u, u == use), VX_OK);
  }
  std::string report() {
    char* text = nullptr;
    EXPECT_EQ(VornXZqtReportWrite(h, &text), VX_OK);
    return text ? text : "";
  }
  // The report from the line starting with from up to (not with) to.
  std::string part(const std::string& from, const std::string& to) {
    // Writes a new report on each call, so a section reflects the settings made just before.
    const std::string r = report();
    const size_t a = r.find(from);
    // Returns a readable text instead of an empty one, so a failed comparison shows which heading
    // was not found.
    if (a == std::string::npos) return "missing " + from;
    // The end mark is searched behind the start text, so it can't match inside it. If it doesn't
    // occur, the length becomes huge and substr cuts it to the rest of the report.
    return r.substr(a, r.find(to, a + from.size()) - a);
  }
  FixedClock clock_;
};

// One part, one permuted list, Contents 3: the whole layout.
const char* const kRTReport = R"(

PCI-X Protocol Permutator & Randomizer
======================================
Report generated on 14-Nov-2023, 22:13:20 h
-------------------------------------------------------------------------------

Hardware Properties
-------------------
   HW Type .................................................... T4475A
   Connection ................................................. Offline

Generic Properties
------------------
   Use RI Blk ................................................. No
   Use RI Beh ................................................. No
   Use RT Beh ................................................. Yes
   Use CI Beh ................................................. No
   Use CT Beh ................................................. No
   Algorithm .................................................. Perm
   Preset ..................................................... Default
   Level ...................................................... Data
   Bus Speed .................................................. 66000000
   Bus Width .................................................. 64
   Seed ....................................................... 0
   Xfer clocks ................................................ 0
   ADB Limitation ............................................. No

Report Properties
-----------------
   Cardapi .................................................... No
   Contents ................................................... 3

-------------------------------------------------------------------------------


Requester Target Behavior Variation
===================================

Requester Target Behavior
-------------------------
   First Perm ................................................. 1
   Tuples ..................................................... 3

Variation Information
---------------------

   Group 0 ...................... HW Groups G0, G1, G2, G3, G4  R = 2
	decspeed     : fix = <B>
	ack64        : fix = <YES>
	initial      : fix = <ACCEPT>
	latency      : permutated, 2 values = <4,5>
	subseq       : fix = <ACCEPT>
	subseqphase  : fix = <0>
   ............................................................ covered.

Requester Target Behavior Result
--------------------------------
   Last Permutation ........................................... 2
   Last tuples Permutation .................................... 2

Requester Target Behavior Variation
-----------------------------------
   Number of Permutations ..................................... 2

---------------
    P |    l
    e |    a
    r |    t
    m |    e
    n |    n
    u |    c
    m |    y
---------------
    1 |    4
    2 |    5

-------------------------------------------------------------------------------
<End of ZQT Report>
)";

// Only the latency list has two values, so there are two permutations, one per value, and the
// table fits below the limit of 3 without a closing note. Spaces, tabs and the leading empty line
// all count in this comparison.
TEST_F(ReportTest, WholeReportOfOnePart) {
  only(VXZQT_GEN_USE_RTBEH);
  ASSERT_EQ(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, "4,5"), VX_OK);
  ASSERT_EQ(VornXZqtReportSet(h, VXZQT_REPORT_CONTENTS, 3), VX_OK);
  EXPECT_EQ(report(), kRTReport);
}

// The full table has 11 rows here. Contents 3 stops after three rows and adds a note, 11 and 12
// print it completely without a note, and 0 leaves out even the number of permutations.
TEST_F(ReportTest, ContentsLimitsThePermutationTable) {
  only(VXZQT_GEN_USE_RTBEH);
  ASSERT_EQ(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, "1,2,3,4,5,6,7,8,9,10"), VX_OK);
  // The same title also stands above the part, underlined with equals signs; the dashes select the
  // later section that holds the table.
  const std::string heading = "Requester Target Behavior Variation\n---";
  const struct {
    uint32_t contents;
    int rows;
    bool ended;
  } cases[] = {{0, 0, false}, {3, 3, true}, {11, 11, false}, {12, 11, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(VornXZqtReportSet(h, VXZQT_REPORT_CONTENTS, c.contents), VX_OK);
    // The end mark has more dashes than the heading's underline and the table's own rules, so it
    // only matches the long separator after the table.
    const std::string table = part(heading, "\n---------------------------------------------");
    int rows = 0;
    // Row numbers are right-aligned to five columns, so one digit needs four spaces in front and
    // two digits need three. The newline ties the match to the start of a row.
    for (int k = 1; k <= 11; ++k)
      rows += table.find("\n" + std::string(k < 10 ? "    " : "   ") + std::to_string(k) + " |") !=
              std::string::npos;
    EXPECT_EQ(rows, c.rows) << c.contents;
    EXPECT_EQ(
        table.find("\n    Printout ended due to user setting of contents\n") != std::string::npos,
        c.ended)
        << c.contents;
    EXPECT_EQ(table.find("Number of Permutations") != std::string::npos, c.contents > 0);
  }
}

TEST_F(ReportTest, CardapiShowsDefineNames) {
  only(VXZQT_GEN_USE_CTBEH);
  ASSERT_EQ(VornXZqtReportSet(h, VXZQT_REPORT_CARDAPI, 1), VX_OK);
  const std::string r = report();
  // Dots up to columns 33 and 63 around the define name.
  const std::string seed =
      "   Seed " + std::string(25, '.') + " VXZQT_GEN_SEED " + std::string(14, '.') + " 0\n";
  // Three spaces, the name and a space make 8 columns, and 25 dots fill up to 33. The define name
  // with its spaces reaches 49, and 14 more dots reach 63.
  EXPECT_NE(r.find(seed), std::string::npos);
  EXPECT_EQ(r.find("Requester Target"), std::string::npos);  // disabled: no section
  EXPECT_NE(r.find("Completer Target Behavior Variation\n==="), std::string::npos);
  EXPECT_EQ(r.substr(r.size() - 20), "<End of ZQT Report>\n");
}

// The 128-byte case shows the arithmetic: 128 bytes are 32 phases of four bytes, or 33 when the
// start is not aligned, and 16 or 17 phases of eight bytes. That gives the four lengths 16, 17, 32
// and 33. The iterations fit 128 divided by the byte count, less one: 0 for 128, 1 for 64 and 127
// for 1.
TEST_F(ReportTest, ByteCountPeriodsAndAlignments) {
  only(VXZQT_GEN_USE_RIBEH);
  const struct {
    const char* list;
    std::string text;
  } cases[] = {
      {"128",
       "Bytecount List: 128\n"
       " 128 (32 bit):    32    33    33    33\n"
       "     (64 bit):    16    17    17    17    17    17    17    17\n"
       "All possible number of data phases:\n   16   17   32   33\n"
       "Total number of different transfer lengths: 4\n\n"
       "Period Byte Count: 80\\h\nPeriod Iterations: 0\n\n"},
      {"64", "Period Byte Count: 80\\h\nPeriod Iterations: 1\n\n"},
      {"4096", "4096 (32 bit):  1024  1025  1025  1025\n"},
      // One byte per step reaches every alignment at step 126 (total 127).
      {"1",
       "Period Byte Count: 80\\h\nPeriod Iterations: 127\n\n"
       "Minimum Byte Count to reach all alignments: 7f\\h\n"
       "Minimum Iterations to reach all alignments: 126\n\n"
       "Minimum Byte count 7f\\h reached after 127 iterations.\n\n"},
      {"3,5", "Length of bytecount list 2\nBytecount List: 3, 5\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_BYTECOUNT, c.list), VX_OK);
    EXPECT_NE(report().find(c.text), std::string::npos) << c.list << "\n" << report();
  }
}

// Starts with a file that already has text, so an append instead of a replacement would show up in
// the comparison.
TEST_F(ReportTest, FileReplacesItsContentsAndRefusesABadPath) {
  only(VXZQT_GEN_USE_RTBEH);
  const std::string path = ::testing::TempDir() + "zqt_report.txt";
  { std::ofstream(path) << "old text that is longer than nothing"; }
  ASSERT_EQ(VornXZqtReportFile(h, path.c_str()), VX_OK);
  std::stringstream file;
  file << std::ifstream(path).rdbuf();
  // Compares with a second report written later, which can only be equal because the clock stands
  // still.
  EXPECT_EQ(file.str(), report());
  std::remove(path.c_str());
  // The directory doesn't exist, so opening the file fails, and the error text must name the path.
  const std::string bad = ::testing::TempDir() + "no/such/dir/r.txt";
  EXPECT_EQ(VornXZqtReportFile(h, bad.c_str()), VX_ERR_REPORT_FILE);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_REPORT_FILE);
  EXPECT_NE(std::string(VornXLastErrorStringGet(h)).find(bad), std::string::npos);
}

TEST_F(ReportTest, AFailingStepEndsTheReport) {
  cardsim_fault("VornXGetPortFromHandle", VX_ERR_NOT_CONNECTED);
  char* text = nullptr;
  EXPECT_EQ(VornXZqtReportWrite(h, &text), VX_ERR_NOT_CONNECTED);
  // A failed write must not hand out a partial report.
  EXPECT_EQ(text, nullptr);
  ASSERT_EQ(VornXZqtRIBlkListSet(h, VXZQT_RIBLK_NUMBYTES, "8"), VX_OK);
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 1), VX_OK);
  ASSERT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_BUSADDR_LO, 0x1071), VX_OK);
  // This write gets past the step that failed before and ends in the block part, which is enabled
  // by default. Address 0x1071 lies 15 bytes below 0x1080, the next multiple of 128, and ADB
  // Limitation is on.
  EXPECT_EQ(VornXZqtReportWrite(h, &text), VX_ERR_ADB_LIMIT);
}

}  // namespace
