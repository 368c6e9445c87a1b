// The cell kinds over a test source: what each shows, what it accepts and refuses, and how its
// editor hands values back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <Qt>

#include "gui/widgets/grid.h"
#include "gui/widgets/gridcell.h"
#include "gui/widgets/tests/gridtestsource.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using Log = std::vector<std::string>;

// Row per kind in column 1, a label naming it in column 2.
enum Row {
  // Starts at 1 because row 0 holds the titles. The expected log texts spell these numbers out, as
  // in "SetRangeValue 3,1" for kRangeRow, so moving a row means changing them too.
  kLabelRow = 1,
  kTextRow,
  kRangeRow,
  kMaskRow,
  kNumberRow,
  kBoolRow,
  kListRow,
  kMultiRow,
  kSpinRow,
  kNoneRow,
  kRows = kNoneRow
};

void SampleKinds(TestSource& s) {
  s.rows = kRows;
  s.cols = 2;
  s.mode = 2;
  auto label = [&](int row, const char* text, unsigned char colour = 255) {
    TestCell& c = s.At(row, 2);
    c.kind = GridCell::Label;
    c.params.text = text;
    c.params.colour = colour;
  };
  TestCell& l = s.At(kLabelRow, 1);
  l.kind = GridCell::Label;
  // Semicolons split the label into three parts, each on its own line.
  l.params.text = "read;only;text";
  label(kLabelRow, "label: three parts, three lines high", 12);
  TestCell& t = s.At(kTextRow, 1);
  t.params = {8, "Trigger", 255};
  label(kTextRow, "text, at most 8 characters");
  TestCell& r = s.At(kRangeRow, 1);
  r.kind = GridCell::Range;
  // Lowest and highest value, step and radix. A step of 0 gives the cell a line editor, while the
  // stepped range further down gets a spin editor.
  r.range = {0, 255, 0, 16};
  r.rangeValue = 255;
  label(kRangeRow, "range 0..255, hexadecimal");
  TestCell& m = s.At(kMaskRow, 1);
  m.kind = GridCell::Mask;
  m.format = {8, 2};
  m.mask.low = 8;
  // ~5 clears bits 0 and 2, which makes them don't-care. With the value 8 the eight digits read
  // 00001x0x.
  m.mask.maskLow = ~5u;
  label(kMaskRow, "mask, 8 bits binary");
  TestCell& n = s.At(kNumberRow, 1);
  n.kind = GridCell::Number;
  n.format = {32, 16};
  n.number.low = 0x1234;
  label(kNumberRow, "number, 32 bits hexadecimal");
  s.At(kBoolRow, 1).kind = GridCell::Bool;
  label(kBoolRow, "bool, default choices");
  TestCell& li = s.At(kListRow, 1);
  li.kind = GridCell::List;
  li.choices = GridChoices{"Memory;I/O;Config", 0};
  // An index of -1 leaves the choice to the text, here the second item.
  li.choice = {-1, "I/O"};
  label(kListRow, "list, chosen by text");
  TestCell& mc = s.At(kMultiRow, 1);
  mc.kind = GridCell::MultiChoice;
  // The separator is for display only: the value is kept with semicolons and shown as "FRAME,
  // TRDY".
  mc.info = {", ", "FRAME;IRDY;TRDY;STOP", 0};
  mc.multi = "FRAME;TRDY";
  label(kMultiRow, "multi-choice");
  TestCell& sp = s.At(kSpinRow, 1);
  sp.kind = GridCell::Range;
  sp.range = {0, 15, 1, 16};
  sp.rangeValue = 15;
  label(kSpinRow, "range 0..15, step 1");
  s.At(kNoneRow, 1).kind = 9;
  label(kNoneRow, "kind 9: no cell");
}

const GridOptions* SampleOptions() {
  static GridOptions o = [] {
    GridOptions g;
    g.columnWidth = 200;
    g.titleColumnWidth = 70;
    g.rowHeight = 22;
    return g;
  }();
  return &o;
}

class CellTest : public ::testing::Test {
 protected:
  CellTest() : f(SampleKinds, SampleOptions()) {}

