/*
 * Checks the classic target decoder window, from the parsing of decoder words and size texts up to
 * downloads and the questions at closing. SetUp() scripts a card whose answer to the compare
 * command does double duty: it lists the properties of each decoder, which shape the rows and cell
 * states of the table, and it tells whether card and settings match, which sets the window's
 * status. Edits go through the table and are checked as the commands they send. The handle keeps
 * the changed and downloaded flags that decide what closing asks, so the order of transfers within
 * a test matters.
 */
#include <algorithm>
#include <map>

#include "gui/classic/classic_tdecode.h"
#include "gui/classic/tdecode_handle.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/addmap_close.h"

namespace {

using T = classic::ClassicTDecodeSource;

// clang-format off
constexpr HandleRow kTdecodeHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::TDecode, "tdecode.WinTDecode", MakeHandle<classic::ClassicTDecodeHandle>},
};
// clang-format on
constexpr const char* kTdecodePort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
// The window sends this when it is built and again after a download. An answer with "Mismatch"
// gives kNoMatch, one without it kMatch.
constexpr const char* kCheck = "TDecoderControl task=upload_check";

// These helpers spell the commands with blanks and no parentheses. Sent() compares whole strings,
// so a changed blank or quote makes an expectation miss.
std::string Vrn(const std::string& key) { return "GetVrnProp property=\"" + key + "\""; }
std::string SetVrn(const std::string& key, const std::string& value) {
  return "SetVrnProp property=\"" + key + "\" value=\"" + value + "\"";
}
// The source is glued to GET: "PROPLIST" with "std3" and "speed" gives "TDecoderControl
// task=GETPROPLIST decoder=std3 prop=speed", the question for the values to choose from.
std::string Get(const char* source, const char* decoder, const char* prop) {
  return std::string("TDecoderControl task=GET") + source + " decoder=" + decoder + " prop=" + prop;
}

// Blanks and commas both separate words, and leading or doubled ones are skipped. Matching whole
// words matters because "size" and "base" also end "ressize" and "resbase": a decoder with just
// the latter must not seem to have the former.
TEST(ClassicDecoderTokens, WholeWordsOnly) {
  const classic::DecoderToken t = classic::ParseDecoderToken(" std1 ressize,resbase  loc");
  EXPECT_EQ(t.designation, "std1");
  EXPECT_TRUE(t.Has("ressize"));
  EXPECT_TRUE(t.Has("loc"));
  EXPECT_FALSE(t.Has("size"));
  EXPECT_FALSE(t.Has("base"));
}

// Sizes are kept as powers of two: 12 is 4096 bytes, "4Kbyte", and 45 is 32 * 2^40 bytes. Exponent
// 0 means disabled, not one byte.
TEST(ClassicDecoderSizes, TextsAndExponents) {
  struct Case {
    uint32_t exponent;
    const char* text;
  };
  const Case cases[] = {{0, "Disabled"}, {5, "32 byte"}, {12, "4Kbyte"}, {20, "1Mbyte"},
                        {32, "4Gbyte"},  {40, "1Tbyte"}, {45, "32Tbyte"}};
  for (const Case& c : cases) {
    EXPECT_EQ(T::SizeText(c.exponent), c.text);
    EXPECT_EQ(T::SizeExponent(c.text), c.exponent) << c.text;
  }
  // Typed texts are taken in other spellings too: upper and lower case are alike, and "0" means
  // the same as "Disabled".
  EXPECT_EQ(T::SizeExponent("64KByte"), 16u);
  EXPECT_EQ(T::SizeExponent("0"), 0u);
  EXPECT_EQ(T::SizeExponent("disabled"), 0u);
}

