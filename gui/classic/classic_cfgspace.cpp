/*
 * Shows the PCI configuration header as a grid, one 32-bit register per row with its value and its
 * fixed bits, and compares the card's header with the settings'. The values come and go through
 * GetCfgValue and its setters, the fixed bits through one card property per register. EditValue
 * fits a typed value to the fixed bits, while EditCapability fits the held value to a new mask; a
 * change in either marks the shared handle as changed and refreshes the decoders. Open makes the
 * pending upload before it creates the window, so that the first fill can show what the card
 * holds.
 */
#include "gui/classic/classic_cfgspace.h"

#include <strings.h>

#include <cstdio>

#include "gui/classic/cfgspace_access.h"
#include "gui/shell/appframe.h"
#include "gui/windows/card_props.h"
#include "gui/windows/cfgspace_text.h"

namespace classic {

namespace {

// Stands in the fixed-bits column when the query failed; an empty answer is shown as empty text
// instead.
constexpr const char* kFillText = "-----";
constexpr const char* kFixedBitsKey = "ConfigSpace.FixedBits[0x%02x]";
constexpr const char* kRunDownloadsFixedBits = "Mode.Target.RunDownloadsFixedBits.Enabled";

// clang-format off
constexpr const char* kRows[kHeaderRegisters][2] = {
    {" 0\\h", "Device ID | Vendor ID"},
    {" 4\\h", "Status | Command"},
    {" 8\\h", "Class Code | Revision ID"},
    {" C\\h", "BIST | Header | Latency | Cache"},
    {"10\\h", "Base Address Register 0"},
    {"14\\h", "Base Address Register 1"},
    {"18\\h", "Base Address Register 2"},
    {"1C\\h", "Base Address Register 3"},
    {"20\\h", "Base Address Register 4"},
    {"24\\h", "Base Address Register 5"},
    {"28\\h", "CardBus CIS Pointer"},
    {"2C\\h", "Subsystem ID | Subsystem Vendor ID"},
    {"30\\h", "Expansion ROM Base Address"},
    {"34\\h", "Reserved | Cap_Ptr"},
    {"38\\h", "Reserved"},
    {"3C\\h", "Max_Lat | Min_Gnt | Intr Pin | Intr Line"},
};
// clang-format on

constexpr CfgspaceWinCfgSpace::Form kCfgSpaceForm{
    .rows = kHeaderRegisters,
    .cornerTitle = "    ",
    .titleColumnWidth = 60,
    .columnWidth = 290,
    .uploadCommand = "up_down_load_config_space(task=UPLOAD)",
    .downloadCommand = "up_down_load_config_space(task=DOWNLOAD)",
    .storeQuestion =
        "You have downloaded new config space settings. If you want to make them persistent you "
        "have to store them as power up defaults.",
    .menu = ClassicCfgSpace::kMenu,
};

// Grid rows count from 1 and each register takes four bytes: row 1 gives 0, row 5 gives 16 (10\h)
// and row 16 gives 60 (3C\h). Row 0 would wrap round to a huge offset.
uint32_t OffsetOfRow(int row) { return uint32_t(4 * (row - 1)); }

// Offset 4 gives "ConfigSpace.FixedBits[0x04]"; the buffer has room even for an offset of eight
// hex digits.
std::string FixedBitsKey(uint32_t offset) {
  char key[48];
  std::snprintf(key, sizeof key, kFixedBitsKey, offset);
  return key;
}

// The fixed-bits text of a register; nullopt when the query failed.
std::optional<std::string> FixedBits(uint32_t offset) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", FixedBitsKey(offset));
  if (CmdError) return std::nullopt;
  // A null answer without an error becomes an empty text, which callers can tell from the nullopt
  // of a failed query.
  return std::string(CmdAnswer ? CmdAnswer : "");
}

bool Online() { return !TheFrame->IsOffline(); }

}  // namespace

ClassicCfgSpaceHandle* CfgSpaceHandle() {
  return TheFrame->HandleAs<ClassicCfgSpaceHandle>(WinKind::CfgSpace);
}

void ClassicCfgSpaceHandle::Refresh() {
  if (uploadPending) changed = false;
  ::WinCfgSpaceHandle::Refresh();
}

// Uploads at most once: the pending flag falls whether the upload succeeded, failed or was passed
// over offline, so a later opening keeps the settings as they are unless the flag is set again.
ClassicCfgSpace* ClassicCfgSpace::Open() {
  bool reset = false;
  ClassicCfgSpaceHandle* handle = CfgSpaceHandle();
  if (Online() && handle && handle->uploadPending) {
    TheFrame->SendCommand("up_down_load_config_space(task=UPLOAD)", 1);
    if (CmdError) {
      ShowMessage(std::string("Could not upload config space because of error \"") + CmdError +
                      "\". Continuing with default settings.",
                  "OK");
      reset = true;
    }
    AppFrame::SetCursorAll(false);
  }
  if (handle) handle->uploadPending = false;
  ClassicCfgSpace* w = CfgspaceWinCfgSpace::Open<ClassicCfgSpace>();
  // The reset waits until the window exists, because it also refills the grid.
  if (reset) w->Reset();
  return w;
}

ClassicCfgSpace::ClassicCfgSpace() : CfgspaceWinCfgSpace(kCfgSpaceForm) {}

std::optional<uint32_t> ClassicCfgSpace::Offset(int row) const { return OffsetOfRow(row); }

