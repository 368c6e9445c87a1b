// The validating edit box, the enum combo box and the resizable dialog base.
#include <gtest/gtest.h>

#include <Qt>

#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvk_combo_box.h"
#include "validation_gui/tvk_dialog_sizer.h"
#include "validation_gui/tvk_edit_box.h"

namespace {

// Ids for the templates below. A control is looked up within its own dialog, so IDC_FIXED can
// serve in two of them.
constexpr unsigned IDD_HOST = 9001;
constexpr unsigned IDD_SIZED = 9002;
constexpr unsigned IDD_PLAIN = 9003;
constexpr unsigned IDC_EDIT = 100;
constexpr unsigned IDC_COMBO = 101;
constexpr unsigned IDC_GROW = 102;
constexpr unsigned IDC_CORNER = 103;
constexpr unsigned IDC_FIXED = 104;

// Registers the three dialogs at run time, which has to happen before a Create or DoModal looks up
// their ids. The host carries plain controls for subclassing, and the other two have a sizing
// frame.
void AddTemplates() {
  using R = AfxControlRes;
  // clang-format off
  AfxResources::AddDialog({IDD_HOST, "Host", 200, 60, "MS Sans Serif", 0, 0, {
      R{AfxCtl::Edit, IDC_EDIT, "", 5, 5, 100, 12},
      R{AfxCtl::ComboBox, IDC_COMBO, "", 110, 5, 80, 60},
  }});
  AfxResources::AddDialog({IDD_SIZED, "Sized", 200, 120, "MS Sans Serif", WS_THICKFRAME, 0, {
      R{AfxCtl::ListView, IDC_GROW, "", 5, 5, 150, 80},
      R{AfxCtl::PushButton, IDC_CORNER, "OK", 140, 100, 50, 14},
      R{AfxCtl::Text, IDC_FIXED, "Stays", 5, 100, 40, 8},
  }});
  AfxResources::AddDialog({IDD_PLAIN, "Plain", 200, 120, "MS Sans Serif", WS_THICKFRAME, 0, {
      R{AfxCtl::Text, IDC_FIXED, "Stays", 5, 100, 40, 8},
  }});
  // clang-format on
}

// Puts the two custom controls over the plain ones of a host dialog, so that keys sent to the
// host's control ids run through their code.
class Controls : public TvkguiTest {
 protected:
  void SetUp() override {
    AddTemplates();
    ASSERT_TRUE(host.Create(IDD_HOST));
    // Subclassing attaches to an existing window, so the host must have been created first.
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_EDIT, &host));
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_COMBO, &host));
    h.Pump();
  }
  // Closes the windows while edit and combo still exist. Members are destroyed in reverse order,
  // so without this both would go before the host.
  void TearDown() override { host.DestroyWindow(); }
  CDialog host;
  CTvkEditBox edit;
  CTvkComboBox combo;
};

TEST_F(Controls, EachFilterTakesItsCharactersAndBeepsAtTheRest) {
  struct Case {
    int type;
    const char* typed;
    const char* kept;
  };
  // The filters judge single characters and not the whole text: kFloat keeps -1.5e3E, which is no
  // complete number.
  const Case cases[] = {
      {CTvkEditBox::kNoFilter, "a1-x:", "a1-x:"}, {CTvkEditBox::kDigits, "1a 2-", "1 2"},
      {CTvkEditBox::kSigned, "-12x", "-12"},      {CTvkEditBox::kFloat, "-1.5e3Ex", "-1.5e3E"},
      {CTvkEditBox::kHex, "1F\\hx:g", "1F\\h:"},  {CTvkEditBox::kTimeSpan, "1:30a", "1:30"},
  };
  for (const Case& c : cases) {
    edit.SetFilter(c.type);
    edit.SetWindowText("");
    // The beep counter runs on across the cases, so each case compares with its value at the
    // start.
    const int beeps = h.Beeps();
    h.Type(host, IDC_EDIT, c.typed);
    EXPECT_EQ(edit.GetWindowText(), c.kept) << c.type;
    // One beep for each refused character: the kHex case types 7 and keeps 5, so x and g give 2
    // beeps.
    EXPECT_EQ(h.Beeps() - beeps, int(std::string(c.typed).size() - std::string(c.kept).size()))
        << c.type;
  }
  // The box still holds 1:30 from the last case, and Backspace takes the 0 even though the time
  // filter is active.
  h.Key(host, IDC_EDIT, Qt::Key_Backspace);
  EXPECT_EQ(edit.GetWindowText(), "1:3") << "control characters always pass";
  // The second argument adds characters to those of the filter, so # passes here while x is still
  // refused.
  edit.SetFilter(CTvkEditBox::kDigits, "#");
  edit.SetWindowText("");
  h.Type(host, IDC_EDIT, "#1 x");
  EXPECT_EQ(edit.GetWindowText(), "#1 ") << "own extra characters, and the blank";
}

