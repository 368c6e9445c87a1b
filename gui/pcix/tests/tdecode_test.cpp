/*
 * Checks the target decoder window: its table of decoders, the edits it sends, the transfers to
 * and from the card, and the state shown by the status text and LEDs. Most tests script the card's
 * answers by exact command text, then open the window, act on its table or buttons and look at the
 * transcript. Scripts must be in place before the step that reads them, and the message queue is
 * pumped afterwards so that pending reloads run. The last fixture drops the decoder script and
 * lets the simulated card answer.
 */
#include <algorithm>
#include <map>
#include <set>

#include "gui/pcix/pcix_cfgspace.h"
#include "gui/pcix/pcix_tdecode.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/windows/addmap_close.h"

namespace {

constexpr const char* kTdecodePort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
// Table columns count from 1, and row numbers do too.
constexpr int kLocation = 1, kSize = 2, kPrefetch = 3, kBaseAddr = 10, kSplit = 11;
constexpr int kTdecodeFirst = 2;  // the first button of an alert
using T = PcixTDecodeSource;

// Scripted answers are found by the whole command text, so upper and lower case in the task name
// matter: DEC_CHECKMATCH and dec_checkmatch are two entries.
std::string Dec(const std::string& rest) { return "TDecoderControl task=" + rest; }
// Get("bar0", "size") gives "TDecoderControl task=DEC_PROPGET decoder=bar0 prop=size".
std::string Get(const char* decoder, const char* prop) {
  return Dec(std::string("DEC_PROPGET decoder=") + decoder + " prop=" + prop);
}

// A count, here 9, is followed by that many pairs of a title and the property name used in
// commands. Split is not among them; it is read and written with its own DEC_SPLITGET and
// DEC_SPLITSET commands.
constexpr const char* kBarProps =
    "9\\h;Location,location;Size,size;Prefetchable,prefetch;Resource,resource;Resource "
    "Base,resbase;Resource Size,ressize;Compare,compare;Base Address,baseaddr;Base Address "
    "Hi,baseaddrhi";

// Six decoders: a 64-bit memory BAR0 (with BAR1 as its high half), two I/O BARs, a BAR that is
// off and the expansion ROM.
class TDecodeTest : public PcixWindowTest {
 protected:
  explicit TDecodeTest(bool cardStack = false) : PcixWindowTest(cardStack), cardStack_(cardStack) {}
  // The frame comes first and the script after it, but still before a test opens the window. A
  // test may then replace single answers with its own before calling Open.
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
    // Sizes are exponents of two: 20 for bar0 means 2^20 bytes, shown as 1Mbyte. bar1 has no
    // location or size here, because a memory bar0 makes its row the high half of the pair.
    const std::map<std::string, std::string> script = {
        {Dec("DEC_INFO"), "6\\h;BAR0,bar0;BAR1,bar1;BAR2,bar2;BAR3,bar3;BAR4,bar4;Exp. ROM,exprom"},
        {Dec("DEC_DECINFO decoder=exprom"), "3\\h;Size,size;Base,baseaddr;Location,loc"},
        {Get("bar0", "location"), "locationmem"},
        {Get("bar0", "size"), "20"},
        {Get("bar0", "baseaddrhi"), "0000ffff"},
        {Get("bar0", "baseaddr"), "fff00000"},
        {Get("bar2", "location"), "locationio"},
        {Get("bar2", "size"), "8"},
        {Get("bar3", "location"), "locationio"},
        {Get("bar3", "size"), "4"},
        {Get("bar4", "location"), "locationoff"},
        {Get("bar4", "size"), "0"},
        {Get("exprom", "size"), "16"},
        {Get("exprom", "baseaddr"), "0"},
        {Dec("DEC_SPLITGET decoder=bar2"), "Custom"},
        {Dec("DEC_PROPINFO_MINMAX decoder=bar0 prop=size"), "0,64"},
        {Dec("DEC_PROPINFO_MINMAX decoder=bar2 prop=size"), "0,64"},
        {Dec("DEC_PROPINFO_MINMAX decoder=exprom prop=size"), "11,24"},
        {Dec("DEC_PROPINFO_MINMAX decoder=bar0 prop=baseaddrhi"), "0,-1"},
        {Dec("DEC_CHECKMATCH"), "0"},  // in sync: the check answers 1 for a difference
        {Dec("dec_checkmatch"), "0"},
    };
    // The five BARs share one property list and the same choices. The ROM has its own shorter list
    // in the script above, without prefetch, resource or compare.
    for (const char* bar : {"bar0", "bar1", "bar2", "bar3", "bar4"}) {
      const std::string decoder = std::string(" decoder=") + bar;
      kit.Answer(Dec("DEC_DECINFO" + decoder), kBarProps, std::nullopt, true);
      const std::pair<const char*, const char*> lists[] = {
          {"location", "locationmem;locationio;locationoff"},
          {"prefetch", "NO;YES"},
          {"resource", "MEM;GEN;FLASH;CFG"},
          {"compare", "NO;YES"}};
      for (const auto& [prop, list] : lists)
        kit.Answer(Dec("DEC_PROPINFO_LIST" + decoder + " prop=" + prop), list, std::nullopt, true);
    }
    for (const auto& [command, answer] : script) kit.Answer(command, answer, std::nullopt, true);
    // With the card stack the switch is left unscripted, so that pressing it in one window changes
    // what the other reads.
    if (!cardStack_) RespectBios(true);
  }
  // The grid's pending reloads read the card, which needs the frame.
  void TearDown() override {
    // Terminate closes without the question that RequestTerminate asks when there are changes, so
    // a test may end with unsaved edits.
    if (NDWin* w = AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName)) w->Terminate();
    h.Pump();
    PcixWindowTest::TearDown();
  }
  void RespectBios(bool on) {
    kit.Answer("ConfigRegControl(task=\"CONF_GETRESPECTBIOS\",offs=0, value=0)", on ? "1" : "0",
               std::nullopt, true);
  }
  // The port is scripted before PopUp because it decides whether the window comes up offline. The
  // check is an EXPECT, since ASSERT cannot be used in a function that returns a value; on failure
  // the caller gets null.
  PcixTDecode* Open(const char* port = "PCI") {
    kit.Answer(kTdecodePort, port, std::nullopt, true);
    auto* w = dynamic_cast<PcixTDecode*>(TheFrame->Handle(WinKind::TDecode)->PopUp());
    EXPECT_NE(w, nullptr);
    h.Pump();
    return w;
  }
  WinTDecodeHandle& Handle() { return *TheFrame->HandleAs<WinTDecodeHandle>(WinKind::TDecode); }
  // Compares whole commands, so a command that merely contains the text does not count.
  bool Sent(const std::string& command) {
    const Texts& t = kit.Transcript();
    return std::find(t.begin(), t.end(), command) != t.end();
  }
  // Each LED has an "Off" picture; the LED counts as lit when that picture is hidden.
  bool Lit(NDWin* w, const char* led) { return !Shown(w, std::string(led) + "Off"); }
  const bool cardStack_;
  // Starts at -1 so that a cell whose type was not filled in cannot pass for kind 0.
  int Kind(T& s, int row, int column) {
    int kind = -1;
    s.GetCellType(row, column, kind);
    return kind;
  }
};