// One configuration decoder, four BARs (the first two a 64-bit pair, the third I/O, the fourth
// asking for 64 bits where it cannot have them) and the expansion ROM.
class ClassicTDecodeTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kTdecodeHandles;
    Frame();
    // TheFrame exists only after Frame(). The value 1 selects the classic window; the last test
    // sets 0 and gets the other one.
    TheFrame->hw.meta[0] = 1;
    // In the compare answer a dot ends one decoder and the first word after it names the next.
    // Decoder stdN is BAR N - 1 and sits in table row N + 1, so row 4 is std3, BAR 2. Sizes and
    // their limits are exponents: std1 has 20, 1 Mbyte.
    const std::map<std::string, std::string> script = {
        {kTdecodePort, "PCI"},
        {Vrn("Mode.Target.RunDownloadsFixedBits.Enabled"), "FALSE"},
        {Vrn("Target.Decoder.config.Number"), "1"},
        {Vrn("Target.Decoder.std.Number"), "4"},
        {Vrn("Target.Decoder.exprom.Number"), "1"},
        {kCheck,
         "config size behavior.std1 size speed res resbase ressize base loc prefetch "
         "behavior.std2 size base loc.std3 size speed loc prefetch res resbase.std4 size "
         "loc.exprom size "
         "base. Mismatch"},
        {Get("VRNPROP", "std1", "loc"), "space64"},
        {Get("VRNPROP", "std1", "res"), "data"},
        {Get("VRNPROP", "std1", "size"), "20"},
        {Get("VRNPROP", "std1", "basehi"), "00000001"},
        {Get("VRNPROP", "std3", "loc"), "io"},
        {Get("VRNPROP", "std3", "res"), "prog"},
        {Get("VRNPROP", "std4", "loc"), "space64"},
        {Get("PROP", "config", "behavior"), "standard"},
        {Vrn("Target.Decoder.std3.size.MinVal"), "4"},
        {Vrn("Target.Decoder.std3.size.MaxVal"), "40"},
        {Vrn("Target.Decoder.std1.size.MaxVal"), "40"},
        {Vrn("Target.Decoder.std3.size.Default"), "12"},
        {Get("PROPLIST", "std3", "speed"), "fast;medium;pfast;slow;nodevsel"},
        {Get("PROPLIST", "std3", "res"), "data;cpuhelp;bus;prog"},
        {Get("PROPLIST", "std4", "loc"), "space32;space64;io"},
        {Get("PROPLIST", "std1", "loc"), "space32;space64;io"},
    };
    for (const auto& [command, answer] : script) kit.Answer(command, answer, std::nullopt, true);
  }
  void TearDown() override {
    // RequestTerminate() can stop at the questions about changed or downloaded settings, and
    // several tests end with such a window; Terminate() is used here instead.
    if (NDWin* w = AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName)) w->Terminate();
    h.Pump();
    ClassicWindowTest::TearDown();
  }
  ClassicTDecode* Open() {
    // The handle can also open the address map window, so the cast checks that the card kind led
    // to the classic one.
    auto* w = dynamic_cast<ClassicTDecode*>(TheFrame->Handle(WinKind::TDecode)->PopUp());
    EXPECT_NE(w, nullptr);
    h.Pump();
    return w;
  }
  classic::ClassicTDecodeHandle& Handle() { return *classic::TDecodeHandle(); }
  // Tells whether the command was sent since the last ClearTranscript(), not when or how often;
  // tests clear first where an earlier command could satisfy it.
  bool Sent(const std::string& c) {
    const Texts& t = kit.Transcript();
    return std::find(t.begin(), t.end(), c) != t.end();
  }
};

TEST_F(ClassicTDecodeTest, TheRebuildReadsTheCompareAnswer) {
  ClassicTDecode* w = Open();
  T& s = w->Table();
  // One configuration row, four BARs and the ROM make six. The 64-bit pair adds no row: std1 is
  // its low half and the row of std2 becomes the high half.
  ASSERT_EQ(s.Rows(), 6);
  const char* titles[] = {"Config", "BAR  0 - LO", "BAR  0 - HI", "BAR  2", "BAR  3", "Exp. ROM"};
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(s.Title(row, false), titles[row - 1]);
  EXPECT_EQ(s.Type(2), T::kLowHalf);
  EXPECT_EQ(s.Type(3), T::kHighHalf);
  // BAR 3 may not be 64-bit: its location goes back to 32 bits.
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std4.loc", "space32")));
  // The compare answer lists prefetch for std3 as well, but its location is I/O, which overrules
  // the list.
  EXPECT_EQ(s.CellState(4, T::kPrefetch), T::kNotApplicable);
  // The resource decides who owns the base: std3 has "prog", so the hardware's value is shown,
  // while std1 has "data" and can be edited.
  EXPECT_EQ(s.CellState(4, T::kResBase), T::kHardware);
  EXPECT_EQ(s.CellState(2, T::kResBase), T::kEditable);
  EXPECT_EQ(s.CellState(1, T::kBaseAddr), T::kAbsent);
  EXPECT_EQ(s.CellState(1, T::kEnable), T::kEditable);
  EXPECT_EQ(s.CellState(1, T::kBehavior), T::kSettingReadOnly);
  // Without downloaded fixed bits the BARs' base address is the card's.
  EXPECT_EQ(s.CellState(2, T::kBaseAddr), T::kHardwareReadOnly);
  // A pair has one size, kept in its low half, so the high half just points to it.
  EXPECT_EQ(s.Get(3, T::kSize).value_or("?"), "see left");
  EXPECT_EQ(s.Get(2, T::kSize).value_or("?"), "1Mbyte");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kNoMatch);
  EXPECT_EQ(TextOf(w, "StatusText"), "No Match. Download will not store BIOS-relevant properties");
  h.SavePng(w, PngPath("tdecode.WinTDecode.classic"));
}

