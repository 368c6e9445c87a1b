/*
 * Drives the card detail form by simulated clicks and typing, then checks the control states, the
 * properties of the card object and the lines of the saved file. Each test loads the demo setup
 * and selects a tree path, which puts the matching form into the detail pane. A card below a test
 * is shown by CViewCard, one below Cards Available by CViewCardGen, used here through a CViewCard
 * reference. Edits stay in the form until Apply moves them to the object, and only a save brings
 * them to the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "validation/core/include/propkeys.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_card.h"

namespace {

using namespace tvkgui;
using ::testing::Contains;
using CardForm = FormTest;

// These controls are disabled online and enabled offline. The scan button is not among them, as it
// stays hidden in both modes.
constexpr unsigned kIdentity[] = {IDC_CARD_PORT, IDC_CARD_PORTNUM, IDC_CARD_SERIAL, IDC_CARD_MODEL,
                                  IDC_CARD_LOCATION};

TEST_F(CardForm, TheIdentityCanBeEditedOnlyOffline) {
  StartDemo();
  {
    // The block limits this reference to the online part, because the mode switch below brings up
    // a different form.
    CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
    EXPECT_EQ(form.m_name.GetWindowText(), "C1");
    for (unsigned id : kIdentity) EXPECT_FALSE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_FALSE(form.GetDlgItem(IDC_CARD_CONFIG_SCAN)->IsWindowVisible());
    EXPECT_EQ(form.GetDlgItemText(IDC_CARD_PORTNUM), "1");
    EXPECT_GT(form.m_model.GetCount(), 0) << "the models of both card libraries";
    SavePicture(form, "CardForm");
  }
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  CViewCard& form = Show<CViewCardGen>({"TVK", "Cards Available", "C1"});
  for (unsigned id : kIdentity) EXPECT_TRUE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_FALSE(form.GetDlgItem(IDC_CARD_CONFIG_SCAN)->IsWindowVisible());
}

TEST_F(CardForm, UnitsAndPortNumberReachTheSavedFile) {
  StartDemo();
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  CViewCard& form = Show<CViewCardGen>({"TVK", "Cards Available", "C1"});
  h.Click(form, IDC_CARD_USE_MASTER);  // off
  h.Click(form, IDC_CARD_USE_ANALYZER);
  h.Click(form, IDC_CARD_USE_ANALYZER);  // on again: the trace controls come back
  h.Click(form, IDC_CARD_UPLOAD);
  EXPECT_TRUE(form.GetDlgItem(IDC_CARD_FILE)->IsWindowEnabled());
  Retype(form, IDC_CARD_FILE, "run1");
  // The marker h makes the text hexadecimal, so the property becomes 1 * 16 + 1 = 17. The file
  // keeps the marked text, with the slash turned into a backslash.
  Retype(form, IDC_CARD_PORTNUM, "11/h");
  Retype(form, IDC_CARD_SERIAL, "DE1234");
  // Drops earlier messages, so that the next call returns just what Apply showed.
  TakeMessages();
  ASSERT_TRUE(h.Command(ID_APPLY));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{}) << "Apply applies without asking";
  EXPECT_TRUE(Doc()->IsModified());
  TVKBase* card = ObjectAt({"TVK", "Cards Available", "C1"});
  EXPECT_FALSE(bool(card->GetPropA(pUseMaster)));
  EXPECT_TRUE(bool(card->GetPropA(pUploadTrace)));
  EXPECT_EQ(uint32_t(card->GetPropA(pConnectionPortnum)), 17u);
  const std::vector<std::string> saved = SavedSection("[Testcard C1]");
  for (const char* line : {"use.master = \"False\"", "tracememory.upload = \"True\"",
                           "tracememory.upload.file = \"run1\"", "connection.portnum = \"11\\h\"",
                           "card.serialnumber = \"DE1234\""})
    EXPECT_THAT(saved, Contains(line));
}

TEST_F(CardForm, UncheckingTheAnalyzerClearsAndDisablesTheTraceControls) {
  StartDemo();
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  EXPECT_FALSE(form.GetDlgItem(IDC_CARD_FILE)->IsWindowEnabled()) << "no upload";
  EXPECT_TRUE(form.GetDlgItem(IDC_CARD_MASTER)->IsWindowEnabled()) << "follows Use Master";
  h.Click(form, IDC_CARD_TRIGGER_IO);
  // Upload is switched on first, so the cleared box below must be the work of the analyzer click.
  h.Click(form, IDC_CARD_UPLOAD);
  EXPECT_TRUE(form.GetDlgItem(IDC_CARD_FILE_BROWSE)->IsWindowEnabled());
  h.Click(form, IDC_CARD_USE_ANALYZER);
  for (unsigned id : {IDC_CARD_TRIGGER_IO, IDC_CARD_UPLOAD}) {
    EXPECT_FALSE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_EQ(form.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
  }
  for (unsigned id : {IDC_CARD_FILE_LABEL, IDC_CARD_FILE, IDC_CARD_FILE_BROWSE})
    EXPECT_FALSE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
  h.Click(form, IDC_CARD_USE_MASTER);
  EXPECT_FALSE(form.GetDlgItem(IDC_CARD_MASTER)->IsWindowEnabled());
}

// A number and its radix-marked forms are one value; a text that is no number is refused.
TEST_F(CardForm, APortNumberWithARadixMarkerIsTheSameNumber) {
  StartDemo();
  // The property is set before the form is shown, so that the form loads 16 as its starting value.
  ObjectAt({"TVK", "Cards Available", "C2"})->GetPropA(pConnectionPortnum) = uint32_t(16);
  CViewCard& form = Show<CViewCardGen>({"TVK", "Cards Available", "C2"});
  struct Case {
    const char* text;
    int unchanged;
  };
  // The first five texts are all 16: hexadecimal 10 in three spellings, binary 10000 and octal
  // 020. Only 17 is another value.
  const Case cases[] = {{"10\\h", CGenFormView::kUnchanged}, {"10/h", CGenFormView::kUnchanged},
                        {"0x10", CGenFormView::kUnchanged},  {"10000\\b", CGenFormView::kUnchanged},
                        {"020", CGenFormView::kUnchanged},   {"17", CGenFormView::kChanged},
                        {"port", CGenFormView::kInvalid}};
  for (const Case& c : cases) {
    form.SetDlgItemText(IDC_CARD_PORTNUM, c.text);
    // With the flag cleared, the answer for 17 has to come from comparing the field with the card.
    form.SetModified(false);
    EXPECT_EQ(form.IsUnchanged(), c.unchanged) << c.text;
  }
  // One message for seven texts: the valid ones, changed or not, are accepted silently.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Invalid port number: port"});
  uint32_t n = 0;
  // 1f is 1 * 16 + 15 = 31.
  EXPECT_TRUE(CViewCard::ParsePortNumber("1f\\h", n));
  EXPECT_EQ(n, 31u);
  // Only the slash before the marker is rewritten. A text without one, such as 0x10, is stored as
  // typed.
  EXPECT_EQ(CViewCard::StoredPortNumber("10/h"), "10\\h");
  EXPECT_EQ(CViewCard::StoredPortNumber("101/b"), "101\\b");
  EXPECT_EQ(CViewCard::StoredPortNumber("0x10"), "0x10");
}

TEST_F(CardForm, TheFactoryResetAsksFirst) {
  StartDemo();
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  // The answer is prepared before the click, because the question opens while the click is being
  // handled.
  h.AnswerMessage("Factory Defaults", IDNO);
  h.Click(form, IDC_CARD_RESET);
  const std::vector<std::string> shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "This will reset the testcard to the Factory Defaults the next time the card is "
            "rebooted.\n\nIs this your intention ?");
  EXPECT_EQ(form.m_name.GetWindowText(), "C1") << "the form as it was";
}

TEST_F(CardForm, SetDefaultsReloadsTheForm) {
  StartDemo();
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  h.Click(form, IDC_CARD_USE_MASTER);
  EXPECT_EQ(form.IsUnchanged(), CGenFormView::kChanged);
  // Now the card holds false too, so a plain reload would leave the box unchecked. The check mark
  // below shows that the defaults reached the card before the form was read again.
  ObjectAt({"TVK", "S1", "T1", "C1"})->GetPropA(pUseMaster) = false;
  h.Click(form, IDC_CARD_DEFAULTS);
  EXPECT_EQ(form.IsDlgButtonChecked(IDC_CARD_USE_MASTER), BST_CHECKED) << "the card's default";
  EXPECT_FALSE(form.IsModified());
}

}  // namespace