TEST(TDecodeSizes, TextsAndExponents) {
  struct Case {
    uint32_t exponent;
    const char* text;
  };
  // 0 and 1 are words and not sizes. From 2 on the text is the power of two, such as 2^12 = 4Kbyte
  // and 2^39 = 512Gbyte; from 40 on it is written as the power itself.
  const Case cases[] = {{0, "Disabled"},  {1, "Enabled"},  {2, "4 byte"},  {9, "512 byte"},
                        {12, "4Kbyte"},   {20, "1Mbyte"},  {32, "4Gbyte"}, {39, "512Gbyte"},
                        {40, "2^40byte"}, {45, "2^45byte"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SizeText(c.exponent), c.text);
    EXPECT_EQ(SizeExponent(c.text), c.exponent) << c.text;
  }
  // Starts at 2 because the two words are covered above. Text and exponent must survive the round
  // trip, as the table shows the text but sends the exponent.
  for (uint32_t e = 2; e < 64; ++e) EXPECT_EQ(SizeExponent(SizeText(e)), e);
  // Shorter forms are read too: 64K is 2^16, and 10\h is hexadecimal 16, which is 2^4.
  EXPECT_EQ(SizeExponent("64K"), 16u);
  EXPECT_EQ(SizeExponent("2^45"), 45u);
  EXPECT_EQ(SizeExponent("disabled"), 0u);
  EXPECT_EQ(SizeExponent("10\\h"), 4u);
}

