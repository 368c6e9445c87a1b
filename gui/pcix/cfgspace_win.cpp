/*
 * Shows the card settings' configuration registers in a grid and lets the user edit them and move
 * them to and from the card. Refill reads the registers into texts_, the grid draws from that
 * cache through CfgSpaceSource, and a finished edit returns through EditCell, which checks it,
 * sends it to the settings and updates the cache. The flags changed and downloaded live on the
 * window's handle, where they steer the status lights and the questions asked on closing. Most
 * actions that alter the settings or the card also refresh the target decoder window.
 */
#include "gui/pcix/cfgspace_win.h"

#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "ConfigSpace.Box";
constexpr int kMenuReread = 101, kMenuUpload = 102, kMenuDownload = 103, kMenuClose = 104,
              kMenuHelp = 111, kMenuAbout = 112;
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kNoText = "---";
constexpr size_t kMaxEditLength = 255;
// The six base address registers, and the expansion ROM, by row.
constexpr int kFirstBarRow = 5, kLastBarRow = 10, kRomRow = 13;

constexpr const char* kColumnTitles[] = {kNoText, "Register", "Contents [BIOS view]",
                                         "Capabilities [x=changeable]"};
constexpr const char* kStoreWarning =
    "This will reset your settings to default.You may choose Cancel and store your "
    "settingsfrom the file menu first";
constexpr const char* kStoreQuestion =
    "You have downloaded new config space settings. If you want to make them persistent you "
    "have to store them as power up defaults.This will reset your card settings.You may choose "
    "Cancel and save your settings from the file menu first";
constexpr const char* kRebootHint =
    "You have changed config space settings on the card so your DUT might not be able to "
    "communicate with it. You are recommended to reboot your DUT.";

// The result is dereferenced directly, so the frame must have a handle registered under this kind.
WinCfgSpaceHandle& TheHandle() { return *TheFrame->HandleAs<WinCfgSpaceHandle>(WinKind::CfgSpace); }

void RefreshDecoders() {
  if (WinHandle* h = TheFrame->Handle(WinKind::TDecode)) h->Refresh();
}

// Grid rows count from 1 and the first 16 registers lie 4 bytes apart, so the row is offset / 4 +
// 1: 0x10 is row 5, 0x24 is row 10 and 0x30 is row 13. Reordering the start of the layouts would
// break these constants.
MaskRule RuleOfRow(int row) {
  if (row >= kFirstBarRow && row <= kLastBarRow) return MaskRule::kBar;
  return row == kRomRow ? MaskRule::kRom : MaskRule::kSyntax;
}

// A failed query also yields 0 and therefore reads as switched off.
bool RespectsBios() { return ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0; }

// A transfer with the wait cursor; its error in the message box.
bool Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  // Runs after a failure too, so the wait cursor does not outlast the transfer.
  AppFrame::SetCursorAll(false);
  return ok;
}

}  // namespace

// ---- the source ----

void CfgSpaceSource::GetSize(int& rows, int& columns) {
  rows = kCfgRows;
  columns = 3;
}

// Column titles are indexed from 0, with the first one above the offset labels, while row labels
// are indexed from 1. For a row index outside the layout the text is left unset.
void CfgSpaceSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (columnTitle)
    text = kColumnTitles[index];
  else if (index >= 1 && index <= kCfgRows)
    text = OffsetText(win_.Layout()[index - 1].offset);
}

// Only the value and capability cells of rows with a register can be edited; headings, blank rows
// and the name column cannot.
void CfgSpaceSource::GetCellType(int row, int column, int& kind) {
  const bool editable = column != 1 && win_.Layout()[row - 1].offset != kNoRegister;
  kind = editable ? 1 : 0;
}

// Names come straight from the layout, because texts_ has no slot for column 1.
void CfgSpaceSource::GetParams(int row, int column, GridParams& params) {
  if (column == 1)
    params.text = win_.Layout()[row - 1].name;
  else
    params.text = win_.CellText(row, column);
}

// The reread is requested whatever EditCell returned, since the cell's text may differ from what
// was typed: a refused edit keeps the old text, and a value edit can be merged with fixed bits.
void CfgSpaceSource::SetParams(int row, int column, GridTextChange& change) {
  win_.EditCell(row, column, change.text);
  change.reread = 1;
}

