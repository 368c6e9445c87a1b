/*
 * Drives the configuration space window through its handle over a scripted card channel and checks
 * what it shows, what it sends and what it remembers. A test scripts the answers, opens the
 * window, edits cells or presses buttons, and then reads the cell texts, the status line and the
 * transcript. Clearing the transcript before a step limits the check to the commands of that step.
 * The handle's changed and downloaded flags are set by hand where a test needs a known start.
 * Answers to alerts and dialogs are registered before the action that raises them.
 */
#include <algorithm>

#include "gui/classic/cfgspace_access.h"
#include "gui/classic/classic_cfgspace.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/addmap_close.h"
#include "platform/ndtk/ndmenu.h"

namespace {

using classic::ClassicCfgSpace;

// clang-format off
constexpr HandleRow kCfgspaceHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::CfgSpace, "cfgspace.WinCfgSpace", MakeHandle<classic::ClassicCfgSpaceHandle>},
};
// clang-format on
constexpr const char* kCfgspacePort = "GetIniProp(property=\"TestcardConfig.HostIF.Port\")";
constexpr const char* kUpload = "up_down_load_config_space(task=UPLOAD)";
constexpr int kValue = CfgspaceWinCfgSpace::kValueColumn;
constexpr int kCapability = CfgspaceWinCfgSpace::kCapabilityColumn;
constexpr int kCfgspaceFirst = 2;  // the first button of an alert

// The offset goes into the command in decimal, so the register at 0x10 is asked for with offs=16.
std::string GetValue(unsigned offset) {
  return "td_info_get(task=\"C_VALUE\",offs=" + std::to_string(offset) + ")";
}
// Offset and data are both decimal: 0x12345000 is sent as data=305418240. Sent() compares whole
// texts, so a hexadecimal form would not be found.
std::string CfgspaceSetTask(const char* task, unsigned offset, unsigned data) {
  return "td_info_set(task=\"" + std::string(task) + "\",offs=" + std::to_string(offset) +
         ",data=" + std::to_string(data) + ")";
}
// The setting's key takes the offset as hexadecimal text, "0x10", unlike the card commands above.
std::string FixedBits(const char* offset) {
  return std::string("ConfigSpace.FixedBits[") + offset + "]";
}

class ClassicCfgSpaceTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kCfgspaceHandles;
    Frame();
    // One character per hexadecimal digit: the five x digits may be written and the low three are
    // fixed at 0, which corresponds to the mask 0xFFFFF000.
    kit.props[FixedBits("0x10")] = "xxxxx000\\h";
    // With true as the last argument the answer holds for repeated reads; without it a scripted
    // answer serves one command only.
    kit.Answer(GetValue(0x10), "00000008", std::nullopt, true);
  }
  // The port is scripted before PopUp() because the window's state on opening depends on it:
  // "OFFLINE" suppresses the upload and disables controls.
  ClassicCfgSpace* Open(const char* port = "PCI") {
    kit.Answer(kCfgspacePort, port, std::nullopt, true);
    auto* w = dynamic_cast<ClassicCfgSpace*>(TheFrame->Handle(WinKind::CfgSpace)->PopUp());
    EXPECT_NE(w, nullptr);
    return w;
  }
  classic::ClassicCfgSpaceHandle& Handle() { return *classic::CfgSpaceHandle(); }
  // Looks for the whole command anywhere in the transcript since it was last cleared; its position
  // is not checked.
  bool Sent(const std::string& c) {
    const Texts& t = kit.Transcript();
    return std::find(t.begin(), t.end(), c) != t.end();
  }
  // A lamp is judged by the widget that shows it dark: GreenLED counts as lit while GreenLEDOff is
  // hidden.
  bool Lit(NDWin* w, const char* led) { return !Shown(w, std::string(led) + "Off"); }
};