TEST_F(Controls, TheEditRemembersTheProgramsTextAndPutsItBack) {
  // Text set by the program becomes the reference that IsChanged compares with and RestoreText
  // returns to. Typing leaves that reference alone.
  edit.SetWindowText("0:00:00:05");
  EXPECT_FALSE(edit.IsChanged());
  // Selects the whole text, so that the next typed character replaces it instead of being added.
  edit.SetSel(0, -1);
  h.Type(host, IDC_EDIT, "9");
  EXPECT_TRUE(edit.IsChanged());
  edit.SetSel(0, -1);
  h.Type(host, IDC_EDIT, "0:00:00:05");
  EXPECT_FALSE(edit.IsChanged()) << "typed back to the same text";
  h.Type(host, IDC_EDIT, "1");
  edit.RestoreText();
  EXPECT_EQ(edit.GetText(), "0:00:00:05");
  h.Type(host, IDC_EDIT, "7");
  // Clearing the modify flag ends the changed state too, without the old text being typed again.
  edit.SetModify(false);
  EXPECT_FALSE(edit.IsChanged());
  // This replaces the earlier reference, so RestoreText yields x and not 0:00:00:05.
  edit.SetWindowText("x");
  edit.RestoreText();
  EXPECT_EQ(edit.GetWindowText(), "x") << "the text of the last program's change";
}

TEST_F(Controls, TheEditKeepsItsLastColours) {
  EXPECT_EQ(edit.TextColor(), RGB(0, 0, 0));
  EXPECT_EQ(edit.BackgroundColor(), RGB(255, 255, 255));
  edit.SetColors(RGB(255, 0, 0), RGB(0, 0, 0));
  // The second pair replaces both colours of the first, the text colour as well as the background.
  edit.SetColors(RGB(0, 0, 255), RGB(255, 255, 0));
  EXPECT_EQ(edit.TextColor(), RGB(0, 0, 255));
  EXPECT_EQ(edit.BackgroundColor(), RGB(255, 255, 0));
}

TEST_F(Controls, TheComboListsTheFirstNameOfEachValue) {
  // Connection and Port share the value 0, so only Connection gets an entry. The null name ends
  // the table, which gives two entries from three names.
  const PropStrList list[] = {{"Connection", 0}, {"Port", 0}, {"Serial Number", 1}, {nullptr, 0}};
  combo.Fill(list);
  ASSERT_EQ(combo.GetCount(), 2);
  EXPECT_EQ(combo.GetLBText(0), "Connection");
  EXPECT_EQ(combo.GetItemData(0), 0u);
  EXPECT_EQ(combo.GetLBText(1), "Serial Number");
  EXPECT_EQ(combo.GetItemData(1), 1u);
  EXPECT_EQ(combo.GetSelectedText(), "Connection");
  // The result is the index of the entry, or -1 for an unknown value, in which case the selection
  // stays where it was.
  EXPECT_EQ(combo.SelectByValue(1), 1);
  EXPECT_EQ(combo.SelectByValue(7), -1);
  EXPECT_EQ(combo.GetSelectedText(), "Serial Number") << "kept";
  combo.SelectByText("conn");
  EXPECT_EQ(combo.GetSelectedText(), "Connection") << "a prefix, any case";
  combo.SelectByText("Model");
  EXPECT_EQ(combo.GetSelectedText(), "Connection") << "no match keeps it";
  // A null table is accepted and empties the list, after which the selected text is empty as well.
  combo.Fill(static_cast<const PropStrList*>(nullptr));
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.GetSelectedText(), "");
}

// A dialog with a list that grows both ways and a button that keeps to the corner.
class SizedDialog : public CTvkDialogSizer {
 public:
  explicit SizedDialog(bool anchored) : CTvkDialogSizer(anchored ? IDD_SIZED : IDD_PLAIN, nullptr) {
    // The placement is stored under this section name. DialogSizer::Stored reads the same one, so
    // the two strings must agree.
    m_section = "SizerTest";
    if (!anchored) return;
    // The stretch flags move only the right and bottom edges and so change the size, while the
    // move flags shift the whole control and keep its size.
    AddControl(IDC_GROW, kStretchRight | kStretchDown);
    AddControl(IDC_CORNER, kMoveRight | kMoveDown);
    AddControl(IDC_FIXED, 0);
  }
};

class DialogSizer : public TvkguiTest {
 protected:
  void SetUp() override {
    AddTemplates();
    // The application has to be running, since the placement is read back from its profile.
    ASSERT_TRUE(Start());
  }
  // A missing entry gives -1, so a check for 0 fails when nothing was stored.
  int Stored(const char* value) { return app->GetProfileInt("SizerTest", value, -1); }
  // Gives the control's rectangle in client coordinates, so moving the dialog itself does not
  // alter it.
  static CRect Rect(CWnd& dlg, unsigned id) {
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  }
  // Opens the dialog, runs action in it and closes it.
  void Open(bool anchored, std::function<void(SizedDialog&)> action) {
    // Each opening builds a new dialog object, so only the stored profile carries the placement
    // over to the next one.
    SizedDialog dlg(anchored);
    // The handler is registered before DoModal, which returns only after the dialog has ended.
    // EndDialog runs after the action, so the action sees a live window.
    h.OnModal(anchored ? IDD_SIZED : IDD_PLAIN, [&](CWnd& wnd) {
      action(dlg);
      static_cast<CDialog&>(wnd).EndDialog(IDOK);
    });
    dlg.DoModal();
  }
};

