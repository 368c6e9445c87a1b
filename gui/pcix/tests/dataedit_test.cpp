/*
 * Tests the editor of the card's data memory against a simulated card. Most tests open it through
 * the frame's handle, press buttons or ask its grid source for a cell, and then compare the calls
 * in the kit's transcript. The source reads memory in ranges, so the transcript shows which
 * addresses a cell request fetched. The last test runs the whole program instead, with its steps
 * posted before RunProgram starts.
 */
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "gui/pcix/pcix_dataedit.h"
#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/shell/help_win.h"
#include "gui/shell/program.h"
#include "gui/widgets/grid.h"
#include "platform/cardapix/cardsim.h"

namespace {

class PcixDataEditTest : public PcixWindowTest {
 protected:
  PcixDataEditTest() : PcixWindowTest(true) {}
  // Closing a window changes the list, so the first one is asked for again each time. Pump lets
  // the close take effect before the next look, and the loop ends only when no window is left.
  void TearDown() override {
    while (NDWin* w = NDWin::GetNthTopLevelWin(0)) {
      h.Close(w);
      h.Pump();
    }
    PcixWindowTest::TearDown();
  }
  // The editor, as the main window opens it.
  DataeditWinDataEdit* Open() {
    auto* w = static_cast<DataeditWinDataEdit*>(TheFrame->Handle(WinKind::DataEdit)->PopUp());
    h.Pump();
    return w;
  }
  // Keeps the calls in their order and leaves out the rest, so a test can compare one kind of call
  // exactly.
  Texts Starting(const std::string& prefix) const {
    Texts out;
    for (const std::string& t : kit.Transcript())
      if (t.starts_with(prefix)) out.push_back(t);
    return out;
  }
};

TEST_F(PcixDataEditTest, TheToolbarFillsWithTheCardsPatterns) {
  Frame();
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TheFrame->Handle(WinKind::DataEdit)->PopUp(), w);
  struct Case {
    const char* button;
    const char* task;
  };
  // The task numbers do not follow the button order: Toolbar6 uses task 6 and Toolbar7 task 5.
  // Each press must also end with a call for task 0.
  const Case cases[] = {{"Toolbar2", "2"},
                        {"Toolbar4", "3"},
                        {"Toolbar5", "4"},
                        {"Toolbar6", "6"},
                        {"Toolbar7", "5"}};
  for (const Case& c : cases) {
    kit.ClearTranscript();
    h.Press(w, c.button);
    EXPECT_EQ(Starting("up_down_load_data_mem"),
              (Texts{std::string("up_down_load_data_mem(task=") + c.task + ")",
                     "up_down_load_data_mem(task=0)"}))
        << c.button;
  }
  // The card's memory now holds the last pattern.
  h.Pump();
  GridParams p;
  w->Source().GetParams(2, 2, p);
  EXPECT_NE(p.text, "00000000 \\h");
  w->ApplyViewParams({1, 1, 8, 8});
  h.Pump();
  h.SavePng(w, PngPath("vornx.dataedit.WinDataEdit"));
}