TEST_F(TDecodeTest, AMemoryBarTakesTheNextRowAsItsHighHalf) {
  PcixTDecode* w = Open();
  T& s = w->Table();
  ASSERT_EQ(s.Rows(), 6);
  const char* titles[] = {"BAR0 - LO", "BAR0 - HI", "BAR2", "BAR3", "BAR4", "Exp. ROM"};
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(s.Title(row, false), titles[row - 1]);
  EXPECT_EQ(s.Title(kBaseAddr, true), "Base Addr.");
  EXPECT_EQ(s.Title(4, true), "");
  EXPECT_EQ(s.RowType(1), T::kLowHalf);
  EXPECT_EQ(s.RowType(2), T::kHighHalfRow);
  // The high half shows only the upper base address of BAR0.
  kit.ClearTranscript();
  for (int column = 1; column <= T::kColumns; ++column)
    EXPECT_EQ(s.Get(2, column), column == kBaseAddr ? "0000ffff" : "") << column;
  // Reading the whole row may cost one command only; the other columns must be left blank without
  // asking the card.
  EXPECT_EQ(kit.Transcript(), (Texts{Get("bar0", "baseaddrhi")}));
  EXPECT_EQ(s.Get(1, kSize), "1Mbyte");
  EXPECT_EQ(s.Get(1, kLocation), "Memory");
  // I/O has no prefetching; a BAR that is off shows only its location.
  EXPECT_EQ(s.CellState(3, kPrefetch), T::kOff);
  for (int column = 2; column <= T::kColumns; ++column) EXPECT_EQ(s.Get(5, column), "") << column;
  // The location must stay visible on a BAR that is off, since it is the cell through which the
  // BAR can be switched on again.
  EXPECT_EQ(s.Get(5, kLocation), "Off");
  // Split refers to the first row of its pair; rows past the sixth have none.
  EXPECT_EQ(s.Get(4, kSplit), "Custom");
  EXPECT_EQ(s.CellState(6, kSplit), T::kAbsent);
  // Respect-BIOS: base addresses of BARs and the ROM are shown but not edited.
  EXPECT_EQ(Kind(s, 1, kBaseAddr), 0);
  EXPECT_EQ(Kind(s, 6, kBaseAddr), 0);
  EXPECT_EQ(s.Get(1, kBaseAddr), "fff00000");
  EXPECT_EQ(Kind(s, 1, kLocation), 6);
  EXPECT_EQ(Kind(s, 1, kPrefetch), 5);
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kMatch);
  EXPECT_TRUE(Lit(w, "GreenLED"));
  h.SavePng(w, PngPath("tdecode.WinTDecode"));

  // This changes only the scripted answer. The window keeps its old cell kinds until Reload and
  // the pump have run.
  RespectBios(false);
  w->Reload();
  h.Pump();
  EXPECT_EQ(Kind(s, 1, kBaseAddr), 2);
  EXPECT_EQ(Kind(s, 6, kBaseAddr), 2);
  GridRange range;
  // The card's limits for the high half are "0,-1"; the -1 has to arrive as the full unsigned
  // 32-bit maximum.
  s.GetRange(2, kBaseAddr, range);
  EXPECT_EQ(range.maximum, 0xFFFFFFFFu);
  EXPECT_EQ(range.base, 16);
}

TEST_F(TDecodeTest, SizeListsByDecoderAndHalf) {
  PcixTDecode* w = Open();
  T& s = w->Table();
  // The low half of a 64-bit BAR offers 2^7 to 2^63 bytes, although the script's limits are 0 and
  // 64, so the list is narrower than the card's answer.
  const std::string low = s.Choices(1, kSize);
  EXPECT_EQ(low.substr(0, low.find(';')), "128 byte");
  EXPECT_EQ(low.substr(low.rfind(';') + 1), "2^63byte");
  // An I/O BAR with the same scripted limits gets 2^2 to 2^32 bytes.
  const std::string plain = s.Choices(3, kSize);
  EXPECT_EQ(plain.substr(0, plain.find(';')), "4 byte");
  EXPECT_EQ(plain.substr(plain.rfind(';') + 1), "4Gbyte");
  // The ROM's limits are 11 and 24, hence 2Kbyte to 16Mbyte, with Disabled placed ahead of them.
  const std::string rom = s.Choices(6, kSize);
  EXPECT_EQ(rom.substr(0, rom.find(";4Kbyte")), "Disabled;2Kbyte");
  EXPECT_EQ(rom.substr(rom.rfind(';') + 1), "16Mbyte");
  EXPECT_EQ(s.Choices(1, kSplit), "Off;On;Custom");
  EXPECT_EQ(s.Choices(3, kLocation), "Memory;I/O;Off");
}