TEST_F(DialogSizer, ControlsFollowTheEdgesAndThePlacementIsStored) {
  // Kept outside the dialog, because the second opening is measured against the rectangles of the
  // first.
  CRect grow, corner, fixed, window;
  Open(true, [&](SizedDialog& dlg) {
    grow = Rect(dlg, IDC_GROW);
    corner = Rect(dlg, IDC_CORNER);
    fixed = Rect(dlg, IDC_FIXED);
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.MinimumSize(), client.Size()) << "the first size";
    dlg.GetWindowRect(&window);
    // Makes the window 60 wider and 40 higher and moves it as well. The list must then grow by
    // these amounts and the button must shift by them.
    window = CRect{40, 30, 40 + window.Width() + 60, 30 + window.Height() + 40};
    dlg.MoveWindow(window);
    h.Pump();
    const CRect g = Rect(dlg, IDC_GROW), c = Rect(dlg, IDC_CORNER);
    EXPECT_EQ(g.right - grow.right, 60);
    EXPECT_EQ(g.bottom - grow.bottom, 40);
    EXPECT_EQ(g.TopLeft(), grow.TopLeft());
    EXPECT_EQ(c.left - corner.left, 60);
    EXPECT_EQ(c.top - corner.top, 40);
    EXPECT_EQ(c.Size(), corner.Size());
    EXPECT_EQ(Rect(dlg, IDC_FIXED), fixed) << "flags 0 registers nothing";
    // Reads back the rectangle the window really got, which is what the stored values are compared
    // with.
    dlg.GetWindowRect(&window);
  });
  EXPECT_EQ(Stored("posX"), window.left);
  EXPECT_EQ(Stored("posY"), window.top);
  EXPECT_EQ(Stored("sizeX"), window.Width());
  EXPECT_EQ(Stored("sizeY"), window.Height());
  EXPECT_EQ(Stored("iconic"), 0);
  EXPECT_EQ(Stored("maximized"), 0);

  // The next opening starts from the template and takes the stored placement.
  Open(true, [&](SizedDialog& dlg) {
    CRect now;
    dlg.GetWindowRect(&now);
    EXPECT_EQ(now, window);
    // grow still holds the rectangle from the template size, so 60 shows that the layout followed
    // the stored size on opening.
    EXPECT_EQ(Rect(dlg, IDC_GROW).right - grow.right, 60);
    EXPECT_EQ(Rect(dlg, IDC_CORNER).top - corner.top, 40);
  });
}

TEST_F(DialogSizer, AMaximisedOrMinimisedDialogStoresItsNormalPlace) {
  CRect normal;
  Open(true, [&](SizedDialog& dlg) {
    // Taken before maximising, as this is the rectangle that has to be stored and later restored.
    dlg.GetWindowRect(&normal);
    dlg.ShowWindow(SW_SHOWMAXIMIZED);
    h.Pump();
  });
  EXPECT_EQ(Stored("maximized"), 1);
  EXPECT_EQ(Stored("iconic"), 0);
  EXPECT_EQ(Stored("sizeX"), normal.Width()) << "the normal rectangle, not the maximised one";
  Open(true, [&](SizedDialog& dlg) {
    EXPECT_TRUE(dlg.IsZoomed());
    dlg.ShowWindow(SW_RESTORE);
    h.Pump();
    CRect restored;
    dlg.GetWindowRect(&restored);
    EXPECT_EQ(restored, normal) << "restoring gives the stored normal rectangle";
    // Taken after the restore, so that the comparison covers the minimising alone.
    const CRect before = Rect(dlg, IDC_CORNER);
    dlg.ShowWindow(SW_MINIMIZE);
    h.Pump();
    EXPECT_EQ(Rect(dlg, IDC_CORNER), before) << "minimising moves nothing";
  });
  EXPECT_EQ(Stored("iconic"), 1);
  Open(true, [&](SizedDialog& dlg) { EXPECT_TRUE(dlg.IsIconic()); });
}

TEST_F(DialogSizer, WithoutControlsNothingIsLimitedButThePlaceIsKept) {
  CRect window;
  Open(false, [&](SizedDialog& dlg) {
    MINMAXINFO info;
    dlg.OnGetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMinTrackSize, CPoint());
    dlg.GetWindowRect(&window);
    // Only the position changes here, by 15 and 25. Storing it does not depend on any registered
    // control.
    window.OffsetRect(15, 25);
    dlg.MoveWindow(window);
    h.Pump();
  });
  EXPECT_EQ(Stored("posX"), window.left);
  EXPECT_EQ(Stored("posY"), window.top);
}

}  // namespace
