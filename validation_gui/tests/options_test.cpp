/*
 * Runs the options sheet from its command and checks what it shows, what it stores and what the
 * program takes over. The work on the sheet happens in a handler while the sheet is modal; once
 * the command has returned, the tests compare the stored entries with the values that the frame
 * and the library use. The general page has index 0 and the page of the folders index 1, which is
 * activated before its fields are used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/afx/afxhelp.h"
#include "validation_gui/prop_sheet_main.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace tvkgui;

class Options : public TvkguiTest {
 protected:
  // Runs the options sheet; action runs inside it.
  void Run(std::function<void(CPropSheetMain&)> action) {
    // Registered before the command, which returns only when the sheet has closed; action
    // therefore has to end with a click on IDOK or IDCANCEL. The frame's pointer to the sheet is
    // set during that time and null afterwards.
    h.OnModal(ID_OPTIONS, [&](CWnd& wnd) {
      auto& sheet = static_cast<CPropSheetMain&>(wnd);
      EXPECT_EQ(Frame()->OptionsSheet(), &sheet);
      action(sheet);
    });
    ASSERT_TRUE(h.Command(ID_OPTIONS));
    EXPECT_EQ(Frame()->OptionsSheet(), nullptr);
  }
  // The default of -1 marks a missing entry, since neither the autosave flag nor a format number
  // is negative.
  int Stored(const char* entry) { return app->GetProfileInt(kOptions, entry, -1); }
  std::string StoredText(const char* entry) {
    return app->GetProfileString(kOptions, entry, "<none>");
  }
};

TEST_F(Options, WithoutValuesTheSheetShowsWhatTheProgramUsesAndOkWritesNothingUntouched) {
  ASSERT_TRUE(Start());
  Run([&](CPropSheetMain& sheet) {
    EXPECT_EQ(sheet.GetWindowText(), "TVK Options");
    EXPECT_EQ(sheet.m_general.IsDlgButtonChecked(IDC_OPTIONS_AUTOSAVE), Frame()->Autosave());
    EXPECT_TRUE(sheet.m_general.IsDlgButtonChecked(IDC_OPTIONS_FORMAT_FIRST)) << "dd:hh:mm:ss";
    // OK writes the folders because this page has been shown. The general page is left untouched,
    // so its entries stay missing.
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.m_directories.GetDlgItemText(IDC_OPTIONS_REPORTS), Frame()->ReportsFolder());
    EXPECT_EQ(sheet.m_directories.GetDlgItemText(IDC_OPTIONS_SETTINGS), Frame()->SettingsFolder());
    h.Click(sheet, IDOK);
  });
  EXPECT_EQ(Stored(kAutosave), -1);
  EXPECT_EQ(Stored(kTimeSpanFormat), -1);
  EXPECT_EQ(StoredText(kDirReports), Frame()->ReportsFolder()) << "the page shown writes";
}

TEST_F(Options, TheGeneralValuesSurviveARestart) {
  ASSERT_TRUE(Start());
  Run([&](CPropSheetMain& sheet) {
    // A click toggles the box, so it is clicked only when it is off.
    if (!sheet.m_general.IsDlgButtonChecked(IDC_OPTIONS_AUTOSAVE))
      h.Click(sheet.m_general, IDC_OPTIONS_AUTOSAVE);
    // The buttons have consecutive ids in the order of the formats, so first + 2 selects format 2,
    // seconds.
    h.Click(sheet.m_general, IDC_OPTIONS_FORMAT_FIRST + 2);
    h.Pump();
    EXPECT_TRUE(h.SavePng(sheet, PngPath("tvkgui.OptionsGeneral")));
    h.Click(sheet, IDOK);
  });
  EXPECT_TRUE(Frame()->Autosave()) << "read again at once";
  EXPECT_EQ(Frame()->TimeSpanFormat(), 2);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->Autosave());
  EXPECT_EQ(Frame()->TimeSpanFormat(), 2);
  Run([&](CPropSheetMain& sheet) {
    EXPECT_TRUE(sheet.m_general.IsDlgButtonChecked(IDC_OPTIONS_FORMAT_FIRST + 2));
    h.Click(sheet.m_general, IDC_OPTIONS_FORMAT_FIRST + 1);
    h.Click(sheet, IDCANCEL);
  });
  EXPECT_EQ(Stored(kTimeSpanFormat), 2) << "cancelled";
}

// Folders are checked when the page is left: an existing one is kept with its full path, an
// empty one as it is, and one that does not exist keeps the page open.
TEST_F(Options, FoldersMustExistAndAreStoredWithTheirFullPath) {
  ASSERT_TRUE(Start());
  fs::create_directories(folder.Path("logs"));
  Run([&](CPropSheetMain& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(1));
    CPropPageDirs& page = sheet.m_directories;
    page.SetDlgItemText(IDC_OPTIONS_SETTINGS, "nowhere");
    // Drops earlier messages, so the next check sees just the refusal.
    TakeMessages();
    h.Click(sheet, IDOK);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Directory doesn't exist: \nnowhere"});
    EXPECT_TRUE(sheet.IsOpen());
    EXPECT_FALSE(sheet.SetActivePage(0)) << "nor can the page be left";
    // Relative paths with either slash are resolved against the test's folder: bin\..\logs is
    // stored as its logs folder and ./reports as its reports folder.
    page.SetDlgItemText(IDC_OPTIONS_REPORTS, "bin\\..\\logs");
    page.SetDlgItemText(IDC_OPTIONS_SETTINGS, "");
    page.SetDlgItemText(IDC_OPTIONS_WAVEFORMS, "./reports");
    h.Pump();
    EXPECT_TRUE(h.SavePng(sheet, PngPath("tvkgui.OptionsDirectories")));
    h.Click(sheet, IDOK);
    EXPECT_FALSE(sheet.IsOpen());
  });
  EXPECT_EQ(StoredText(kDirReports), folder.Path("logs"));
  EXPECT_EQ(StoredText(kDirSettings), "");
  EXPECT_EQ(StoredText(kDirWaveforms), folder.Path("reports"));
  EXPECT_EQ(Frame()->ReportsFolder(), folder.Path("logs"));
  BString log = "x.txt";
  Root()->MakeFilePath(TVKClass::FT_TXT, log);
  EXPECT_EQ(std::string(static_cast<const char*>(log)), folder.Path("logs") + "\\x.txt")
      << "the library has the new folders at once";
}

// The browser may create a folder typed that does not exist; what was typed into the other
// folders stays.
TEST_F(Options, BrowsingCanCreateAFolder) {
  ASSERT_TRUE(Start());
  Run([&](CPropSheetMain& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(1));
    CPropPageDirs& page = sheet.m_directories;
    page.SetDlgItemText(IDC_OPTIONS_SETTINGS, "typed");
    h.AnswerFolder(folder.Path("made"));
    h.AnswerMessage("Create Folder", IDYES);
    h.Click(page, IDC_OPTIONS_REPORTS_BROWSE);
    EXPECT_EQ(page.GetDlgItemText(IDC_OPTIONS_REPORTS), folder.Path("made"));
    EXPECT_TRUE(fs::is_directory(folder.Path("made")));
    EXPECT_EQ(page.GetDlgItemText(IDC_OPTIONS_SETTINGS), "typed");
    EXPECT_EQ(h.FolderRequests().back().title, "TVK Report Files Default Folder");

    // Refusing the creation brings the folder dialog up again; with no second answer queued it is
    // cancelled, and the field keeps its text.
    h.AnswerFolder(folder.Path("refused"));
    h.AnswerMessage("Create Folder", IDNO);
    h.Click(page, IDC_OPTIONS_WAVEFORMS_BROWSE);  // asked again, then cancelled
    EXPECT_FALSE(fs::exists(folder.Path("refused")));
    EXPECT_EQ(page.GetDlgItemText(IDC_OPTIONS_WAVEFORMS), Frame()->WaveformsFolder());
    EXPECT_EQ(h.FolderRequests().back().title, "TVK Waveform Files Default Folder");
    h.Click(sheet, IDCANCEL);
  });
  const auto& messages = h.Messages();
  // The last message is the question about the refused folder, so the one about the made folder is
  // second to last.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2].text, "Create Folder: \n" + folder.Path("made"));
}

TEST_F(Options, HelpIsThatOfTheActivePage) {
  ASSERT_TRUE(Start());
  Run([&](CPropSheetMain& sheet) {
    HELPINFO info;
    sheet.OnHelpInfo(&info);
    ASSERT_TRUE(sheet.SetActivePage(1));
    sheet.OnHelpInfo(&info);
    h.Click(sheet, IDCANCEL);
  });
  const auto& helps = h.HelpRequests();
  // Help was asked for once on each page, so the last two requests belong to the general page and
  // then to the folders page.
  ASSERT_GE(helps.size(), 2u);
  EXPECT_EQ(helps[helps.size() - 2].data, HID_BASE_RESOURCE + IDD_OPTIONS_GENERAL);
  EXPECT_EQ(helps.back().data, HID_BASE_RESOURCE + IDD_OPTIONS_DIRS);
}

}  // namespace