TEST_F(TDecodeTest, EditsWriteTheSettingsAndUpdateTheirRow) {
  PcixTDecode* w = Open();
  T& s = w->Table();
  // Cleared here so that the edit is the first command in the transcript. The new location is
  // scripted before Set, because the row is read back from the card after the write.
  kit.ClearTranscript();
  // BAR2 becomes 64-bit memory: BAR3 turns into its high half.
  kit.Answer(Get("bar2", "location"), "locationmem", std::nullopt, true);
  s.Set(3, kLocation, "Memory");
  EXPECT_EQ(kit.Transcript().front(),
            Dec("DEC_PROPSET decoder=bar2 prop=location value=locationmem"));
  EXPECT_EQ(s.Title(3, false), "BAR2 - LO");
  EXPECT_EQ(s.Title(4, false), "BAR2 - HI");
  EXPECT_EQ(s.CellState(3, kPrefetch), T::kEditable);
  // The scripted match check still answers 0, so this state comes from the edit itself.
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kNoMatch);
  EXPECT_TRUE(Handle().changed);
  EXPECT_EQ(TextOf(w, "StatusText"), "No Match. Download will not store BIOS-relevant properties");

  kit.ClearTranscript();
  // The text is turned into its exponent before sending: 64Kbyte goes out as 16.
  s.Set(6, kSize, "64Kbyte");
  s.Set(1, kSplit, "On");
  // Row 4 is now the high half of BAR2, so the value goes to bar2 as baseaddrhi and not to bar3.
  s.Set(4, kBaseAddr, "4096");
  s.Set(4, kSize, "4Kbyte");  // a high half takes only its base address
  EXPECT_TRUE(Sent(Dec("DEC_PROPSET decoder=exprom prop=size value=16")));
  EXPECT_TRUE(Sent(Dec("DEC_SPLITSET decoder=bar0 value=On")));
  EXPECT_TRUE(Sent(Dec("DEC_PROPSET decoder=bar2 prop=baseaddrhi value=4096")));
  // 4Kbyte would be sent as 12. It must reach neither the row's own decoder nor the first one of
  // the pair.
  EXPECT_FALSE(Sent(Dec("DEC_PROPSET decoder=bar3 prop=size value=12")));
  EXPECT_FALSE(Sent(Dec("DEC_PROPSET decoder=bar2 prop=size value=12")));
}

// A refused edit shows the card's error and the card's value again; nothing changed, so the
// table still matches.
TEST_F(TDecodeTest, ARefusedEditKeepsTheCardsValueAndTheMatch) {
  PcixTDecode* w = Open();
  T& s = w->Table();
  kit.Answer(Dec("DEC_PROPSET decoder=bar2 prop=location value=locationmem"), std::nullopt,
             "ERROR: Value out of range");
  // The alert's answer has to be waiting before Set, which raises the alert.
  h.AnswerAlert("ERROR: Value out of range", kTdecodeFirst);
  kit.ClearTranscript();
  s.Set(3, kLocation, "Memory");
  h.Pump();
  EXPECT_EQ(h.Alerts().size(), 1u);
  ASSERT_EQ(h.AlertTitles().size(), 1u);
  EXPECT_EQ(h.AlertTitles()[0], kMessageTitle);
  EXPECT_EQ(s.Get(3, kLocation), "I/O");
  // Had the row kept the refused memory location, BAR3 would have turned into a high half and been
  // titled as one.
  EXPECT_EQ(s.Title(4, false), "BAR3");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kMatch);
  EXPECT_FALSE(Handle().changed);
}

