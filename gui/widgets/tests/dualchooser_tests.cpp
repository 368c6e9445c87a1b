/*
 * Drives the two-list chooser through clicks and button presses, then compares both lists and the
 * state of the buttons. Open builds a dialog directly; the last test instead uses the static Run,
 * whose buttons must be pressed by a posted callback because Run returns only after an answer.
 * ClickRow also decides which side can move, as the arrow buttons follow the row last clicked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "gui/widgets/dualchooser.h"
#include "gui/widgets/tests/gridtestsource.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using Items = std::vector<std::string>;

class ChooserTest : public ::testing::Test {
 protected:
  void Open(const Items& all, const Items& chosen) {
    dlg = new McdlgMcDlgWin(all, chosen);
    dlg->Show();
    h.Pump();
  }
  void ClickRow(const char* box, int row) {
    auto* lb = static_cast<NDLBox*>(dlg->GetNamedWgt(box));
    // Rows count from 1; the click lands five pixels inside the cell at half its height.
    const NDBox b = lb->QueryCellBox(row, 1);
    h.Click(dlg, box, b.x + 5, b.y + b.h / 2);
  }
  bool Shown(const char* name) { return !dlg->GetNamedWgt(name)->QtWidget()->isHidden(); }
  bool Enabled(const char* name) { return dlg->GetNamedWgt(name)->IsEnabled(); }

  ndtest::Harness h{TestLayouts()};
  McdlgMcDlgWin* dlg = nullptr;
};

TEST_F(ChooserTest, ChosenItemsLeaveTheAvailableListAndForeignOnesStay) {
  // TRDY is taken off the available side, while DEVSEL stays chosen although the full list lacks
  // it.
  Open({"FRAME", "IRDY", "TRDY", "STOP"}, {"TRDY", "DEVSEL"});
  EXPECT_EQ(dlg->Available(), (Items{"FRAME", "IRDY", "STOP"}));
  EXPECT_EQ(dlg->Chosen(), (Items{"TRDY", "DEVSEL"}));
  EXPECT_TRUE(Enabled("IBRight"));
  EXPECT_FALSE(Shown("IBRightDis"));
  EXPECT_FALSE(Enabled("IBLeft"));
  QDir().mkpath(QString::fromStdString(PngPath("")));
  EXPECT_TRUE(h.SavePng(dlg, PngPath("dual_chooser.png")));
}

TEST_F(ChooserTest, MovedItemsGoToTheTopAndTheCursorStaysInTheList) {
  Open({"A", "B", "C", "D"}, {});
  ClickRow("LBAvailable", 2);
  h.Press(dlg, "IBRight");
  EXPECT_EQ(dlg->Chosen(), (Items{"B"}));
  ClickRow("LBAvailable", 3);  // the last one, D
  h.Press(dlg, "IBRight");
  EXPECT_EQ(dlg->Chosen(), (Items{"D", "B"}));
  EXPECT_EQ(dlg->Available(), (Items{"A", "C"}));
  auto* avail = static_cast<NDLBox*>(dlg->GetNamedWgt("LBAvailable"));
  EXPECT_EQ(avail->QueryCurRow(), 2) << "back on the last item";
  EXPECT_TRUE(avail->IsCellSelected());
  EXPECT_TRUE(Enabled("IBRight"));
  EXPECT_TRUE(Enabled("PBOK"));
}

TEST_F(ChooserTest, EmptyingTheChosenListDisablesOk) {
  Open({"A", "B"}, {"A"});
  ClickRow("LBSelected", 1);
  EXPECT_TRUE(Enabled("IBLeft"));
  EXPECT_FALSE(Shown("IBRight")) << "only one side moves at a time";
  EXPECT_TRUE(Shown("IBRightDis"));
  h.Press(dlg, "IBLeft");
  // A returns to the top, which here is also its old place.
  EXPECT_EQ(dlg->Available(), (Items{"A", "B"}));
  EXPECT_FALSE(Enabled("PBOK"));
  EXPECT_FALSE(Shown("IBLeft"));
  ClickRow("LBAvailable", 2);
  h.Press(dlg, "IBRight");
  EXPECT_TRUE(Enabled("PBOK"));
}

TEST_F(ChooserTest, AClickOnAnEmptyRowOffersNoMove) {
  Open({"A"}, {});
  ClickRow("LBAvailable", 4);
  EXPECT_FALSE(Shown("IBRight"));
  EXPECT_TRUE(Shown("IBRightDis"));
  h.Press(dlg, "IBRightDis");  // the greyed image does nothing
  EXPECT_EQ(dlg->Available(), (Items{"A"}));
}

TEST_F(ChooserTest, RunReturnsTheChoiceOnOkAndLeavesItOnCancel) {
  Items chosen = {"B"};
  auto answer = [this](bool move, const char* button) {
    h.Post([this, move, button] {
      // The dialog is window 0, as this test opens no other.
      NDWin* w = NDWin::GetNthTopLevelWin(0);
      ASSERT_NE(w, nullptr);
      if (move) h.Press(w, "IBRight");
      h.Press(w, button);
    });
  };
  // Posted before Run is called, as Run blocks. A is moved before the button is pressed, so the
  // check shows that Cancel drops the move.
  answer(true, "PBCancel");
  EXPECT_FALSE(McdlgMcDlgWin::Run(NDColor::Id(1), {"A", "B", "C"}, chosen));
  EXPECT_EQ(chosen, (Items{"B"}));
  // A is the first available item and goes above B.
  answer(true, "PBOK");
  EXPECT_TRUE(McdlgMcDlgWin::Run(NDColor::Id(1), {"A", "B", "C"}, chosen));
  EXPECT_EQ(chosen, (Items{"A", "B"}));
  h.Pump();
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), nullptr) << "the dialog is gone";
}

}  // namespace
