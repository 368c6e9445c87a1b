/*
 * Checks the base address register arithmetic on its own, then the address map window against a
 * scripted card. The fixture answers the value and mask of four registers, and tests change that
 * image with Image() before opening the window or editing a cell. Results are read from the grid
 * source, from the widgets and from the transcript of commands sent, which tests clear just before
 * the step they examine. Alerts and dialogs need their answers registered before the action that
 * raises them.
 */
#include <algorithm>
#include <cstdio>

#include "gui/classic/addmap_win.h"
#include "gui/classic/bar_model.h"
#include "gui/classic/classic_cfgspace.h"
#include "gui/classic/tdecode_handle.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/addmap_close.h"

namespace {

using S = DecoderTableSource;

// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::CfgSpace, "cfgspace.WinCfgSpace", MakeHandle<classic::ClassicCfgSpaceHandle>},
    {WinKind::TDecode,  "addmap.WinAddMap",     MakeHandle<classic::ClassicTDecodeHandle>},
};
// clang-format on
constexpr const char* kPort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
// Button numbers for AnswerAlert, which do not count upwards from the first. In the compliance
// alerts kFirst continues and kSecond gives up.
constexpr int kFirst = 2, kSecond = 1;

TEST(BarModel, KindsSizesAndValues) {
  // Bit 0 marks I/O. For memory, bits 1 and 2 hold the type and bit 3 means prefetchable, so 0xC
  // is prefetchable 64-bit memory.
  EXPECT_EQ(BarType(0x1), kIo);
  EXPECT_EQ(BarType(0xC), kMem64);
  EXPECT_EQ(BarType(0x2), kMemBelow1M);
  // The exponent is the position of the lowest writable address bit: 0xFFFFF000 gives 12, or 4 KB.
  // Type bits do not count, so 0xFFFFFFFC gives 2 for I/O but 4 for memory, and the ROM's enable
  // bit is passed over.
  EXPECT_EQ(BarSizeExponent(0xFFFFF000, kMem32), 12u);
  EXPECT_EQ(BarSizeExponent(0xFFFFFF00, kIo), 8u);
  EXPECT_EQ(BarSizeExponent(0xFFFFFFFC, kIo), 2u);
  EXPECT_EQ(BarSizeExponent(0xFFFFFFFC, kMem32), 4u);
  EXPECT_EQ(BarSizeExponent(0xFFFFF000, kMem64), 0u);
  EXPECT_EQ(BarSizeExponent(0xFFFC0001, kExpansionRom), 18u);
  EXPECT_EQ(BarSizeExponent(0, kMem32), 0u);
  EXPECT_EQ(SizeMask(0), 0u);
  EXPECT_EQ(SizeMask(6), 0xFFFFFFC0u);
  // The address is cut to the mask and the type bits are added: 0x12345678 becomes 0x12345000,
  // then 0x12345008 with prefetch. An empty mask gives 0, without even the I/O bit.
  EXPECT_EQ(ComposeBarValue(0x12345678, 0xFFFFF000, kMem32, true), 0x12345008u);
  EXPECT_EQ(ComposeBarValue(0x12345678, 0xFFFFFF00, kIo, false), 0x12345601u);
  EXPECT_EQ(ComposeBarValue(0x12345678, 0, kIo, false), 0u);
  EXPECT_EQ(ComposeBarValue(0, 0xFFF00000, kMemBelow1M, false), 2u);
  EXPECT_EQ(BarSizeName(4), "16");
  EXPECT_EQ(BarSizeName(12), "4k");
  EXPECT_EQ(BarSizeName(24), "16M");
  // Names exist for exponents 4 to 24 only; the values just outside both ends read "Disabled".
  EXPECT_EQ(BarSizeName(25), "Disabled");
  EXPECT_EQ(BarSizeName(3), "Disabled");
  for (uint32_t e = 4; e <= 24; ++e) EXPECT_EQ(BarSizeOfName(BarSizeName(e)), e);
  EXPECT_EQ(BarSizeOfName("Disabled"), 0u);
  // Names are matched with their case, so "4K" is unknown and gives 0 like "Disabled".
  EXPECT_EQ(BarSizeOfName("4K"), 0u);
}

