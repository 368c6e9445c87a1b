/*
 * Drives the test settings dialog from the set's form and checks what its buttons and lists do to
 * the properties of the root object and to the static report. Each test starts the demo setup,
 * hands Run an action that works on the open dialog, and compares the stored values once the
 * dialog has closed. The actions end the dialog themselves, with IDOK or IDCANCEL.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "validation/core/include/propkeys.h"
#include "validation_gui/test_settings_dialog.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

using namespace tvkgui;

class TestSettings : public FormTest {
 protected:
  void Run(std::function<void(CTestSettingsDialog&)> action) {
    Select(Item({"TVK"}));
    bool ran = false;
    // The handler is registered before the click because the dialog is modal and the action has to
    // run while it is open. The flag catches a click that opens no dialog, where the action's own
    // checks would be skipped unnoticed.
    h.OnModal(IDD_TEST_SETTINGS, [&](CWnd& wnd) {
      ran = true;
      action(static_cast<CTestSettingsDialog&>(wnd));
    });
    h.Click(*Frame()->GetDetailPane(), IDC_SET_SETTINGS);
    EXPECT_TRUE(ran);
  }
  std::string Value(const char* key) { return CPropRef::Find(key, Root()).ToString(); }
  std::string StaticReport() {
    std::ostringstream report;
    Doc()->GetStaticReport(report);
    return report.str();
  }
};

TEST_F(TestSettings, SelectNoneLeavesEverySectionOutOfTheStaticReport) {
  StartDemo();
  // The section has to be there at first, or its absence after the dialog would prove nothing.
  ASSERT_NE(StaticReport().find("Software Information"), std::string::npos);
  Run([&](CTestSettingsDialog& dlg) {
    for (int i = 0; i < CTestSettingsDialog::kReports; ++i)
      EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_TEST_SETTINGS_REPORT_FIRST + unsigned(i))) << i;
    h.Click(dlg, IDC_TEST_SETTINGS_SELECT_NONE);
    for (int i = 0; i < CTestSettingsDialog::kReports; ++i)
      EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_TEST_SETTINGS_REPORT_FIRST + unsigned(i))) << i;
    h.Click(dlg, IDOK);
  });
  for (const char* key : CTestSettingsDialog::kReportKeys) EXPECT_EQ(Value(key), "False") << key;
  const std::string report = StaticReport();
  for (const char* section : {"Software Information", "System Information", "Scenarios"})
    EXPECT_EQ(report.find(section), std::string::npos) << section;
  EXPECT_TRUE(Frame()->GetDetailPane()->IsModified()) << "the set form has changed";
}

TEST_F(TestSettings, CancelAfterSelectAllChangesNothing) {
  StartDemo();
  // One report is switched off beforehand so that Select All has a change to make, which Cancel
  // must then drop.
  Root()->GetPropA(pReportStaticTest) = false;
  Run([&](CTestSettingsDialog& dlg) {
    EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_TEST_SETTINGS_REPORT_FIRST + 3));
    h.Click(dlg, IDC_TEST_SETTINGS_SELECT_ALL);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_TEST_SETTINGS_REPORT_FIRST + 3));
    h.Click(dlg, IDCANCEL);
  });
  EXPECT_EQ(Value(pReportStaticTest), "False");
  EXPECT_FALSE(Frame()->GetDetailPane()->IsModified());
}

// Each value is listed by its first name; a setup that stores another name of the value keeps
// its meaning.
TEST_F(TestSettings, TheListsShowEachValueOnceAndKeepTheStoredOne) {
  StartDemo();
  // Another spelling of a listed value: the list shows it as Serial Number, and OK stores that
  // first name.
  Root()->GetPropA(pIdentifier) = "serialnumber";
  Root()->GetPropA(pActionOnError) = "Continue";
  Run([&](CTestSettingsDialog& dlg) {
    std::vector<std::string> names;
    for (int i = 0; i < dlg.m_identifier.GetCount(); ++i)
      names.push_back(dlg.m_identifier.GetLBText(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Connection", "Serial Number", "Location (Bus/Slot)",
                                               "Model Number"}));
    EXPECT_EQ(dlg.m_identifier.GetSelectedText(), "Serial Number");
    EXPECT_EQ(dlg.m_onError.GetSelectedText(), "Continue");
    h.Pump();
    EXPECT_TRUE(h.SavePng(dlg, PngPath("tvkgui.TestSettingsDialog")));
    // Entry 0 is Stop, so OK has to replace the stored Continue.
    h.Choose(dlg, IDC_TEST_SETTINGS_ON_ERROR, 0);
    h.Click(dlg, IDOK);
  });
  EXPECT_EQ(Value(pIdentifier), "Serial Number");
  EXPECT_EQ(Value(pActionOnError), "Stop");
}

}  // namespace
