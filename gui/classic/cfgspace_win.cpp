/*
 * Keeps the text of sixteen header registers and their fixed bits in a per-row cache, which Refill
 * loads from the settings and the grid reads through its source. A finished edit comes back
 * through that source to EditCell, which checks it, reconciles value and fixed bits and writes the
 * settings at once; Upload and Download move whole headers between settings and card. The handle's
 * flags outlive the window: an edit sets changed, a successful transfer clears it, and both the
 * status line and the questions at closing depend on it.
 */
#include "gui/classic/cfgspace_win.h"

#include <strings.h>

#include <cstdio>

#include "gui/shell/appframe.h"
#include "gui/shell/mode_win.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "gui/windows/card_props.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace classic {

namespace {

constexpr const char* kBoxKey = "ConfigSpace.Box";
constexpr int kMenuReset = 101, kMenuUpload = 102, kMenuDownload = 103, kMenuClose = 104,
              kMenuMode = 111, kMenuAbout = 123;
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kFillText = "-----";
constexpr size_t kMaxEditLength = 255;
constexpr int kFirstBarRow = 5, kLastBarRow = 10, kRomRow = 13;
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
constexpr const char* kColumnTitles[] = {"    ", "Register", "Contents [BIOS view]",
                                         "Capabilities [x=changeable]"};
constexpr const char* kStoreQuestion =
    "You have downloaded new config space settings. If you want to make them persistent you "
    "have to store them as power up defaults.";
constexpr const char* kRebootHint =
    "You have changed config space settings on the card so your DUT might not be able to "
    "communicate with it. You are recommended to reboot your DUT.";

// Grid rows count from 1: row 1 gives offset 0 and row 13 gives 4 * 12 = 48, the 0x30 of the
// expansion ROM register.
uint32_t OffsetOfRow(int row) { return uint32_t(4 * (row - 1)); }

MaskRule RuleOfRow(int row) {
  if (row >= kFirstBarRow && row <= kLastBarRow) return MaskRule::kBar;
  return row == kRomRow ? MaskRule::kRom : MaskRule::kSyntax;
}

// Row 5 gives ConfigSpace.FixedBits[0x10]. With two hex digits the key takes 27 characters and a
// terminator, which fits the buffer.
std::string FixedBitsKey(uint32_t offset) {
  char key[48];
  std::snprintf(key, sizeof key, kFixedBitsKey, offset);
  return key;
}

// The fixed-bits text of a register; nullopt when the query failed.
std::optional<std::string> FixedBits(uint32_t offset) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", FixedBitsKey(offset));
  if (CmdError) return std::nullopt;
  return std::string(CmdAnswer ? CmdAnswer : "");
}

void RefreshDecoders() {
  if (WinHandle* h = TheFrame->Handle(WinKind::TDecode)) h->Refresh();
}

bool Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  return ok;
}

bool Online() { return !TheFrame->IsOffline(); }

}  // namespace

WinCfgSpaceHandle* CfgSpaceHandle() {
  return TheFrame->HandleAs<WinCfgSpaceHandle>(WinKind::CfgSpace);
}

// ---- the source ----

void CfgSpaceSource::GetSize(int& rows, int& columns) {
  rows = kHeaderRegisters;
  columns = 3;
}

void CfgSpaceSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (columnTitle)
    text = kColumnTitles[index];
  else if (index >= 1 && index <= kHeaderRegisters)
    text = kRows[index - 1][0];
}

void CfgSpaceSource::GetCellType(int, int column, int& kind) { kind = column == 1 ? 0 : 1; }

// The name column is constant; the other two come from the window's cache, so drawing a cell sends
// no command. The row has to lie in 1 to 16.
void CfgSpaceSource::GetParams(int row, int column, GridParams& params) {
  params.text = column == 1 ? std::string(kRows[row - 1][1]) : win_.CellText(row, column);
}

// EditCell's verdict is dropped because the reread covers both outcomes: a refused text gives way
// to the cached one, and a value merged with its fixed bits shows as it was written.
void CfgSpaceSource::SetParams(int row, int column, GridTextChange& change) {
  win_.EditCell(row, column, change.text);
  change.reread = 1;
}

// ---- the handle ----

NDWin* WinCfgSpaceHandle::Open() {
  changed = downloaded = false;
  return CfgspaceWinCfgSpace::Open();
}

void WinCfgSpaceHandle::Refresh() {
  // Has to come before UpdateEnabling, whose status update would otherwise still go by the old
  // flag.
  if (uploadPending) changed = false;
  if (auto* w = dynamic_cast<CfgspaceWinCfgSpace*>(Window())) {
    w->UpdateEnabling();
    w->Refill();
  }
}

// ---- the window ----

