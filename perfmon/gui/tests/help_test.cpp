// The help the program asks for: which book, which page, and that the page is there.
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/tests/perf_fixture.h"

namespace {

using namespace perfgui;
using Help = PerfTest;

// "<dir>/<book>.chm>$global_context" of the program's help folder.
std::string Book(const std::string& target) {
  // Searching for the slash backwards from ".chm" skips the folders:
  // "bin/../help/T4475A_HelpDesk.chm>$global_context" gives "T4475A_HelpDesk". Without a slash
  // rfind gives npos, npos + 1 wraps to 0 and the name is taken from the start.
  const size_t chm = target.find(".chm");
  const size_t slash = target.rfind('/', chm);
  return target.substr(slash + 1, chm - slash - 1);
}

// The page of a context in the help sources shipped with the program.
bool PageExists(const std::string& book, uintptr_t context) {
  const std::filesystem::path dir = std::filesystem::path(PERF_HELP_DIR) / book;
  // Pages are named after the context number, so context 12 would be looked up as 12.html.
  return std::filesystem::exists(dir / (std::to_string(context) + ".html"));
}

TEST_F(Help, TheHelpMenuOpensTheBooksAtTheirPages) {
  struct Case {
    unsigned command;
    const char* book;
    unsigned hhCommand;
    uintptr_t context;
  };
  const Case cases[] = {
      {ID_HELP_FINDER, "T4475A_HelpDesk", HH_HELP_CONTEXT, kFinderContext},
      {ID_HELP_USING, "T4475A_HelpDesk", HH_HELP_CONTEXT, kHelpOnHelpContext},
      {ID_HELP_INDEX, "T4475A_GUI_Reference", HH_DISPLAY_INDEX, 0},
  };
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    // Requests pile up in the harness over the loop, so the count taken here shows that the
    // command added exactly one.
    const size_t before = h.HelpRequests().size();
    ASSERT_TRUE(h.Command(c.command)) << c.command;
    ASSERT_EQ(h.HelpRequests().size(), before + 1) << c.command;
    const AfxHelpRequest& r = h.HelpRequests().back();
    // The help folder is found from the module file the fixture sets, bin/perf, and the ".." stays
    // in the path unresolved.
    EXPECT_EQ(r.file, folder.Path("bin") + "/../help/" + c.book + ".chm>$global_context");
    EXPECT_EQ(r.command, c.hhCommand) << c.command;
    EXPECT_EQ(r.data, c.context) << c.command;
    // The index request carries 0 as its data, which is no page to look for.
    if (c.hhCommand == HH_HELP_CONTEXT) {
      EXPECT_TRUE(PageExists(c.book, c.context)) << c.context;
    }
  }
}

TEST_F(Help, F1InADialogAsksForThePageOfThatDialog) {
  struct Case {
    unsigned command;
    unsigned dialog;
    unsigned control;
  };
  const Case cases[] = {
      {ID_OPTIONS, IDD_OPTIONS, IDC_INTERVAL},
      {ID_SETUP_MEASUREMENT, IDD_MEASUREMENT_SETUP, IDOK},
      {ID_SETUP_TESTCARD, IDD_TESTCARD_SETUP, IDC_CARD_NAME},
      {ID_SELECT_TESTCARD, IDD_SELECT_TESTCARD, IDOK},
      {ID_APP_ABOUT, IDD_ABOUTBOX, IDOK},
  };
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    const size_t before = h.HelpRequests().size();
    // Registered before the command because the dialog is modal: the handler presses F1 on the
    // control, then ends the dialog as cancelled so that Command can return.
    h.OnModal(c.dialog, [&](CWnd& dlg) {
      h.Key(dlg, c.control, Qt::Key_F1);
      dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(h.Command(c.command));
    ASSERT_EQ(h.HelpRequests().size(), before + 1) << c.dialog;
    const AfxHelpRequest& r = h.HelpRequests().back();
    EXPECT_EQ(Book(r.file), "T4475A_GUI_Reference") << c.dialog;
    EXPECT_EQ(r.command, unsigned(HH_HELP_CONTEXT)) << c.dialog;
    // The table holds no context numbers; the page is taken from the request itself and only has
    // to exist.
    EXPECT_TRUE(PageExists("T4475A_GUI_Reference", r.data)) << c.dialog << ": page " << r.data;
  }
}

TEST_F(Help, F1InTheMainWindowAsksForTheMainPage) {
  ASSERT_TRUE(Start());
  for (CView* view : {static_cast<CView*>(BarView()), static_cast<CView*>(HistoryView())}) {
    // 0 selects the bar view and 1 the history view; both must lead to the same page.
    app->SwitchView(view == BarView() ? 0 : 1);
    const size_t before = h.HelpRequests().size();
    ASSERT_TRUE(h.Command(ID_HELP));
    ASSERT_EQ(h.HelpRequests().size(), before + 1);
    EXPECT_EQ(h.HelpRequests().back().data, kMainHelpContext);
    EXPECT_TRUE(PageExists("T4475A_GUI_Reference", kMainHelpContext));
  }
}

}  // namespace
