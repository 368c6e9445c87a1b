// vornx over an online simulated card: the main window opens the exerciser settings notebook on
// the page each entry names and the table editors, and its exerciser start runs what they
// edited.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gui/pcix/edit_win.h"
#include "gui/pcix/egen_win.h"
#include "gui/pcix/exe_session.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/layout_menus.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/vx_units.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class ExerciserRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    before = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port = USB\n"
                                     "TestcardConfig.HostIF.USB = 0\n";
    variant.makeChannel = rec.Factory(true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override {
    cardsim_log_enable(false);
    fs::current_path(before);
  }
  // Starts vornx, runs body with its main window, then ends it by the Exit menu.
  void Run(std::function<void(PcixWinMain&)> body) {
    h.Post([this, body] {
      auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
      ASSERT_NE(main, nullptr);
      body(*main);
      if (!main->IsTerminated()) h.ChooseMenu(main, 105);
    });
    const char* args[] = {"vornx", "-p", "t.ini"};
    ShellOptions options;
    ASSERT_TRUE(ParseCommandLine(3, args, options));
    options.programDir = dir + "/bin";
    RunProgram(variant, options);
  }
  static int Page(NDWin* w) {
    return static_cast<NDNBook*>(w->GetNamedWgt("NBook"))->QueryActivePage();
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

// Each notebook entry opens its page, the one its label names; an open notebook is only
// raised, on the page it shows.
TEST_F(ExerciserRunTest, NotebookEntriesOpenTheirPage) {
  const std::pair<int, int> entries[] = {{1011, 3}, {1012, 0}, {1013, 1},
                                         {1014, 2}, {1015, 5}, {1016, 4}};
  const std::map<int, std::string> labels =
      LayoutMenuEntries({VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}, "vorn2.WinMain");
  Run([&](PcixWinMain& main) {
    for (const auto& [menu, page] : entries) {
      h.ChooseMenu(&main, menu);
      NDWin* w = AppFrame::FindTopLevelWin(EgenWinEgen::kFullName);
      ASSERT_NE(w, nullptr) << menu;
      EXPECT_EQ(Page(w), page) << menu;
      auto* book = static_cast<QTabWidget*>(w->GetNamedWgt("NBook")->QtWidget());
      std::string label = labels.at(menu);
      std::erase(label, '&');
      EXPECT_EQ(label, book->tabText(page).toStdString() + "...") << menu;
      h.ChooseMenu(&main, 1012);
      EXPECT_EQ(AppFrame::FindTopLevelWin(EgenWinEgen::kFullName), w);
      EXPECT_EQ(Page(w), page) << "raised as it is";
      h.Press(w, "PButCancel");
      h.Pump();
    }
    const std::pair<int, int> editors[] = {{122, 0}, {1021, 1}, {1022, 2}, {1023, 3}, {1024, 4}};
    for (const auto& [menu, kind] : editors) {
      h.ChooseMenu(&main, menu);
      auto* e = dynamic_cast<EditWinEdit*>(
          TheFrame->Handle(static_cast<WinKind>(static_cast<int>(WinKind::Edit0) + kind))
              ->Window());
      ASSERT_NE(e, nullptr) << menu;
      EXPECT_EQ(e->Source().Kind(), kind);
    }
  });
}

// What the notebook and a table editor wrote is what the exerciser start programs into the card
// ("ExerciserControl" 8, then 3) and runs.
TEST_F(ExerciserRunTest, StartRunsWhatWasEdited) {
  uint32_t dataGen = 0, lines = 0, copied = 0;
  Texts log;
  Run([&](PcixWinMain& main) {
    h.ChooseMenu(&main, 1015);
    NDWin* notebook = AppFrame::FindTopLevelWin(EgenWinEgen::kFullName);
    ASSERT_NE(notebook, nullptr);
    h.Press(notebook, "RButDataGenTypeWalk1");
    h.Press(notebook, "PButOK");
    h.ChooseMenu(&main, 122);
    auto* editor = dynamic_cast<EditWinEdit*>(TheFrame->Handle(WinKind::Edit0)->Window());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(FrameExerciserSession().SetTableData(0, 1, 1, 0x1234, nullptr), nullptr);
    h.Press(editor, "PButAdd");  // line 1 is selected and the copy source

    cardsim_log_enable(true);
    cardsim_log_clear();
    h.AnswerAlert("master enable bit", NDAlrtW::IdOfButton(0));
    h.ChooseMenu(&main, 130);
    log = cardsim_log();
    // Spoil the host's copy, then take the card's back: the card holds the edits.
    const int handle = TheFrame->Session()->hw_handle();
    VornXExerciserGenSet(handle, VX_EGEN_DATAGEN, 0);
    VornXRIGenSet(handle, VX_RIGEN_NUMBLK, 1);
    ASSERT_EQ(VornXExerciserRead(handle, 0), VX_OK);
    VornXExerciserGenGet(handle, VX_EGEN_DATAGEN, &dataGen);
    VornXRIGenGet(handle, VX_RIGEN_NUMBLK, &lines);
    VornXRIBlockGet(handle, 1, VX_RIBLK_BUSADDR_LO, &copied);
  });
  auto at = [&](const std::string& call) {
    return std::find_if(log.begin(), log.end(),
                        [&](const std::string& l) { return l.rfind(call + "(", 0) == 0; }) -
           log.begin();
  };
  ASSERT_LT(at("VornXExerciserProg"), long(log.size()));
  ASSERT_LT(at("VornXExerciserRun"), long(log.size()));
  EXPECT_LT(at("VornXExerciserProg"), at("VornXExerciserRun"));
  EXPECT_EQ(dataGen, 1u) << "walking ones";
  EXPECT_EQ(lines, 2u);
  EXPECT_EQ(copied, 0x1234u) << "the inserted copy of line 1";
}

}  // namespace
