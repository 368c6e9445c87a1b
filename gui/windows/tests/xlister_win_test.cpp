#include "gui/windows/xlister_win.h"

#include <fstream>
#include <sstream>

#include "gui/shell/appframe.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::Xlister, "xlister.WinXlister", MakeHandle<WinXlisterHandle>},
};
constexpr ProgressJob kJobs[] = {{kXListerTask, XListerRunTask}};
// clang-format on

class XlisterWinTest : public CardWindowTest {
 protected:
  XlisterWinTest() : CardWindowTest({}, true) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kHandles;
    variant.progressJobs = kJobs;
    Frame();
  }
  WinXlisterHandle& Handle() { return *TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister); }
  XListerModel& Model() { return Handle().Model(); }
  NDWin* Open() {
    NDWin* w = Handle().PopUp();
    h.Advance(0);
    return w;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(XlisterWinTest, OpeningLoadsTheTraceAndShowsTheTransactionsFromTheTrigger) {
  kit.props["XLister.ColPatt0"] = "Read";
  kit.props["XLister.Col0"] = "4";
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  const Texts& t = kit.Transcript();
  ASSERT_GE(t.size(), 4u);
  EXPECT_NE(std::find(t.begin(), t.end(), "GetVrnProp(property=\"XLister.ColPatt0\")"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "stop_la()"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "trigger_info()"), t.end());
  EXPECT_EQ(Model().Trigger(), 1024);
  EXPECT_EQ(Model().Lines(), 4096);
  EXPECT_EQ(Model().GetState(), XListerModel::kFull);
  EXPECT_GT(Model().VisibleRows(), 10);
  const std::string top = Model().RowText(1);
  EXPECT_NE(top, XListerModel::kNotYetUploaded);
  EXPECT_FALSE(top.empty());
  h.SavePng(w, PngPath("xlister.WinXlister"));
}

}  // namespace