CfgspaceWinCfgSpace* CfgspaceWinCfgSpace::Open() {
  bool reset = false;
  WinCfgSpaceHandle* handle = CfgSpaceHandle();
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
  // Cleared whatever came of the upload, so that reopening the window does not overwrite later
  // edits with the card's header.
  if (handle) handle->uploadPending = false;
  auto* w = new CfgspaceWinCfgSpace;
  w->Show();
  if (reset) w->Reset();
  return w;
}

CfgspaceWinCfgSpace::CfgspaceWinCfgSpace()
    : NDWin("cfgspace", "WinCfgSpace", nullptr), source_(*this) {
  SetWgtNfyHandler(this, NDNfy::Init, &CfgspaceWinCfgSpace::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &CfgspaceWinCfgSpace::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CfgspaceWinCfgSpace::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Upload(); });
  SetWgtNfyHandler(GetNamedWgt("PButDownload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Download(); });
}

CfgspaceWinCfgSpace::~CfgspaceWinCfgSpace() { grid_.reset(); }

void CfgspaceWinCfgSpace::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  UpdateEnabling();
  GetNamedWgt("PButUpload")->SetHelpStr("Uploads current card settings into editor");
  GetNamedWgt("PButDownload")->SetHelpStr("Downloads editor contents to card");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
  // Loads the cache before the grid is built on it; grid_ is still null here, which Refill tests
  // for.
  Refill();
  GridOptions options;
  options.titleColumnWidth = 60;
  options.columnWidth = 290;
  options.rowHeight = 22;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("LBoxCfg")), &source_,
                                 &options, 100, 10);
}

const std::string& CfgspaceWinCfgSpace::CellText(int row, int column) const {
  return texts_[row - 1][column - kValueColumn];
}

// A failed read puts a placeholder into its own cell and the loop goes on, so one bad register
// does not hide the rest; no message is shown.
void CfgspaceWinCfgSpace::Refill() {
  for (int row = 1; row <= kHeaderRegisters; ++row) {
    const uint32_t offset = OffsetOfRow(row);
    const std::optional<uint32_t> value = GetCfgValue(offset);
    texts_[row - 1][0] = value ? RegisterText(*value) : kUnreadText;
    texts_[row - 1][1] = FixedBits(offset).value_or(kFillText);
  }
  if (grid_) grid_->Refresh();
}

bool CfgspaceWinCfgSpace::EditCell(int row, int column, const std::string& text) {
  SetStatusText("");
  if (row < 1 || row > kHeaderRegisters || (column != kValueColumn && column != kCapabilityColumn))
    return false;
  if (text == CellText(row, column)) return true;
  const bool valid =
      text.size() <= kMaxEditLength &&
      (column == kValueColumn ? CheckValueText(text) : CheckMaskText(text, RuleOfRow(row)));
  if (!valid) {
    SetStatusText("Syntax Error");
    return false;
  }
  if (column == kValueColumn)
    EditValue(row, OffsetOfRow(row), text);
  else
    EditCapability(row, OffsetOfRow(row), text);
  // Online and with changed set, UpdateStatus stops after the LEDs, so a message the edit has just
  // left in the status line stays readable.
  UpdateStatus();
  return true;
}

// Merges a typed value with the fixed bits. With fixed.value 0x8 and fixed.changeable 0xFFFFFFF0,
// typing 0x12345671 differs from the fixed part in 0x9, so the message appears, and 0x12345670 |
// 0x8 = 0x12345678 is the value to write.
void CfgspaceWinCfgSpace::EditValue(int row, uint32_t offset, const std::string& text) {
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
  // Nothing is written or marked as changed when the merged number is already held, for instance
  // when the typed difference lay in fixed bits alone.
  if (written != *held) {
    SetCfgValueRw(offset, written);
    CfgSpaceHandle()->changed = true;
    RefreshDecoders();
  }
  texts_[row - 1][0] = touchesFixed ? RegisterText(written) : text;
}

// Stores a new fixed-bits text and then bends the value to it. With a held value of 0x12345678 and
// a text parsed to value 0x1 and changeable 0xFFFFFFF0, the low digit conflicts (0x8 against 0x1)
// and the value becomes 0x12345670 | 0x1 = 0x12345671.
void CfgspaceWinCfgSpace::EditCapability(int row, uint32_t offset, const std::string& text) {
  // Read before anything is stored, so a failed read leaves the fixed bits, the value and both
  // cells as they were.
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
  if ((value ^ bits.value) & ~bits.changeable) {
    SetStatusText("Mask fields overwrites value field.");
    const uint32_t merged = (value & bits.changeable) | (bits.value & ~bits.changeable);
    SetCfgValue(offset, merged);
    texts_[row - 1][0] = RegisterText(merged);
    // The edit's own reread concerns the capability cell; the value cell beside it has to be
    // reloaded explicitly.
    if (grid_) grid_->ReloadCell(row, kValueColumn);
    CfgSpaceHandle()->changed = true;
    RefreshDecoders();
  }
  texts_[row - 1][1] = text;
}