  // Activates a cell (its activation left out of the log), types into its line editor and
  // presses Return.
  void Activate(int row) {
    f.Click(row, 1);
    f.source.log.clear();
  }
  void Enter(int row, const std::string& text) {
    Activate(row);
    // A failed ASSERT ends this helper only; the calling test goes on.
    ASSERT_TRUE(f.Box()->IsEditing()) << "row " << row;
    f.TypeInEditor(text);
    f.Key(Qt::Key_Return);
  }
  // Puts typed into the line editor of the cell in row (past the editor's own limit, to reach
  // the cell's length rules) and commits with Return: set is the expected Set call, followed by
  // CellChanged; without one the input is refused with alert.
  void Commit(int row, const char* typed, const std::optional<std::string>& set,
              const char* alert) {
    const size_t alerts = f.h.Alerts().size();
    Activate(row);
    f.Editor()->SetMaxLength(100);
    f.Editor()->SetText(typed);
    f.Key(Qt::Key_Return);
    if (set) {
      // The log was emptied by Activate, so these two entries must be the whole effect of the
      // commit.
      EXPECT_EQ(log(), (Log{*set, "CellChanged " + std::to_string(row) + ",1"})) << typed;
      // The cell shows the text as typed: 101 stays 101, although NumberCell::Format pads a binary
      // 5 to 00000101 at 8 bits.
      EXPECT_EQ(f.Display(row, 1), typed);
    } else {
      EXPECT_TRUE(log().empty()) << typed;
      ASSERT_EQ(f.h.Alerts().size(), alerts + 1) << typed;
      EXPECT_EQ(f.h.Alerts().back(), alert) << typed;
      f.Key(Qt::Key_Escape);
    }
  }
  // The own editor widget now shown over a cell.
  template <class Q>
  Q* ShownEditor() {
    for (Q* q : f.win->QtWidget()->findChildren<Q*>())
      if (!q->isHidden() && q->objectName().contains("CellEditor")) return q;
    return nullptr;
  }
  NDCBox* ShownCombo() {
    QComboBox* q = ShownEditor<QComboBox>();
    return q ? static_cast<NDCBox*>(f.win->WgtOf(q)) : nullptr;
  }
  Log& log() { return f.source.log; }

  GridFixture f;
};

TEST_F(CellTest, PictureOfEveryKind) {
  QDir().mkpath(QString::fromStdString(PngPath("")));
  EXPECT_TRUE(f.h.SavePng(f.win, PngPath("grid_kinds.png")));
  f.Click(kListRow, 1);
  EXPECT_TRUE(f.h.SavePng(f.win, PngPath("grid_list_editor.png")));
  f.Click(kRangeRow, 1);
  f.TypeInEditor("1F");
  EXPECT_TRUE(f.h.SavePng(f.win, PngPath("grid_line_editor.png")));
}

TEST_F(CellTest, EachKindShowsItsValue) {
  // The stepped range reads 15 although its radix is 16, while the range without a step reads
  // ff\h. The number row has no suffix.
  const std::pair<int, const char*> shown[] = {
      {kLabelRow, "readonlytext"}, {kTextRow, "Trigger"},      {kRangeRow, "ff\\h"},
      {kMaskRow, "00001x0x\\b"},   {kNumberRow, "1234"},       {kBoolRow, "False"},
      {kListRow, "I/O"},           {kMultiRow, "FRAME, TRDY"}, {kSpinRow, "15"},
      {kNoneRow, "<none>"},
  };
  for (const auto& [row, text] : shown) EXPECT_EQ(f.Display(row, 1), text) << "row " << row;
  const int fontHeight = f.win->QueryFontGeom().ascent + f.win->QueryFontGeom().descent;
  EXPECT_EQ(f.Box()->QueryRowHeight(kLabelRow), 12 + 3 * fontHeight)
      << "a label of three parts makes its row three lines high";
  EXPECT_EQ(f.Box()->QueryRowHeight(kTextRow), 22);
}