// The writable bits must form one run down from bit 31 and leave the type bits alone: four for
// memory, two for I/O. In 0xFFF0F000 bits 16 to 19 break the run. A value may set address bits
// only where the mask is writable, so 0x10 fails under 0xFFFFF000.
TEST(BarModel, Compliance) {
  struct Case {
    uint32_t value, mask;
    bool ok;
    const char* what;
  };
  const Case cases[] = {
      {0x00000000, 0xFFFFF000, true, "4 KB memory"},
      {0x00000000, 0x00000000, true, "disabled"},
      {0x00000000, 0xFFF0F000, false, "a gap in the mask"},
      {0x00000000, 0xFFFFFFFF, false, "all ones"},
      {0x00000000, 0xFFFFFFF8, false, "memory with three low zeros"},
      {0x00000001, 0xFFFFFFFC, true, "I/O of 4 bytes"},
      {0x00000001, 0xFFFFFFFE, false, "I/O with one low zero"},
      {0x00000003, 0xFFFFFF00, false, "I/O with bit 1 set"},
      {0x00000010, 0xFFFFF000, false, "a fixed address bit set"},
      {0x12345008, 0xFFFFF000, true, "an address in the writable bits"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBarCompliant(c.value, c.mask), c.ok) << c.what;
}

// Register replies are eight hex digits without a prefix, whereas the set commands below carry
// decimal numbers.
std::string Hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "%08x", v);
  return t;
}
// Offset and data go out in decimal: register 0x14 is offs=20, and the mask 0xFFFFF000 is
// data=4294963200.
std::string SetTask(const char* task, unsigned offset, uint32_t data) {
  return "td_info_set(task=\"" + std::string(task) + "\",offs=" + std::to_string(offset) +
         ",data=" + std::to_string(data) + ")";
}

class AddmapTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kHandles;
    Frame();
    kit.Answer(kPort, "PCI", std::nullopt, true);
    // A 4 KB memory register, I/O registers of 256 and 32 bytes, and a 256 KB ROM. All are
    // compliant, so Open() succeeds unless a test changes them.
    Image(0x10, 0x00000000, 0xFFFFF000);
    Image(0x14, 0x00000001, 0xFFFFFF00);
    Image(0x18, 0x00000001, 0xFFFFFFE0);
    Image(0x30, 0x00000000, 0xFFFC0001);
  }
  // The value and mask the image answers for a register.
  void Image(unsigned offset, uint32_t value, uint32_t mask) {
    // Calling it again for the same offset replaces both answers, which lets a test alter the card
    // between two steps.
    for (const auto& [task, v] : {std::pair{"C_VALUE", value}, std::pair{"C_MASK", mask}})
      kit.Answer(
          "td_info_get(task=\"" + std::string(task) + "\",offs=" + std::to_string(offset) + ")",
          Hex(v), std::nullopt, true);
  }
  // Goes through the handle, so the compliance check runs first. Null when that refuses, or when
  // another window class comes up.
  AddmapWinAddMap* Open() {
    return dynamic_cast<AddmapWinAddMap*>(TheFrame->Handle(WinKind::TDecode)->PopUp());
  }
  classic::ClassicTDecodeHandle& Handle() { return *classic::TDecodeHandle(); }
  // Compares whole commands, anywhere since the last ClearTranscript(); it says nothing about
  // their order.
  bool Sent(const std::string& c) {
    const Texts& t = kit.Transcript();
    return std::find(t.begin(), t.end(), c) != t.end();
  }
};

