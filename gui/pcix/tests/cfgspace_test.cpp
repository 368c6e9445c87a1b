/*
 * Checks the configuration space window: its register table, the edits of values and masks, the
 * transfers to and from the card, the status line with its LEDs, and the questions on closing. One
 * fixture works over a simulated card, so an edit can be followed down to the register; the other
 * scripts the answers to produce states such as a failing read. Open() clears the transcript, so
 * what it holds afterwards comes from the test's own steps. The flags changed and downloaded sit
 * in the window's handle, and tests set them directly to reach a certain way of closing.
 */
#include <QtCore/Qt>
#include <algorithm>

#include "gui/pcix/pcix_cfgspace.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/windows/addmap_close.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"

namespace {

constexpr const char* kPort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
constexpr int kValue = CfgspaceWinCfgSpace::kValueColumn;
constexpr int kCapability = CfgspaceWinCfgSpace::kCapabilityColumn;
// Alert answers: the first, second and third button.
constexpr int kFirst = 2, kSecond = 1, kThird = 3;

// Offset and value are written in decimal: offset 0x10 with value 0x12345678 becomes "offs=16,
// value=305419896". The texts are compared whole, so even the blank before "value" counts.
std::string Reg(const char* task, unsigned offset, unsigned value = 0) {
  return "ConfigRegControl(task=\"" + std::string(task) + "\",offs=" + std::to_string(offset) +
         ", value=" + std::to_string(value) + ")";
}

bool Sent(const Texts& t, const std::string& command) {
  return std::find(t.begin(), t.end(), command) != t.end();
}

// Over the simulated card, online.
class CfgSpaceTest : public PcixWindowTest {
 protected:
  // The choice between simulated card and scripted answers goes through the constructor, because
  // the base class takes it there, before SetUp runs.
  explicit CfgSpaceTest(bool cardStack = true) : PcixWindowTest(cardStack) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
  }
  PcixCfgSpace* Open(const char* port = "PCI") {
    // The port has to be answered before PopUp(), as the window asks for it while opening. A null
    // window is only an EXPECT here, since ASSERT cannot be used in a function that returns a
    // value.
    kit.Answer(kPort, port, std::nullopt, true);
    auto* w = dynamic_cast<PcixCfgSpace*>(TheFrame->Handle(WinKind::CfgSpace)->PopUp());
    EXPECT_NE(w, nullptr);
    kit.ClearTranscript();
    return w;
  }
  WinCfgSpaceHandle& Handle() { return *TheFrame->HandleAs<WinCfgSpaceHandle>(WinKind::CfgSpace); }
  // Asks for the register without going through the window, so a test can compare the stored value
  // with the displayed text.
  uint32_t CardReg(const char* task, unsigned offset) { return ConfigRegTask(task, offset); }
  // Each LED has a second widget named with "Off" that covers the dark state; the LED counts as
  // lit when that one is hidden.
  bool Lit(NDWin* w, const char* led) { return !Shown(w, std::string(led) + "Off"); }
};

// Runs without the card stack, so the answers given to the kit decide what the window sees.
class CfgSpaceScriptedTest : public CfgSpaceTest {
 protected:
  CfgSpaceScriptedTest() : CfgSpaceTest(false) {}
};