TEST_F(ClassicTDecodeTest, ValueListsAndTheirFilters) {
  ClassicTDecode* w = Open();
  T& s = w->Table();
  // std3 allows exponents 4 to 40. The list starts with "Disabled" and 2^4 = 16 byte but ends at
  // 2^32, "4Gbyte", not at the 1 Tbyte of exponent 40.
  const std::string sizes = s.Choices(4, T::kSize);
  EXPECT_EQ(sizes.substr(0, sizes.find(";32 byte")), "Disabled;16 byte");
  EXPECT_EQ(sizes.substr(sizes.rfind(';') + 1), "4Gbyte");
  // The card offers five speeds and four resources for std3; the table passes on two of each.
  EXPECT_EQ(s.Choices(4, T::kSpeed), "medium;slow");
  EXPECT_EQ(s.Choices(4, T::kResource), "data;prog");
  // The card gives std4 and std1 the same three locations. "space64" is dropped for BAR 3 alone,
  // while BAR 0 can pair with its neighbour.
  EXPECT_EQ(s.Choices(5, T::kLocation), "space32;io");
  EXPECT_EQ(s.Choices(2, T::kLocation), "space32;space64;io");
  EXPECT_EQ(s.Choices(4, T::kLocation), "") << "no list from the card: nothing to choose";
  EXPECT_EQ(s.Choices(1, T::kDefault), "Default;Set");
}

TEST_F(ClassicTDecodeTest, EditsAndTheirDependentCells) {
  ClassicTDecode* w = Open();
  T& s = w->Table();
  kit.ClearTranscript();
  // Switching a decoder off writes size 0. Switching it on again cannot recover the old size from
  // that, so it writes the default exponent, 12.
  s.Set(4, T::kEnable, "0");
  s.Set(4, T::kEnable, "1");
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std3.size", "0")));
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std3.size", "12")));
  // A resource other than data memory fixes its size and base.
  s.Set(2, T::kResource, "prog");
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std1.ressize", "16")));
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std1.resbase", "0")));
  EXPECT_EQ(s.CellState(2, T::kResSize), T::kSettingReadOnly);
  // The pair splits when BAR 0 leaves 64 bits.
  s.Set(2, T::kLocation, "space32");
  EXPECT_EQ(s.Type(2), T::kPlain);
  EXPECT_EQ(s.Type(3), T::kPlain);
  EXPECT_EQ(s.Title(3, false), "BAR  1");
  // The high half's base address is the upper half of its pair's.
  s.Set(2, T::kLocation, "space64");
  // The pair has to be joined again first, because row 3 writes to std1.basehi only as a high
  // half.
  kit.ClearTranscript();
  s.Set(3, T::kBaseAddr, "4096");
  EXPECT_EQ(kit.Transcript().front(), SetVrn("Target.Decoder.std1.basehi", "4096"));
  // A text the property cannot hold whole is refused, not cut.
  kit.ClearTranscript();
  h.AnswerAlert("is longer than 18 characters and was not set.", 0);
  s.Set(3, T::kBaseAddr, "1234567890123456789");
  // The text has 19 characters; this looks for its first 18, which a cut would have sent.
  EXPECT_FALSE(Sent(SetVrn("Target.Decoder.std1.basehi", "123456789012345678")));
  EXPECT_EQ(h.Alerts().back(),
            "ERROR: \"1234567890123456789\" is longer than 18 characters and was not set.");
  // Default resets the row to the settings' defaults.
  kit.ClearTranscript();
  // The transcript was cleared because the enable step above had already sent this very command.
  s.Set(4, T::kDefault, "1");
  EXPECT_TRUE(Sent(SetVrn("Target.Decoder.std3.size", "12")));
  // Status is taken before CellChanged() runs: the edits made through Set() have left it at
  // kNoMatch.
  const int before = w->Status();
  s.CellChanged(4, T::kDefault);
  EXPECT_EQ(before, TdecodeWinTDecode::kNoMatch);
  EXPECT_TRUE(Handle().changed);
}