TEST_F(AddmapTest, TheGridShowsTheImage) {
  // The word "Mismatch" in this answer is what leads to the "No match" status checked at the end.
  kit.Answer("TDecoderControl task=UPLOAD_CHECK", "std1.size.base. Mismatch", std::nullopt, true);
  kit.props["Target.Decoder.std1.speed"] = "medium";
  kit.props["TargetDecode.Decoder[Config].Enabled"] = "true";
  AddmapWinAddMap* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(kit.Transcript()[1], "up_down_load_config_space(task=UPLOAD)");
  S& s = w->Source();
  struct Cell {
    int row, column;
    const char* text;
  };
  // The sizes follow from the image: mask 0xFFFFF000 reads "4k", 0xFFFFFF00 reads "256", and the
  // ROM's 0xFFFC0001 reads "256kB". BAR 1 has no speed of its own and refers to BAR 0.
  const Cell cells[] = {
      {S::kConfig, S::kEnable, "True"},
      {S::kBar0, S::kEnable, "True"},
      {S::kBar0, S::kSpace, "Mem_32bit"},
      {S::kBar0, S::kBusSize, "4k"},
      {S::kBar0, S::kSpeed, "Medium"},
      {S::kBar0, S::kBusBase, "00000000\\h"},
      {S::kBar1, S::kSpace, "IO"},
      {S::kBar1, S::kBusSize, "256"},
      {S::kBar1, S::kSpeed, "same as BAR 0"},
      {S::kBar2, S::kBusBase, "00000000\\h"},
      {S::kRom, S::kEnable, "True"},
      {S::kRom, S::kBusSize, "256kB"},
      {S::kConfig, S::kResource, "   Config +;Prog.Regs +;  Mailbox"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(s.Text(c.row, c.column), c.text) << c.row << "," << c.column;
  int kind = -1;
  s.GetCellType(S::kBar2, S::kSpace, kind);
  EXPECT_EQ(kind, 0);
  s.GetCellType(S::kBar1, S::kBusSize, kind);
  EXPECT_EQ(kind, 6);
  GridChoices choices;
  s.GetListChoices(S::kBar1, S::kBusSize, choices);
  // For this I/O register the choices end at 64k, though size names go up to 16M.
  EXPECT_EQ(*choices.list, "Disabled;16;32;64;128;256;512;1k;2k;4k;8k;16k;32k;64k");
  EXPECT_EQ(TextOf(w, "StatusText"), "No match");
  h.SavePng(w, PngPath("addmap.WinAddMap"));
}

TEST_F(AddmapTest, RegisterEditsWriteMaskAndValue) {
  AddmapWinAddMap* w = Open();
  S& s = w->Source();
  struct Case {
    const char* what;
    uint32_t value, mask;  // BAR1 before the edit
    int column;
    const char* entry;
    uint32_t newMask, newValue;
  };
  // Enabling an empty register gives it 64 bytes, mask 0xFFFFFFC0. Choosing 16k widens the mask's
  // low zeros to 14 bits, so the address 0x12345000 is cut to 0x12344000. The other edits keep the
  // mask and change only type bits.
  const Case cases[] = {
      {"disable", 0x00000000, 0xFFFFFF80, S::kEnable, "False", 0, 0},
      {"enable after disabling", 0, 0, S::kEnable, "True", 0xFFFFFFC0, 0},
      {"to I/O keeps the low bit", 0x00000000, 0xFFFFFF00, S::kSpace, "IO", 0xFFFFFF00, 1},
      {"below 1 MB", 0x00000000, 0xFFFFF000, S::kSpace, "Mem_1Meg", 0xFFFFF000, 2},
      {"prefetchable", 0x00000000, 0xFFFFF000, S::kPrefetch, "True", 0xFFFFF000, 8},
      {"size", 0x12345000, 0xFFFFF000, S::kBusSize, "16k", 0xFFFFC000, 0x12344000},
  };
  for (const Case& c : cases) {
    Image(0x14, c.value, c.mask);
    kit.ClearTranscript();
    s.Edit(S::kBar1, c.column, c.entry);
    const Texts& t = kit.Transcript();
    const auto mask = std::find(t.begin(), t.end(), SetTask("C_MASK", 0x14, c.newMask));
    ASSERT_NE(mask, t.end()) << c.what;
    // The search starts at the mask command, so the value has to be written after the mask.
    EXPECT_NE(std::find(mask, t.end(), SetTask("C_VALUE", 0x14, c.newValue)), t.end()) << c.what;
  }
  // The ROM: 256 KB with its enable bit writable.
  Image(0x30, 0, 0);
  kit.ClearTranscript();
  s.Edit(S::kRom, S::kEnable, "True");
  // The mask makes the ROM's enable bit writable, but the value stays 0: the edit does not switch
  // the ROM on.
  EXPECT_TRUE(Sent(SetTask("C_MASK", 0x30, 0xFFFC0001)));
  EXPECT_TRUE(Sent(SetTask("C_VALUE", 0x30, 0)));
}

// A register that cannot be read shows no figures and no edit is composed from it.
TEST_F(AddmapTest, ARegisterThatCannotBeReadShowsNothingAndTakesNoEdit) {
  AddmapWinAddMap* w = Open();
  S& s = w->Source();
  // Offset 20 is 0x14, BAR 1. Only the value fails here; the mask still answers, and yet the size
  // must not be shown.
  kit.Answer("td_info_get(task=\"C_VALUE\",offs=20)", std::nullopt, "ERROR: card busy", true);
  for (int column : {S::kEnable, S::kSpace, S::kBusBase, S::kBusSize})
    EXPECT_EQ(s.Text(S::kBar1, column), "????????") << column;
  kit.ClearTranscript();
  h.AnswerAlert("ERROR: card busy", 2);
  s.Edit(S::kBar1, S::kBusSize, "16k");
  // A prefix test, so that a write of either the mask or the value would be caught.
  EXPECT_FALSE(std::any_of(kit.Transcript().begin(), kit.Transcript().end(),
                           [](const std::string& c) { return c.rfind("td_info_set", 0) == 0; }));
  EXPECT_EQ(h.Alerts().back(), "ERROR: card busy");
}

TEST_F(AddmapTest, SettingsEditsOfSpeedAndTheConfigurationDecoder) {
  AddmapWinAddMap* w = Open();
  S& s = w->Source();
  kit.ClearTranscript();
  // One edit in the BAR 0 row writes the speed of all three standard decoders, in lower case.
  s.Edit(S::kBar0, S::kSpeed, "Slow");
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(Sent("SetVrnProp(property=\"Target.Decoder.std" + std::to_string(n) +
                     ".speed\",value=\"slow\")"));
  // A card reached over PCI keeps its configuration decoder.
  s.Edit(S::kConfig, S::kEnable, "False");
  EXPECT_EQ(kit.props["TargetDecode.Decoder[Config].Enabled"], "TRUE");
  // The same edit takes effect once the card is reached over USB, because switching the decoder
  // off no longer cuts the connection in use.
  kit.Answer(kPort, "USB", std::nullopt, true);
  s.Edit(S::kConfig, S::kEnable, "False");
  EXPECT_EQ(kit.props["TargetDecode.Decoder[Config].Enabled"], "FALSE");
}

TEST_F(AddmapTest, TheComplianceGate) {
  // The mask has a gap, so the window must not open, and giving up must not reset the card.
  Image(0x10, 0x00000000, 0xFFF0F000);
  h.AnswerAlert("The current config space is not PCI compliant.", kSecond);
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(Sent("reset_config_space()"));
  // Continue resets and opens once the defaults are compliant.
  h.AnswerAlert("The current config space is not PCI compliant.", kFirst,
                [&] { Image(0x10, 0x00000000, 0xFFFFF000); });
  AddmapWinAddMap* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Sent("reset_config_space()"));

  // An edit elsewhere that breaks it: Close ends the window without its questions.
  Handle().changed = true;
  Image(0x14, 0x00000003, 0xFFFFFF00);
  h.AnswerAlert("The config space is not PCI compliant any more.", kSecond);
  Handle().Refresh();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(AddmapWinAddMap::kFullName), nullptr);
  EXPECT_EQ(h.Alerts().size(), 3u);
}

