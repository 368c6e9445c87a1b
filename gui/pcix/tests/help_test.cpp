#include <QtCore/qnamespace.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_pcibus.h"
#include "gui/pcix/tests/modal_fixture.h"
#include "gui/shell/help_win.h"
#include "platform/ndtk/ndres.h"

namespace {

namespace fs = std::filesystem;

// vornx's help over its own table, with the shipped pages in the test's help folder.
class PcixHelpTest : public PcixModalTest {
 protected:
  void SetUp() override {
    PcixModalTest::SetUp();
    QrmHelp::ResetFailed();
    fs::copy(VORN_HELP_PAGES, dir + "/help", fs::copy_options::recursive);
    card = TheFrame->hw.texts[1];
  }
  std::string Help(const std::string& page) { return dir + "/bin\\..\\help\\" + page; }
  std::string Shown() {
    auto* w = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin("help.WinHelp"));
    return w ? fs::path(w->Source()).filename().string() + "#" + w->Anchor() : "";
  }
  PcixHelp help;
  std::string card;
};

TEST_F(PcixHelpTest, TopicsUnprefixedWindowsBehindTheCard) {
  ASSERT_EQ(card, "T4475A");
  std::string page;
  EXPECT_EQ(help.FindUrl("HelpContents", &page), 1);
  EXPECT_EQ(page, Help("contents.html#1"));
  EXPECT_EQ(help.FindUrl("pattedit.WinPattEdit", &page), 1) << "no entry of its own";
  EXPECT_EQ(page, Help("card.html#1")) << "falls back to " << card;
  EXPECT_EQ(help.FindUrl("pcibus.WinPciBus.RBut64Bit", &page), 1);
  EXPECT_EQ(page, Help("pcibus.html#1"));
  TheFrame->hw.texts[1] = "";
  EXPECT_EQ(help.FindUrl("mode.WinMode", &page), 1) << "a card not read yet is Unknown";
  EXPECT_EQ(page, Help("mode.html#1"));
}

// The build puts the pages where the program looks for them: ../help beside its folder.
TEST(PcixHelpPagesTest, PagesLieBesideTheProgram) {
  const fs::path help = fs::path(VORNX_BINARY).parent_path() / ".." / "help";
  for (const char* page : {"contents.html", "index.html", "card.html", "pcibus.html"})
    EXPECT_TRUE(fs::exists(help / page)) << page;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The texts between open and close, in order.
std::vector<std::string> Between(const std::string& text, const std::string& open,
                                 const std::string& close) {
  std::vector<std::string> out;
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at));
  }
  return out;
}

// The main window's page names its menus as vornx has them, in their order; no page repeats
// its heading as a section heading.
TEST(PcixHelpPagesTest, MainWindowPageNamesTheMenusAndHeadingsAreNotRepeated) {
  // The menu bar's own menus stand three blanks in; their submenus further.
  std::vector<std::string> menus;
  for (std::string title : Between(ReadText(fs::path(VORN_PCIX_LAYOUTS) / "vorn2.WinMain.ui"),
                                   "\n   <widget class=\"QMenu\"", "</string></property>")) {
    title = title.substr(title.rfind('>') + 1);
    for (size_t amp; (amp = title.find("&amp;")) != std::string::npos;) title.erase(amp, 5);
    menus.push_back(title);
  }
  EXPECT_EQ(Between(ReadText(fs::path(VORN_HELP_PAGES) / "mainwin.html"), "<li><b>", "</b>"),
            menus);
  for (const auto& entry : fs::directory_iterator(VORN_HELP_PAGES)) {
    const std::string html = ReadText(entry.path());
    const std::vector<std::string> h1 = Between(html, "<h1>", "</h1>");
    ASSERT_EQ(h1.size(), 1u) << entry.path();
    for (const std::string& h2 : Between(html, "</a>", "</h2>"))
      EXPECT_NE(h2, h1[0]) << entry.path();
  }
}

// Every page the table names is shipped, with the anchor of its context number.
TEST_F(PcixHelpTest, EveryEntryHasItsPage) {
  const auto table = NDRes::QueryStringList("qrmhelp", "ResToUrlTable");
  ASSERT_GT(table.size(), 5u);
  for (const std::string& entry : table) {
    std::string key, value;
    ASSERT_EQ(UrlHelp::SplitEntry(entry, &key, &value), 1) << entry;
    ASSERT_TRUE(value.starts_with("$@/")) << entry;
    const size_t hash = value.rfind('#');
    ASSERT_NE(hash, std::string::npos) << entry;
    const fs::path page = fs::path(VORN_HELP_PAGES) / value.substr(3, hash - 3);
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(html.find("<a name=\"" + value.substr(hash + 1) + "\">"), std::string::npos) << entry;
  }
}

// The help menus' requests and the help key open the right page at the right place.
TEST_F(PcixHelpTest, RequestsOpenTheirPages) {
  ShowHelpContents();
  EXPECT_EQ(Shown(), "contents.html#");
  ShowHelpOnHelp();
  EXPECT_EQ(Shown(), "helponhelp.html#1");

  TheFrame->hw.meta[0] = 0;
  std::string onWin, onPins;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    ShowHelpOnWin(*w);
    onWin = Shown();
    h.PointAt(w, "CBoxPCIXCAP", 5, 5);
    h.Key(w, "CBoxPCIXCAP", Qt::Key_F1);
    onPins = Shown();
    h.SavePng(AppFrame::FindTopLevelWin("help.WinHelp"), PngPath("help.WinHelp"));
    h.Press(w, "PButCancel");
  });
  PcixWinPciBus::Open();
  EXPECT_EQ(onWin, "pcibus.html#1");

  AppFrame::FindTopLevelWin("help.WinHelp")->Terminate();
  std::string byMenu;
  bool aboutShown = false;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    h.ChooseMenu(w, 101);
    byMenu = Shown();
    LookWhenShown(h, "abou.WinAbout", [&](NDWin* about) {
      aboutShown = true;
      h.Press(about, "PButOK");
    });
    h.ChooseMenu(w, 102);
    h.Press(w, "PButCancel");
  });
  PcixWinPciBus::Open();
  EXPECT_EQ(byMenu, "pcibus.html#1");
  EXPECT_TRUE(aboutShown);
  EXPECT_EQ(onPins, "pcibus.html#3");
}

}  // namespace