// ---- the handle ----

NDWin* WinCfgSpaceHandle::Open() {
  // Each opening starts with both flags cleared, so the questions on closing concern only what
  // happened since.
  changed = downloaded = false;
  return CfgspaceWinCfgSpace::Open();
}

void WinCfgSpaceHandle::Refresh() {
  if (auto* w = dynamic_cast<CfgspaceWinCfgSpace*>(Window())) {
    // Comes before Refill because it ends in UpdateStatus, which would replace a read error that
    // Refill puts in the status line.
    w->UpdateEnabling();
    w->Refill();
  }
}

// ---- the window ----

CfgspaceWinCfgSpace* CfgspaceWinCfgSpace::Open() {
  auto* w = new CfgspaceWinCfgSpace;
  w->Show();
  return w;
}

// The layout is chosen once, from the hardware flag at construction, and stays fixed for the life
// of the window. The source gets a reference to a window still under construction, which works
// because it only stores it.
CfgspaceWinCfgSpace::CfgspaceWinCfgSpace()
    : NDWin("cfgspace", "WinCfgSpace", nullptr),
      layout_(CfgLayout(TheFrame->hw.meta[0] != 0)),
      source_(*this) {
  SetWgtNfyHandler(this, NDNfy::Init, &CfgspaceWinCfgSpace::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &CfgspaceWinCfgSpace::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CfgspaceWinCfgSpace::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Upload(); });
  SetWgtNfyHandler(GetNamedWgt("PButDownload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Download(); });
  SetWgtNfyHandler(GetNamedWgt("CButRespectBIOS"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnRespectBios(); });
}

// The grid goes before its source.
CfgspaceWinCfgSpace::~CfgspaceWinCfgSpace() { grid_.reset(); }

// The grid is built last so that texts_ is already filled when it first asks for cells; until then
// Refill and RedrawCell skip the missing grid.
void CfgspaceWinCfgSpace::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  UpdateEnabling();
  GetNamedWgt("PButUpload")->SetHelpStr("Uploads current card settings into editor");
  GetNamedWgt("PButDownload")->SetHelpStr("Downloads editor contents to card");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
  Refill();
  GridOptions options;
  options.titleColumnWidth = 64;
  options.columnWidth = 300;
  options.rowHeight = 22;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("LBoxCfg")), &source_,
                                 &options, 100, 10);
}

// Column 2 maps to index 0 and column 3 to index 1. Nothing is range-checked, so callers must keep
// to those columns and to rows 1 to 32.
const std::string& CfgspaceWinCfgSpace::CellText(int row, int column) const {
  return texts_[row - 1][column - kValueColumn];
}

void CfgspaceWinCfgSpace::FillRow(int row) {
  const int offset = layout_[row - 1].offset;
  std::string* cells = texts_[row - 1];
  if (offset == kNoRegister) {
    cells[0] = cells[1] = kNoText;
    return;
  }
  std::string error;
  const uint32_t value = ConfigRegTask("CONF_REGGET", uint32_t(offset), 0, &error);
  // The mask is requested only if the value was read, so the first error is the one reported.
  const uint32_t mask =
      error.empty() ? ConfigRegTask("CONF_MASKGET", uint32_t(offset), 0, &error) : 0;
  if (!error.empty()) {
    // A register that could not be read must not pass for one that holds 0.
    cells[0] = cells[1] = kUnreadText;
    SetStatusText(error);
    return;
  }
  cells[0] = RegisterText(value);
  cells[1] = CapabilityText(value, mask);
}

// Costs two commands per readable register: 56 for the 28 registers of layout A, 48 for the 24 of
// layout B. A failed register does not stop the loop, so the status line ends up with the last
// error.
void CfgspaceWinCfgSpace::Refill() {
  for (int row = 1; row <= kCfgRows; ++row) FillRow(row);
  static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->SetValue(RespectsBios());
  if (grid_) grid_->Refresh();
}

void CfgspaceWinCfgSpace::RedrawCell(int row, int column) {
  if (grid_) grid_->ReloadCell(row, column);
}