TEST_F(AddmapTest, ACellEditMarksTheSettingsChangedAndClosingAsks) {
  AddmapWinAddMap* w = Open();
  w->Source().CellChanged(S::kBar0, S::kEnable);
  EXPECT_TRUE(Handle().changed);
  EXPECT_FALSE(Shown(w, "RedLEDOff"));
  EXPECT_EQ(TextOf(w, "StatusText"), "");
  // Registered before the close request, because the question appears while that request is being
  // handled.
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButDownload"); });
  kit.ClearTranscript();
  w->RequestTerminate();
  h.Pump();
  EXPECT_TRUE(Sent("TDecoderControl task=download_hw"));
  // Downloading from the closing question leaves the flag set, and the window still goes without
  // asking about power-up defaults.
  EXPECT_TRUE(Handle().downloaded);
  EXPECT_EQ(AppFrame::FindTopLevelWin(AddmapWinAddMap::kFullName), nullptr);
}

TEST_F(AddmapTest, StatusAndTransfers) {
  AddmapWinAddMap* w = Open();
  struct Case {
    std::optional<std::string> answer, error;
    const char* text;
    bool green, red;
  };
  // An answer without "Mismatch" is a match, whatever parts it lists. An error is shown with its
  // own text and lights red.
  const Case cases[] = {
      {"std1.size.Mismatch", std::nullopt, "No match", false, true},
      {"config.std1.std2.std3.exprom", std::nullopt, "Match", true, false},
      {std::nullopt, "ERROR: busy", "Unable to get HW settings: ERROR: busy", false, true},
  };
  for (const Case& c : cases) {
    kit.Answer("TDecoderControl task=UPLOAD_CHECK", c.answer, c.error, true);
    w->UpdateStatus();
    EXPECT_EQ(TextOf(w, "StatusText"), c.text);
    EXPECT_EQ(!Shown(w, "GreenLEDOff"), c.green) << c.text;
    EXPECT_EQ(!Shown(w, "RedLEDOff"), c.red) << c.text;
  }
  kit.Answer("TDecoderControl task=UPLOAD_CHECK", "config", std::nullopt, true);
  // Upload: both commands, and a clean table after the second.
  Handle().changed = true;
  kit.ClearTranscript();
  h.Press(w, "PButUpload");
  EXPECT_EQ(kit.Transcript()[0], "up_down_load_config_space task=UPLOAD");
  EXPECT_EQ(kit.Transcript()[1], "TDecoderControl task=upload_hw");
  EXPECT_FALSE(Handle().changed);
  // A failed download is shown and changes no flag.
  Handle().changed = true;
  // Without the final true the failure is given only once, so the second press of the same button
  // succeeds.
  kit.Answer("TDecoderControl task=download_hw", std::nullopt, "ERROR: no card");
  h.AnswerAlert("ERROR: no card", kFirst);
  h.Press(w, "PButDownload");
  EXPECT_TRUE(Handle().changed);
  EXPECT_FALSE(Handle().downloaded);
  EXPECT_EQ(TextOf(w, "StatusText"), "");
  h.Press(w, "PButDownload");
  EXPECT_FALSE(Handle().changed);
  EXPECT_TRUE(Handle().downloaded);
  EXPECT_EQ(TextOf(w, "StatusText"), "Match");
}

TEST_F(AddmapTest, ACardKindChangeSwapsTheDecoderWindows) {
  AddmapWinAddMap* w = Open();
  ASSERT_NE(w, nullptr);
  // This flag decides which of the two decoder windows fits the card. Refresh() swaps an open
  // window, and opening through the handle swaps back.
  TheFrame->hw.meta[0] = 1;
  Handle().Refresh();
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(AddmapWinAddMap::kFullName), nullptr);
  EXPECT_NE(AppFrame::FindTopLevelWin("tdecode.WinTDecode"), nullptr);
  TheFrame->hw.meta[0] = 0;
  EXPECT_NE(Open(), nullptr);
  EXPECT_EQ(AppFrame::FindTopLevelWin("tdecode.WinTDecode"), nullptr);
}

}  // namespace