TEST(ClassicCfgSpaceHeaders, TheyMatchInTheWritableBitsUnderEqualMasks) {
  ConfigHeaderWords hw, settings;
  hw.masks[4] = settings.masks[4] = 0xFFFFF000;
  hw.values[4] = 0x12345678;
  // Under the mask 0xFFFFF000 both values give 0x12345000; the differing 0x678 lies in fixed bits.
  settings.values[4] = 0x12345000;
  hw.values[0] = 0x1234;  // fixed bits are not compared
  EXPECT_TRUE(HeadersMatch(hw, settings));
  // 0x12346000 differs from 0x12345000 within the mask, so the headers no longer match.
  settings.values[4] = 0x12346000;
  EXPECT_FALSE(HeadersMatch(hw, settings));
  settings.values[4] = 0x12345000;
  // The values agree again here; a mask that differs in one word is enough to refuse the match.
  settings.masks[5] = 0xFF;
  EXPECT_FALSE(HeadersMatch(hw, settings));
}

TEST_F(ClassicCfgSpaceTest, TheFirstOpeningUploadsTheHeaderAndFillsTheCells) {
  ClassicCfgSpace* w = Open();
  // Exactly one command precedes the upload in the transcript.
  EXPECT_EQ(kit.Transcript()[1], kUpload);
  // Row 5 is the register at 0x10. The answer comes without a suffix and the cell adds \h.
  EXPECT_EQ(w->CellText(5, kValue), "00000008\\h");
  EXPECT_EQ(w->CellText(5, kCapability), "xxxxx000\\h");
  EXPECT_EQ(w->CellText(1, kCapability), "");
  EXPECT_EQ(TextOf(w, "StatusText"), "Match");
  EXPECT_TRUE(Lit(w, "GreenLED"));
  h.SavePng(w, PngPath("cfgspace.WinCfgSpace.classic"));
  // The window has to be gone before the second Open(). That no upload follows shows that the
  // memory of the first one outlives the window.
  w->Terminate();
  h.Pump();
  kit.ClearTranscript();
  Open();
  EXPECT_FALSE(Sent(kUpload));
}

TEST_F(ClassicCfgSpaceTest, AFailedFirstUploadResetsToTheDefaults) {
  kit.Answer(kUpload, std::nullopt, "ERROR: no card");
  // The alert comes up while Open() is still running, so its answer must be registered first.
  h.AnswerAlert("Could not upload config space because of error \"ERROR: no card\".",
                kCfgspaceFirst);
  Open();
  EXPECT_EQ(h.Alerts().size(), 1u);
  EXPECT_TRUE(Sent("reset_config_space()"));
}

TEST_F(ClassicCfgSpaceTest, EditsKeepTheFixedBitsAndMergeNewMasks) {
  ClassicCfgSpace* w = Open();
  kit.ClearTranscript();
  // Only the upper five digits of 12345678 are writable, so the low three fall back to the fixed
  // 000 and 0x12345000 is written. The edit still counts as accepted; only the status line tells
  // that bits were dropped.
  EXPECT_TRUE(w->EditCell(5, kValue, "12345678\\h"));
  EXPECT_EQ(TextOf(w, "StatusText"), "Cannot change bits that are fixed in the mask field");
  EXPECT_TRUE(Sent(CfgspaceSetTask("C_VALUE_RW", 0x10, 0x12345000)));
  EXPECT_EQ(w->CellText(5, kValue), "12345000\\h");
  EXPECT_TRUE(Handle().changed);

  // The result is already the image's value: no write.
  kit.Answer(GetValue(0x10), "12345000", std::nullopt, true);
  kit.ClearTranscript();
  // The flag was set by the first edit; it is cleared so that a needless change would show. The
  // blanks around the typed value are accepted too.
  Handle().changed = false;
  EXPECT_TRUE(w->EditCell(5, kValue, " 12345000\\h "));
  // rfind with position 0 tests for a prefix, so a write of any task or offset would be caught.
  EXPECT_FALSE(std::any_of(kit.Transcript().begin(), kit.Transcript().end(),
                           [](const std::string& c) { return c.rfind("td_info_set", 0) == 0; }));
  EXPECT_FALSE(Handle().changed);

  // A value with an 'x' never reaches the image.
  EXPECT_FALSE(w->EditCell(5, kValue, "1234x000\\h"));
  EXPECT_EQ(TextOf(w, "StatusText"), "Syntax Error");

  // New fixed bits: written as the setting, and the value follows them.
  kit.ClearTranscript();
  EXPECT_TRUE(w->EditCell(5, kCapability, "xxxx0001\\h"));
  EXPECT_TRUE(Sent("SetVrnProp(property=\"ConfigSpace.FixedBits[0x10]\",value=\"xxxx0001\\h\")"));
  EXPECT_EQ(TextOf(w, "StatusText"), "Mask fields overwrites value field.");
  // The new mask keeps the upper four digits, 1234, and fixes the lower four at 0001, so
  // 0x12345000 becomes 0x12340001.
  EXPECT_TRUE(Sent(CfgspaceSetTask("C_VALUE", 0x10, 0x12340001)));
  EXPECT_EQ(w->CellText(5, kValue), "12340001\\h");
  EXPECT_EQ(kit.props[FixedBits("0x10")], "xxxx0001\\h");
  // Row 13 ignores the ROM's enable bit in the run rule; row 5 does not.
  EXPECT_TRUE(w->EditCell(13, kCapability, std::string(21, 'x') + std::string(10, '0') + "x\\b"));
  EXPECT_FALSE(w->EditCell(5, kCapability, std::string(21, 'x') + std::string(10, '0') + "x\\b"));
}

