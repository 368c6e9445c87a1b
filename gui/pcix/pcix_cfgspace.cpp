/*
 * Turns each row of the shared configuration space window into register accesses on the card
 * session. The layout picked at construction maps a row to an offset, FillRow reads the value and
 * mask there, and the two edit methods compare the typed text with what the session holds before
 * they write. A changed register value also sets the handle's changed flag and refreshes the
 * decoders. The cells are text derived from the session's settings; sending those to the card is a
 * separate download.
 */
#include "gui/pcix/pcix_cfgspace.h"

#include "gui/shell/appframe.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kNoText = "---";
constexpr const char* kStoreWarning =
    "This will reset your settings to default.You may choose Cancel and store your "
    "settingsfrom the file menu first";

constexpr CfgspaceWinCfgSpace::Form kCfgSpaceForm{
    .rows = kCfgRows,
    .cornerTitle = kNoText,
    .titleColumnWidth = 64,
    .columnWidth = 300,
    .uploadCommand = "ConfigRegControl task=CONF_READ",
    .downloadCommand = "ConfigRegControl task=CONF_PROG",
    .storeQuestion =
        "You have downloaded new config space settings. If you want to make them persistent you "
        "have to store them as power up defaults.This will reset your card settings.You may "
        "choose Cancel and save your settings from the file menu first",
    .menu = PcixCfgSpace::kMenu,
};

bool RespectsBios() { return ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0; }

}  // namespace

// The layout is picked once, by hw.meta[0], and stays for the window's life; the span's fixed
// extent keeps its length equal to the form's row count.
PcixCfgSpace::PcixCfgSpace()
    : CfgspaceWinCfgSpace(kCfgSpaceForm), layout_(CfgLayout(TheFrame->hw.meta[0] != 0)) {
  SetWgtNfyHandler(GetNamedWgt("CButRespectBIOS"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnRespectBios(); });
}

// Rows count from 1 and the layout from 0, so row 1 reads layout_[0] and row 0 would wrap to a
// huge index. A row marked kNoRegister has no offset.
std::optional<uint32_t> PcixCfgSpace::Offset(int row) const {
  const int offset = layout_[size_t(row - 1)].offset;
  if (offset == kNoRegister) return std::nullopt;
  return uint32_t(offset);
}

std::string PcixCfgSpace::RowTitle(int row) const {
  return OffsetText(layout_[size_t(row - 1)].offset);
}

std::string PcixCfgSpace::RowName(int row) const { return layout_[size_t(row - 1)].name; }

void PcixCfgSpace::FillRow(int row) {
  const std::optional<uint32_t> offset = Offset(row);
  std::string& value = Text(row, kValueColumn);
  std::string& capability = Text(row, kCapabilityColumn);
  if (!offset) {
    value = capability = kNoText;
    return;
  }
  std::string error;
  // Both reads share one error string, and the mask is fetched only if the value came through, so
  // the first failure is the one shown.
  const uint32_t held = ConfigRegTask("CONF_REGGET", *offset, 0, &error);
  const uint32_t mask = error.empty() ? ConfigRegTask("CONF_MASKGET", *offset, 0, &error) : 0;
  if (!error.empty()) {
    // A register that could not be read must not pass for one that holds 0.
    value = capability = kUnreadText;
    SetStatusText(error);
    return;
  }
  value = RegisterText(held);
  capability = CapabilityText(held, mask);
}

void PcixCfgSpace::ReadSwitches() {
  static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->SetValue(RespectsBios());
}