TEST(CellFormat, TextsOfValues) {
  EXPECT_EQ(RangeCell::Format(5, 2), "101\\b");
  EXPECT_EQ(RangeCell::Format(0, 2), "0\\b");
  EXPECT_EQ(RangeCell::Format(4294967295u, 10), "4294967295");
  EXPECT_EQ(RangeCell::Format(255, 16), "ff\\h");
  EXPECT_EQ(RangeCell::Format(255, 8), "");

  GridMaskValue m;
  // 0xA5 with bits 4 to 7 masked out: the upper nibble A becomes x, and at 12 bits in binary the
  // same four bits read xxxx. In decimal the mask is ignored and 165 is shown.
  m.low = 0xA5;
  m.maskLow = 0xFFFFFF0F;
  EXPECT_EQ(MaskCell::Format(m, {8, 16}), "x5\\h") << "don't-care nibble";
  EXPECT_EQ(MaskCell::Format(m, {12, 2}), "0000xxxx0101\\b");
  EXPECT_EQ(MaskCell::Format(m, {16, 10}), "165");
  EXPECT_EQ(MaskCell::Format(m, {40, 10}), "0") << "decimal masks hold 32 bits";
  EXPECT_EQ(MaskCell::Format(m, {8, 8}), "Unknown format");
  GridMaskValue wide;
  // Ten digits for 40 bits. The lowest digit of the high word is don't-care, so the result starts
  // with 0 and x as two digits; it is no hexadecimal prefix.
  wide.high = 0x1;
  wide.maskHigh = 0xFFFFFFF0;
  EXPECT_EQ(MaskCell::Format(wide, {40, 16}), "0x00000000\\h");

  EXPECT_EQ(NumberCell::Format({5, 0}, {8, 2}), "00000101");
  // 32 / 16 is a width of 2, so a single digit gets one blank before it.
  EXPECT_EQ(NumberCell::Format({5, 0}, {32, 16}), " 5") << "field width of bits / 16";
  EXPECT_EQ(NumberCell::Format({0xFFFFFFFF, 0xFFFFFFFF}, {64, 10}), "18446744073709551615");
  // The low word comes first in the initializer, the high word second.
  EXPECT_EQ(NumberCell::Format({0x89abcdef, 0x1}, {40, 16}), "189abcdef");
  EXPECT_EQ(NumberCell::Format({1, 0}, {32, 8}), "Illegal Bit Format");
  EXPECT_EQ(NumberCell::MaxDigits({32, 10}), 10);
  // One digit more than 16 bits need: five digits pass the length check and can still fail on the
  // range, as 1ffff does in the commit test.
  EXPECT_EQ(NumberCell::MaxDigits({16, 16}), 5);
}

// A committed value shows in the cell's radix whatever radix it was typed in, as the cells
// around it do.
TEST_F(CellTest, RangeCommitStoresOnceAndShowsTheCellsRadix) {
  Enter(kRangeRow, "1F\\h");
  EXPECT_EQ(log(), (Log{"SetRangeValue 3,1 31", "CellChanged 3,1"}));
  EXPECT_FALSE(f.Box()->IsEditing());
  EXPECT_EQ(f.Display(kRangeRow, 1), "1f\\h");
  log().clear();
  // Without a suffix the input is read as decimal, and 31 equals the stored 1f, so nothing is
  // sent.
  Enter(kRangeRow, "31");
  EXPECT_TRUE(log().empty()) << "the same value is not stored again";
  EXPECT_EQ(f.Display(kRangeRow, 1), "1f\\h") << "typed in decimal";
}

TEST_F(CellTest, RangeRefusalsInteractiveOnReturnSilentWhenMovingAway) {
  Activate(kRangeRow);
  f.TypeInEditor("1G\\h");
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.h.Alerts(), (Log{"Invalid character!"}));
  EXPECT_EQ(f.beeps, 1);
  EXPECT_TRUE(f.Box()->IsEditing()) << "the user corrects the input";
  EXPECT_EQ(f.Editor()->QueryText(), "1G\\h");
  EXPECT_EQ(f.Editor()->QueryInsertPos(), 1) << "the caret on the offending character";
  // Return tells the user and keeps the editor open; a move to another cell drops the same text
  // without an alert.
  f.Key(Qt::Key_Down);  // moving away: put back without a word
  EXPECT_EQ(f.grid->QueryCurRow(), kMaskRow);
  EXPECT_EQ(f.h.Alerts().size(), 1u);
  EXPECT_EQ(f.Display(kRangeRow, 1), "ff\\h");

  Enter(kRangeRow, "256");
  EXPECT_EQ(f.h.Alerts().back(), "Input is out of range!\nValid values are 0\\h to ff\\h.");
  EXPECT_EQ(f.beeps, 1) << "out of range does not beep";
  f.Key(Qt::Key_Escape);
  EXPECT_FALSE(f.Box()->IsEditing());
  EXPECT_TRUE(log().empty()) << "refused input never reaches the source";
}