TEST_F(CfgSpaceTest, MetaFlag0ChoosesTheHeaderLayout) {
  struct Row {
    int row;
    int offset;
    const char* name;
  };
  // Rows count from 1 as in the grid, while Layout() is indexed from 0, hence the "- 1" below.
  // Only rows that tell the two layouts apart or mark a heading are listed.
  const Row layoutA[] = {{17, kNoRegister, "0x40-0x5c: reserved"},
                         {19, 0x60, "PCI-X Command | Next Capa | Capa ID"},
                         {21, 0x68, "ECC Control | Status"},
                         {24, 0x74, "ECC Attribute"},
                         {25, kNoRegister, "Power Management Capabilities:"},
                         {26, 0x78, "PMC | Next Capa | Capa ID"},
                         {32, 0x8C, "reserved | Message Data"}};
  const Row layoutB[] = {{20, 0x64, "PCI-X Status"},
                         {21, kNoRegister, "Power Management Capabilities:"},
                         {22, 0x68, "PMC | Next Capa | Capa ID"},
                         {23, 0x6C, "DATA | PMC_SRE | PMC Control/Status"},
                         {24, kNoRegister, "Message Signaled Interrupt Capabilities:"},
                         {25, 0x70, "Msg Control | Next Capa | Capa ID"},
                         {28, 0x7C, "reserved | Message Data"},
                         {29, kNoRegister, ""},
                         {32, kNoRegister, ""}};
  for (int flag : {0, 1}) {
    // Set before Open(), because the flag has to be in place when the window takes its layout.
    // With flag 1 the power management capability sits at 0x68 instead of 0x78.
    TheFrame->hw.meta[0] = flag;
    PcixCfgSpace* w = Open();
    // The two arrays differ in length and so in type; as spans they have a common type for the
    // conditional.
    for (const Row& r : flag ? std::span<const Row>(layoutB) : std::span<const Row>(layoutA)) {
      const CfgRow& row = w->Layout()[r.row - 1];
      EXPECT_EQ(row.offset, r.offset) << flag << " row " << r.row;
      EXPECT_STREQ(row.name, r.name) << flag << " row " << r.row;
      // Starts at a value that is neither of the expected kinds, so a call that leaves it
      // untouched fails.
      int kind = -1;
      CfgSpaceSource source(*w);
      source.GetCellType(r.row, kValue, kind);
      EXPECT_EQ(kind, r.offset == kNoRegister ? 0 : 1) << flag << " row " << r.row;
      if (r.offset == kNoRegister) {
        EXPECT_EQ(w->CellText(r.row, kValue), "---");
        EXPECT_FALSE(w->EditCell(r.row, kValue, "00000001\\h"));
      }
    }
    EXPECT_EQ(OffsetText(0x60), "60\\h");
    // The card's BAR0 decodes 4 KB of memory.
    EXPECT_EQ(w->CellText(5, kCapability), std::string(20, 'x') + "000000000000\\b");
    EXPECT_EQ(w->CellText(5, kValue), "00000000\\h");
    h.Pump();
    h.SavePng(w, PngPath(flag ? "cfgspace.WinCfgSpace.B" : "cfgspace.WinCfgSpace"));
    // The window has to be gone before the next round opens one with the other layout.
    w->Terminate();
    h.Pump();
  }
}

TEST_F(CfgSpaceTest, ValueEditsKeepTheFixedBits) {
  PcixCfgSpace* w = Open();
  // BAR0 takes address bits 31-12 only.
  EXPECT_TRUE(w->EditCell(5, kValue, " 12345678\\h"));
  EXPECT_EQ(TextOf(w, "StatusText"), "Cannot change bits that are fixed in the mask field");
  // Only the bits under the mask 0xFFFFF000 are taken: 0x12345678 becomes 0x12345000, and the
  // dropped 0x678 causes the message.
  EXPECT_EQ(w->CellText(5, kValue), "12345000\\h");
  // The command carries the value as typed. The masking shows up in the register, which is read
  // back next.
  EXPECT_TRUE(Sent(kit.Transcript(), Reg("CONF_REGSETRW", 0x10, 0x12345678)));
  EXPECT_EQ(CardReg("CONF_REGGET", 0x10), 0x12345000u);
  EXPECT_TRUE(Handle().changed);
  EXPECT_TRUE(Lit(w, "RedLED"));
  EXPECT_FALSE(Lit(w, "GreenLED"));

  // Nothing changeable differs: no write, the flag stays as it is.
  Handle().changed = false;
  kit.ClearTranscript();
  // 0x12345001 differs from the current 0x12345000 only in bit 0, which is fixed. The edit is
  // still accepted as well-formed, but nothing is sent and the cell returns to the old text.
  EXPECT_TRUE(w->EditCell(5, kValue, "12345001\\h"));
  EXPECT_FALSE(Sent(kit.Transcript(), Reg("CONF_REGSETRW", 0x10, 0x12345001)));
  EXPECT_FALSE(Handle().changed);
  EXPECT_EQ(w->CellText(5, kValue), "12345000\\h");

  // A changeable-only edit keeps the typed text.
  EXPECT_TRUE(w->EditCell(5, kValue, "fff00000\\h"));
  EXPECT_EQ(TextOf(w, "StatusText"), "");
  EXPECT_EQ(w->CellText(5, kValue), "fff00000\\h");
  EXPECT_EQ(CardReg("CONF_REGGET", 0x10), 0xfff00000u);
}