// Bits outside the mask are fixed. With held 0x12, mask 0x0F and typed 0x35, bit 0x20 differs
// outside the mask, so the message appears; the low digits 2 and 5 differ, so the register is
// written; the cell shows 0x10 | 0x05 = 0x15.
void PcixCfgSpace::EditValue(int row, uint32_t offset, const std::string& text) {
  const uint32_t typed = ParseValueText(text);
  std::string error;
  const uint32_t changeable = ConfigRegTask("CONF_MASKGET", offset, 0, &error);
  const uint32_t held = error.empty() ? ConfigRegTask("CONF_REGGET", offset, 0, &error) : 0;
  if (!error.empty()) {
    SetStatusText(error);
    return;
  }
  const bool touchesFixed = ((typed ^ held) & ~changeable) != 0;
  if (touchesFixed) SetStatusText("Cannot change bits that are fixed in the mask field");
  // An edit confined to fixed bits writes nothing: held 0x12 and typed 0x22 agree under mask 0x0F,
  // and the cell returns to 0x12.
  if ((changeable & held) != (changeable & typed)) {
    ConfigRegTask("CONF_REGSETRW", offset, typed);
    TheCfgSpaceHandle().changed = true;
    RefreshDecoders();
  }
  Text(row, kValueColumn) =
      touchesFixed ? RegisterText((held & ~changeable) | (typed & changeable)) : text;
}

void PcixCfgSpace::EditCapability(int row, uint32_t offset, const std::string& text) {
  const MaskBits bits = ParseMaskText(text);
  std::string error;
  const uint32_t changeable = ConfigRegTask("CONF_MASKGET", offset, 0, &error);
  if (!error.empty()) {
    SetStatusText(error);
    return;
  }
  // Writing the mask only when it differs keeps a retyped, equal mask from marking the settings as
  // changed.
  if (bits.changeable != changeable) {
    TheCfgSpaceHandle().changed = true;
    ConfigRegTask("CONF_MASKSET", offset, bits.changeable);
  }
  const uint32_t held = ConfigRegTask("CONF_REGGET", offset, 0, &error);
  if (!error.empty()) {
    SetStatusText(error);
    return;
  }
  // Fixed bits take their value from the capability text, changeable ones keep the register's.
  // With held 0xA5, changeable 0xF0 and text value 0x03, the low digits differ, so merged is 0xA0
  // | 0x03 = 0xA3 and the value cell follows.
  if ((held ^ bits.value) & ~bits.changeable) {
    SetStatusText("Mask fields overwrites value field.");
    const uint32_t merged = (held & bits.changeable) | (bits.value & ~bits.changeable);
    ConfigRegTask("CONF_REGSET", offset, merged);
    Text(row, kValueColumn) = RegisterText(merged);
    RedrawCell(row, kValueColumn);
    TheCfgSpaceHandle().changed = true;
    RefreshDecoders();
  }
  Text(row, kCapabilityColumn) = text;
}

void PcixCfgSpace::ShowMatch() {
  std::string error;
  // The session answers 1 when the settings and the card differ.
  const uint32_t differs = ConfigRegTask("CONF_CHECKMATCH", 0, 0, &error);
  // A failed check lights the same LEDs as a mismatch; the status text tells them apart.
  if (!error.empty()) {
    Leds(false, true);
    SetStatusText("Unable to get HW settings: " + error);
  } else if (!differs) {
    Leds(true, false);
    SetStatusText("Match");
  } else {
    Leds(false, true);
    SetStatusText(std::string("No Match.") +
                  (RespectsBios() ? " Fixed bits will not be downloaded." : ""));
  }
}

void PcixCfgSpace::OnRespectBios() {
  const bool on = static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->QueryValue();
  if (on == RespectsBios()) return;
  ConfigRegTask("CONF_SETRESPECTBIOS", 0, on ? 1 : 0);
  RefreshDecoders();
  UpdateStatus();
}

void PcixCfgSpace::OtherMenu(int id) {
  if (id != kMenuReread) return;
  Refill();
  RefreshDecoders();
}

bool PcixCfgSpace::DownloadAndStore() {
  // Cancel lets the user store the settings to a file first: the window stays.
  if (ShowMessage(kStoreWarning, "Continue", "Cancel") != 0) return false;
  // Download first, so the power-up store follows the new settings.
  Download();
  StorePowerUp();
  return true;
}

void PcixCfgSpace::StorePowerUp() {
  if (!StoreDecoderPowerUp()) TheFrame->CheckCmdError();
}

bool PcixCfgSpace::WantsRebootHint(bool online, bool downloaded) {
  return online && downloaded && RespectsBios();
}