// Properties are taken by their whole names: a decoder that reports "res" and "base" has no
// resource or base address columns.
TEST_F(TDecodeTest, PropertiesAreMatchedByWholeNames) {
  // bar4 is also given a memory location and a size, because a BAR that is off would leave these
  // columns blank for another reason.
  kit.Answer(Dec("DEC_DECINFO decoder=bar4"), "3\\h;Size,size;Resource,res;Base,base", std::nullopt,
             true);
  kit.Answer(Get("bar4", "location"), "locationmem", std::nullopt, true);
  kit.Answer(Get("bar4", "size"), "12", std::nullopt, true);
  PcixTDecode* w = Open();
  T& s = w->Table();
  EXPECT_EQ(s.CellState(5, kSize), T::kEditable);
  for (int column : {5, 6, 7})  // Resource, Res. Base, Res. Size
    EXPECT_EQ(s.CellState(5, column), T::kAbsent) << column;
  EXPECT_EQ(s.CellState(5, kBaseAddr), T::kReadOnly);  // a BAR's base address, BIOS respected
  // bar0 still has the full property list, so its resource cell shows that the column itself has
  // not been lost.
  EXPECT_EQ(s.CellState(1, 5), T::kEditable);
}

TEST_F(TDecodeTest, CardTextsThatCouldChangeTheCommandAreRefused) {
  // Pasted into a command, this decoder name would add a property and a value of its own. The row
  // is still listed, but no command may carry the name.
  kit.Answer(Dec("DEC_INFO"), "1\\h;Evil,bar0 prop=size value=0", std::nullopt, true);
  h.AnswerAlert("cannot be sent", kTdecodeFirst);
  PcixTDecode* w = Open();
  EXPECT_EQ(w->Table().Rows(), 1);
  for (const std::string& c : kit.Transcript())
    EXPECT_EQ(c.find("decoder=bar0 prop=size value=0"), std::string::npos) << c;
}

TEST_F(TDecodeTest, ACardWithoutDecodersShowsAnEmptyTable) {
  kit.Answer(Dec("DEC_INFO"), "0\\h;", std::nullopt, true);
  h.AnswerAlert("Target Decode Window is empty", kTdecodeFirst);
  PcixTDecode* w = Open();
  EXPECT_EQ(w->Table().Rows(), 0);
  // With no rows, a read outside the table must give an empty text.
  EXPECT_EQ(w->Table().Get(1, kSize), "");
  EXPECT_EQ(h.Alerts().size(), 1u);
}

TEST_F(TDecodeTest, TransfersAndTheirStates) {
  PcixTDecode* w = Open();
  // A download that failed asks nothing at closing.
  kit.Answer(Dec("dec_prog"), std::nullopt, "ERROR: card busy");
  h.AnswerAlert("ERROR: card busy", kTdecodeFirst);
  h.Press(w, "PButDld");
  h.Pump();
  EXPECT_FALSE(Handle().downloaded);
  // A download that the card does not match afterwards.
  kit.Answer(Dec("dec_checkmatch"), "1", std::nullopt, true);
  kit.Answer(Dec("DEC_CHECKMATCH"), "1", std::nullopt, true);
  kit.ClearTranscript();
  h.Press(w, "PButDld");
  h.Pump();
  // The order matters: a check made before the download would judge the card's old contents.
  EXPECT_EQ(kit.Transcript()[0], Dec("dec_prog"));
  EXPECT_EQ(kit.Transcript()[1], Dec("dec_checkmatch"));
  EXPECT_TRUE(Handle().changed);
  EXPECT_TRUE(Handle().downloaded);
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kNoMatch);
  EXPECT_TRUE(Lit(w, "RedLED"));

  // Power-up defaults, still not matching the running card: yellow, reboot.
  h.AnswerAlert("This will reset your settings to default.", kTdecodeFirst);
  h.Press(w, "PButDldPU");
  EXPECT_TRUE(Sent(Dec("dec_progpu")));
  // The check still answers 1 from above, so a stored power-up set is shown as a state of its own
  // and not as a match.
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kPowerUpStored);
  EXPECT_EQ(TextOf(w, "StatusText"), "Power Up properties up-to-date. Reboot DUT");
  EXPECT_TRUE(Lit(w, "YellowLED"));
  EXPECT_FALSE(Enabled(w, "PButDld"));
  EXPECT_TRUE(Enabled(w, "PButUpload"));
  // The plain download had set this flag; storing the power-up settings clears it again.
  EXPECT_FALSE(Handle().downloaded);

  // A failed upload: the error is shown and the state is 5 until the reload.
  kit.Answer(Dec("dec_read"), std::nullopt, "ERROR: card busy");
  // The reload after the upload fails as well, so two alerts come up: one during the press and one
  // during the pump. Each needs its own prepared answer.
  kit.Answer(Dec("DEC_INFO"), std::nullopt, "ERROR: card busy", true);
  h.AnswerAlert("ERROR: card busy", kTdecodeFirst);
  h.Press(w, "PButUpload");
  h.AnswerAlert("ERROR: card busy", kTdecodeFirst);
  h.Pump();

  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kError);
  EXPECT_EQ(TextOf(w, "StatusText"), "Error condition. Please close this window");
  EXPECT_FALSE(Enabled(w, "PButUpload"));
}