TEST_F(CellTest, SpinEditorStepsWithinTheRange) {
  Activate(kSpinRow);
  // The spin editor is a combo box with three entries: 0 is one step up, 1 the value itself, 2 one
  // step down.
  NDCBox* spin = ShownCombo();
  ASSERT_NE(spin, nullptr);
  EXPECT_FALSE(f.Box()->IsEditing()) << "a stepped range has no line editor";
  EXPECT_EQ(spin->QueryText(), "15");
  spin->SetCurrentId(0);  // up from the maximum
  EXPECT_EQ(f.beeps, 1);
  EXPECT_TRUE(log().empty());
  spin->SetCurrentId(2);  // down
  EXPECT_EQ(log(), (Log{"SetRangeValue 9,1 14", "CellChanged 9,1"}));
  EXPECT_EQ(spin->QueryText(), "14");
  spin->SetCurrentId(1);  // the value itself: nothing
  EXPECT_EQ(log().size(), 2u);
  EXPECT_EQ(spin->QueryText(), "14");
  log().clear();
  struct Typed {
    const char* text;
    int beeps;
    Log log;
  };
  // 12a is not a number and 99 lies above 15; both only beep, with no entry in the log.
  const Typed typed[] = {
      {"12a", 1, {}},
      {"99", 1, {}},
      {"12", 0, {"SetRangeValue 9,1 12", "CellChanged 9,1"}},
  };
  for (const Typed& t : typed) {
    const int before = f.beeps;
    auto* edit = static_cast<QComboBox*>(spin->QtWidget())->lineEdit();
    edit->setText(QString::fromStdString(t.text));
    // Emits the signal itself, since setting the text from code does not count as pressing Return.
    Q_EMIT edit->returnPressed();
    EXPECT_EQ(f.beeps - before, t.beeps) << t.text;
    EXPECT_EQ(log(), t.log) << t.text;
    log().clear();
  }
  EXPECT_EQ(spin->QueryText(), "12");
}

// Commits of the mask cell under several formats; the cell starts at value 0, all bits cared.
TEST_F(CellTest, MaskCommitsAndRefusals) {
  // stored lists the high and low words of the value, then those of the mask, where a clear bit is
  // don't-care. 1x0x\b gives the value 8 and clears mask bits 2 and 0, hence fffffffa; 12x\h gives
  // 120 and clears a whole nibble. Without a suffix 1x0x counts as decimal, which knows no x.
  struct Case {
    GridNumberFormat format;
    const char* typed;
    const char* stored;  // nullptr: refused with alert
    const char* alert;
  };
  // clang-format off
  const Case cases[] = {
      {{8, 2},   "1x0x\\b",    "00000000 00000008 mask ffffffff fffffffa", nullptr},
      {{16, 16}, "12x\\h",     "00000000 00000120 mask ffffffff fffffff0", nullptr},
      {{40, 16}, "1x00000000\\h", "00000010 00000000 mask fffffff0 ffffffff", nullptr},
      {{16, 10}, "65535",      "00000000 0000ffff mask ffffffff ffffffff", nullptr},
      {{16, 10}, "65536",      nullptr, "Input is out of range!"},
      {{32, 10}, "4294967295", "00000000 ffffffff mask ffffffff ffffffff", nullptr},
      {{32, 10}, "4294967296", nullptr, "Input is out of range!"},
      {{8, 2},   "101010101\\b", nullptr, "Error:\nMaximum allowed length is 8 digits"},
      {{16, 16}, "12g\\h",     nullptr, "Invalid character!"},
      {{8, 2},   "1x0x",       nullptr, "Invalid character!"},
  };
  // clang-format on
  for (const Case& c : cases) {
    TestCell& cell = f.source.At(kMaskRow, 1);
    // The previous case may have stored a value and mask, so both are reset; ReloadCell then makes
    // the grid take the new format.
    cell.mask = GridMaskValue{};
    cell.format = c.format;
    f.grid->ReloadCell(kMaskRow, 1);
    Commit(kMaskRow, c.typed,
           c.stored ? std::optional<std::string>(std::string("SetMaskValue 4,1 ") + c.stored + " " +
                                                 c.typed)
                    : std::nullopt,
           c.alert);
  }
}