std::string ClassicCfgSpace::RowTitle(int row) const { return kRows[row - 1][0]; }

std::string ClassicCfgSpace::RowName(int row) const { return kRows[row - 1][1]; }

// Value and fixed bits are queried separately, so a failure of one still leaves the other on show.
void ClassicCfgSpace::FillRow(int row) {
  const uint32_t offset = OffsetOfRow(row);
  const std::optional<uint32_t> value = GetCfgValue(offset);
  Text(row, kValueColumn) = value ? RegisterText(*value) : kUnreadText;
  Text(row, kCapabilityColumn) = FixedBits(offset).value_or(kFillText);
}

// Fixed bits win over typed ones. With a fixed value of 0x10, changeable bits 0x0F and 0x2A typed,
// the difference outside the changeable bits is 0x30, so the status text warns and 0x10 | 0x0A =
// 0x1A is written.
void ClassicCfgSpace::EditValue(int row, uint32_t offset, const std::string& text) {
  const uint32_t typed = ParseValueText(text);
  const MaskBits fixed = ParseMaskText(FixedBits(offset).value_or(""));
  const bool touchesFixed = ((typed ^ fixed.value) & ~fixed.changeable) != 0;
  if (touchesFixed) SetStatusText("Cannot change bits that are fixed in the mask field");
  const uint32_t written = (fixed.value & ~fixed.changeable) | (typed & fixed.changeable);
  const std::optional<uint32_t> held = GetCfgValue(offset);
  if (!held) {
    TheFrame->CheckCmdError();
    return;
  }
  // Typing the value already held writes nothing and leaves the handle's changed mark alone.
  if (written != *held) {
    SetCfgValueRw(offset, written);
    CfgSpaceHandle()->changed = true;
    RefreshDecoders();
  }
  // The user's own spelling stays in the cell unless fixed bits overruled it; then the cell shows
  // the value really written.
  Text(row, kValueColumn) = touchesFixed ? RegisterText(written) : text;
}

// The register is read first, so that a failed read leaves both the property and the value
// untouched.
void ClassicCfgSpace::EditCapability(int row, uint32_t offset, const std::string& text) {
  const std::optional<uint32_t> held = GetCfgValue(offset);
  if (!held) {
    TheFrame->CheckCmdError();
    return;
  }
  const uint32_t value = *held;
  if (text != FixedBits(offset).value_or("")) {
    CfgSpaceHandle()->changed = true;
    TheFrame->Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", FixedBitsKey(offset), text);
  }
  const MaskBits bits = ParseMaskText(text);
  // Here the mask wins over the held value. If 0x2A is held and the new mask fixes 0x10 with
  // changeable bits 0x0F, the register becomes 0x0A | 0x10 = 0x1A, and its value cell has to be
  // redrawn as well.
  if ((value ^ bits.value) & ~bits.changeable) {
    SetStatusText("Mask fields overwrites value field.");
    const uint32_t merged = (value & bits.changeable) | (bits.value & ~bits.changeable);
    SetCfgValue(offset, merged);
    Text(row, kValueColumn) = RegisterText(merged);
    RedrawCell(row, kValueColumn);
    CfgSpaceHandle()->changed = true;
    RefreshDecoders();
  }
  Text(row, kCapabilityColumn) = text;
}

// A header that cannot be read lights the same LED as a mismatch; only the status text tells the
// two apart.
void ClassicCfgSpace::ShowMatch() {
  ConfigHeaderWords hw, settings;
  if (!ReadHardwareHeader(&hw)) {
    Leds(false, true);
    SetStatusText(std::string("Unable to get HW settings: ") + CmdError);
    return;
  }
  if (!ReadSettingsHeader(&settings)) {
    Leds(false, true);
    SetStatusText(std::string("Unable to get VRN setting: ") + CmdError);
    return;
  }
  if (HeadersMatch(hw, settings)) {
    Leds(true, false);
    SetStatusText("Match");
    return;
  }
  std::string text = "No Match.";
  // A failed query, a missing or empty answer and "FALSE" in any case all count as switched off.
  TheFrame->Send(0, "GetVrnProp property=\"%s\"", kRunDownloadsFixedBits);
  if (CmdError || !CmdAnswer || !*CmdAnswer || strcasecmp(CmdAnswer, "FALSE") == 0)
    text += " Fixed bits will not be downloaded.";
  Leds(false, true);
  SetStatusText(text);
}

// The grid is refilled even after a failed command, so it shows what the settings hold and not
// what was asked for.
void ClassicCfgSpace::Reset() {
  TheFrame->SendCommand("reset_config_space()");
  TheFrame->CheckCmdError();
  Refill();
  RefreshDecoders();
}

void ClassicCfgSpace::OtherMenu(int id) {
  if (id == kMenuReset) Reset();
}

bool ClassicCfgSpace::DownloadAndStore() {
  Download();
  StorePowerUp();
  return true;
}

void ClassicCfgSpace::StorePowerUp() { StorePowerUpDefaults(false); }

// The hint depends on a download having taken place and on the run option for fixed bits; the
// first parameter has no influence.
bool ClassicCfgSpace::WantsRebootHint(bool, bool downloaded) {
  const std::string runDownloads = ReadVrnProp(kRunDownloadsFixedBits);
  return downloaded && runDownloads == "TRUE";
}

}  // namespace classic
