/*
 * Checks the framework's controls inside a real dialog: edits, combo boxes, slider, progress bar,
 * list, tree, image list and rich edit. Setup registers a dialog template and a bitmap of two
 * pictures, then creates the panel from the template. The panel turns its notifications into short
 * text lines. A test acts on a control through the control's methods, as the program would, or
 * through the harness, as a user would, and compares the lines with an expected log. That shows
 * what is sent and in which order, and also which calls send nothing.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/afx/afx.h"
#include "platform/afx/afxtest.h"
#include "platform/afx/tests/sample.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

constexpr unsigned IDD_PANEL = 400;
constexpr unsigned IDB_PICS = 401;
// The expected logs spell these values out: "7:30" starts with 7, the value of IDC_TREE. Moving or
// inserting an entry would change them.
enum : unsigned {
  IDC_EDIT = 1,
  IDC_SORTED,
  IDC_PLAIN,
  IDC_PANEL_SLIDER,
  IDC_PANEL_PROGRESS,
  IDC_PANEL_LIST,
  IDC_TREE,
  IDC_RICH,
  IDC_LABEL,
  IDC_MULTI
};

// The panel of the tests: one control of each kind, and a log of its notifications.
class Panel : public CDialog {
 public:
  Panel() : CDialog(IDD_PANEL) {
    for (unsigned id : {IDC_SORTED, IDC_PLAIN}) BindNotify(id, CBN_SELCHANGE, &Panel::Seen);
    BindNotify(IDC_PANEL_SLIDER, SLN_MOVED, &Panel::Seen);
    // Has a list of its own, so that a moving focus does not disturb the log of the other
    // notifications.
    BindNotify(IDC_EDIT, EN_KILLFOCUS, [this](AfxNotify&) { focusLost.push_back("edit"); });
    for (unsigned code :
         {LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK})
      BindNotify(IDC_PANEL_LIST, code, &Panel::Seen);
    for (unsigned code : {TVN_SELCHANGED, TVN_DELETEITEM, TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT})
      BindNotify(IDC_TREE, code, &Panel::Seen);
  }
  // Builds "id:code" and adds just the fields that belong to the notification, so a row that gets
  // selected reads "6:20 item 1 0>2". A negative item is left out.
  void Seen(AfxNotify& n) {
    std::string line = std::to_string(n.idFrom) + ":" + std::to_string(n.code);
    if (n.item >= 0) line += " item " + std::to_string(n.item);
    if (n.code == LVN_ITEMCHANGED)
      line += " " + std::to_string(n.oldState) + ">" + std::to_string(n.newState);
    if (n.code == NM_CLICK) line += " col " + std::to_string(n.subItem);
    if (n.code == TVN_SELCHANGED) line += " action " + std::to_string(n.action);
    if (n.code == TVN_DELETEITEM) line += " data " + std::to_string(n.itemData);
    // A null text means that the edit was cancelled.
    if (n.code == TVN_ENDLABELEDIT) line += n.text ? " \"" + *n.text + "\"" : " cancelled";
    log.push_back(line);
    // The answer goes back through result: a non-zero refuseEdit keeps the edit from opening, and
    // a non-zero keepLabel accepts the new text.
    if (n.code == TVN_BEGINLABELEDIT) n.result = refuseEdit;
    if (n.code == TVN_ENDLABELEDIT) n.result = keepLabel;
  }
  Log log;
  Log focusLost;
  int refuseEdit = 0;
  int keepLabel = 1;
};

// Digits, ':' and control characters, as a time field takes them; it remembers the program's
// texts and modification resets.
class TimeEdit : public CEdit {
 public:
  // True lets the character through. Values below 0x20 have to pass, or Backspace would not work
  // in the field.
  bool OnChar(unsigned ch) override {
    if (ch < 0x20 || std::isdigit(int(ch)) || ch == ':') return true;
    AfxBeep(100, 100);
    return false;
  }
  void OnSetText(const std::string& text) override { log.push_back("set " + text); }
  void OnSetModify(bool on) override { log.push_back(on ? "modify on" : "modify off"); }
  Log log;
};

// The panel is constructed with the fixture, but its window is created in SetUp, once the template
// is registered. Declared after the harness, it is destroyed before it.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using R = AfxControlRes;
    // clang-format off
    AfxResources::AddDialog({IDD_PANEL, "Panel", 320, 220, "MS Sans Serif", WS_THICKFRAME, 0, {
        R{AfxCtl::Edit, IDC_EDIT, "", 5, 5, 100, 12},
        R{AfxCtl::ComboBox, IDC_SORTED, "", 110, 5, 90, 60, CBS_SORT},
        R{AfxCtl::ComboBox, IDC_PLAIN, "", 210, 5, 90, 60},
        R{AfxCtl::Slider, IDC_PANEL_SLIDER, "", 5, 22, 150, 15},
        R{AfxCtl::Progress, IDC_PANEL_PROGRESS, "", 160, 24, 140, 10},
        R{AfxCtl::ListView, IDC_PANEL_LIST, "", 5, 40, 150, 80},
        R{AfxCtl::TreeView, IDC_TREE, "", 160, 40, 150, 80, TVS_HASBUTTONS | TVS_EDITLABELS},
        R{AfxCtl::RichEdit, IDC_RICH, "", 5, 125, 150, 60, ES_READONLY | WS_VSCROLL},
        R{AfxCtl::Text, IDC_LABEL, "Start Delay ()", 160, 125, 150, 8},
        R{AfxCtl::Edit, IDC_MULTI, "", 160, 140, 150, 45, ES_MULTILINE},
    }});
    // clang-format on
    QImage strip(32, 16, QImage::Format_RGB32);
    // Two pictures of 16 by 16 lie side by side on magenta, which the tests use as the mask
    // colour. The first has a blue point at 3,3, the second a red one at 8,8, which is column 24
    // of the strip.
    strip.fill(QColor(255, 0, 255));
    strip.setPixel(3, 3, qRgb(0, 0, 255));
    strip.setPixel(16 + 8, 8, qRgb(255, 0, 0));
    AfxResources::AddBitmap(IDB_PICS, strip);
    ASSERT_TRUE(panel.Create(IDD_PANEL));
    panel.MoveWindow(CRect{20, 20, 720, 540});
    h.Pump();
  }
  afxtest::Harness h{sample::TestDir()};
  Panel panel;
};

TEST_F(ControlTest, AnEditFiltersTypedCharactersButNotPastedText) {
  TimeEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(IDC_EDIT, &panel));
  // The letter is refused with a beep and the characters after it still arrive, so "1:3a0" becomes
  // "1:30".
  h.Type(panel, IDC_EDIT, "1:3a0");
  EXPECT_EQ(edit.GetWindowText(), "1:30");
  EXPECT_EQ(h.Beeps(), 1);
  h.Key(panel, IDC_EDIT, Qt::Key_Backspace);
  EXPECT_EQ(edit.GetWindowText(), "1:3") << "control characters pass";
  EXPECT_TRUE(edit.GetModify());
  edit.SetSel(-1, -1);
  // From 3 to the end of a text three characters long is an empty selection behind the last one,
  // so ReplaceSel appends. Its letters do not go through OnChar.
  edit.SetSel(3, -1);
  edit.ReplaceSel("xy");
  EXPECT_EQ(edit.GetWindowText(), "1:3xy");
  edit.SetWindowText("12");
  EXPECT_FALSE(edit.GetModify()) << "the program's text is no edit of the user";
  edit.SetModify(false);
  // Neither typing nor ReplaceSel appears in this log, and SetWindowText clears the modified state
  // without a call to OnSetModify.
  EXPECT_EQ(edit.log, (Log{"set 12", "modify off"}));
  panel.focusLost.clear();
  h.Leave(panel, IDC_EDIT);
  EXPECT_EQ(panel.focusLost, (Log{"edit"}));
}

TEST_F(ControlTest, ASortedComboInsertsInOrderAndSelectsByPrefix) {
  CComboBox& sorted = *static_cast<CComboBox*>(panel.GetDlgItem(IDC_SORTED));
  CComboBox& plain = *static_cast<CComboBox*>(panel.GetDlgItem(IDC_PLAIN));
  // "demo" and "Demo" count as equal in the sorted box, so the one added first stays first.
  for (const char* s : {"Offline", "demo", "Online", "Demo"}) {
    sorted.AddString(s);
    plain.AddString(s);
  }
  Log order;
  for (int i = 0; i < sorted.GetCount(); ++i) order.push_back(sorted.GetLBText(i));
  EXPECT_EQ(order, (Log{"demo", "Demo", "Offline", "Online"})) << "case ignored, equal ones kept";
  EXPECT_EQ(plain.GetLBText(0), "Offline");
  sorted.SetItemData(2, 0xDEADBEEF);
  EXPECT_EQ(sorted.GetItemData(2), 0xDEADBEEFu);
  struct Case {
    int after;
    const char* prefix;
    int found;
  };
  // The search starts behind the given index and wraps round: after 3, the last entry, "o" finds
  // Offline at 2, and after 2 it finds Online at 3. An empty prefix matches the first entry tried.
  const Case cases[] = {{-1, "ON", 3}, {3, "o", 2}, {2, "o", 3}, {-1, "x", CB_ERR}, {-1, "", 0}};
  sorted.SetCurSel(1);
  for (const Case& c : cases) EXPECT_EQ(sorted.FindString(c.after, c.prefix), c.found) << c.prefix;
  EXPECT_EQ(sorted.SelectString(-1, "card"), CB_ERR);
  EXPECT_EQ(sorted.GetCurSel(), 1) << "no match keeps the selection";
  EXPECT_EQ(sorted.SelectString(-1, "onl"), 3);
  EXPECT_TRUE(panel.log.empty()) << "the program's selections send nothing";
  // A choice made as a user does send a line: 2 is IDC_SORTED and 5 is CBN_SELCHANGE.
  h.Choose(panel, IDC_SORTED, 0);
  EXPECT_EQ(panel.log, (Log{"2:5"}));
  EXPECT_EQ(sorted.GetCurSel(), 0);
  sorted.ResetContent();
  EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
}

TEST_F(ControlTest, ASliderTellsOnlyTheUsersMovesAndAProgressBarStartsOverPastItsEnd) {
  CSliderCtrl& slider = *static_cast<CSliderCtrl*>(panel.GetDlgItem(IDC_PANEL_SLIDER));
  slider.SetRange(1, 100);
  slider.SetPos(40);
  slider.SetTic(1);
  // Ten tics from 10 to 100, which with the one at 1 make eleven.
  for (int t = 10; t <= 100; t += 10) slider.SetTic(t);
  EXPECT_TRUE(panel.log.empty());
  h.Slide(panel, IDC_PANEL_SLIDER, 77);
  EXPECT_EQ(panel.log, (Log{"4:6"}));
  EXPECT_EQ(slider.GetPos(), 77);
  EXPECT_EQ(slider.GetTics().size(), 11u);
  slider.SetPos(500);
  EXPECT_EQ(slider.GetPos(), 100) << "kept in its range";

  CProgressCtrl& bar = *static_cast<CProgressCtrl*>(panel.GetDlgItem(IDC_PANEL_PROGRESS));
  bar.SetRange32(0, 100);
  bar.SetStep(30);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(bar.StepIt());
  // StepIt returns the position before the step. From 90 a step of 30 would pass 100, so the bar
  // goes back to 0; the fifth call returns that 0 and moves on to 30.
  EXPECT_EQ(seen, (std::vector<int>{0, 30, 60, 90, 0}));
  // SetPos returns the old position too, but stops at the end of the range instead of starting
  // over.
  EXPECT_EQ(bar.SetPos(250), 30);
  EXPECT_EQ(bar.GetPos(), 100);
}

TEST_F(ControlTest, AListTellsRowsInsertedDeletedAndChangedAndItsClicks) {
  CListCtrl& list = *static_cast<CListCtrl*>(panel.GetDlgItem(IDC_PANEL_LIST));
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_PICS, 16, 1, RGB(255, 0, 255)));
  images.SetOverlayImage(1, 1);
  list.SetImageList(&images, LVSIL_SMALL);
  // The failed insert sends nothing either: the log checked below begins with the first real row.
  EXPECT_EQ(list.InsertItem(0, "row"), -1) << "no columns yet";
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Num", LVCFMT_CENTER, 40);
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, "row " + std::to_string(i), 0);
    list.SetItemText(i, 1, std::to_string(i * 10));
    list.SetItemData(i, uintptr_t(100 + i));
  }
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The overlay is kept in the item's state, but setting it sends no change, so only the selection
  // of row 1 is logged.
  list.SetItemState(2, INDEXTOOVERLAYMASK(1), LVIS_OVERLAYMASK);
  EXPECT_EQ(panel.log, (Log{"6:21 item 0", "6:21 item 1", "6:21 item 2", "6:20 item 1 0>2"}))
      << "the program's state changes are told too";
  EXPECT_EQ(list.GetItemState(2, LVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
  panel.log.clear();
  h.ClickRow(list, 2);
  h.Pump();
  // Row 1 loses its selection before row 2 gets it, and the click itself is told last. The new
  // state 3 is selected (2) plus focused (1); selecting by program above set only the 2.
  EXPECT_EQ(panel.log, (Log{"6:20 item 1 2>0", "6:20 item 2 0>3", "6:10 item 2 col 0"}));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetItemData(2), 102u);
  EXPECT_EQ(list.GetItemText(2, 1), "20");
  panel.log.clear();
  list.DeleteItem(0);
  list.DeleteAllItems();
  // DeleteAllItems announces itself with 23 and then tells each row. Two are left by then,
  // numbered 0 and 1, as the first was deleted on its own.
  EXPECT_EQ(panel.log, (Log{"6:22 item 0", "6:23", "6:22 item 0", "6:22 item 1"}));
  EXPECT_EQ(list.GetItemCount(), 0);
}

// A last column sized with LVSCW_AUTOSIZE_USEHEADER fills the list and gives way to the others,
// also as the list is resized; the other columns keep their widths.
TEST_F(ControlTest, AListsLastColumnFillsTheListAsItIsResized) {
  CListCtrl& list = *static_cast<CListCtrl*>(panel.GetDlgItem(IDC_PANEL_LIST));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Num", LVCFMT_CENTER, 400);
  // One row more than fits brings a vertical scroll bar, and the width it takes has to be left out
  // of the filled column.
  for (int i = 0; i < list.GetCountPerPage() + 1; ++i) list.InsertItem(i, "row");
  ASSERT_TRUE(list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER));
  // Wider first and then narrower, so the column has to grow and to shrink. It gets the client
  // width less the 120 of the first column.
  for (const CRect& rect : {CRect{0, 0, 300, 150}, CRect{0, 0, 600, 150}, CRect{0, 0, 200, 150}}) {
    list.MoveWindow(rect);
    h.Pump();
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1), client.Width()) << rect.Width();
    EXPECT_EQ(list.GetScrollLimit(SB_HORZ), 0) << rect.Width();
    EXPECT_GT(list.GetScrollLimit(SB_VERT), 0) << "one row more than a page";
  }
  ASSERT_TRUE(list.SetColumnWidth(1, 50));
  EXPECT_EQ(list.GetColumnWidth(1), 50) << "a width again ends the filling";
  EXPECT_FALSE(list.SetColumnWidth(2, 50));
}

TEST_F(ControlTest, AListWithoutRowsShowsItsEmptyText) {
  CListCtrl& list = *static_cast<CListCtrl*>(panel.GetDlgItem(IDC_PANEL_LIST));
  list.InsertColumn(0, "Name");
  EXPECT_FALSE(list.IsEmptyTextShown()) << "no text set";
  list.SetEmptyText("Nothing found");
  EXPECT_EQ(list.GetEmptyText(), "Nothing found");
  // The text shows only while one is set and the list has no rows. Deleting the last row and
  // DeleteAllItems both have to bring it back, and an empty string turns it off.
  EXPECT_TRUE(list.IsEmptyTextShown());
  list.InsertItem(0, "one");
  EXPECT_FALSE(list.IsEmptyTextShown());
  list.DeleteItem(0);
  EXPECT_TRUE(list.IsEmptyTextShown());
  list.InsertItem(0, "one");
  list.DeleteAllItems();
  EXPECT_TRUE(list.IsEmptyTextShown());
  list.SetEmptyText("");
  EXPECT_FALSE(list.IsEmptyTextShown());
}

TEST_F(ControlTest, AListControlsOwnHandlerCanKeepANotificationFromItsParent) {
  struct Rows : CListCtrl {
    Rows() {
      // The control's own handler runs first, and returning true ends the notification there. The
      // panel has the same code bound and would log a line otherwise.
      BindReflect(NM_DBLCLK, [this](AfxNotify& n) {
        opened = n.item;
        return true;
      });
    }
    int opened = -1;
  };
  Rows list;
  ASSERT_TRUE(list.SubclassDlgItem(IDC_PANEL_LIST, &panel));
  list.InsertColumn(0, "Name");
  list.InsertItem(0, "one");
  list.InsertItem(1, "two");
  panel.log.clear();
  h.DoubleClickRow(list, 1);
  EXPECT_EQ(list.opened, 1);
  // Looks only for the double click's line; others, such as selection changes, may still reach the
  // panel.
  for (const std::string& line : panel.log) EXPECT_EQ(line.find("6:11"), std::string::npos) << line;
}

TEST_F(ControlTest, ATreeTellsSelectionsLabelEditsAndDeletions) {
  CTreeCtrl& tree = *static_cast<CTreeCtrl*>(panel.GetDlgItem(IDC_TREE));
  const HTREEITEM root = tree.InsertItem("TVK", 0, 0);
  const HTREEITEM a = tree.InsertItem("Scenario", 0, 1, root);
  // Goes in front of the sibling inserted before it, which also settles the order of the deletions
  // at the end.
  const HTREEITEM b = tree.InsertItem("Test", 0, 1, root, TVI_FIRST);
  tree.SetItemData(a, 7);
  tree.SetItemData(b, 8);
  tree.Expand(root, TVE_EXPAND);
  EXPECT_EQ(tree.GetChildItem(root), b) << "TVI_FIRST";
  EXPECT_EQ(tree.GetNextSiblingItem(b), a);
  EXPECT_EQ(tree.GetParentItem(a), root);
  tree.SelectItem(a);
  h.ClickItem(tree, b);
  // Action 0 is a selection by the program, action 1 one by the mouse.
  EXPECT_EQ(panel.log, (Log{"7:30 action 0", "7:30 action 1"}));
  EXPECT_EQ(tree.GetItemState(b, TVIS_SELECTED), TVIS_SELECTED);

  panel.log.clear();
  struct Case {
    int refuse;
    int keep;
    std::optional<std::string> typed;
    const char* label;
    const char* logged;
  };
  // The cases build on each other: the first renames the item, and the other three, refused at the
  // end, cancelled and refused at the start, have to leave "Renamed" in place.
  const Case cases[] = {{0, 1, "Renamed", "Renamed", "7:32 \"Renamed\""},
                        {0, 0, "Refused", "Renamed", "7:32 \"Refused\""},
                        {0, 1, std::nullopt, "Renamed", "7:32 cancelled"},
                        {1, 1, "Never", "Renamed", nullptr}};
  for (const Case& c : cases) {
    panel.refuseEdit = c.refuse;
    panel.keepLabel = c.keep;
    panel.log.clear();
    h.EditLabel(tree, b, c.typed);
    EXPECT_EQ(tree.GetItemText(b), c.label);
    ASSERT_FALSE(panel.log.empty());
    EXPECT_EQ(panel.log.front(), "7:31");
    if (c.logged) {
      EXPECT_EQ(panel.log.back(), c.logged);
    } else {
      EXPECT_EQ(panel.log.size(), 1u) << "a refused edit never opens";
    }
  }

  panel.log.clear();
  // The selected item is among those deleted. The children go in tree order, so 8 comes before 7;
  // the root follows with 0, as its data was not set.
  tree.DeleteItem(root);
  EXPECT_EQ(panel.log, (Log{"7:33 data 8", "7:33 data 7", "7:33 data 0"}))
      << "children first, and no selection change";
  EXPECT_EQ(tree.GetCount(), 0u);
}

// A label wider than the tree is not cut: the tree scrolls sideways to it, once it shows.
TEST_F(ControlTest, ATreeScrollsSidewaysToALabelWiderThanItself) {
  CTreeCtrl& tree = *static_cast<CTreeCtrl*>(panel.GetDlgItem(IDC_TREE));
  const HTREEITEM root = tree.InsertItem("root", 0, 0);
  // Wider than the tree, but it counts for scrolling only while its parent is expanded. Each check
  // follows a pump, so that the layout is up to date.
  const HTREEITEM wide = tree.InsertItem(std::string(80, 'W'), 0, 0, root);
  h.Pump();
  EXPECT_EQ(tree.GetScrollLimit(SB_HORZ), 0) << "the wide label is folded away";
  tree.Expand(root, TVE_EXPAND);
  h.Pump();
  EXPECT_GT(tree.GetScrollLimit(SB_HORZ), 0);
  tree.DeleteItem(wide);
  h.Pump();
  EXPECT_EQ(tree.GetScrollLimit(SB_HORZ), 0);
}

TEST_F(ControlTest, ATreeTellsWhereOnAnItemAPointIs) {
  CTreeCtrl& tree = *static_cast<CTreeCtrl*>(panel.GetDlgItem(IDC_TREE));
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_PICS, 16, 1, RGB(255, 0, 255)));
  tree.SetImageList(&images, TVSIL_NORMAL);
  const HTREEITEM item = tree.InsertItem("Cards Available", 0, 0);
  CRect client;
  tree.GetClientRect(&client);
  unsigned where = 0;
  // The item's row starts after the root decoration; the icon comes first, then the label.
  const HTREEITEM atIcon = tree.HitTest({8 + 20, 8}, &where);
  // Set aside, because the next call overwrites where.
  const unsigned iconFlags = where;
  tree.HitTest({client.right - 2, 8}, &where);
  EXPECT_EQ(atIcon, item);
  EXPECT_TRUE(iconFlags == TVHT_ONITEMICON || iconFlags == TVHT_ONITEMINDENT) << iconFlags;
  EXPECT_EQ(where, TVHT_ONITEMRIGHT);
  EXPECT_EQ(tree.HitTest({60, 8}, &where), item);
  EXPECT_EQ(where, TVHT_ONITEMLABEL);
  // Below the only row there is no item, so the result is null.
  EXPECT_EQ(tree.HitTest({60, client.bottom - 2}, &where), nullptr);
  EXPECT_EQ(where, TVHT_NOWHERE);
}

TEST_F(ControlTest, ImageListsCutStripsMakeTheMaskClearAndDrawOverlays) {
  CImageList images;
  EXPECT_FALSE(images.Create(999, 16, 1, 0)) << "no such bitmap";
  ASSERT_TRUE(images.Create(IDB_PICS, 16, 1, RGB(255, 0, 255)));
  EXPECT_EQ(images.GetImageCount(), 2);
  // The strip gives pictures 0 and 1, so 5 cannot become an overlay.
  EXPECT_FALSE(images.SetOverlayImage(5, 1));
  ASSERT_TRUE(images.SetOverlayImage(1, 1));
  // The second argument picks the overlay: 0 for none, 1 for the one set above.
  const QImage plain = images.Picture(0, 0).toImage();
  const QImage covered = images.Picture(0, 1).toImage();
  EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0) << "magenta is transparent";
  EXPECT_EQ(plain.pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_EQ(covered.pixel(8, 8), qRgb(255, 0, 0)) << "the overlay is drawn over it";
  // The overlay's own magenta is clear as well, so the blue point under it stays visible.
  EXPECT_EQ(covered.pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_TRUE(images.Picture(2, 0).isNull());
}

TEST_F(ControlTest, ALabelKeepsItsTextWithMnemonicsForTheProgram) {
  panel.SetDlgItemText(IDC_LABEL, "&Start Delay (s)");
  EXPECT_EQ(panel.GetDlgItemText(IDC_LABEL), "&Start Delay (s)");
}

TEST_F(ControlTest, ARichEditStreamsPlainTextAndPrintsPageByPage) {
  const std::string dir = sample::TestDir();
  // Binary mode keeps the CRLF pairs as written. Reading turns each into one line feed, and the
  // output file gets line feeds only.
  std::ofstream(dir + "/in.txt", std::ios::binary) << "first\r\nsecond\r\n";
  CRichEditCtrl& rich = *static_cast<CRichEditCtrl*>(panel.GetDlgItem(IDC_RICH));
  EXPECT_FALSE(rich.StreamInFile(dir + "/none.txt"));
  ASSERT_TRUE(rich.StreamInFile(dir + "/in.txt"));
  EXPECT_EQ(rich.GetWindowText(), "first\nsecond\n");
  rich.SetSel(-1, -1);
  // The selection begins and ends at the end of the text, so ReplaceSel appends.
  rich.SetSel(rich.GetTextLength(), -1);
  rich.ReplaceSel("third");
  ASSERT_TRUE(rich.StreamOutFile(dir + "/out.txt"));
  std::ifstream out(dir + "/out.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "first\nsecond\nthird");

  std::string text;
  for (int i = 1; i <= 150; ++i) text += "line " + std::to_string(i) + "\n";
  rich.SetWindowText(text);
  auto printer = std::make_unique<QPrinter>();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(dir + "/report.pdf"));
  printer->setResolution(300);
  CDC dc;
  // The DC takes over the printer, and the local pointer is empty afterwards.
  dc.AttachPrinter(std::move(printer));
  // FORMATRANGE measures in twips, 1440 to the inch. Multiplying before dividing keeps the
  // precision of whole numbers: 2550 pixels at 300 per inch give 12240, which is 8.5 inches. The
  // text area below leaves an inch free on each side.
  const int pageW = dc.GetDeviceCaps(PHYSICALWIDTH) * 1440 / dc.GetDeviceCaps(LOGPIXELSX);
  const int pageH = dc.GetDeviceCaps(PHYSICALHEIGHT) * 1440 / dc.GetDeviceCaps(LOGPIXELSY);
  FORMATRANGE fr;
  fr.hdc = &dc;
  fr.rcPage = {0, 0, pageW, pageH};
  fr.rc = {1440, 1440, pageW - 1440, pageH - 1440};
  dc.StartDoc("(Untitled)");
  std::vector<long> starts;
  // FormatRange returns the position of the first character that no longer fitted, where the next
  // page begins. The check for progress also ends the loop if a page takes nothing, which would
  // otherwise repeat without end.
  for (fr.cpMin = 0; fr.cpMin < rich.GetTextLength();) {
    starts.push_back(fr.cpMin);
    dc.StartPage();
    const long next = rich.FormatRange(fr);
    dc.EndPage();
    ASSERT_GT(next, fr.cpMin) << "every page takes some text";
    fr.cpMin = next;
  }
  dc.EndDoc();
  EXPECT_EQ(fr.cpMin, rich.GetTextLength());
  // An ASSERT, because the next check reads starts[1].
  ASSERT_GE(starts.size(), 3u) << "150 lines do not fit on two pages";
  EXPECT_EQ(text.substr(size_t(starts[1]), 5), "line ") << "pages begin at a line";
  // Checked after EndDoc, which finishes the print job.
  EXPECT_GT(fs::file_size(dir + "/report.pdf"), 1000u);
  rich.SetWindowText("");
  fr.cpMin = 0;
  EXPECT_EQ(rich.FormatRange(fr, false), 0) << "an empty text has nothing to lay out";
}

}  // namespace