TEST_F(TDecodeTest, OfflineEverythingIsOffAndClosingAsksWhenChanged) {
  PcixTDecode* w = Open("OFFLINE");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kOffline);
  for (const char* b : {"PButDld", "PButDldPU", "PButUpload"}) EXPECT_FALSE(Enabled(w, b)) << b;
  // Closed before the second Open, which uses the PCI port, so that a fresh window is built and
  // not the offline one returned.
  w->Terminate();
  h.Pump();

  w = Open();
  w->Table().Set(1, kSize, "4Kbyte");
  ASSERT_TRUE(Handle().changed);
  // The handler for the question is set up before the close request that raises it. Cancel must
  // leave the same window open, and the second round with Close must end it.
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButCancel"); });
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName), w);
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButClose"); });
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName), nullptr);
}

// The respect-BIOS switch on the simulated card, with scripted decoders.
class TDecodeCardTest : public TDecodeTest {
 protected:
  TDecodeCardTest() : TDecodeTest(true) {}
};

TEST_F(TDecodeCardTest, EitherWindowsRespectBiosSwitchChangesTheOther) {
  // With a difference reported, the status text has two forms, with and without the note about
  // BIOS properties, so it reveals which way the switch stands.
  kit.Answer(Dec("DEC_CHECKMATCH"), "1", std::nullopt, true);
  PcixTDecode* decoders = Open();
  auto* config = dynamic_cast<CfgspaceWinCfgSpace*>(TheFrame->Handle(WinKind::CfgSpace)->PopUp());
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(Checked(decoders, "CButRespectBIOS"));
  EXPECT_EQ(TextOf(decoders, "StatusText"),
            "No Match. Download will not store BIOS-relevant properties");
  EXPECT_EQ(Kind(decoders->Table(), 1, kBaseAddr), 0);

  // Only the configuration window is pressed; the decoder window's box, text and base address cell
  // must follow. The reverse direction is tried below.
  h.Press(config, "CButRespectBIOS");
  h.Pump();
  EXPECT_FALSE(Checked(decoders, "CButRespectBIOS"));
  EXPECT_EQ(TextOf(decoders, "StatusText"), "No Match.");
  EXPECT_EQ(Kind(decoders->Table(), 1, kBaseAddr), 2);

  h.Press(decoders, "CButRespectBIOS");
  h.Pump();
  EXPECT_TRUE(Checked(config, "CButRespectBIOS"));
  EXPECT_EQ(TextOf(decoders, "StatusText"),
            "No Match. Download will not store BIOS-relevant properties");
}

}  // namespace

// The decoders as the simulated card answers them, without a script.
class TDecodeOnCardTest : public PcixWindowTest {
 protected:
  TDecodeOnCardTest() : PcixWindowTest(true) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
  }
  void TearDown() override {
    if (NDWin* w = AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName)) w->Terminate();
    h.Pump();
    PcixWindowTest::TearDown();
  }
  // Sends straight to the card, past the window. A null CmdAnswer becomes an empty text, since a
  // std::string must not be built from null.
  std::string Card(const std::string& command) {
    TheFrame->SendCommand(command.c_str(), 0, kCardCommand);
    return CmdAnswer ? CmdAnswer : "";
  }
};

