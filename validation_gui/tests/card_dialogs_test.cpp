// The dialogs the card and test forms open: the property grid with its Check Syntax and the
// message dialog, and the rule masking dialog over a card of the tree.
#include <gtest/gtest.h>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktestcard.h"
#include "validation_gui/card_settings_dialog.h"
#include "validation_gui/common/description_popup.h"
#include "validation_gui/common/rule_masking_dialog.h"
#include "validation_gui/message_dialog.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_card.h"
#include "validation_gui/view_test.h"

namespace {

using namespace tvkgui;
using Texts = std::vector<std::string>;

// Adds to the form fixture what these tests ask of a settings dialog: the captions of its rows,
// the row of a caption, and the demo card's values read from the object itself, past form and
// grid.
class CardDialogs : public FormTest {
 protected:
  // The property column of the grid's rows.
  static Texts Captions(const CCardSettingsDialog& dlg) {
    Texts captions;
    // Row 0 holds the headings Property and Value, so the properties start at row 1.
    for (int row = 1; row < dlg.Grid()->GetRowCount(); ++row)
      captions.push_back(dlg.Grid()->GetItemText(row, CCardSettingsDialog::kPropertyColumn));
    return captions;
  }
  static int RowOf(const CCardSettingsDialog& dlg, const std::string& caption) {
    for (int row = 1; row < dlg.Grid()->GetRowCount(); ++row)
      if (dlg.Grid()->GetItemText(row, CCardSettingsDialog::kPropertyColumn) == caption) return row;
    // A missing caption throws and so fails the test at once; a row number such as -1 would go on
    // into the grid calls.
    throw std::runtime_error("no row " + caption);
  }
  TVKBase* Card() { return ObjectAt({"TVK", "S1", "T1", "C1"}); }
  std::string Value(const char* key) { return CPropRef::Find(key, Card()).ToString(); }
};

// A card shows the card properties of the groups asked for and none of the other groups.
TEST_F(CardDialogs, TheCardsUnitButtonsShowTheirGroups) {
  StartDemo();
  struct Case {
    unsigned button;
    bool zqt;
    Texts captions;
  };
  // The captions are compared in order. Without ZQT both buttons open an empty grid, and with it
  // the target's has no block report, so three rows against the master's four.
  const Case cases[] = {
      {IDC_CARD_MASTER, false, {}},
      {IDC_CARD_MASTER,
       true,
       {"ZQT Report (Master Block)", "ZQT Report (Master Attribute)", "ZQT Report",
        "ZQT Report File"}},
      {IDC_CARD_TARGET, false, {}},
      {IDC_CARD_TARGET, true, {"ZQT Report (Target Attribute)", "ZQT Report", "ZQT Report File"}},
  };
  for (const Case& c : cases) {
    CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
    // The box keeps its state from the case before, so it is clicked only if it differs from what
    // this case needs.
    if (bool(form.IsDlgButtonChecked(IDC_CARD_USE_ZQT)) != c.zqt) h.Click(form, IDC_CARD_USE_ZQT);
    bool ran = false;
    h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
      auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
      // An assertion that fails inside the handler leaves just the handler; the flag lets the test
      // see that the dialog opened at all.
      ran = true;
      ASSERT_NE(dlg.Grid(), nullptr);
      EXPECT_EQ(dlg.Grid()->GetItemText(0, 0), "Property");
      EXPECT_EQ(dlg.Grid()->GetItemText(0, 1), "Value");
      EXPECT_EQ(Captions(dlg), c.captions) << c.button << " " << c.zqt;
      EXPECT_TRUE(dlg.GetDlgItem(IDC_SETTINGS_CHECK)->IsWindowVisible());
      if (c.zqt && c.button == IDC_CARD_MASTER) {
        EXPECT_EQ(dlg.Grid()->GetItemText(RowOf(dlg, "ZQT Report"), 1), "True");
        // Lets the pending layout and painting happen before the cells are measured and the
        // picture is saved.
        h.Pump();
        CRect property, value, client;
        dlg.Grid()->GetCellRect(0, 0, &property);
        dlg.Grid()->GetCellRect(0, 1, &value);
        dlg.Grid()->GetClientRect(&client);
        EXPECT_LE(value.right, client.right) << "the values are in view";
        EXPECT_GT(property.Width(), value.Width());
        EXPECT_TRUE(h.SavePng(dlg, PngPath("tvkgui.CardSettingsDialog")));
      }
      h.Click(dlg, IDCANCEL);
    });
    h.Click(form, c.button);
    EXPECT_TRUE(ran);
  }
  EXPECT_TRUE(h.LeftOpen().empty());
}

