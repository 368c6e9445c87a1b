/*
 * Tests the rule masking dialog and its description popup by driving them through a harness
 * instead of a user. A fake card with alternating rule states records each write in order, so the
 * tests can compare what reached the card with what the grid showed. Because modal calls block,
 * each test registers its actions and menu answers before the call that opens the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/afxtest.h"
#include "validation_gui/common/description_popup.h"
#include "validation_gui/common/rule_masking_dialog.h"

namespace {

using Calls = std::vector<std::string>;

// The values follow the member order of RuleMaskingIds: dialog 700, grid 1105, menu 701, the five
// commands 32793 to 32797, popup 702. Reordering that struct would silently reassign them.
constexpr RuleMaskingIds kIds{700, 1105, 701, 32793, 32794, 32795, 32796, 32797, 702};

// A card of n rules: the odd ones enabled, each described as "RULE_<i>: what it checks".
class FakeCard : public CRuleMaskingCard {
 public:
  explicit FakeCard(unsigned rules) : enabled(rules) {
    for (unsigned i = 0; i < rules; ++i) enabled[i] = i % 2 == 1;
  }
  unsigned GetRuleCount() override { return unsigned(enabled.size()); }
  RuleMaskingRule GetRule(unsigned index) override {
    // at() throws for an index past the last rule, so a wrong mapping from row to rule cannot go
    // unnoticed.
    return {"RULE_" + std::to_string(index), bool(enabled.at(index))};
  }
  std::string GetRuleDescription(unsigned index) override {
    return "RULE_" + std::to_string(index) + ": checks the bus " + std::to_string(index);
  }
  void SetRule(unsigned index, bool enable) override {
    calls.push_back("SetRule " + std::to_string(index) + (enable ? " on" : " off"));
    enabled.at(index) = enable;
  }
  uint32_t GetMaskCount() override { return count; }
  void SetMaskCount(uint32_t value) override {
    calls.push_back("SetMaskCount " + std::to_string(value));
    count = value;
  }
  void SetModified() override { ++modified; }

  std::vector<char> enabled;
  uint32_t count = 3;
  int modified = 0;
  Calls calls;
};

// Gives each test an empty directory of its own, named after the test. It needs a running test,
// which is the case while a fixture is being constructed.
std::string TestDir() {
  namespace fs = std::filesystem;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / ("tvkcommon_" + std::string(info->name()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

class RuleMasking : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the harness already exists when the
  // resources are registered.
  RuleMasking() { RegisterRuleMaskingResources(kIds); }

  // Runs the dialog over the card; action runs inside it.
  int Run(CRuleMaskingCard* card, std::function<void(CRuleMaskingDialog&)> action) {
    // DoModal returns only after the dialog has closed, so the action has to be in place
    // beforehand. Pumping first lets pending messages be handled before the action looks at the
    // dialog.
    h.OnModal(kIds.dialog, [&](CWnd& wnd) {
      h.Pump();
      action(static_cast<CRuleMaskingDialog&>(wnd));
    });
    CRuleMaskingDialog dialog(kIds, card, nullptr);
    return dialog.DoModal();
  }
  static std::string State(CRuleMaskingDialog& dlg, int row) {
    return dlg.Grid()->GetItemText(row, CRuleMaskingDialog::kStateColumn);
  }

  afxtest::Harness h{TestDir()};
  FakeCard card{64};
};

TEST_F(RuleMasking, ShowsEveryRuleBelowTheHeaderAndTheCount) {
  Run(&card, [&](CRuleMaskingDialog& dlg) {
    CGridCtrl* grid = dlg.Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 65);
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 2);
    const std::vector<std::string> header = {grid->GetItemText(0, 0), grid->GetItemText(0, 1),
                                             grid->GetItemText(0, 2)};
    EXPECT_EQ(header, (std::vector<std::string>{"Index", "Rule", "State"}));
    EXPECT_EQ(grid->GetItemText(1, 0), "0");
    EXPECT_EQ(grid->GetItemText(1, 1), "RULE_0");
    // Row 1 is rule 0, which is even and so disabled; row 64 is rule 63, odd and enabled.
    EXPECT_EQ(State(dlg, 1), "Disabled");
    EXPECT_EQ(grid->GetItemText(64, 0), "63");
    EXPECT_EQ(State(dlg, 64), "Enabled");
    EXPECT_TRUE(grid->GetItemState(5, 2) & GVIS_READONLY);
    // Filling the grid must leave no marks, or OK would write every rule back without the user
    // having touched one.
    EXPECT_FALSE(grid->GetModified());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_RULE_COUNT), "3");
    CRect gridRect, client;
    grid->GetWindowRect(&gridRect);
    dlg.ScreenToClient(&gridRect);
    dlg.GetClientRect(&client);
    EXPECT_GT(gridRect.Width(), client.Width() / 2) << "the grid takes the placeholder's place";
  });
  EXPECT_TRUE(card.calls.empty());
}

// Only the rules whose state the user touched are written, a rule toggled twice with its old
// state; the count always.
TEST_F(RuleMasking, OkWritesTouchedRulesAndTheCount) {
  const int result = Run(&card, [&](CRuleMaskingDialog& dlg) {
    // Row 3 is rule 2, disabled at first. Two clicks bring it back to that state but leave its
    // mark, hence "SetRule 2 off" below. Row 5 is rule 4 and is clicked once, so it goes on.
    h.ClickCell(*dlg.Grid(), 3, 2);
    EXPECT_EQ(State(dlg, 3), "Enabled");
    h.ClickCell(*dlg.Grid(), 3, 2);
    EXPECT_EQ(State(dlg, 3), "Disabled");
    h.ClickCell(*dlg.Grid(), 5, 2);
    h.ClickCell(*dlg.Grid(), 6, 0);  // the index column does nothing
    EXPECT_EQ(State(dlg, 6), "Enabled");
    dlg.SetDlgItemText(IDC_RULE_COUNT, "0");
    h.Click(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(card.calls, (Calls{"SetRule 2 off", "SetRule 4 on", "SetMaskCount 0"}));
  // One call for each of the two rules written; writing the count does not report a change.
  EXPECT_EQ(card.modified, 2);
}

TEST_F(RuleMasking, AllAndSelectedRulesByButtonAndMenu) {
  struct Case {
    const char* what;
    std::function<void(afxtest::Harness&, CRuleMaskingDialog&)> act;
    // A last row below the first, as in 0 to -1, stands for no enabled row at all.
    int firstEnabled;  // rows from here to lastEnabled end up enabled, the others disabled
    int lastEnabled;
  };
  const Case cases[] = {
      {"Enable All button",
       [](afxtest::Harness& h, CRuleMaskingDialog& d) { h.Click(d, IDC_RULE_ENABLE_ALL); }, 1, 64},
      {"Disable All button",
       [](afxtest::Harness& h, CRuleMaskingDialog& d) { h.Click(d, IDC_RULE_DISABLE_ALL); }, 0, -1},
      {"Enable All of the menu",
       [](afxtest::Harness& h, CRuleMaskingDialog& d) {
         // The answer is set before the right click, because the menu opens and waits for a choice
         // inside that click.
         h.AnswerPopup(kIds.enableAll);
         h.RightClickCell(*d.Grid(), 2, 1);
       },
       1, 64},
      {"Disable All of the menu, then rows 2 to 4 enabled",
       [](afxtest::Harness& h, CRuleMaskingDialog& d) {
         h.AnswerPopup(kIds.disableAll);
         h.RightClickCell(*d.Grid(), 2, 1);
         // The range names rows 2 to 4 and columns 1 to 2. It includes the state column, so rules
         // 1, 2 and 3 are switched on after all were switched off.
         d.Grid()->SetSelectedRange({2, 1, 4, 2});
         h.AnswerPopup(kIds.enableSelected);
         h.RightClickCell(*d.Grid(), 3, 2);
       },
       2, 4},
  };
  for (const Case& c : cases) {
    FakeCard fresh(64);
    Run(&fresh, [&](CRuleMaskingDialog& dlg) {
      c.act(h, dlg);
      h.Click(dlg, IDOK);
    });
    // 64 rules and one count make 65 calls. Rules that already had the wanted state are written as
    // well, and a row changed twice is written once.
    ASSERT_EQ(fresh.calls.size(), 65u) << c.what;
    for (unsigned i = 0; i < 64; ++i) {
      // Rule i stands in row i + 1, below the header, while the expected limits are given as rows.
      const bool on = int(i) + 1 >= c.firstEnabled && int(i) + 1 <= c.lastEnabled;
      EXPECT_EQ(bool(fresh.enabled[i]), on) << c.what << ", rule " << i;
    }
  }
}

TEST_F(RuleMasking, SelectedRulesTakeOnlyRowsWhoseStateCellIsSelected) {
  Run(&card, [&](CRuleMaskingDialog& dlg) {
    dlg.Grid()->SetSelectedRange({1, 1, 4, 1});  // the rule column only
    h.AnswerPopup(kIds.enableSelected);
    h.RightClickCell(*dlg.Grid(), 2, 1);
    // The command ran, yet no state cell was within the selection, so no row was marked.
    EXPECT_FALSE(dlg.Grid()->GetModified());
    ASSERT_EQ(h.Popups().size(), 1u);
    std::vector<std::string> labels;
    for (const AfxPopupItem& item : h.Popups()[0]) labels.push_back(item.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Enable Selected Rules", "Disable Selected Rules",
                                        "Enable All", "Disable All", "", "Rule Description"}));
  });
}

TEST_F(RuleMasking, CancelWritesNothing) {
  const int result = Run(&card, [&](CRuleMaskingDialog& dlg) {
    // The button changes cells and marks only; the card would hear of it in OnOK, which Cancel
    // does not run.
    h.Click(dlg, IDC_RULE_ENABLE_ALL);
    dlg.SetDlgItemText(IDC_RULE_COUNT, "9");
    h.Click(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(card.calls.empty());
  EXPECT_EQ(card.modified, 0);
}

TEST_F(RuleMasking, WithoutRulesOrWithoutCard) {
  FakeCard none(0);
  Run(&none, [&](CRuleMaskingDialog& dlg) {
    ASSERT_NE(dlg.Grid(), nullptr);
    EXPECT_EQ(dlg.Grid()->GetRowCount(), 1) << "the header row only";
    dlg.SetDlgItemText(IDC_RULE_COUNT, "12");
    h.Click(dlg, IDOK);
  });
  // The loop over the rules finds no row below the header, but the count is still written.
  EXPECT_EQ(none.calls, Calls{"SetMaskCount 12"});
  EXPECT_EQ(none.modified, 0);

  // Without a card OnInitDialog returns before it creates a grid, and OnOK skips the writing yet
  // still closes with IDOK.
  EXPECT_EQ(Run(nullptr,
                [&](CRuleMaskingDialog& dlg) {
                  EXPECT_EQ(dlg.Grid(), nullptr);
                  h.Click(dlg, IDOK);
                }),
            IDOK);
}

TEST_F(RuleMasking, DescriptionPutsTheNameOnItsOwnLine) {
  // The cases cover a plain name, a second colon that must stay untouched, a leading colon with no
  // name before it, a text without a colon and an empty one.
  const std::pair<const char*, const char*> cases[] = {
      {"RULE_1: checks the bus", "RULE_1:\r\n checks the bus"},
      {"A:b:c", "A:\r\nb:c"},
      {":starts with a colon", ":starts with a colon"},
      {"no colon at all", "no colon at all"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CRuleMaskingDialog::DescriptionText(in), out) << in;
}

// A click on a rule, or the menu's Rule Description on the row right-clicked, opens the rule's
// description; moving the mouse off the text or another window taking the focus closes it.
TEST_F(RuleMasking, DescriptionPopupOpensAndCloses) {
  std::vector<std::string> shown;
  // The popup opens twice in this test, and each of the two handlers serves one opening.
  h.OnModal(kIds.popup, [&](CWnd& wnd) {
    auto& popup = static_cast<CDescriptionPopup&>(wnd);
    shown.push_back(popup.m_edit.GetWindowText());
    CRect inside;
    popup.m_edit.GetClientRect(&inside);
    // A point in the middle of the text must not queue a close. The pump matters for both moves,
    // because the popup closes through a posted callback and not within the call.
    popup.OnMouseMove(0, {inside.Width() / 2, inside.Height() / 2});
    h.Pump();
    EXPECT_TRUE(popup.IsOpen()) << "the mouse is on the text";
    // 30 pixels beyond the right edge of the edit is outside its client area.
    popup.OnMouseMove(0, {inside.Width() + 30, inside.Height() / 2});
    h.Pump();
    EXPECT_FALSE(popup.IsOpen());
  });
  h.OnModal(kIds.popup, [&](CWnd& wnd) {
    auto& popup = static_cast<CDescriptionPopup&>(wnd);
    shown.push_back(popup.m_edit.GetWindowText());
    popup.OnKillFocus(nullptr);
    h.Pump();
    EXPECT_FALSE(popup.IsOpen());
  });
  Run(&card, [&](CRuleMaskingDialog& dlg) {
    // A left click opens the description only in the rule column, and row 3 gives rule 2. The
    // right click below works from the index column too, and row 6 gives rule 5.
    h.ClickCell(*dlg.Grid(), 3, 1);
    h.AnswerPopup(kIds.description);
    h.RightClickCell(*dlg.Grid(), 6, 0);
    h.Click(dlg, IDCANCEL);
  });
  // The edit's text is expected with a bare line feed here, although DescriptionText itself
  // inserts a carriage return and a line feed.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"RULE_2:\n checks the bus 2", "RULE_5:\n checks the bus 5"}));
  EXPECT_TRUE(h.LeftOpen().empty());
}

// Saves pictures of both windows for viewing; the checks cover only that saving succeeds.
TEST_F(RuleMasking, LooksRight) {
  const std::string dir = TVKCOMMON_PNG_DIR;
  h.OnModal(kIds.popup, [&](CWnd& popup) {
    h.Pump();
    EXPECT_TRUE(h.SavePng(popup, dir + "/tvkcommon.DescriptionPopup.png"));
    // Ends the popup directly, without the mouse or the focus, so that ShowRuleDescription returns
    // and the outer dialog can be cancelled.
    static_cast<CDialog&>(popup).EndDialog(IDCANCEL);
  });
  Run(&card, [&](CRuleMaskingDialog& dlg) {
    // Selects the state cells of rows 4 to 6, so that the picture includes a selection.
    dlg.Grid()->SetSelectedRange({4, 2, 6, 2});
    h.Pump();
    EXPECT_TRUE(h.SavePng(dlg, dir + "/tvkcommon.RuleMaskingDialog.png"));
    dlg.ShowRuleDescription(4);
    h.Click(dlg, IDCANCEL);
  });
}

}  // namespace