void CfgspaceWinCfgSpace::SetStatusText(const std::string& text) {
  GetNamedWgt("StatusText")->SetText(text);
}

void CfgspaceWinCfgSpace::Leds(bool green, bool red) {
  GetNamedWgt("GreenLEDOff")->SetVisible(!green);
  GetNamedWgt("RedLEDOff")->SetVisible(!red);
}

void CfgspaceWinCfgSpace::UpdateEnabling() {
  const bool online = Online();
  // Entries are found by label, ampersand included, so kWriteEntry and kReadEntry have to equal
  // the menu's texts; an entry not found is passed over.
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (const char* entry : {kWriteEntry, kReadEntry})
      if (NDMnu* item = file->FindByLabel(entry)) item->SetEnabled(online);
  GetNamedWgt("PButDownload")->SetEnabled(online);
  GetNamedWgt("PButUpload")->SetEnabled(online);
  UpdateStatus();
}

// The checks run from cheap to costly: offline and unsent edits are decided without a header read,
// and the two headers are fetched only when neither applies. Every path sets the LEDs.
void CfgspaceWinCfgSpace::UpdateStatus() {
  if (!Online()) {
    Leds(false, false);
    SetStatusText("Application is offline");
    return;
  }
  if (CfgSpaceHandle()->changed) {
    Leds(false, true);
    return;
  }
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
  // An error, a missing or empty answer and FALSE in any letter case all count as off and add the
  // hint about fixed bits.
  TheFrame->Send(0, "GetVrnProp property=\"%s\"", kRunDownloadsFixedBits);
  if (CmdError || !CmdAnswer || !*CmdAnswer || strcasecmp(CmdAnswer, "FALSE") == 0)
    text += " Fixed bits will not be downloaded.";
  Leds(false, true);
  SetStatusText(text);
}

void CfgspaceWinCfgSpace::Upload() {
  if (Transfer("up_down_load_config_space(task=UPLOAD)")) {
    CfgSpaceHandle()->changed = false;
    Refill();
    RefreshDecoders();
  }
  UpdateStatus();
}

void CfgspaceWinCfgSpace::Download() {
  // The settings are the source here, so the cells need no refill. downloaded is remembered for
  // AskOnClose, which offers to make the transfer lasting.
  if (Transfer("up_down_load_config_space(task=DOWNLOAD)")) {
    CfgSpaceHandle()->changed = false;
    CfgSpaceHandle()->downloaded = true;
    RefreshDecoders();
  }
  UpdateStatus();
}

void CfgspaceWinCfgSpace::Reset() {
  TheFrame->SendCommand("reset_config_space()");
  TheFrame->CheckCmdError();
  Refill();
  RefreshDecoders();
}

void CfgspaceWinCfgSpace::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuReset:
      Reset();
      break;
    case kMenuUpload:
      Upload();
      break;
    case kMenuDownload:
      Download();
      break;
    case kMenuClose:
      RequestTerminate();
      break;
    case kMenuMode:
      ModeWinMode::Open(ModeWinMode::kAnalyzer);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

// Returns false to keep the window open. Unsent edits take precedence over the question about
// storing, and a successful Download chosen here sets downloaded, so the reboot hint further down
// sees that transfer too.
bool CfgspaceWinCfgSpace::AskOnClose() {
  WinCfgSpaceHandle& handle = *CfgSpaceHandle();
  const bool online = Online();
  if (online && handle.changed) {
    switch (AddmapMessageClose::Run()) {
      case AddmapMessageClose::kDownload:
        Download();
        break;
      case AddmapMessageClose::kDownloadStore:
        Download();
        StorePowerUpDefaults(false);
        break;
      case AddmapMessageClose::kClose:
        break;
      default:
        return false;
    }
  } else if (online && handle.downloaded) {
    // The answer is the button's position: 0 stores, 1 closes without storing, and anything else,
    // Cancel included, keeps the window.
    const int answer = ShowMessage(kStoreQuestion, "Store", "Close", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer == 0) StorePowerUpDefaults(false);
    if (answer != 0 && answer != 1) return false;
  }
  const std::string runDownloads = ReadVrnProp(kRunDownloadsFixedBits);
  if (handle.downloaded && runDownloads == "TRUE") ShowMessage(kRebootHint, "OK");
  AppFrame::SetCursorAll(false);
  return true;
}

void CfgspaceWinCfgSpace::OnTerminate(NDWgt* w, NDEvent* ev) {
  // When the whole program closes, neither a running edit nor unsent changes hold the window back.
  if (!TheFrame->Closing()) {
    if (grid_ && grid_->ListBox()->IsEditing()) {
      ShowMessage("You cannot close this window as long as you are in edit mode", "Ok");
      AppFrame::SetCursorAll(false);
      return;
    }
    if (!AskOnClose()) return;
  }
  // Reached when the closing stands: the early returns above skip DefNfy and so leave the window
  // open.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

}  // namespace classic
