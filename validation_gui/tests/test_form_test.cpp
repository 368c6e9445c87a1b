/*
 * Works the detail form of a test as a user would: show a tree node, edit fields, then select
 * another node, which raises the apply question. Edits reach the library object when the answer is
 * yes or autosave is on; no discards them, and cancel or an invalid entry keeps the form on its
 * node. An answer has to be queued with h.AnswerMessage before the selection that raises the
 * question. Some checks come earlier, when a field is left or a key is typed, and a new name takes
 * effect without the question.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "validation/core/include/propkeys.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_test.h"

namespace {

using namespace tvkgui;
using ::testing::Contains;
using TestForm = FormTest;

// Finds the first entry with exactly this text, so the tests do not depend on the order of the
// combo box. Gives -1 when there is none.
int IndexOf(const CComboBox& combo, const std::string& text) {
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.GetLBText(i) == text) return i;
  return -1;
}

// Copies a text property into a std::string, so that comparisons are by content and not by
// pointer. The property must yield a non-null string; numbers are read through operator uint32_t
// instead.
std::string Prop(TVKBase* object, const char* key) {
  return static_cast<const char*>(object->GetPropA(key));
}

TEST_F(TestForm, ShowsTheTestAndEnablesWhatItsFunctionUses) {
  StartDemo();
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  EXPECT_EQ(form.m_name.GetWindowText(), "T1");
  EXPECT_EQ(form.m_function.GetSelectedText(), "protocolcheck");
  // rfind with start position 0 can match only at the beginning, so this checks the prefix and
  // leaves the rest of the description open.
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_FUNCTION_TEXT).rfind("Testcard used as observing", 0), 0u);
  EXPECT_EQ(form.m_delay.GetWindowText(), "0:00:00:02");
  EXPECT_EQ(form.m_duration.GetWindowText(), "0:00:00:05");
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_DELAY_LABEL), "&Start Delay (dd:hh:mm:ss)");
  EXPECT_EQ(form.m_space.GetSelectedText(), "mem");
  EXPECT_EQ(form.m_offset.GetWindowText(), "000b8000\\h");
  EXPECT_EQ(form.m_cards.GetItemCount(), 1);
  EXPECT_TRUE(form.GetDlgItem(IDC_TEST_EXTENDED)->IsWindowVisible());
  // The protocol checker uses none of the function's fields; the values stay.
  for (unsigned id :
       {IDC_TEST_SPACE, IDC_TEST_OFFSET, IDC_TEST_SIZE, IDC_TEST_BANDWIDTH, IDC_TEST_SLIDER})
    EXPECT_FALSE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_BANDWIDTH), "100");

  // Moves from a function that uses none of these fields to one that uses them, then to one
  // without bandwidth, to show that the enabling follows each choice.
  h.Choose(form, IDC_TEST_FUNCTION, IndexOf(form.m_function, pSysMemRead));
  EXPECT_EQ(form.FunctionFlags(), 0x17u);
  for (unsigned id : {IDC_TEST_SPACE, IDC_TEST_OFFSET, IDC_TEST_SIZE, IDC_TEST_BANDWIDTH})
    EXPECT_TRUE(form.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_FUNCTION_TEXT), "Reads from main memory");
  h.Choose(form, IDC_TEST_FUNCTION, IndexOf(form.m_function, pCpu2Card));
  EXPECT_FALSE(form.GetDlgItem(IDC_TEST_BANDWIDTH)->IsWindowEnabled());
  EXPECT_FALSE(form.m_slider.IsWindowEnabled());
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_BANDWIDTH), "100") << "the value stays";
  SavePicture(form, "TestForm");
}

TEST_F(TestForm, EditsReachTheLibraryAndTheSavedFileOnYes) {
  StartDemo();
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  h.Choose(form, IDC_TEST_FUNCTION, IndexOf(form.m_function, pSysMemRead));
  h.Choose(form, IDC_TEST_SPACE, IndexOf(form.m_space, "io"));
  // Typed short and in upper case; the library gets it padded to eight lower-case digits, with the
  // address space in front: <IO:000003f8\h>.
  Retype(form, IDC_TEST_OFFSET, "3F8\\h");
  // Fields are read from the right, so 1:30 is one minute and thirty seconds, stored as 60 + 30 =
  // 90. The duration below has one day before the blank and is stored as 86400.
  Retype(form, IDC_TEST_DELAY, "1:30");
  EXPECT_EQ(form.m_delay.GetWindowText(), "0:00:01:30") << "formatted on leaving";
  Retype(form, IDC_TEST_DURATION, "1 0:0:0");
  Retype(form, IDC_TEST_SIZE, "8192");
  h.Slide(form, IDC_TEST_SLIDER, 40);
  EXPECT_EQ(form.GetDlgItemText(IDC_TEST_BANDWIDTH), "40") << "the field follows the slider";
  Retype(form, IDC_TEST_DESCRIPTION, "over the bridge");
  EXPECT_TRUE(h.State(ID_APPLY).IsEnabled());

  // Queued first, because the question comes up inside the Select call that follows.
  h.AnswerMessage("Apply Changes?", IDYES);
  Select(Item({"TVK", "S1", "T2"}));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Apply Changes?"});
  TVKBase* t1 = ObjectAt({"TVK", "S1", "T1"});
  EXPECT_EQ(Prop(t1, pFunction), pSysMemRead);
  EXPECT_EQ(Prop(t1, pAddress), "<IO:000003f8\\h>");
  EXPECT_EQ(Prop(t1, pAddressSpace), "io");
  EXPECT_EQ(t1->GetPropA(pStartTimeOffset).operator uint32_t(), 90u);
  EXPECT_EQ(t1->GetPropA(pDuration).operator uint32_t(), 86400u);
  EXPECT_EQ(t1->GetPropA(pSize).operator uint32_t(), 8192u);
  EXPECT_EQ(t1->GetPropA(pBandwidth).operator uint32_t(), 40u);
  EXPECT_TRUE(Doc()->IsModified());

  // The library writes the values as the form gave them.
  const std::vector<std::string> saved = SavedSection("[Test T1]");
  // Times are saved as plain seconds, not in the dd:hh:mm:ss form of the fields. Contains leaves
  // the order of the lines open.
  for (const char* line :
       {"function = \"sysmemread\"", "address = \"<IO:000003f8\\h>\"", "address.space = \"io\"",
        "starttimeoffset = \"90\"", "duration = \"86400\"", "size = \"8192\"", "bandwidth = \"40\"",
        "description = \"over the bridge\""})
    EXPECT_THAT(saved, Contains(line));
}

TEST_F(TestForm, NoDiscardsTheEditsAndCancelKeepsTheTest) {
  StartDemo();
  {
    CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
    Retype(form, IDC_TEST_DURATION, "9");
    h.AnswerMessage("Apply Changes?", IDCANCEL);
    Select(Item({"TVK", "S1", "T2"}));
    // NodeOf(nullptr) gives the currently selected node, which is T1 again after the cancelled
    // switch.
    EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "T1") << "the selection went back";
    EXPECT_EQ(&form, Frame()->GetDetailPane());
    EXPECT_EQ(form.m_duration.GetWindowText(), "0:00:00:09") << "the edit is still there";
    // Answers the question that the next Show raises, since the form still holds the edited
    // duration. The object then still has its 5 seconds, not the 9 typed.
    h.AnswerMessage("Apply Changes?", IDNO);
  }
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T2"});
  EXPECT_EQ(form.m_name.GetWindowText(), "T2");
  EXPECT_EQ(ObjectAt({"TVK", "S1", "T1"})->GetPropA(pDuration).operator uint32_t(), 5u);
}

TEST_F(TestForm, AutosaveAppliesWithoutAsking) {
  StartDemo();
  app->WriteProfileInt(kOptions, kAutosave, 1);
  // The option is written to the profile behind the frame's back, so the frame has to read it
  // again before the edit.
  Frame()->ReadOptions();
  h.Pump();
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  Retype(form, IDC_TEST_DELAY, "7");
  Select(Item({"TVK", "S1", "T2"}));
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(ObjectAt({"TVK", "S1", "T1"})->GetPropA(pStartTimeOffset).operator uint32_t(), 7u);
}

// Each invalid entry is refused with its text once the user wants the edits applied; the node
// switch is cancelled and the object keeps its values.
TEST_F(TestForm, InvalidEntriesCancelTheSwitchAndChangeNothing) {
  StartDemo();
  struct Case {
    const char* what;
    unsigned id;
    const char* text;
    const char* message;
  };
  // Each text breaks one limit: 150 is above 100, 0 is below 1, and hexadecimal 12345 is 74565,
  // above the 65535 that 16 bits can hold.
  const Case cases[] = {
      {"bandwidth over 100", IDC_TEST_BANDWIDTH, "150",
       "Please enter a whole number from 1 to 100."},
      {"no bytes", IDC_TEST_SIZE, "0", "Please enter a whole number from 1 to 2000000000."},
      {"an I/O port beyond 16 bits", IDC_TEST_OFFSET, "12345\\h",
       "I/O address out of range: 12345\\h"},
  };
  for (const Case& c : cases) {
    CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
    // The demo's function leaves these fields disabled, so one that uses them is chosen first. The
    // valid I/O offset makes the entry under test the single wrong one.
    h.Choose(form, IDC_TEST_FUNCTION, IndexOf(form.m_function, pSysMemRead));
    h.Choose(form, IDC_TEST_SPACE, IndexOf(form.m_space, "io"));
    Retype(form, IDC_TEST_OFFSET, "3F8");
    TakeMessages();
    auto* edit = dynamic_cast<CEdit*>(form.GetDlgItem(c.id));
    // Selects the old text so that typing replaces it. Unlike Retype, this does not leave the
    // field, so the entry is still unchecked when the node switch begins.
    edit->SetSel(0, -1);
    h.Type(form, c.id, c.text);
    h.Pump();
    EXPECT_TRUE(TakeMessages().empty()) << c.what << ": the command states tell nothing";
    h.AnswerMessage("Apply Changes?", IDYES);
    Select(Item({"TVK", "S1", "T2"}));
    const std::vector<std::string> shown = TakeMessages();
    // The question comes first and the refusal second, hence shown[1] below.
    ASSERT_EQ(shown.size(), 2u) << c.what;
    EXPECT_NE(shown[1].find(c.message), std::string::npos) << c.what << ": " << shown[1];
    EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "T1") << c.what;
    // The form had another function chosen, and that choice was valid. The object still has its
    // old one, so a refused entry holds back the valid edits too.
    EXPECT_EQ(Prop(ObjectAt({"TVK", "S1", "T1"}), pFunction), pProtocolCheck) << c.what;
    // Put the entry right, then leave without applying.
    h.AnswerMessage("Apply Changes?", IDNO);
    // 1 lies within both the bandwidth and the size range, so one value serves both cases. Leaving
    // T1 afterwards lets the next case start from the object's own values.
    edit->SetWindowText(c.id == IDC_TEST_OFFSET ? "3F8" : "1");
    Select(Item({"TVK", "S1", "T2"}));
    Select(Item({"TVK", "S1"}));
    TakeMessages();
  }
}

TEST_F(TestForm, AZeroDurationPutsThePreviousTextBack) {
  StartDemo();
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  // Zero is refused as soon as the field is left, with no node switch needed. The old text and the
  // focus come back, and the form counts as unchanged, so no apply question would follow.
  Retype(form, IDC_TEST_DURATION, "0:0");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Test Duration cannot be Zero."});
  EXPECT_EQ(form.m_duration.GetWindowText(), "0:00:00:05");
  EXPECT_EQ(CWnd::GetFocus(), &form.m_duration);
  EXPECT_EQ(form.IsUnchanged(), CGenFormView::kUnchanged);
}

TEST_F(TestForm, TheTimeFieldsTakeOnlyTimeCharactersAndTheOffsetOnlyHex) {
  StartDemo();
  CViewTest& form = Show<CViewTest>({"TVK", "S1", "T1"});
  h.Choose(form, IDC_TEST_FUNCTION, IndexOf(form.m_function, pSysMemRead));
  form.m_delay.SetWindowText("");
  // Typed key by key, since the filter acts on single characters: the a is dropped from the time
  // and the x from the offset, each with one beep, which makes the 2 counted at the end.
  h.Type(form, IDC_TEST_DELAY, "1:3a0");
  EXPECT_EQ(form.m_delay.GetWindowText(), "1:30");
  form.m_offset.SetWindowText("");
  h.Type(form, IDC_TEST_OFFSET, "1Fx\\h");
  EXPECT_EQ(form.m_offset.GetWindowText(), "1F\\h");
  EXPECT_EQ(h.Beeps(), 2);
}

TEST_F(TestForm, ATestOfThePoolHasTheSameForm) {
  StartDemo();
  // The pool's form is a CViewTestGen, bound here to its base CViewTest, so the same members can
  // be checked.
  CViewTest& form = Show<CViewTestGen>({"TVK", "Tests Available", "T2"});
  EXPECT_EQ(form.m_function.GetSelectedText(), pBusload);
  EXPECT_EQ(form.m_cards.GetItemCount(), 1);
  EXPECT_EQ(form.m_cards.GetItemText(0, 0), "C2");
  // T1 is already taken by another test, so leaving the field restores T2. The second name is free
  // and shows up under S1 as well, because the scenario and the pool list the same test.
  Retype(form, IDC_TEST_NAME, "T1");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Duplicate name not allowed"});
  EXPECT_EQ(form.m_name.GetWindowText(), "T2");
  Retype(form, IDC_TEST_NAME, "Load");
  EXPECT_EQ(Item({"TVK", "S1", "Load"}) != nullptr, true) << "the tree follows the rename";
  EXPECT_TRUE(Doc()->IsModified());
}

}  // namespace