// Old messages are cleared first, and the status is worked out again only after an edit that was
// applied.
bool CfgspaceWinCfgSpace::EditCell(int row, int column, const std::string& text) {
  SetStatusText("");
  const int offset = layout_[row - 1].offset;
  if (offset == kNoRegister || (column != kValueColumn && column != kCapabilityColumn))
    return false;
  // Leaving a cell unchanged succeeds before the syntax check and sends no command, so a cell
  // showing the unread text can be left as well.
  if (text == CellText(row, column)) return true;
  const bool valid =
      text.size() <= kMaxEditLength &&
      (column == kValueColumn ? CheckValueText(text) : CheckMaskText(text, RuleOfRow(row)));
  if (!valid) {
    SetStatusText("Syntax Error");
    return false;
  }
  if (column == kValueColumn)
    EditValue(row, uint32_t(offset), text);
  else
    EditCapability(row, uint32_t(offset), text);
  UpdateStatus();
  return true;
}

// Only bits set in the mask may change. With held 0x12, mask 0x0F and typed 0x35, bit 0x20 differs
// outside the mask, so the warning appears; the low digit goes from 2 to 5, so the write is sent;
// and the cell shows 0x10 | 0x05 = 0x15.
void CfgspaceWinCfgSpace::EditValue(int row, uint32_t offset, const std::string& text) {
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
  // Compares the changeable bits alone, so an edit that differs only in fixed bits sends nothing
  // and does not count as a change.
  if ((changeable & held) != (changeable & typed)) {
    ConfigRegTask("CONF_REGSETRW", offset, typed);
    TheHandle().changed = true;
    RefreshDecoders();
  }
  // Without a conflict the user's own spelling stays in the cell; with one, the cell shows the
  // merged register.
  texts_[row - 1][0] =
      touchesFixed ? RegisterText((held & ~changeable) | (typed & changeable)) : text;
}

// The text of a capability cell carries two things: which bits are changeable, and the value of
// each fixed bit. The mask is therefore stored first, and the register is then brought into line
// with the fixed bits.
void CfgspaceWinCfgSpace::EditCapability(int row, uint32_t offset, const std::string& text) {
  const MaskBits bits = ParseMaskText(text);
  std::string error;
  const uint32_t changeable = ConfigRegTask("CONF_MASKGET", offset, 0, &error);
  if (!error.empty()) {
    SetStatusText(error);
    return;
  }
  if (bits.changeable != changeable) {
    TheHandle().changed = true;
    ConfigRegTask("CONF_MASKSET", offset, bits.changeable);
  }
  const uint32_t held = ConfigRegTask("CONF_REGGET", offset, 0, &error);
  if (!error.empty()) {
    SetStatusText(error);
    return;
  }
  // Only fixed bits are compared, as the text sets no value for changeable ones. With held 0x5A,
  // changeable 0xF0 and fixed value 0x03, the low digits differ and the merge gives 0x50 | 0x03 =
  // 0x53.
  if ((held ^ bits.value) & ~bits.changeable) {
    SetStatusText("Mask fields overwrites value field.");
    const uint32_t merged = (held & bits.changeable) | (bits.value & ~bits.changeable);
    ConfigRegTask("CONF_REGSET", offset, merged);
    texts_[row - 1][0] = RegisterText(merged);
    // The edit took place in the capability cell, so the value cell beside it needs its own
    // redraw.
    RedrawCell(row, kValueColumn);
    TheHandle().changed = true;
    RefreshDecoders();
  }
  texts_[row - 1][1] = text;
}

void CfgspaceWinCfgSpace::SetStatusText(const std::string& text) {
  GetNamedWgt("StatusText")->SetText(text);
}

// The widgets are the unlit pictures, so a light is turned on by hiding its widget.
void CfgspaceWinCfgSpace::Leds(bool green, bool red) {
  GetNamedWgt("GreenLEDOff")->SetVisible(!green);
  GetNamedWgt("RedLEDOff")->SetVisible(!red);
}

// Menu entries are found by label, so the constants must match the menu's text exactly; an entry
// that is not found is skipped.
void CfgspaceWinCfgSpace::UpdateEnabling() {
  const bool online = !TheFrame->IsOffline();
  for (const char* entry : {kWriteEntry, kReadEntry})
    if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
      if (NDMnu* item = file->FindByLabel(entry)) item->SetEnabled(online);
  GetNamedWgt("PButDownload")->SetEnabled(online);
  GetNamedWgt("PButUpload")->SetEnabled(online);
  UpdateStatus();
}