TEST_F(ClassicCfgSpaceTest, ARegisterThatCannotBeReadShowsNoValueAndTakesNoEdit) {
  kit.Answer(GetValue(0x10), std::nullopt, "ERROR: card busy", true);
  ClassicCfgSpace* w = Open();
  EXPECT_EQ(w->CellText(5, kValue), "????????");
  kit.ClearTranscript();
  // One alert for each of the two edits below. Neither may write, since the register's present
  // value is unknown.
  h.AnswerAlert("ERROR: card busy", kCfgspaceFirst);
  h.AnswerAlert("ERROR: card busy", kCfgspaceFirst);
  w->EditCell(5, kValue, "12345000\\h");
  w->EditCell(5, kCapability, "xxxx0001\\h");
  EXPECT_FALSE(std::any_of(kit.Transcript().begin(), kit.Transcript().end(),
                           [](const std::string& c) { return c.rfind("td_info_set", 0) == 0; }));
  EXPECT_FALSE(Handle().changed);
}

TEST_F(ClassicCfgSpaceTest, StatusErrorsAndTheFixedBitsHint) {
  ClassicCfgSpace* w = Open();
  // Both errors in this test serve one command each, so the second UpdateStatus() meets only the
  // second error.
  kit.Answer("prim_up_down_load_config_space task=UPLOAD", std::nullopt, "ERROR: hw");
  w->UpdateStatus();
  EXPECT_EQ(TextOf(w, "StatusText"), "Unable to get HW settings: ERROR: hw");
  EXPECT_TRUE(Lit(w, "RedLED"));
  kit.Answer("prop_setget_config_mask task=UPLOAD", std::nullopt, "ERROR: vrn");
  w->UpdateStatus();
  EXPECT_EQ(TextOf(w, "StatusText"), "Unable to get VRN setting: ERROR: vrn");
}

TEST_F(ClassicCfgSpaceTest, TransfersAndReset) {
  ClassicCfgSpace* w = Open();
  Handle().changed = true;
  kit.Answer("up_down_load_config_space(task=DOWNLOAD)", std::nullopt, "ERROR: no card");
  h.AnswerAlert("ERROR: no card", kCfgspaceFirst);
  // A failed download leaves both flags as they were, so the change still counts as not
  // transferred.
  h.Press(w, "PButDownload");
  EXPECT_TRUE(Handle().changed);
  EXPECT_FALSE(Handle().downloaded);
  // The scripted error is used up, so the same button now succeeds and both flags move.
  h.Press(w, "PButDownload");
  EXPECT_FALSE(Handle().changed);
  EXPECT_TRUE(Handle().downloaded);
  // Reset takes the defaults and shows them.
  kit.Answer(GetValue(0x10), "00000000", std::nullopt, true);
  kit.ClearTranscript();
  h.ChooseMenu(w, 101);
  EXPECT_EQ(kit.Transcript().front(), "reset_config_space()");
  EXPECT_EQ(w->CellText(5, kValue), "00000000\\h");
  // Upload reads the card's header into the settings.
  Handle().changed = true;
  h.Press(w, "PButUpload");
  EXPECT_TRUE(Sent(kUpload));
  EXPECT_FALSE(Handle().changed);
}