TEST_F(CellTest, NumberCommitsAndRefusals) {
  // stored is the high and the low word in decimal: 123456789 in hexadecimal splits into 1 and
  // 0x23456789, which is 591751049. Typed without a suffix, the digits are read in the format's
  // own radix, unlike in the range and mask cells.
  struct Case {
    GridNumberFormat format;
    const char* typed;
    const char* stored;  // high low, or nullptr: refused with alert
    const char* alert;
  };
  // clang-format off
  const Case cases[] = {
      {{32, 2},  "101",                  "0 5", nullptr},
      {{64, 16}, "123456789",            "1 591751049", nullptr},
      {{64, 10}, "18446744073709551615", "4294967295 4294967295", nullptr},
      {{16, 16}, "1ffff",                nullptr, "Input is out of range!"},
      {{16, 16}, "123456",               nullptr, "Error:\nMaximum allowed length is 5 digits"},
      {{32, 10}, "12a",                  nullptr, "Invalid character!"},
  };
  // clang-format on
  for (const Case& c : cases) {
    f.source.At(kNumberRow, 1).format = c.format;
    f.grid->ReloadCell(kNumberRow, 1);
    Commit(kNumberRow, c.typed,
           c.stored ? std::optional<std::string>(std::string("SetNumberValue 5,1 ") + c.stored)
                    : std::nullopt,
           c.alert);
  }
}

TEST_F(CellTest, TextCommitRespectsTheLimitAndTheSourcesReread) {
  Activate(kTextRow);
  EXPECT_EQ(f.Editor()->QueryText(), "Trigger");
  EXPECT_EQ(f.Editor()->QuerySelectionLength(), 7) << "the whole text is selected";
  // Lifts the editor's own limit, or the ten characters could not be put in and the cell's limit
  // of 8 would go untested.
  f.Editor()->SetMaxLength(20);
  f.Editor()->SetText("Trigger A1");
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.h.Alerts(), (Log{"Error:\nMaximum allowed length is 8 characters"}));
  EXPECT_TRUE(f.Box()->IsEditing());
  f.Key(Qt::Key_Tab);  // silent: the edit is dropped
  EXPECT_FALSE(f.Box()->IsEditing());
  EXPECT_EQ(f.Display(kTextRow, 1), "Trigger");
  EXPECT_EQ(log(), (Log{"SelectionChanged 2,2"})) << "only the next cell's activation";

  // The source now stores upper case: it is sent Pattern, and the cell then shows what it reads
  // back. PATTERN typed next equals the stored text and is not sent.
  f.source.upperCaseTexts = true;
  Enter(kTextRow, "Pattern");
  EXPECT_EQ(log(), (Log{"SetParams 2,1 Pattern", "CellChanged 2,1"}));
  EXPECT_EQ(f.Display(kTextRow, 1), "PATTERN") << "the source asked for a re-read";
  log().clear();
  Enter(kTextRow, "PATTERN");
  EXPECT_TRUE(log().empty()) << "an unchanged text is not stored";
}

TEST_F(CellTest, BoolCheckButtonTogglesTheValue) {
  f.Click(kBoolRow, 1);
  QCheckBox* check = ShownEditor<QCheckBox>();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text(), "False");
  EXPECT_FALSE(check->isChecked());
  check->click();
  // The log was not emptied after the click on the cell, so its activation comes first.
  EXPECT_EQ(log(), (Log{"SelectionChanged 6,6", "SetBoolValue 6,1 1 True", "CellChanged 6,1"}));
  EXPECT_EQ(check->text(), "True");
  EXPECT_EQ(f.Display(kBoolRow, 1), "True");
}

TEST_F(CellTest, TypingIntoAnEditableBoolPicksByPrefix) {
  // The 1 makes the editor a combo box that can be typed into, in place of the check button.
  f.source.At(kBoolRow, 1).choices = GridChoices{std::nullopt, 1};
  f.grid->ReloadCell(kBoolRow, 1);
  f.Click(kBoolRow, 1);
  NDCBox* combo = ShownCombo();
  ASSERT_NE(combo, nullptr);
  log().clear();
  f.h.Type(f.win, combo->Name(), "t");
  EXPECT_EQ(log(), (Log{"SetBoolValue 6,1 1 True", "CellChanged 6,1"}));
  EXPECT_EQ(combo->QueryText(), "True");
  log().clear();
  // Selected first, so that z replaces the text. Typed at the end it would give Truez, which still
  // shares a prefix with True.
  static_cast<QComboBox*>(combo->QtWidget())->lineEdit()->selectAll();
  f.h.Type(f.win, combo->Name(), "z");
  EXPECT_EQ(f.beeps, 1);
  EXPECT_TRUE(log().empty());
}