// Every decoder's cells as the simulated card gives them: no error at opening, a heading over
// every column the grid gives room, the value names in words, and base addresses that can be
// set and read back.
TEST_F(TDecodeOnCardTest, TheCardsDecodersShowEveryPropertyInWords) {
  kit.Answer(kTdecodePort, "PCI", std::nullopt, true);
  auto* w = dynamic_cast<PcixTDecode*>(TheFrame->Handle(WinKind::TDecode)->PopUp());
  ASSERT_NE(w, nullptr);
  h.Pump();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
  T& s = w->Table();
  ASSERT_GT(s.Rows(), 6);
  for (int column = 1; column <= T::kColumns; ++column) {
    // Starts at 100, so a column whose width the table leaves alone counts as having room and must
    // have a heading.
    short width = 100;
    s.GetColumnWidth(column, width);
    EXPECT_EQ(width > 0, !s.Title(column, true).empty()) << column;
  }
  std::set<std::string> shown;
  for (int row = 1; row <= s.Rows(); ++row)
    for (int column = 1; column <= T::kColumns; ++column) {
      const std::string text = s.Get(row, column).value_or("");
      // Raw value names such as locationmem would contain these words; finding one means that a
      // value was not translated.
      EXPECT_EQ(text.find("location"), std::string::npos) << row << "," << column;
      EXPECT_EQ(text.find("resource"), std::string::npos) << row << "," << column;
      shown.insert(text);
    }
  for (const char* word : {"Memory", "I/O", "Off"}) EXPECT_TRUE(shown.count(word)) << word;
  int bar2 = 0;
  // The row is looked up by its title, as the card decides how many decoders there are and in
  // which order.
  for (int r = 1; r <= s.Rows(); ++r)
    if (s.Title(r, false) == "BAR2 - LO") bar2 = r;
  ASSERT_NE(bar2, 0);
  EXPECT_EQ(s.Get(bar2, 7), "128Kbyte");  // Res. Size, offered in its list
  EXPECT_NE(s.Choices(bar2, 7).find("128Kbyte"), std::string::npos);
  EXPECT_EQ(s.Get(bar2, 6), "0\\h");  // Res. Base
  EXPECT_EQ(s.Get(bar2, kBaseAddr), "f0100000\\h");
  // Base addresses are read-only while BIOS is respected, so the switch must be off before the
  // value is set.
  if (Checked(w, "CButRespectBIOS")) h.Press(w, "CButRespectBIOS");
  h.Pump();
  s.SetRangeValue(bar2, kBaseAddr, 0xE0000000u);
  // Starts at 0, which differs from the value written, so a read that fills nothing in would fail
  // the check.
  uint32_t base = 0;
  s.GetRangeValue(bar2, kBaseAddr, base);
  EXPECT_EQ(base, 0xE0000000u);
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
  h.SavePng(w, PngPath("tdecode.WinTDecode.card"));
}

TEST_F(TDecodeOnCardTest, ADecoderEditedInTheWindowIsWhatTheCardHoldsAfterADownload) {
  kit.Answer(kTdecodePort, "PCI", std::nullopt, true);
  auto* w = dynamic_cast<PcixTDecode*>(TheFrame->Handle(WinKind::TDecode)->PopUp());
  ASSERT_NE(w, nullptr);
  h.Pump();
  T& s = w->Table();
  int row = 0;
  // The card starts with BAR2 as a memory decoder: its row is the low half of a pair.
  for (int r = 1; r <= s.Rows(); ++r)
    if (s.Title(r, false) == "BAR2" || s.Title(r, false) == "BAR2 - LO") row = r;
  ASSERT_NE(row, 0) << "the card's decoders name their rows";
  // The edit reaches only the settings at first; the download carries it to the card, and the
  // match state afterwards confirms that both agree.
  s.Set(row, kLocation, "I/O");
  h.Press(w, "PButDld");
  h.Pump();
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kMatch);
  // Change the settings' copy, then read the card back into it.
  Card("VornXTDecoderSet(dec=bar2, prop=location, val=0)");
  // Order matters: the copy is first set to 0, then overwritten by the read. A final 1 can
  // therefore come only from the card, which proves that the download arrived.
  Card("VornXTDecoderRead()");
  EXPECT_EQ(Card("VornXTDecoderGet(dec=bar2, prop=location)"), "0x00000001");
}