TEST_F(PcixDataEditTest, TheCacheWindowStartsOnEightByteBlocks) {
  Frame();
  kit.Answer("GetDataMemSize()", "65536", std::nullopt, true);
  auto* w = Open();
  kit.ClearTranscript();
  GridParams p;
  // Rows count from 1 with four bytes each, so address 500 is row 126. The start is rounded down
  // to a multiple of 8, giving 496, and the end lies 256 bytes further at 752.
  w->Source().GetParams(0x1f4 / 4 + 1, 2, p);
  EXPECT_EQ(Starting("set_data_range"), (Texts{"set_data_range(start=496,end=752)"}));
  kit.ClearTranscript();
  // Address 65532 rounds down to 65528; 256 bytes more would pass the end of the memory, so the
  // range stops at 65532, the address of the last DWord.
  w->Source().GetParams(65532 / 4 + 1, 2, p);
  EXPECT_EQ(Starting("set_data_range"), (Texts{"set_data_range(start=65528,end=65532)"}));
  EXPECT_EQ(w->Source().LastRowAddress(), 65532u);

  // The file operations take the whole memory, its last DWord included.
  h.AnswerAlert("This will save the entire memory contents", 2);
  h.AnswerFile(dir + "/m.mem");
  h.AnswerAlert("Success: Card memory saved to file.", 2);
  kit.ClearTranscript();
  h.ChooseMenu(w, 102);
  EXPECT_EQ(Starting("set_data_range"), (Texts{"set_data_range(start=0,end=65532)"}));
  h.AnswerAlert("This will load a file DIRECTLY", 1);  // No
  kit.ClearTranscript();
  h.ChooseMenu(w, 101);
  // After the answer No, the load must not even set a range.
  EXPECT_TRUE(Starting("set_data_range").empty());
  EXPECT_EQ(h.Alerts().back().substr(0, 30), "This will load a file DIRECTLY");
}

TEST_F(PcixDataEditTest, TheViewDialogNamesPciXBusOrder) {
  Frame();
  auto* w = Open();
  // The tip is copied out while the dialog is open and compared later; if the dialog never opened,
  // it stays empty and the comparison fails.
  std::string tip;
  Within("dataview.WinDataView", [&](NDWin* d) {
    tip = d->GetNamedWgt("RButPciView")->QtWidget()->toolTip().toStdString();
    h.Press(d, "PButCancel");
  });
  h.ChooseMenu(w, 112);
  EXPECT_EQ(tip, "View data as 32 or 64 bits in PCI-X bus order");
}

// vornx on a simulated card online: its main window's menu opens the editor over the card's
// memory, and help on the editor finds the editor's page.
TEST(PcixDataEditProgramTest, TheMainWindowOpensTheEditorWithItsHelp) {
  namespace fs = std::filesystem;
  cardsim_reset();
  cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
  const std::string dir = TestDir();
  const fs::path before = fs::current_path();
  // "t.ini" is passed as a relative name, so the working folder must be the test's own until the
  // program has ended.
  fs::current_path(dir);
  std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port = USB\n"
                                   "TestcardConfig.HostIF.USB = 0\n";
  fs::copy(VORN_HELP_PAGES, dir + "/help", fs::copy_options::recursive);
  ndtest::Harness h{
      std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_WINDOWS_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  PcixHelp help;
  variant.makeChannel = rec.Factory(true);
  rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  std::string cell, page;
  // RunProgram returns only after the main window is closed, so these steps are queued first and
  // their results kept in cell and page for the checks at the end.
  h.Post([&] {
    auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
    ASSERT_NE(main, nullptr);
    h.ChooseMenu(main, 126);
    auto* w = dynamic_cast<DataeditWinDataEdit*>(AppFrame::FindTopLevelWin("dataedit.WinDataEdit"));
    ASSERT_NE(w, nullptr);
    h.Press(w, "Toolbar7");  // a walking 0
    GridParams p;
    w->Source().GetParams(2, 2, p);
    cell = p.text.value_or("");
    h.ChooseMenu(w, 121);
    if (auto* hw = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin("help.WinHelp")))
      page = fs::path(hw->Source()).filename().string() + "#" + hw->Anchor();
    h.ChooseMenu(w, 104);
    h.ChooseMenu(main, 105);
  });
  const char* args[] = {"vornx", "-p", "t.ini"};
  ShellOptions options;
  ASSERT_TRUE(ParseCommandLine(3, args, options));
  options.programDir = dir + "/bin";
  RunProgram(variant, options);
  fs::current_path(before);
  // Row 2 is the second DWord, where the walking 0 has reached bit 1: all ones without the value 2
  // is fffffffd.
  EXPECT_EQ(cell, "fffffffd \\h");
  EXPECT_EQ(page, "dataedit.html#1");
}

}  // namespace
