/*
 * Drives dialogs, property sheets, message boxes and file choosers the way a user would, and
 * checks their results and logs. DoModal blocks until its dialog ends, so a test first queues a
 * handler or an answer with the harness; the handler runs while the dialog is open and does the
 * typing and clicking. The fixture's sample application supplies the frame that owns many of the
 * windows, and its log shows which help requests reached the program. Modeless dialogs need no
 * handler, but the test must destroy or close them itself.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <filesystem>

#include "platform/afx/afxpriv.h"
#include "platform/afx/tests/sample.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;
using namespace sample;

constexpr unsigned IDD_SIZER = 300;
constexpr unsigned IDD_REPORT = 301;
constexpr unsigned IDM_REPORT = 302;
constexpr unsigned ID_STATIC_REPORT = 32805;
constexpr unsigned ID_ON_TOP = 32811;

class DialogTest : public ::testing::Test {
 protected:
  // Registers two templates and a menu beside the sample's own, again for each test. Pumping last
  // lets the events from starting the application run before the test body.
  void SetUp() override {
    app = std::make_unique<SampleApp>();
    ASSERT_TRUE(app->InitInstance());
    AfxResources::AddDialog({IDD_SIZER,
                             "Sizer",
                             120,
                             80,
                             "Courier New",
                             WS_THICKFRAME | WS_MINMAXBOX,
                             0,
                             {{AfxCtl::RichEdit, 1, "", 4, 4, 112, 56, ES_READONLY},
                              {AfxCtl::PushButton, IDOK, "OK", 66, 62, 50, 14}}});
    AfxResources::AddMenu(
        IDM_REPORT, {AfxPopup("View", {AfxItem("&Static Report", ID_STATIC_REPORT), AfxSeparator(),
                                       AfxItem("&Always on Top", ID_ON_TOP)})});
    AfxResources::AddDialog({IDD_REPORT,
                             "TVK Reporting",
                             200,
                             120,
                             "Courier",
                             WS_THICKFRAME,
                             IDM_REPORT,
                             {{AfxCtl::RichEdit, 1115, "", 0, 0, 200, 120, ES_READONLY}}});
    h.Pump();
  }
  void TearDown() override {
    // The application goes first and the pump runs what its end leaves queued; the harness,
    // declared before it, outlives both.
    app.reset();
    h.Pump();
  }
  afxtest::Harness h{sample::TestDir()};
  std::unique_ptr<SampleApp> app;
};

TEST_F(DialogTest, DataExchangeLoadsTheControlsAndRefusesValuesOutOfRange) {
  SettingsDlg dlg(app->Frame());
  h.OnModal(IDD_SETTINGS, [this](CWnd& w) {
    EXPECT_EQ(w.GetDlgItemText(IDC_TITLE), "Bench");
    EXPECT_EQ(w.GetDlgItemText(IDC_COUNT), "10");
    EXPECT_EQ(w.IsDlgButtonChecked(IDC_ENABLED), 1);
    EXPECT_EQ(w.IsDlgButtonChecked(IDC_SPEED_NORMAL), 1);
    EXPECT_EQ(w.IsDlgButtonChecked(IDC_SPEED_SLOW), 0);
    struct Case {
      const char* count;
      const char* message;
    };
    // The first two are numbers outside the field's own range. The others do not parse as unsigned
    // at all, so their message names the whole 32-bit range, up to 2^32 - 1.
    const Case refused[] = {{"150", "Please enter a whole number from 1 to 100."},
                            {"0", "Please enter a whole number from 1 to 100."},
                            {"12a", "Please enter a whole number from 0 to 4294967295."},
                            {"-3", "Please enter a whole number from 0 to 4294967295."},
                            {"", "Please enter a whole number from 0 to 4294967295."}};
    for (const Case& c : refused) {
      w.SetDlgItemText(IDC_COUNT, c.count);
      h.Click(w, IDOK);
      EXPECT_TRUE(static_cast<SettingsDlg&>(w).IsOpen()) << c.count;
      EXPECT_EQ(h.Messages().back().text, c.message) << c.count;
    }
    // Blanks around a number are accepted. The clicks then pick the fast speed, stored as 2, and
    // clear the check box that was set; typing appends to "Bench".
    w.SetDlgItemText(IDC_COUNT, " 42 ");
    h.Click(w, IDC_SPEED_FAST);
    h.Click(w, IDC_ENABLED);
    h.Type(w, IDC_TITLE, "!");
    h.Click(w, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.count, 42u);
  EXPECT_EQ(dlg.speed, 2);
  EXPECT_FALSE(dlg.enabled);
  EXPECT_EQ(dlg.title, "Bench!");
  EXPECT_EQ(dlg.kind.GetSafeHwnd(), nullptr) << "the control object let go of its window";
  ASSERT_GE(dlg.log.size(), 3u);
  EXPECT_EQ(dlg.log[0].substr(0, 7), "create ");
  EXPECT_EQ(dlg.log[1].substr(0, 7), "size 0 ");
  // Both prefixes are seven characters long, so the rest of each entry is the bare size. The order
  // matters: the window is created and sized before init runs.
  EXPECT_EQ(dlg.log[1].substr(7), dlg.log[0].substr(7)) << "the first size is the template's";
  EXPECT_EQ(dlg.log[2], "init");
}

TEST_F(DialogTest, EscapeTheCloseBoxAndCancelAllRunOnCancel) {
  // Each way is run on a fresh dialog whose title was edited first, so a title still "Bench"
  // afterwards shows that cancelling copies nothing back from the controls.
  const std::vector<std::function<void(afxtest::Harness&, CWnd&)>> ways = {
      [](afxtest::Harness& h, CWnd& w) { h.Key(w, IDC_TITLE, Qt::Key_Escape); },
      [](afxtest::Harness&, CWnd& w) { w.GetSafeHwnd()->close(); },
      [](afxtest::Harness& h, CWnd& w) { h.Click(w, IDCANCEL); }};
  for (size_t i = 0; i < ways.size(); ++i) {
    SettingsDlg dlg;
    h.OnModal(IDD_SETTINGS, [&, i](CWnd& w) {
      w.SetDlgItemText(IDC_TITLE, "changed");
      ways[i](h, w);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << i;
    EXPECT_EQ(dlg.log.back(), "cancel") << i;
    EXPECT_EQ(dlg.title, "Bench") << i;
  }
  EXPECT_TRUE(h.LeftOpen().empty());
}

TEST_F(DialogTest, AModalDialogNobodyAnswersIsCancelledAndRecorded) {
  // No handler is queued, so the harness ends the dialog itself and notes its template ID. A
  // missing template gives -1, which differs from both IDOK and IDCANCEL.
  SettingsDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(h.LeftOpen(), (std::vector<unsigned>{IDD_SETTINGS}));
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1) << "no such template";
}

TEST_F(DialogTest, F1AsksTheDialogWithTheControlAndItsHelpContext) {
  struct HelpDlg : SettingsDlg {
    bool OnHelpInfo(HELPINFO* info) override {
      log.push_back("F1 " + std::to_string(info->iCtrlId) + " " +
                    std::to_string(info->dwContextId));
      return true;
    }
  };
  HelpDlg dlg;
  h.OnModal(IDD_SETTINGS, [this](CWnd& w) {
    w.GetDlgItem(IDC_COUNT)->SetWindowContextHelpId(0x5001);
    h.Key(w, IDC_COUNT, Qt::Key_F1);
    h.Key(w, IDC_TITLE, Qt::Key_F1);
    h.Click(w, IDCANCEL);
  });
  dlg.DoModal();
  // The log's last entry is "cancel", so the two F1 entries stand before it, in the order of the
  // keys. 0x5001 is 20481, and a control without a context gives 0.
  EXPECT_EQ(dlg.log[dlg.log.size() - 3], "F1 1011 20481");
  EXPECT_EQ(dlg.log[dlg.log.size() - 2], "F1 1010 0");
  SettingsDlg plain;
  h.OnModal(IDD_SETTINGS, [this](CWnd& w) {
    w.GetDlgItem(IDC_COUNT)->SetWindowContextHelpId(0x5001);
    // The keys come in the other order here: the title has no context of its own and falls back to
    // the dialog's number, then the count gives its 20481.
    h.Key(w, IDC_TITLE, Qt::Key_F1);
    h.Key(w, IDC_COUNT, Qt::Key_F1);
    h.Click(w, IDCANCEL);
  });
  plain.DoModal();
  ASSERT_GE(app->log.size(), 2u);
  EXPECT_EQ(app->log[app->log.size() - 2],
            "help " + std::to_string(HID_BASE_RESOURCE + IDD_SETTINGS) + " 1")
      << "without a handler of its own: the template's help";
  EXPECT_EQ(app->log.back(), "help 20481 1") << "a control's own context comes first";
}

TEST_F(DialogTest, PlacementComesBackAsItWasStored) {
  struct Sizer : CDialog {
    Sizer() : CDialog(IDD_SIZER) {}
    // The stored rectangle is 400 by 300, above this minimum, so the limit does not touch the
    // loop's results; it matters for the 50 by 50 move at the end.
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = {200, 150}; }
  };
  struct Case {
    int showCmd;
    unsigned flags;
  };
  // The last two cases differ in the flag alone: a minimised window must also remember whether
  // restoring leads to the maximised state.
  const Case cases[] = {{SW_SHOWNORMAL, 0},
                        {SW_SHOWMAXIMIZED, 0},
                        {SW_SHOWMINIMIZED, 0},
                        {SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED}};
  for (const Case& c : cases) {
    Sizer dlg;
    ASSERT_TRUE(dlg.Create(IDD_SIZER, app->Frame()));
    WINDOWPLACEMENT stored;
    stored.showCmd = c.showCmd;
    stored.flags = c.flags;
    stored.rcNormalPosition = {40, 30, 440, 330};
    dlg.SetWindowPlacement(&stored);
    h.Pump();
    WINDOWPLACEMENT read;
    ASSERT_TRUE(dlg.GetWindowPlacement(&read));
    EXPECT_EQ(read.showCmd, c.showCmd);
    EXPECT_EQ(read.flags, c.flags);
    EXPECT_EQ(read.rcNormalPosition, stored.rcNormalPosition)
        << "the normal place, not the shown one";
    dlg.DestroyWindow();
  }
  Sizer dlg;
  ASSERT_TRUE(dlg.Create(IDD_SIZER, app->Frame()));
  dlg.MoveWindow(CRect{0, 0, 50, 50});
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), (CSize{200, 150})) << "not below the minimum tracking size";
}

TEST_F(DialogTest, ASheetMakesPagesWhenShownAndAPageCanRefuseToBeLeft) {
  h.OnModal(IDS_OPTIONS, [this](CWnd& w) {
    auto& sheet = static_cast<CPropertySheet&>(w);
    EXPECT_EQ(sheet.GetWindowText(), "Sample Options");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetPage(1)->GetSafeHwnd(), nullptr) << "not shown yet";
    EXPECT_TRUE(sheet.GetPage(0)->GetDlgItem(IDC_AUTOSAVE)->IsWindowVisible());
    h.Click(*sheet.GetPage(0), IDC_AUTOSAVE);
    h.ClickTab(sheet, 1);
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    CPropertyPage& folders = *sheet.GetPage(1);
    // Made while the sheet shows, the page shows its controls as the first page does.
    EXPECT_TRUE(folders.IsWindowVisible());
    EXPECT_TRUE(folders.GetDlgItem(IDC_FOLDER)->IsWindowVisible());
    // A folder that does not exist makes the page refuse to be left. The tab change and the OK
    // each bring up the message once, which uses the two queued answers; /tmp then lets OK
    // through.
    h.Type(folders, IDC_FOLDER, "reports");
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    h.Click(sheet, IDOK);
    EXPECT_TRUE(sheet.IsOpen()) << "OK asks the active page too";
    folders.SetDlgItemText(IDC_FOLDER, "/tmp");
    h.Click(sheet, IDOK);
  });
  h.AnswerMessage("Directory doesn't exist", IDOK);
  h.AnswerMessage("Directory doesn't exist", IDOK);
  h.Command(ID_OPTIONS);
  EXPECT_EQ(app->Frame()->log.back(), "options ok");
  EXPECT_EQ(h.Messages().size(), 2u);

  // Cancel runs no OK; a page never shown gets no OK either.
  GeneralPage general;
  FoldersPage folders;
  CPropertySheet sheet(IDS_OPTIONS, app->Frame());
  sheet.AddPage(&general);
  sheet.AddPage(&folders);
  h.OnModal(IDS_OPTIONS, [this](CWnd& w) { h.Click(w, IDOK); });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(general.log, (Log{"general ok"}));
  EXPECT_TRUE(folders.log.empty());
  h.OnModal(IDS_OPTIONS, [this](CWnd& w) { h.Click(w, IDCANCEL); });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(general.log, (Log{"general ok"}));
}

TEST_F(DialogTest, MessageBoxesGetTheScriptedAnswerElseWhatClosingThemGives) {
  struct Case {
    unsigned type;
    int unanswered;
  };
  // The unanswered result is the one that refuses: No for a Yes/No box, Cancel where there is such
  // a button, and OK when it is the only one.
  const Case cases[] = {{MB_OK, IDOK},
                        {MB_OKCANCEL, IDCANCEL},
                        {MB_YESNO | MB_ICONQUESTION, IDNO},
                        {MB_YESNOCANCEL, IDCANCEL}};
  for (const Case& c : cases) EXPECT_EQ(AfxMessageBox("plain", c.type), c.unanswered) << c.type;
  h.AnswerMessage("Delete", IDYES);
  EXPECT_EQ(MessageBox(nullptr, "Delete Card 1 ?", "Marvole T4463 Message", MB_YESNO), IDYES);
  EXPECT_EQ(h.Messages().back().caption, "Marvole T4463 Message");
  EXPECT_EQ(h.Messages().front().caption, "Sample Lab") << "the application's name";
  EXPECT_EQ(h.Unanswered().size(), 4u);
}

TEST_F(DialogTest, FileDialogsParseTheFilterAndAddTheDefaultExtension) {
  struct Case {
    const char* defExt;
    std::optional<std::string> answer;
    int result;
    const char* path;
  };
  // An extension is added only to a name that has none, and a leading "*." in the default is
  // dropped: trace becomes trace.wfm, trace.bin stays. An empty default adds nothing, and a
  // cancelled dialog leaves the path empty.
  const Case cases[] = {{"*.wfm", "/data/trace", IDOK, "/data/trace.wfm"},
                        {"wfm", "/data/trace.bin", IDOK, "/data/trace.bin"},
                        {"", "/data/trace", IDOK, "/data/trace"},
                        {"wfm", std::nullopt, IDCANCEL, ""}};
  for (const Case& c : cases) {
    // The filter is a flat list of label and pattern pairs split by bars, closed by a double bar;
    // false asks for a save dialog.
    CFileDialog dlg(false, c.defExt, "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Trace Files (*.wfm)|*.wfm|Logs (*.txt;*.log)|*.txt;*.log||");
    dlg.SetTitle("Enter the name of the waveform (trace) file");
    h.AnswerFile(c.answer);
    EXPECT_EQ(dlg.DoModal(), c.result) << c.defExt;
    EXPECT_EQ(dlg.GetPathName(), c.path) << c.defExt;
  }
  const AfxFileRequest& req = h.FileRequests().front();
  using Filters = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(req.filters,
            (Filters{{"Trace Files (*.wfm)", "*.wfm"}, {"Logs (*.txt;*.log)", "*.txt;*.log"}}));
  EXPECT_EQ(req.title, "Enter the name of the waveform (trace) file");
  EXPECT_EQ(req.fileName, "Untitled");
  EXPECT_FALSE(req.open);
}

// The dialog shows each row's label once, with the pattern it filters by.
TEST(FileDialogFilter, TheLabelShowsThePatternOnce) {
  // A pattern in brackets at the end of the label is replaced, so (*.*) becomes (*), but "(final)"
  // inside the label stays and the pattern is added after it. Semicolons turn into spaces, the
  // separator Qt expects in a name filter.
  const struct {
    const char *label, *pattern, *shown;
  } cases[] = {{"QSM Settings (*.qsm)", "*.qsm", "QSM Settings (*.qsm)"},
               {"All Files (*.*)", "*", "All Files (*)"},
               {"Logs (*.txt;*.log)", "*.txt;*.log", "Logs (*.txt *.log)"},
               {"Trace Files", "*.wfm", "Trace Files (*.wfm)"},
               {"Report (final) files", "*.rep", "Report (final) files (*.rep)"}};
  for (const auto& c : cases) EXPECT_EQ(AfxNameFilter(c.label, c.pattern).toStdString(), c.shown);
}

TEST_F(DialogTest, AFolderNameThatIsNoFolderGoesToTheProgram) {
  const std::string base = sample::TestDir();
  fs::create_directories(base + "/there");
  Log asked;
  CFolderDialog dlg("TVK Report Files Default Folder", base + "/there");
  // Called for a name that is no existing folder. False refuses it and the chooser takes the next
  // answer; true accepts it, which happens here once the folder has been made.
  dlg.notAFolder = [&](const std::string& name) {
    asked.push_back(name);
    if (fs::path(name).filename() != "new") return false;  // keeps the chooser open
    return fs::create_directory(name);
  };
  // Both answers go to one DoModal: the first is refused, the second creates its folder and ends
  // the call with IDOK.
  h.AnswerFolder(base + "/missing");
  h.AnswerFolder(base + "/new");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetFolder(), base + "/new");
  EXPECT_EQ(asked, (Log{base + "/missing", base + "/new"}));
  EXPECT_TRUE(fs::is_directory(base + "/new"));
  EXPECT_EQ(h.FolderRequests().front().folder, base + "/there");
  h.AnswerFolder(base + "/there");
  EXPECT_EQ(dlg.DoModal(), IDOK) << "an existing folder is taken as it is";
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "no answer cancels";
}

TEST_F(DialogTest, ADialogsMenuSendsItsCommandsToTheDialogAndShowsItsStates) {
  struct Report : CDialog {
    Report() : CDialog(IDD_REPORT) {
      BindCommand(ID_STATIC_REPORT, [this] { log.push_back("static"); });
      BindCommand(ID_ON_TOP, [this] {
        SetTopMost(!IsTopMost());
        GetMenu()->CheckMenuItem(ID_ON_TOP, IsTopMost() ? MF_CHECKED : MF_UNCHECKED);
      });
    }
    Log log;
  };
  Report report;
  ASSERT_TRUE(report.Create(IDD_REPORT, app->Frame()));
  QAction* onTop = nullptr;
  QAction* statik = nullptr;
  for (QAction* a : report.GetSafeHwnd()->findChildren<QAction*>()) {
    if (a->data().toUInt() == ID_ON_TOP) onTop = a;
    if (a->data().toUInt() == ID_STATIC_REPORT) statik = a;
  }
  ASSERT_TRUE(onTop && statik);
  statik->trigger();
  EXPECT_EQ(report.log, (Log{"static"}));
  onTop->trigger();
  EXPECT_TRUE(report.IsTopMost());
  EXPECT_TRUE(onTop->isChecked());
  report.GetMenu()->EnableMenuItem(ID_STATIC_REPORT, MF_GRAYED);
  EXPECT_FALSE(statik->isEnabled());
  CRect client, edit;
  report.GetClientRect(&client);
  report.GetDlgItem(1115)->GetWindowRect(&edit);
  // GetWindowRect gives screen coordinates, so the corner has to be converted before it can be
  // compared with 0,0. The control and the template are both 200 by 120 units, hence the equal
  // sizes.
  report.ScreenToClient(&edit);
  EXPECT_EQ(edit.TopLeft(), (CPoint{0, 0})) << "the client area starts below the menu bar";
  EXPECT_EQ(edit.Size(), client.Size());
  report.DestroyWindow();
}

TEST_F(DialogTest, AModelessDialogLivesUntilItsWindowIsDestroyed) {
  struct Window : CDialog {
    explicit Window(bool* gone) : CDialog(IDD_SIZER), gone_(gone) {}
    void OnCancel() override { DestroyWindow(); }
    // The flag is set before the delete, as no member may be touched once the object has deleted
    // itself. The object must therefore come from new.
    void PostNcDestroy() override {
      *gone_ = true;
      delete this;
    }
    bool* gone_;
  };
  bool gone = false;
  auto* w = new Window(&gone);
  ASSERT_TRUE(w->Create(IDD_SIZER, app->Frame()));
  EXPECT_TRUE(w->IsWindowVisible());
  h.Pump();
  EXPECT_FALSE(gone);
  // Closing runs OnCancel, which destroys the window, and that leads to PostNcDestroy. After the
  // pump w is dangling and only the local flag may be read.
  w->GetSafeHwnd()->close();
  h.Pump();
  EXPECT_TRUE(gone);
}

TEST_F(DialogTest, AModelessSystemModalDialogAloneTakesInputWhileShown) {
  constexpr unsigned IDD_PROGRESS = 303;
  // The DS_SYSMODAL style is what makes this modeless dialog modal to the application; the plain
  // one, created the same way without it, is the comparison.
  AfxResources::AddDialog({IDD_PROGRESS,
                           "Progress",
                           120,
                           40,
                           "Courier New",
                           DS_SYSMODAL,
                           0,
                           {{AfxCtl::PushButton, IDCANCEL, "Cancel", 35, 20, 50, 14}}});
  CDialog plain(IDD_SIZER);
  ASSERT_TRUE(plain.Create(IDD_SIZER, app->Frame()));
  EXPECT_EQ(plain.GetSafeHwnd()->windowModality(), Qt::NonModal);
  plain.DestroyWindow();

  CDialog progress(IDD_PROGRESS);
  ASSERT_TRUE(progress.Create(IDD_PROGRESS, app->Frame()));
  EXPECT_TRUE(progress.IsWindowVisible());
  EXPECT_EQ(progress.GetSafeHwnd()->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), progress.GetSafeHwnd());
  progress.DestroyWindow();
  h.Pump();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
