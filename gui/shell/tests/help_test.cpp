#include <QtCore/qnamespace.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/shell/help_win.h"
#include "gui/shell/qrmhelp.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

namespace {

namespace fs = std::filesystem;

// The shell's help object over the test program's help table; the card's second name is P and
// the help folder holds two pages.
class HelpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    QrmHelp::ResetFailed();
    Frame(false).hw.texts[1] = "P";
    fs::create_directories(dir + "/help");
    std::ofstream(dir + "/help/x.chm")
        << "<html><body><p>top</p><a name=\"12\"></a>twelve</body></html>";
    std::ofstream(dir + "/help/pcibus.html") << "<html><body><a name=\"7\"></a>bus</body></html>";
  }
  void TearDown() override {
    unsetenv("HELPSTACKDIR");
    ShellTest::TearDown();
  }
  std::string Help(const std::string& page) { return dir + "/bin\\..\\help\\" + page; }
  // The page the help window shows, and its anchor; "" without a help window.
  std::string Shown() {
    auto* w = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin("help.WinHelp"));
    return w ? w->Source() + "#" + w->Anchor() : "";
  }
  std::string Page(const std::string& name) { return dir + "/bin/../help/" + name; }
  QrmHelp help;
};

TEST_F(HelpTest, LookupCutsTheKeyAtItsLastDot) {
  const struct {
    const char* name;
    std::string page;
  } kCases[] = {
      {"pcibus.WinPciBus.STEdMHZ", Help("pcibus.html#7")},
      {"pcibus.WinPciBus", Help("pcibus.html#7")},
      {"mode.WinMode.PButOk", Help("x.chm#12")},  // "P.Mode" differs in case
      {"HelpContents", Help("x.chm#3")},          // the shell prefixes topics too
      {"", Help("x.chm#12")},
  };
  for (const auto& c : kCases) {
    std::string page = "untouched";
    EXPECT_EQ(help.FindUrl(c.name, &page), 1) << c.name;
    EXPECT_EQ(page, c.page) << c.name;
  }
  TheFrame->hw.texts[1] = "Q";
  std::string page = "untouched";
  EXPECT_EQ(help.FindUrl("pcibus.WinPciBus", &page), 0);
  EXPECT_EQ(page, "untouched");
}

TEST_F(HelpTest, EntriesAndHelpFolder) {
  std::string key = "k", value = "v";
  EXPECT_EQ(UrlHelp::SplitEntry("no sign", &key, &value), 0);
  EXPECT_EQ(key + value, "kv");
  EXPECT_EQ(UrlHelp::SplitEntry("a=b=c", &key, &value), 1);
  EXPECT_EQ(key, "a");
  EXPECT_EQ(value, "b=c");
  EXPECT_EQ(UrlHelp::SplitEntry("=x", &key, &value), 1);
  EXPECT_EQ(key, "");

  std::string url = "$@/x.chm#12";
  EXPECT_EQ(UrlHelp::ExpandHelpPath(&url), 1);
  EXPECT_EQ(url, dir + "/bin\\..\\help\\x.chm#12");
  for (std::string other : {"$@x.chm#1", "x/$@/y#2", ""}) {
    const std::string before = other;
    EXPECT_EQ(UrlHelp::ExpandHelpPath(&other), 0);
    EXPECT_EQ(other, before);
  }
}

// "$@/x.chm#12" opens that page below the help folder at context 12; contents and index open
// it at the top.
TEST_F(HelpTest, PagesOpenAtTheirContext) {
  std::string url;
  ASSERT_TRUE(help.FindUrl("anything", &url));
  help.Show(url, HelpBase::kContext);
  EXPECT_EQ(Shown(), Page("x.chm") + "#12");
  NDWin* w = AppFrame::FindTopLevelWin("help.WinHelp");
  h.SavePng(w, PngPath("help.WinHelp-test"));
  help.Show(url, HelpBase::kContents);
  EXPECT_EQ(Shown(), Page("x.chm") + "#") << "no context for the contents";
  ShowHelpContents();
  EXPECT_EQ(Shown(), Page("x.chm") + "#");
  EXPECT_EQ(AppFrame::FindTopLevelWin("help.WinHelp"), w) << "one help window";
}

// A url without '#' shows nothing; a page that cannot be shown stops all help for the run.
TEST_F(HelpTest, FailedHelpStaysOff) {
  std::string url;
  ASSERT_TRUE(help.FindUrl("pcibus.WinPciBus.TAreaMHz", &url));
  help.Show(url, HelpBase::kContext);
  EXPECT_EQ(Shown(), "");
  ASSERT_TRUE(help.FindUrl("pcibus.WinPciBus.TAreaGA", &url));
  help.Show(url, HelpBase::kContext);
  EXPECT_EQ(Shown(), "");
  ASSERT_TRUE(help.FindUrl("pcibus.WinPciBus", &url));
  help.Show(url, HelpBase::kContext);
  EXPECT_EQ(Shown(), "") << "help failed once";
}

// F1 opens the page of the widget under the mouse; the help-author key puts the widget's key on
// the clipboard, only with HELPSTACKDIR set, and otherwise goes to the window like any key.
TEST_F(HelpTest, HelpKeysOverAWidget) {
  auto* win = new NDWin("pcibus", "WinPciBus", nullptr);
  int keys = 0;
  win->SetWgtNfyHandler(win, NDNfy::Key, [&](NDWgt*, NDEvent*) { ++keys; });
  win->Init();
  win->Show();
  h.PointAt(win, "STEdMHZ", 5, 5);
  h.Key(win, "STEdMHZ", Qt::Key_F1);
  EXPECT_EQ(Shown(), Page("pcibus.html") + "#7");
  EXPECT_EQ(keys, 0) << "the help key is not passed on";
  AppFrame::FindTopLevelWin("help.WinHelp")->Terminate();
  h.Pump();

  NDClipboard::SetText("before");
  h.Key(win, "STEdMHZ", Qt::Key_F1, true);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(NDClipboard::QueryText(), "before");

  setenv("HELPSTACKDIR", "", 1);
  h.Key(win, "STEdMHZ", Qt::Key_F1, true);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(NDClipboard::QueryText(), "P.pcibus.WinPciBus.STEdMHZ");
  EXPECT_EQ(h.Alerts(), Texts{"P.pcibus.WinPciBus.STEdMHZ"});
  win->Terminate();
}

TEST_F(HelpTest, OneHelpObjectHooksTheDispatch) {
  EXPECT_EQ(HelpBase::Current(), &help);
  const NDEvent::DispatchProc installed = NDEvent::GetDispatchProc();
  {
    QrmHelp inner;
    EXPECT_EQ(HelpBase::Current(), &inner);
    EXPECT_EQ(inner.SavedDispatch(), installed);
  }
  EXPECT_EQ(NDEvent::GetDispatchProc(), installed);
}

}  // namespace
