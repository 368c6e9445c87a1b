/*
 * Checks the status reports twice: as plain text built from a fake source, and in the status
 * window on the simulated card. The report functions ask a StatusSource for numbered values, card
 * answers and settings, so FakeStatus can stage one situation with a few map entries. The window
 * tests set values in the card simulation before the window opens, as the report is read at
 * opening and again on Clear.
 */
#include <map>

#include "gui/pcix/status_report.h"
#include "gui/pcix/status_win.h"
#include "gui/pcix/tests/pcix_fixture.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"
#include "trace/tests/golden.h"

namespace {

// Status values and answers set by the test; anything not set fails to read.
class FakeStatus : public StatusSource {
 public:
  // Keyed by status code. A code left out reads as nullopt, which is how a test stages a failed
  // read.
  std::map<uint32_t, uint32_t> values;
  std::map<std::string, std::string> answers;
  std::optional<uint32_t> Status(uint32_t code) override {
    const auto it = values.find(code);
    return it == values.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  }
  std::optional<std::string> CardCommand(const char* command) override {
    const auto it = answers.find(command);
    return it == answers.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // Shares the answers map with CardCommand, but a missing key gives an empty text here and not a
  // failure, so an unset setting can be told from a failed command.
  std::string Ini(const char* key) override {
    const auto it = answers.find(key);
    return it == answers.end() ? "" : it->second;
  }
  std::string HardwareName() override { return "T4475A"; }
};

TEST(StatusReportTest, ExerciserCompareError) {
  FakeStatus s;
  // The values can be followed into the text: 0x1 under code 2 and 0x10 under code 3 print as the
  // address 0x00000001 00000010, 0xdead under 7 is the low word of the actual data and 0xbeef
  // under 9 that of the expected data.
  s.values = {{47, 4},     {45, 1},  {18, 0},    {0, 1},   {17, 1},   {15, 1},     {16, 0},
              {3, 0x10},   {2, 0x1}, {1, 7},     {4, 0x3}, {14, 1},   {7, 0xdead}, {6, 0x2},
              {9, 0xbeef}, {8, 0x2}, {10, 0x12}, {11, 3},  {12, 0xf}, {13, 0xff}};
  EXPECT_EQ(ExerciserReport(s),
            "Exerciser running.\n"
            "Initiator abort occurred.\n"
            "Compare error occurred:\n"
            "\tResource: Datagenerator (of Initiator)\n"
            "\tAddress: 0x00000001 00000010\n"
            "\tCommand: MEM_WRITE (7)  ExtCommand: 3\n"
            "\tTransfersize: 64 Bit\n"
            "\tActual   Data: 0x00000002 0000dead\n"
            "\tExpected Data: 0x00000002 0000beef\n"
            "\tDataphase,Datasubphase: 0x12,3\n"
            "\tByteEnables in attribute-,dataphase: 0x000f, 00ff\n");
  // The assignment replaces the whole map, so the compare error's details from above can no longer
  // be read. The report must end without needing them.
  s.values = {{47, 1}, {0, 0}, {17, 0}};
  EXPECT_EQ(ExerciserReport(s), "Exerciser stopped.\n") << "no compare error: nothing more";
}

TEST(StatusReportTest, AnalyzerStates) {
  FakeStatus s;
  // No values are set yet, so the first read already fails and not even a heading is written.
  EXPECT_EQ(AnalyzerReport(s), "") << "a failed read ends the report";
  // For a triggered analyzer the observer's text comes from VornXObsStatusGet(). VornXObsRead()
  // has an empty answer, which still counts as a success; leaving it out would make that command
  // fail.
  s.values = {{27, 1}, {28, 1}};
  s.answers = {{"VornXObsRead()", ""}, {"VornXObsStatusGet()", "Observer: no errors\n"}};
  EXPECT_EQ(AnalyzerReport(s), "Analyzer triggered.\nObserver: no errors\n");
  // The count is printed in hexadecimal with eight digits: 0x1000, or 4096 lines, appears as
  // 0x00001000.
  s.values = {{27, 0}, {31, 0x1000}};
  EXPECT_EQ(AnalyzerReport(s), "Analyzer stopped:\n\t0x00001000 lines captured.\n");
}

// The connection line by port setting; a stored parallel port is named as one.
TEST(StatusReportTest, ConnectionLines) {
  // The cases also cover settings that are incomplete: the port name is accepted in lower case,
  // USB without a number gives no connection line at all, and a missing port falls to RS232 with
  // the stored COM number.
  const struct {
    std::map<std::string, std::string> ini;
    const char* line;
  } cases[] = {
      {{{"TestcardConfig.HostIF.Port", "pci"}}, "\nConnection: PCI-X"},
      {{{"TestcardConfig.HostIF.Port", "USB"}, {"TestcardConfig.HostIF.USB", "130"}},
       "\nConnection: USB 130"},
      {{{"TestcardConfig.HostIF.Port", "USB"}}, ""},
      {{{"TestcardConfig.HostIF.Port", "PARALLEL"}, {"TestcardConfig.HostIF.Lpt", "1"}},
       "\nConnection: Parallel on LPT1"},
      {{{"TestcardConfig.HostIF.Com", "2"}}, "\nConnection: RS232 on COM2"},
  };
  for (const auto& c : cases) {
    FakeStatus s;
    s.answers = c.ini;
    const std::string report = CardReport(s);
    // Only the part before the DIP section is compared, so the lines after it may change without
    // touching these cases.
    EXPECT_EQ(report.substr(0, report.find("\n\nDIP")), std::string("Hardware: T4475A") + c.line)
        << c.line;
  }
}

using StatusWinTest = PcixTest;

// The card status of the simulated card with its status values set.
TEST_F(StatusWinTest, CardStatusOfTheSimulatedCard) {
  Frame();
  TheFrame->ReadHwInfo();
  // The simulation is addressed by the session's own handle, so the values land on the same card
  // that the window will read.
  const int handle = TheFrame->Session()->hw_handle();
  const std::pair<vx_statustype, uint32_t> values[] = {{VX_STAT_RESETCODE, 5},
                                                       {VX_STAT_BUSWIDTH, 32},
                                                       {VX_STAT_BUSSPEED, 133000000},
                                                       {VX_STAT_PLLSPEED, 133000000},
                                                       {VX_STAT_CLK, 0},
                                                       {VX_STAT_INVISIBLE, 1},
                                                       {VX_STAT_USRSETT, 1},
                                                       {VX_STAT_STDRECOVR, 0},
                                                       {VX_STAT_INTB, 1},
                                                       {VX_STAT_DIAG_FANSPEED, 42},
                                                       {VX_STAT_DIAG_ASICTEMP, 37},
                                                       {VX_STAT_DIAG_LM87TEMP, 25},
                                                       {VX_STAT_DIAG_STATUS, 3},
                                                       {VX_STAT_DIAG_V5, 5012},
                                                       {VX_STAT_DIAG_V12, 11987},
                                                       {VX_STAT_DIAG_VIO, 3300},
                                                       {VX_STAT_DIAG_VCC, 3310},
                                                       {VX_STAT_DIAG_VCORE, 1505},
                                                       {VX_STAT_DIAG_VCCP2, 2495},
                                                       {VX_STAT_DIAG_VBOARD, 12050}};
  // ASSERT stops the test at the first value the simulation refuses; otherwise the golden text
  // would differ for a reason that is hard to see.
  for (const auto& [item, value] : values)
    ASSERT_EQ(cardsim_status_set(handle, item, value), VX_OK);
  NDWin* w = TheFrame->Handle(WinKind::CardStatus)->PopUp();
  ASSERT_NE(w, nullptr);
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the text after the bracket open.
  EXPECT_EQ(w->QueryText().rfind("Card Status (", 0), 0u);
  EXPECT_FALSE(w->GetNamedWgt("PButClear")->IsVisible());
  EXPECT_GOLDEN("card_status.txt", w->GetNamedWgt("MTEdStatus")->QueryText());
  h.SavePng(w, PngPath("runopt.WinCompareStatus-card"));
  // A second PopUp must return the window already open, while the exerciser mode below gets a
  // window of its own.
  EXPECT_EQ(TheFrame->Handle(WinKind::CardStatus)->PopUp(), w) << "one window a mode";
  NDWin* ex = TheFrame->Handle(WinKind::ExerciserStatus)->PopUp();
  EXPECT_NE(ex, w);
  EXPECT_EQ(ex->QueryText().rfind("Exerciser Status (", 0), 0u);
  h.Close(w);
  // The handle must let go of its window on closing, or a later PopUp could work with one that is
  // gone.
  EXPECT_EQ(TheFrame->Handle(WinKind::CardStatus)->Window(), nullptr);
}

// Clear in the exerciser mode clears the compare error and reads the report again.
TEST_F(StatusWinTest, ClearClearsTheModesErrors) {
  Frame();
  const int handle = TheFrame->Session()->hw_handle();
  // Both values are set before PopUp, because the compare error has to be in the first report for
  // Clear to have something to remove.
  cardsim_status_set(handle, VX_STAT_TEST, 1);
  cardsim_status_set(handle, VX_STAT_CMP_FAIL, 1);
  NDWin* w = TheFrame->Handle(WinKind::ExerciserStatus)->PopUp();
  const std::string before = w->GetNamedWgt("MTEdStatus")->QueryText();
  EXPECT_NE(before.find("Compare error occurred:\n"), std::string::npos) << before;
  h.SavePng(w, PngPath("runopt.WinCompareStatus-exerciser"));
  h.Press(w, "PButClear");
  EXPECT_EQ(w->GetNamedWgt("MTEdStatus")->QueryText().find("Compare error"), std::string::npos);
}

}  // namespace