// Through the window's own grid: a click opens the line editor, Return ends the edit.
TEST_F(CfgSpaceTest, AnEditInTheGridReachesTheCard) {
  PcixCfgSpace* w = Open();
  h.Pump();
  auto* box = dynamic_cast<NDLBox*>(w->GetNamedWgt("LBoxCfgGrid"));
  ASSERT_NE(box, nullptr);
  const NDBox cell = box->QueryCellBox(5, kValue);
  // A drag with a single point is a plain click, here in the middle of the cell.
  h.Drag(w, "LBoxCfgGrid", {{cell.x + cell.w / 2, cell.y + cell.h / 2}});
  ASSERT_TRUE(box->IsEditing());
  h.AnswerAlert("as long as you are in edit mode", kFirst);
  // Closing during an edit is refused with an alert, and the window and its line editor stay. The
  // text is typed only afterwards, which shows that the edit survived.
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), w);
  NDWgt* editor = w->GetNamedWgt("LBoxCfgGridEdit");
  ASSERT_NE(editor, nullptr);
  editor->SetText("abcde000\\h");
  h.Key(w, "LBoxCfgGridEdit", Qt::Key_Return);
  h.Pump();
  EXPECT_EQ(CardReg("CONF_REGGET", 0x10), 0xabcde000u);
  EXPECT_EQ(w->CellText(5, kValue), "abcde000\\h");
  EXPECT_TRUE(Handle().changed);
}

TEST_F(CfgSpaceTest, RefusedTextsChangeNothing) {
  PcixCfgSpace* w = Open();
  struct Case {
    int row, column;
    std::string text;
  };
  // A value takes no x and at most eight hex digits. In the rows of BAR0 and the expansion ROM,
  // the changeable bits must run down from the top without a gap: "x0x00000" has a gap, and
  // "0xxx0000" starts with fixed bits.
  const Case cases[] = {{5, kValue, "1234x678\\h"},       {5, kValue, "123456789\\h"},
                        {5, kCapability, "x0x00000\\h"},  {5, kCapability, "0xxx0000\\h"},
                        {13, kCapability, "0xxx0000\\h"}, {2, kValue, std::string(300, '1')}};
  for (const Case& c : cases) {
    const std::string before = w->CellText(c.row, c.column);
    EXPECT_FALSE(w->EditCell(c.row, c.column, c.text)) << c.text;
    EXPECT_EQ(TextOf(w, "StatusText"), "Syntax Error") << c.text;
    EXPECT_EQ(w->CellText(c.row, c.column), before);
  }
  const Texts& t = kit.Transcript();
  // Searching for "SET" in capitals catches the commands that set a register or a mask in one go,
  // while SetIniProp does not match.
  EXPECT_EQ(std::count_if(t.begin(), t.end(),
                          [](const std::string& s) { return s.find("SET") != std::string::npos; }),
            0);
  EXPECT_FALSE(Handle().changed);
  // Syntax only on the other rows.
  EXPECT_TRUE(w->EditCell(2, kCapability, "0xxx0000\\h"));
}