// The cases are tried in order: offline, edited since the last transfer, and only then a
// comparison by the session.
void CfgspaceWinCfgSpace::UpdateStatus() {
  if (TheFrame->IsOffline()) {
    Leds(false, false);
    SetStatusText("Application is offline");
    return;
  }
  // Returns without touching the text, so a message left by the edit, such as the one on fixed
  // bits, remains readable.
  if (TheHandle().changed) {
    Leds(false, true);
    return;
  }
  std::string error;
  // The session answers 1 when the settings and the card differ.
  const uint32_t differs = ConfigRegTask("CONF_CHECKMATCH", 0, 0, &error);
  // Must be tested before differs: a failed command also returns 0, which would otherwise light
  // green as a match.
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

// The card's values replace the settings, so every cached cell is out of date and is read again.
// After a failure changed keeps its value, so the edits still count as not transferred.
void CfgspaceWinCfgSpace::Upload() {
  if (Transfer("ConfigRegControl task=CONF_READ")) {
    TheHandle().changed = false;
    Refill();
    RefreshDecoders();
  }
  UpdateStatus();
}

// The settings themselves do not change, so the cells need no refill. The downloaded flag is
// remembered for the question about power-up defaults on closing.
void CfgspaceWinCfgSpace::Download() {
  if (Transfer("ConfigRegControl task=CONF_PROG")) {
    TheHandle().changed = false;
    TheHandle().downloaded = true;
    RefreshDecoders();
  }
  UpdateStatus();
}

// Sends nothing if the settings already agree with the button. The switch does not set changed, so
// it alone raises no question on closing.
void CfgspaceWinCfgSpace::OnRespectBios() {
  const bool on = static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->QueryValue();
  if (on == RespectsBios()) return;
  ConfigRegTask("CONF_SETRESPECTBIOS", 0, on ? 1 : 0);
  RefreshDecoders();
  UpdateStatus();
}

void CfgspaceWinCfgSpace::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    // Reads the settings again without a transfer from the card, unlike the upload entry.
    case kMenuReread:
      Refill();
      RefreshDecoders();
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
    case kMenuHelp:
      ShowHelpOnWin(*this);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

// The questions before closing; false keeps the window open.
bool CfgspaceWinCfgSpace::AskOnClose() {
  WinCfgSpaceHandle& handle = TheHandle();
  const bool online = !TheFrame->IsOffline();
  // Offline nothing is asked, as neither a download nor a store could follow. Pending edits take
  // precedence over an earlier download that was not stored.
  if (online && handle.changed) {
    switch (AddmapMessageClose::Run()) {
      case AddmapMessageClose::kDownload:
        Download();
        break;
      case AddmapMessageClose::kDownloadStore:
        // Cancel lets the user store the settings to a file first: the window stays.
        if (ShowMessage(kStoreWarning, "Continue", "Cancel") != 0) return false;
        Download();
        if (!StoreDecoderPowerUp()) TheFrame->CheckCmdError();
        break;
      case AddmapMessageClose::kClose:
        break;
      default:
        return false;
    }
  } else if (online && handle.downloaded) {
    // Answers are button positions: 0 stores and closes, 1 just closes, and anything else keeps
    // the window open.
    const int answer = ShowMessage(kStoreQuestion, "Store", "Close", "Cancel");
    if (answer == 0 && !StoreDecoderPowerUp()) TheFrame->CheckCmdError();
    if (answer != 0 && answer != 1) return false;
  }
  // Tested after the questions so that a download just chosen there also brings up the reboot
  // hint.
  if (online && handle.downloaded && RespectsBios()) ShowMessage(kRebootHint, "OK");
  AppFrame::SetCursorAll(false);
  return true;
}

// The window closes only when DefNfy is reached, so each early return keeps it open. When the
// whole application is closing, the edit check and the questions are skipped, but the window's box
// is still saved.
void CfgspaceWinCfgSpace::OnTerminate(NDWgt* w, NDEvent* ev) {
  if (!TheFrame->Closing()) {
    if (grid_ && grid_->ListBox()->IsEditing()) {
      ShowMessage("You cannot close this window as long as you are in edit mode", "Ok");
      AppFrame::SetCursorAll(false);
      return;
    }
    if (!AskOnClose()) return;
  }
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}