TEST_F(ClassicCfgSpaceTest, OfflineNothingIsAskedOrSent) {
  ClassicCfgSpace* w = Open("OFFLINE");
  EXPECT_FALSE(Sent(kUpload));
  EXPECT_EQ(TextOf(w, "StatusText"), "Application is offline");
  EXPECT_FALSE(Lit(w, "GreenLED"));
  EXPECT_FALSE(Lit(w, "RedLED"));
  EXPECT_FALSE(Enabled(w, "PButDownload"));
  EXPECT_FALSE(w->QueryMBar()->FindById(103)->IsEnabled());
  // A pending change would otherwise bring up the closing question; offline the window must close
  // without one.
  Handle().changed = true;
  w->RequestTerminate();
  h.Pump();
  EXPECT_TRUE(h.Alerts().empty());
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
}

TEST_F(ClassicCfgSpaceTest, DownloadAndStoreOnClosingRunsThePowerUpSequence) {
  ClassicCfgSpace* w = Open();
  Handle().changed = true;
  kit.props["Mode.Target.RunDownloadsFixedBits.Enabled"] = "TRUE";
  kit.ClearTranscript();
  // The handler is registered before RequestTerminate(), which brings up the closing question
  // because changed is set.
  Within(AddmapMessageClose::kFullName, [&](NDWin* q) { h.Press(q, "PButDownloadStore"); });
  h.AnswerAlert("You are recommended to reboot your DUT.", kCfgspaceFirst);
  w->RequestTerminate();
  h.Pump();
  const Texts& t = kit.Transcript();
  const Texts store = {"prop_setget_config_mask task=UPLOAD",
                       "prim_up_down_load_config_space task=UPLOAD",
                       "aprpload",
                       "prim_up_down_load_config_space task=DOWNLOAD",
                       "aprpstore",
                       "up_down_load_config_space task=UPLOAD"};
  const auto download = std::find(t.begin(), t.end(), "up_down_load_config_space(task=DOWNLOAD)");
  ASSERT_NE(download, t.end());
  // The search starts at the download, so the power-up sequence has to come after it.
  const auto load = std::find(download, t.end(), "aprpload");
  // These two checks keep the range below inside the transcript: two commands before the load and
  // four from it on make the six of store.
  ASSERT_GE(std::distance(load, t.end()), 4);
  ASSERT_GE(std::distance(t.begin(), load), 2);
  EXPECT_EQ(Texts(load - 2, load + 4), store);
  EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
}

TEST_F(ClassicCfgSpaceTest, TheDecoderFormOfThePowerUpStoreAndItsFirstError) {
  Open();
  // With this decoder enabled, reading, resizing and programming decoder 8 come between loading
  // the power-up values and storing them.
  kit.props["TargetDecode.Decoder[Config].Enabled"] = "true";
  kit.ClearTranscript();
  EXPECT_TRUE(StorePowerUpDefaults(true));
  EXPECT_EQ(kit.Transcript(),
            (Texts{"prop_setget_config_mask task=UPLOAD",
                   "prim_up_down_load_config_space task=UPLOAD", "aprpload", "tdread dec=8",
                   "GetVrnProp(property=\"TargetDecode.Decoder[Config].Enabled\")",
                   "tdprpset prop=size val=1", "tdprog dec=8",
                   "prim_up_down_load_config_space task=DOWNLOAD", "aprpstore",
                   "up_down_load_config_space task=UPLOAD"}));
  kit.ClearTranscript();
  kit.Answer("aprpload", std::nullopt, "ERROR: no power-up store");
  h.AnswerAlert("ERROR: no power-up store", kCfgspaceFirst);
  // The sequence ends at its first error: after a failed load nothing is programmed or stored, and
  // one alert is shown.
  EXPECT_FALSE(StorePowerUpDefaults(true));
  EXPECT_EQ(kit.Transcript().back(), "aprpload");
  EXPECT_EQ(h.Alerts().size(), 1u);
}

}  // namespace