TEST_F(CfgSpaceTest, CapabilityEditsSetTheMaskAndMergeTheValue) {
  PcixCfgSpace* w = Open();
  // A fixed 1 in bit 0 of BAR0 (the same mask, blank in front).
  EXPECT_TRUE(w->EditCell(5, kCapability, " " + std::string(20, 'x') + "000000000001\\b"));
  EXPECT_EQ(TextOf(w, "StatusText"), "Mask fields overwrites value field.");
  // Twenty x again give the mask 0xFFFFF000, so there is no mask to send. Only the fixed 1 is new,
  // and it goes out with CONF_REGSET and not with the CONF_REGSETRW of a value edit.
  EXPECT_FALSE(Sent(kit.Transcript(), Reg("CONF_MASKSET", 0x10, 0xFFFFF000)));
  EXPECT_TRUE(Sent(kit.Transcript(), Reg("CONF_REGSET", 0x10, 1)));
  EXPECT_EQ(w->CellText(5, kValue), "00000001\\h");
  EXPECT_TRUE(Handle().changed);

  // A smaller BAR: the mask changes, the value already agrees.
  Handle().changed = false;
  kit.ClearTranscript();
  // In the hex form an x stands for four changeable bits, so "xxxx0001" means mask 0xFFFF0000 with
  // a fixed 1 in bit 0.
  EXPECT_TRUE(w->EditCell(5, kCapability, "xxxx0001\\h"));
  EXPECT_TRUE(Sent(kit.Transcript(), Reg("CONF_MASKSET", 0x10, 0xFFFF0000)));
  EXPECT_EQ(CardReg("CONF_MASKGET", 0x10), 0xFFFF0000u);
  EXPECT_TRUE(Handle().changed);
  EXPECT_EQ(TextOf(w, "StatusText"), "");
  // The expansion ROM ignores its enable bit in the run rule.
  EXPECT_TRUE(w->EditCell(13, kCapability, std::string(21, 'x') + std::string(10, '0') + "x\\b"));
}

TEST_F(CfgSpaceTest, TransfersAndTheRespectBiosSwitch) {
  PcixCfgSpace* w = Open();
  EXPECT_TRUE(Checked(w, "CButRespectBIOS"));
  // Gives the download a value to carry and sets the changed flag, which the download then has to
  // trade for the downloaded flag.
  w->EditCell(5, kValue, "fff00000\\h");
  kit.ClearTranscript();
  h.Press(w, "PButDownload");
  EXPECT_EQ(kit.Transcript().front(), "ConfigRegControl task=CONF_PROG");
  EXPECT_FALSE(Handle().changed);
  EXPECT_TRUE(Handle().downloaded);
  // The card took it: reading back keeps the value.
  w->EditCell(5, kValue, "00000000\\h");
  h.Press(w, "PButUpload");
  // The zero typed after the download is overwritten by what the card holds, and the changed flag
  // goes with it.
  EXPECT_EQ(w->CellText(5, kValue), "fff00000\\h");
  EXPECT_FALSE(Handle().changed);

  kit.ClearTranscript();
  h.Press(w, "CButRespectBIOS");
  EXPECT_FALSE(Checked(w, "CButRespectBIOS"));
  EXPECT_TRUE(Sent(kit.Transcript(), Reg("CONF_SETRESPECTBIOS", 0, 0)));
  EXPECT_EQ(CardReg("CONF_GETRESPECTBIOS", 0), 0u);
}

TEST_F(CfgSpaceScriptedTest, StatusByTheMatchAndTheRespectBiosSwitch) {
  struct Case {
    std::optional<std::string> match, error, respect;
    const char* text;
    bool green, red;
  };
  // The hint about fixed bits belongs to a mismatch with respect-BIOS on; with "0" the short text
  // remains. A failed check is treated like a mismatch by the LEDs and shows the error in the
  // status line.
  const Case cases[] = {
      // The session's check answers 1 when settings and card differ.
      {"0", std::nullopt, "1", "Match", true, false},
      {"1", std::nullopt, "1", "No Match. Fixed bits will not be downloaded.", false, true},
      {"1", std::nullopt, "0", "No Match.", false, true},
      {std::nullopt, "ERROR: no card", "0", "Unable to get HW settings: ERROR: no card", false,
       true},
  };
  PcixCfgSpace* w = Open();
  for (const Case& c : cases) {
    kit.Answer(Reg("CONF_CHECKMATCH", 0), c.match, c.error, true);
    kit.Answer(Reg("CONF_GETRESPECTBIOS", 0), c.respect, std::nullopt, true);
    w->UpdateStatus();
    EXPECT_EQ(TextOf(w, "StatusText"), c.text);
    EXPECT_EQ(Lit(w, "GreenLED"), c.green) << c.text;
    EXPECT_EQ(Lit(w, "RedLED"), c.red) << c.text;
  }
}