TEST_F(CellTest, ListComboReportsUserChoicesButNotItsOwnRefills) {
  f.Click(kListRow, 1);
  NDCBox* combo = ShownCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->QueryElementCount(), 3);
  EXPECT_EQ(combo->QueryText(), "I/O");
  log().clear();
  // The index 2 is valid and needs no text. Only a choice made in the combo box may reach the
  // source, not the refill done by ReloadCell.
  f.source.At(kListRow, 1).choice = {2, std::nullopt};
  f.grid->ReloadCell(kListRow, 1);  // refills and moves the editor
  EXPECT_EQ(combo->QueryText(), "Config");
  EXPECT_TRUE(log().empty());
  combo->SetCurrentId(0);  // as the user picks
  EXPECT_EQ(log(), (Log{"SetListValue 7,1 0 Memory", "CellChanged 7,1"}));
  EXPECT_EQ(f.Display(kListRow, 1), "Memory");
}

TEST_F(CellTest, MultiChoiceFromTheDualListChooser) {
  // Inside the chooser: move the first available item right, then OK.
  auto choose = [this](const char* button) {
    // Has to be posted before the click, because the click opens the chooser and returns only once
    // it is closed.
    f.h.Post([this, button] {
      NDWin* dlg = NDWin::GetNthTopLevelWin(1);
      ASSERT_NE(dlg, nullptr);
      f.h.Press(dlg, "IBRight");
      f.h.Press(dlg, button);
    });
  };
  choose("PBCancel");
  f.Click(kMultiRow, 1);
  EXPECT_EQ(log(), (Log{"SelectionChanged 8,8"}));
  log().clear();
  choose("PBOK");
  f.Click(kMultiRow, 1);
  // IRDY is the first item not yet chosen and goes to the top. The value is stored during the
  // activation, so SelectionChanged comes last.
  EXPECT_EQ(log(), (Log{"SetMultiChoiceValue 8,1 IRDY;FRAME;TRDY", "CellChanged 8,1",
                        "SelectionChanged 8,8"}));
  EXPECT_EQ(f.Display(kMultiRow, 1), "IRDY, FRAME, TRDY");
}

TEST_F(CellTest, MultiChoiceFromAPopupMenu) {
  f.source.At(kMultiRow, 1).info.menu = 1;
  f.grid->ReloadCell(kMultiRow, 1);
  f.Click(kMultiRow, 1);  // closed without a pick
  f.h.AnswerPopup("STOP");
  f.Click(kMultiRow, 1);
  EXPECT_EQ(f.h.Popups().back(), (Log{"FRAME", "IRDY", "TRDY", "STOP"}));
  // The picked item replaces the whole value; FRAME and TRDY are gone. The first SelectionChanged
  // is from the click without a pick.
  EXPECT_EQ(log(), (Log{"SelectionChanged 8,8", "SetMultiChoiceValue 8,1 STOP", "CellChanged 8,1",
                        "SelectionChanged 8,8"}));
  EXPECT_EQ(f.Display(kMultiRow, 1), "STOP");
}

TEST_F(CellTest, LosingTheFocusCommitsSilentlyAndHidesOwnEditors) {
  // Qt gives the keyboard focus only inside the active window, so without this SetFocus would not
  // take it from the cell.
  QApplication::setActiveWindow(f.win->QtWidget());
  NDWgt* other = f.win->GetNamedWgt("PButOther");
  Activate(kTextRow);
  f.TypeInEditor("Pattern");
  other->SetFocus();
  EXPECT_FALSE(f.Box()->IsEditing());
  EXPECT_EQ(log(), (Log{"SetParams 2,1 Pattern", "CellChanged 2,1"}));
  Activate(kListRow);
  ASSERT_NE(ShownCombo(), nullptr);
  other->SetFocus();
  EXPECT_EQ(ShownCombo(), nullptr);
  EXPECT_EQ(f.Display(kListRow, 1), "I/O") << "the cell draws its text again";
}

TEST_F(CellTest, ACellOfUnknownKindIsEmptyAndInert) {
  f.Click(kNoneRow, 1);
  EXPECT_EQ(f.grid->CellAt(kNoneRow, 1), nullptr);
  EXPECT_FALSE(f.Box()->IsEditing());
  // A click here logs not even a SelectionChanged.
  EXPECT_TRUE(log().empty());
}

}  // namespace