// The downloaded flag is set by a download that went through, so after an error closing has
// nothing to ask about it.
TEST_F(ClassicTDecodeTest, AFailedDownloadAsksNothingAtClosing) {
  ClassicTDecode* w = Open();
  kit.Answer("TDecoderControl task=download_hw", std::nullopt, "ERROR: card busy");
  h.AnswerAlert("ERROR: card busy", 0);
  h.Press(w, "PButDld");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kError);
  EXPECT_FALSE(Handle().downloaded);
}

TEST_F(ClassicTDecodeTest, TransfersAndTheCloseQuestion) {
  ClassicTDecode* w = Open();
  kit.ClearTranscript();
  h.Press(w, "PButDld");
  EXPECT_EQ(kit.Transcript()[0], "TDecoderControl task=download_hw");
  // The compare follows the download at once, and its answer decides the status: it still says
  // "Mismatch", so a successful download ends in kNoMatch with both flags set.
  EXPECT_EQ(kit.Transcript()[1], kCheck);
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kNoMatch);
  EXPECT_TRUE(Handle().changed);
  EXPECT_TRUE(Handle().downloaded);
  h.Press(w, "PButDldPU");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kPowerUpStored);
  EXPECT_EQ(TextOf(w, "StatusText"), "Power Up properties up-to-date. Reboot DUT");
  EXPECT_FALSE(Shown(w, "YellowLED") && Shown(w, "YellowLEDOff"));
  // Storing for power-up settles the download, so the flag is cleared and closing would not ask
  // about it.
  EXPECT_FALSE(Handle().downloaded);
  // Changed and not matching: the close question; Cancel stays.
  w->Download();
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButCancel"); });
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName), w);
  // In sync after a download: only the downloaded question.
  kit.Answer(kCheck, "config size", std::nullopt, true);
  h.Press(w, "PButDld");
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kMatch);
  // With card and settings equal there is nothing to download, so the button is off.
  EXPECT_FALSE(Enabled(w, "PButDld"));
  h.AnswerAlert("You have downloaded new target decoder settings.", 1);  // Close
  w->RequestTerminate();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName), nullptr);
  EXPECT_FALSE(Handle().downloaded);
}

// The port answer is replaced before Open(), so the window starts as kOffline. Row 2 serves as the
// sample because its base address is a hardware cell in this set-up.
TEST_F(ClassicTDecodeTest, OfflineHardwareCellsSayOffline) {
  kit.Answer(kTdecodePort, "OFFLINE", std::nullopt, true);
  ClassicTDecode* w = Open();
  EXPECT_EQ(w->Status(), TdecodeWinTDecode::kOffline);
  EXPECT_EQ(w->Table().Get(2, T::kBaseAddr).value_or("?"), "<offline>");
  for (const char* b : {"PButDld", "PButDldPU", "PButUpload"}) EXPECT_FALSE(Enabled(w, b)) << b;
}

TEST_F(ClassicTDecodeTest, ACardKindChangeSwapsTheWindows) {
  ClassicTDecode* w = Open();
  ASSERT_NE(w, nullptr);
  TheFrame->hw.meta[0] = 0;
  kit.Answer("td_info_get(task=\"C_MASK\",offs=16)", "fffff000", std::nullopt, true);
  // Changing meta[0] alone leaves the old window standing; Refresh() closes it and opens the one
  // for the new card kind, so the answer for that window is scripted beforehand.
  TheFrame->Handle(WinKind::TDecode)->Refresh();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName), nullptr);
  EXPECT_NE(AppFrame::FindTopLevelWin("addmap.WinAddMap"), nullptr);
}

}  // namespace
