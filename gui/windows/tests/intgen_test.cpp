/*
 * Checks the interrupt window: its four check boxes, stored as settings of the card, and its
 * buttons, which send generate_interrupt. Most tests compare the transcript with the exact
 * commands expected. The last one runs over the card stack to see that the real command accepts an
 * empty selection.
 */
#include "gui/windows/intgen_win.h"
#include "gui/windows/testing/card_window_test.h"

namespace {

// clang-format off
constexpr HandleRow kIntgenHandles[] = {
    {WinKind::Main,   "vorn2.WinMain",    MakeHandle<MainWinHandle>},
    {WinKind::IntGen, "intgen.WinIntGen", MakeHandle<WinClassHandle<IntgenWinIntGen>>},
};
// clang-format on

std::string Set(char line, const char* value) {
  // Builds the command expected for one line, so Set('A', \"TRUE\") is the write to
  // IntGen.Interrupts.IntA.Enabled.
  return std::string("SetVrnProp(property=\"IntGen.Interrupts.Int") + line + ".Enabled\",value=\"" +
         value + "\")";
}

class IntGenTest : public CardWindowTest {
 protected:
  explicit IntGenTest(bool cardStack = false) : CardWindowTest({}, cardStack) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    // The table of windows is swapped before Frame(), so that the frame is made with these two
    // handles.
    variant.handles = kIntgenHandles;
    Frame();
  }
  NDWin* Open() { return TheFrame->Handle(WinKind::IntGen)->PopUp(); }
};

TEST_F(IntGenTest, WithoutSettingsOnlyIntaIsSelectedAndAClickWritesAllFour) {
  NDWin* w = Open();
  EXPECT_TRUE(Checked(w, "CButIntA"));
  for (const char* name : {"CButIntB", "CButIntC", "CButIntD"}) EXPECT_FALSE(Checked(w, name));
  h.SavePng(w, PngPath("intgen.WinIntGen"));
  kit.ClearTranscript();
  h.Press(w, "CButIntC");
  EXPECT_EQ(kit.Transcript(),
            (Texts{Set('A', "TRUE"), Set('B', "FALSE"), Set('C', "TRUE"), Set('D', "FALSE")}));
  w->Terminate();
  h.Pump();
  // The setting is changed behind the closed window. A new window must read it, and must accept
  // false in lower case although its own writes use upper case.
  kit.props["IntGen.Interrupts.IntA.Enabled"] = "false";
  w = Open();
  EXPECT_FALSE(Checked(w, "CButIntA"));
  EXPECT_TRUE(Checked(w, "CButIntC"));
}

TEST_F(IntGenTest, AssertAndDeassertShowTheirErrors) {
  NDWin* w = Open();
  kit.ClearTranscript();
  h.Press(w, "PButAssert");
  kit.Answer("generate_interrupt(Assert=0)", std::nullopt, "ERROR: no exerciser");
  h.AnswerAlert("ERROR: no exerciser", 2);
  h.Press(w, "PButDeassert");
  EXPECT_EQ(kit.Transcript(),
            (Texts{"generate_interrupt(Assert=1)", "generate_interrupt(Assert=0)"}));
  EXPECT_EQ(h.Alerts().size(), 1u);
}

class IntGenCardTest : public IntGenTest {
 protected:
  IntGenCardTest() : IntGenTest(true) {}
};

// Over the card stack: no line selected releases nothing and fails nothing.
TEST_F(IntGenCardTest, DeassertWithNoLineSelected) {
  kit.props.clear();
  NDWin* w = Open();
  // IntA is the only line selected by default, so this press leaves none.
  h.Press(w, "CButIntA");
  EXPECT_FALSE(Checked(w, "CButIntA"));
  h.Press(w, "PButDeassert");
  h.Pump();
  EXPECT_TRUE(h.Alerts().empty());
}

}  // namespace