TEST_F(CfgSpaceScriptedTest, ARegisterThatCannotBeReadShowsNoValueAndTakesNoEdit) {
  // Set before Open(), because the registers are read while the window opens. One failed read
  // blanks both the value and the capability of its row.
  kit.Answer(Reg("CONF_REGGET", 0x10), std::nullopt, "ERROR: card busy", true);
  PcixCfgSpace* w = Open();
  EXPECT_EQ(w->CellText(5, kValue), "????????");
  EXPECT_EQ(w->CellText(5, kCapability), "????????");
  kit.ClearTranscript();
  w->EditCell(5, kValue, "fff00000\\h");
  EXPECT_FALSE(Sent(kit.Transcript(), Reg("CONF_REGSETRW", 0x10, 0xfff00000)));
  EXPECT_FALSE(Handle().changed);
}

TEST_F(CfgSpaceScriptedTest, OfflineDisablesTransfersAndClosesWithoutQuestions) {
  PcixCfgSpace* w = Open("OFFLINE");
  EXPECT_EQ(TextOf(w, "StatusText"), "Application is offline");
  EXPECT_FALSE(Lit(w, "GreenLED"));
  EXPECT_FALSE(Lit(w, "RedLED"));
  EXPECT_FALSE(Enabled(w, "PButDownload"));
  EXPECT_FALSE(Enabled(w, "PButUpload"));
  EXPECT_FALSE(w->QueryMBar()->FindById(103)->IsEnabled());
  // Online, this flag would bring up the question about changed settings; offline the window has
  // to close without it.
  Handle().changed = true;
  h.ChooseMenu(w, 104);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
  EXPECT_TRUE(h.Alerts().empty());
}

TEST_F(CfgSpaceScriptedTest, ClosingAsksWhatToDoWithChangedSettings) {
  // Respect-BIOS is answered as on, which is what brings the reboot hint at the end of both
  // closings below.
  kit.Answer(Reg("CONF_GETRESPECTBIOS", 0), "1", std::nullopt, true);
  PcixCfgSpace* w = Open();
  // Changed: Download and Store, then Cancel on the reset warning: nothing sent, still open.
  Handle().changed = true;
  // Prepared ahead of RequestTerminate(), like the alert answers, since the question appears while
  // the close is being handled.
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButDownloadStore"); });
  h.AnswerAlert("This will reset your settings to default.", kSecond);
  kit.ClearTranscript();
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), w);
  EXPECT_FALSE(Sent(kit.Transcript(), "ConfigRegControl task=CONF_PROG"));
  // Confirmed: the window closes with the reboot hint.
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) {
    h.SavePng(q, PngPath("addmap.MessageClose"));
    h.Press(q, "PButDownloadStore");
  });
  h.AnswerAlert("This will reset your settings to default.", kFirst);
  h.AnswerAlert("You are recommended to reboot your DUT.", kFirst);
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
  const Texts& t = kit.Transcript();
  // The second search starts at the first hit, so it also proves the order: the settings go to the
  // card before dec_progpu is sent.
  const auto prog = std::find(t.begin(), t.end(), "ConfigRegControl task=CONF_PROG");
  ASSERT_NE(prog, t.end());
  EXPECT_NE(std::find(prog, t.end(), "TDecoderControl task=dec_progpu"), t.end());

  // Downloaded: Cancel keeps the window open; Close ends it.
  w = Open();
  // Only the downloaded flag is set this time, so the close asks about keeping the settings and
  // not about changes that were not sent.
  Handle().downloaded = true;
  h.AnswerAlert("If you want to make them persistent", kThird);
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), w);
  h.AnswerAlert("If you want to make them persistent", kSecond);
  h.AnswerAlert("You are recommended to reboot your DUT.", kFirst);
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
  // Open() cleared the transcript, so the command from the first closing does not count here.
  // Close without storing must not send it.
  EXPECT_FALSE(Sent(kit.Transcript(), "TDecoderControl task=dec_progpu"));
}

}  // namespace