// OK writes the edited values up to one the library refuses; Cancel writes nothing.
TEST_F(CardDialogs, EditedValuesAreWrittenOnOkOnly) {
  StartDemo();
  // Relies on the demo card starting with ZQT in use, since the rows edited below are shown only
  // then.
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
    auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report File"), 1, "zqt.txt");
    h.Click(dlg, IDCANCEL);
  });
  h.Click(form, IDC_CARD_MASTER);
  // Still empty although the cell was edited, so an edit stays in the grid until it is applied.
  EXPECT_EQ(Value(pZqtReportFile), "");

  h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
    auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report"), 1, "False");
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report File"), 1, "zqt.txt");
    h.Click(dlg, IDOK);
  });
  h.Click(form, IDC_CARD_MASTER);
  EXPECT_EQ(Value(pZqtReport), "False");
  EXPECT_EQ(Value(pZqtReportFile), "zqt.txt");

  // Empties the record of messages, so that the count below covers the refused value alone.
  TakeMessages();
  h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
    auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
    // The refused text goes into row 2 and the good one into row 4, so a write that goes from top
    // to bottom stops before it reaches the file name.
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report (Master Attribute)"), 1, "perhaps");
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report File"), 1, "other.txt");
    EXPECT_FALSE(dlg.ApplyGrid());
    // The refused cell stays marked as modified, so OK tries it again. That gives the second of
    // the two messages expected below, one from ApplyGrid and one from OK.
    EXPECT_TRUE(dlg.Grid()->GetModified(RowOf(dlg, "ZQT Report (Master Attribute)"), 1));
    h.Click(dlg, IDOK);
    EXPECT_FALSE(dlg.IsOpen()) << "closes all the same";
  });
  h.Click(form, IDC_CARD_MASTER);
  const Texts shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(h.Messages().back().type & MB_ICONSTOP, MB_ICONSTOP);
  EXPECT_EQ(Value(pZqtReportFile), "zqt.txt") << "the rows after the refused one are not written";
}

TEST_F(CardDialogs, CheckSyntaxShowsTheCardsFindings) {
  StartDemo();
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  std::string text, title;
  // The message dialog opens from within the settings dialog, so its handler must be in place
  // before Check Syntax is clicked.
  h.OnModal(IDD_MESSAGE, [&](CWnd& wnd) {
    auto& msg = static_cast<CMessageDialog&>(wnd);
    text = msg.GetDlgItemText(IDC_MESSAGE_TEXT);
    title = msg.GetWindowText();
    h.Pump();
    EXPECT_TRUE(h.SavePng(msg, PngPath("tvkgui.MessageDialog")));
    h.Click(msg, IDOK);
  });
  h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
    auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
    h.EditCell(*dlg.Grid(), RowOf(dlg, "ZQT Report File"), 1, "checked.txt");
    h.Click(dlg, IDC_SETTINGS_CHECK);
    EXPECT_EQ(Value(pZqtReportFile), "checked.txt") << "written before the check";
    // Cancel comes after the check has already written the file name, so it does not take that
    // value back.
    h.Click(dlg, IDCANCEL);
  });
  h.Click(form, IDC_CARD_MASTER);
  EXPECT_EQ(text, "<empty>") << "the demo card has no permutation support";
  EXPECT_EQ(title, "Check Failed");
}

TEST_F(CardDialogs, TheMessageDialogReopensAsItWasClosed) {
  StartDemo();
  CRect first;
  h.OnModal(IDD_MESSAGE, [&](CWnd& wnd) {
    EXPECT_EQ(wnd.GetWindowText(), "Marvole T4492A TVK") << "the product by default";
    // The dialog is moved and resized, and the placement it then reports is noted before it
    // closes, to be compared with that of the next one.
    wnd.MoveWindow(CRect{50, 40, 750, 540});
    h.Pump();
    WINDOWPLACEMENT wp;
    wnd.GetWindowPlacement(&wp);
    first = wp.rcNormalPosition;
    h.Click(wnd, IDOK);
  });
  CMessageDialog dialog;
  dialog.SetText("findings");
  // A null title stands for the product's name, which Title gives back even before the dialog is
  // shown.
  dialog.SetTitle(nullptr);
  EXPECT_EQ(dialog.Title(), "Marvole T4492A TVK");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // This second dialog is another object, opened by ShowMessage, so the place must outlast the
  // dialog that was closed.
  h.OnModal(IDD_MESSAGE, [&](CWnd& wnd) {
    WINDOWPLACEMENT wp;
    wnd.GetWindowPlacement(&wp);
    EXPECT_EQ(wp.rcNormalPosition, first);
    EXPECT_EQ(wnd.GetWindowText(), "A title");
    h.Click(wnd, IDOK);
  });
  EXPECT_EQ(CMessageDialog::ShowMessage("more", "A title"), IDOK);
}

// A test shows the extended options of its function only, and no Check Syntax; a function
// without any says so instead of an empty grid.
TEST_F(CardDialogs, ExtendedOptionsFollowTheTestsFunction) {
  StartDemo();
  struct Case {
    const char* function;
    Texts captions;  // none: the message instead
  };
  const Case cases[] = {
      {pProtocolCheck, {}},
      {pCardTest, {"Device Number", "PM State Delay"}},
      {pInterruptTest, {"Interrupt Pin"}},
  };
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  for (const Case& c : cases) {
    // The function is looked up by its text, so the test does not depend on the order of the list;
    // -1 is left if the text is missing, and the assertion stops there.
    int index = -1;
    for (int i = 0; i < form.m_function.GetCount(); ++i)
      if (form.m_function.GetLBText(i) == c.function) index = i;
    ASSERT_GE(index, 0) << c.function;
    h.Choose(form, IDC_TEST_FUNCTION, index);
    // Drops whatever the choice of the function reported, so that just the button's own message is
    // compared.
    TakeMessages();
    bool opened = false;
    // No handler is given for a function without options, as a message is expected instead of the
    // dialog.
    if (!c.captions.empty())
      h.OnModal(IDD_CARD_SETTINGS, [&](CWnd& wnd) {
        opened = true;
        auto& dlg = static_cast<CCardSettingsDialog&>(wnd);
        EXPECT_EQ(Captions(dlg), c.captions) << c.function;
        EXPECT_FALSE(dlg.GetDlgItem(IDC_SETTINGS_CHECK)->IsWindowVisible());
        h.Click(dlg, IDCANCEL);
      });
    h.Click(form, IDC_TEST_EXTENDED);
    EXPECT_EQ(opened, !c.captions.empty()) << c.function;
    EXPECT_EQ(TakeMessages(),
              c.captions.empty()
                  ? Texts{std::string("No extended options for the test function ") + c.function}
                  : Texts{})
        << c.function;
  }
  EXPECT_TRUE(h.LeftOpen().empty());
}

// The demo card has the base's nine debug rules; the last has no name.
TEST_F(CardDialogs, RuleMaskingWritesTheCardsRulesAndTheCount) {
  StartDemo();
  auto* card = dynamic_cast<TVKTestCard*>(Card());
  ASSERT_NE(card, nullptr);
  // The enabled state is noted first, for the test expects the opposite afterwards and puts the
  // old state back at the end.
  const bool before = card->GetRule(2).enabled;
  CViewCard& form = Show<CViewCard>({"TVK", "S1", "T1", "C1"});
  std::string described;
  // Clicking a rule's name opens this popup on top of the masking dialog; the handler reads its
  // text and ends it directly.
  h.OnModal(IDD_DESCRIPTION, [&](CWnd& wnd) {
    described = static_cast<CDescriptionPopup&>(wnd).m_edit.GetWindowText();
    static_cast<CDialog&>(wnd).EndDialog(IDCANCEL);
  });
  h.OnModal(IDD_RULE_MASKING, [&](CWnd& wnd) {
    auto& dlg = static_cast<CRuleMaskingDialog&>(wnd);
    ASSERT_NE(dlg.Grid(), nullptr);
    // Ten rows are the heading and the nine rules, so row r shows rule r - 1.
    EXPECT_EQ(dlg.Grid()->GetRowCount(), 10);
    EXPECT_EQ(dlg.Grid()->GetItemText(9, 1), "");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RULE_COUNT), "3") << "the property's default";
    // Column 1 asks for a description and column 2 switches a rule. Row 2 therefore gives the text
    // of rule 1, and row 3 changes rule 2, as checked after the dialog.
    h.ClickCell(*dlg.Grid(), 2, 1);
    h.ClickCell(*dlg.Grid(), 3, 2);
    dlg.SetDlgItemText(IDC_RULE_COUNT, "5");
    h.Pump();
    EXPECT_TRUE(h.SavePng(dlg, PngPath("tvkgui.RuleMaskingDialog")));
    h.Click(dlg, IDOK);
  });
  // Cleared just before the dialog opens, so that the modified flag found afterwards must come
  // from its OK.
  Doc()->SetModifiedFlag(false);
  h.Click(form, IDC_CARD_RULES);
  EXPECT_EQ(described, "DEBUG RULE 1");
  EXPECT_EQ(card->GetRule(2).enabled, !before);
  EXPECT_EQ(Value(pRulesCount), "5");
  EXPECT_TRUE(Doc()->IsModified());
  card->SetRule(2, before);  // the base's rules are the process's
}

}  // namespace
