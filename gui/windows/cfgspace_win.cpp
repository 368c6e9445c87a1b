/*
 * Shows configuration registers in an editable grid and moves them between the settings and the
 * card. The grid asks its source for cells, which come from the window's texts_; a finished edit
 * goes back through EditCell, which checks it and passes it to the derived class. Uploads,
 * downloads and edits end in UpdateStatus, which sets the status display from the connection and
 * the handle's changed flag. That flag and downloaded live in the handle and decide which
 * questions are asked on closing.
 */
#include "gui/windows/cfgspace_win.h"

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "gui/windows/cfgspace_text.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "ConfigSpace.Box";
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr size_t kMaxEditLength = 255;
// The six base address registers, and the expansion ROM, by row.
constexpr int kFirstBarRow = 5, kLastBarRow = 10, kRomRow = 13;
constexpr const char* kColumnTitles[] = {"Register", "Contents [BIOS view]",
                                         "Capabilities [x=changeable]"};
constexpr const char* kRebootHint =
    "You have changed config space settings on the card so your DUT might not be able to "
    "communicate with it. You are recommended to reboot your DUT.";

// Rows are numbered from 1 as in the grid. Row 7 therefore gets the base address rule, row 13 the
// ROM rule and row 12 a syntax check only.
MaskRule RuleOfRow(int row) {
  if (row >= kFirstBarRow && row <= kLastBarRow) return MaskRule::kBar;
  return row == kRomRow ? MaskRule::kRom : MaskRule::kSyntax;
}

}  // namespace

// ---- the source ----

void CfgSpaceSource::GetSize(int& rows, int& columns) {
  rows = win_.Rows();
  columns = 3;
}

void CfgSpaceSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  // Index 0 is the corner over the row titles, so the grid's columns 1 to 3 map to entries 0 to 2
  // of kColumnTitles.
  if (columnTitle)
    text = index == 0 ? win_.CornerTitle() : kColumnTitles[index - 1];
  else if (index >= 1 && index <= win_.Rows())
    text = win_.RowTitle(index);
}

void CfgSpaceSource::GetCellType(int row, int column, int& kind) {
  // The presence of an offset decides, not its value, so a register at offset 0 is editable while
  // headings and blank rows are not.
  const bool editable = column != 1 && win_.Offset(row);
  kind = editable ? 1 : 0;
}

void CfgSpaceSource::GetParams(int row, int column, GridParams& params) {
  if (column == 1)
    params.text = win_.RowName(row);
  else
    params.text = win_.CellText(row, column);
}

void CfgSpaceSource::SetParams(int row, int column, GridTextChange& change) {
  win_.EditCell(row, column, change.text);
  // Set for refused texts as well as accepted ones, since EditCell may leave the cell with a text
  // other than the one typed.
  change.reread = 1;
}

// ---- the handle ----

WinCfgSpaceHandle& TheCfgSpaceHandle() {
  return *TheFrame->HandleAs<WinCfgSpaceHandle>(WinKind::CfgSpace);
}

NDWin* WinCfgSpaceHandle::Open() {
  // Cleared before the window is made, because its init reads changed through UpdateStatus and
  // must not see the state of an earlier opening.
  changed = downloaded = false;
  return OpenWindow();
}

void WinCfgSpaceHandle::Refresh() {
  // The cast gives null when there is no window of this type, and the refresh then does nothing.
  if (auto* w = dynamic_cast<CfgspaceWinCfgSpace*>(Window())) {
    w->UpdateEnabling();
    w->Refill();
  }
}

// ---- the window ----

CfgspaceWinCfgSpace::CfgspaceWinCfgSpace(const Form& form)
    : NDWin("cfgspace", "WinCfgSpace", nullptr),
      form_(form),
      texts_(size_t(form.rows)),
      source_(*this) {
  // form_ is a reference, so the form must outlive the window.
  SetWgtNfyHandler(this, NDNfy::Init, &CfgspaceWinCfgSpace::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &CfgspaceWinCfgSpace::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CfgspaceWinCfgSpace::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Upload(); });
  SetWgtNfyHandler(GetNamedWgt("PButDownload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Download(); });
}

// The grid goes before its source.
CfgspaceWinCfgSpace::~CfgspaceWinCfgSpace() { grid_.reset(); }

void CfgspaceWinCfgSpace::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  UpdateEnabling();
  GetNamedWgt("PButUpload")->SetHelpStr("Uploads current card settings into editor");
  GetNamedWgt("PButDownload")->SetHelpStr("Downloads editor contents to card");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
  // The texts are filled before the grid exists, so they are ready when it first asks the source.
  // Refill skips its own grid refresh at this point because grid_ is still null.
  Refill();
  GridOptions options;
  options.titleColumnWidth = form_.titleColumnWidth;
  options.columnWidth = form_.columnWidth;
  options.rowHeight = 22;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("LBoxCfg")), &source_,
                                 &options, 100, 10);
}

const std::string& CfgspaceWinCfgSpace::CellText(int row, int column) const {
  // Rows count from 1 and columns from kValueColumn: row 3, column 3 is texts_[2][1]. There is no
  // range check, so callers must pass a valid row and one of the two text columns.
  return texts_[size_t(row - 1)][column - kValueColumn];
}

void CfgspaceWinCfgSpace::Refill() {
  for (int row = 1; row <= Rows(); ++row) FillRow(row);
  ReadSwitches();
  if (grid_) grid_->Refresh();
}

void CfgspaceWinCfgSpace::RedrawCell(int row, int column) {
  if (grid_) grid_->ReloadCell(row, column);
}

bool CfgspaceWinCfgSpace::EditCell(int row, int column, const std::string& text) {
  SetStatusText("");
  const std::optional<uint32_t> offset =
      row >= 1 && row <= Rows() ? Offset(row) : std::optional<uint32_t>();
  // Rows without a register and the name column are turned away before CellText is indexed.
  if (!offset || (column != kValueColumn && column != kCapabilityColumn)) return false;
  // Unchanged text returns before the check, so a cell showing something the check would refuse,
  // such as kUnreadText, can be left as it is without a syntax error.
  if (text == CellText(row, column)) return true;
  const bool valid =
      text.size() <= kMaxEditLength &&
      (column == kValueColumn ? CheckValueText(text) : CheckMaskText(text, RuleOfRow(row)));
  if (!valid) {
    SetStatusText("Syntax Error");
    return false;
  }
  if (column == kValueColumn)
    EditValue(row, *offset, text);
  else
    EditCapability(row, *offset, text);
  // Follows the edit so that a changed flag set by the derived class shows in the LEDs.
  UpdateStatus();
  return true;
}

void CfgspaceWinCfgSpace::SetStatusText(const std::string& text) {
  GetNamedWgt("StatusText")->SetText(text);
}

void CfgspaceWinCfgSpace::Leds(bool green, bool red) {
  // These widgets cover the lit LEDs, so turning one on means hiding its cover.
  GetNamedWgt("GreenLEDOff")->SetVisible(!green);
  GetNamedWgt("RedLEDOff")->SetVisible(!red);
}

void CfgspaceWinCfgSpace::UpdateEnabling() {
  const bool online = !TheFrame->IsOffline();
  // The menu entries are found by their labels, and an absent menu or entry is skipped. Changing a
  // label in the layout therefore needs the same change in the constants above.
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (const char* entry : {kWriteEntry, kReadEntry})
      if (NDMnu* item = file->FindByLabel(entry)) item->SetEnabled(online);
  GetNamedWgt("PButDownload")->SetEnabled(online);
  GetNamedWgt("PButUpload")->SetEnabled(online);
  UpdateStatus();
}

void CfgspaceWinCfgSpace::UpdateStatus() {
  // The order sets the priority: offline hides any pending edits, and pending edits come before
  // the match, which ShowMatch judges only for unedited settings.
  if (TheFrame->IsOffline()) {
    Leds(false, false);
    SetStatusText("Application is offline");
    return;
  }
  if (TheCfgSpaceHandle().changed) {
    Leds(false, true);
    return;
  }
  ShowMatch();
}

bool CfgspaceWinCfgSpace::Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  // The wait cursor is taken back after success and failure alike, once the error check is done.
  AppFrame::SetCursorAll(false);
  return ok;
}

void CfgspaceWinCfgSpace::RefreshDecoders() {
  if (WinHandle* h = TheFrame->Handle(WinKind::TDecode)) h->Refresh();
}

void CfgspaceWinCfgSpace::Upload() {
  // A failed upload leaves the cells and the changed flag alone, so edits still count as not
  // transferred.
  if (Transfer(form_.uploadCommand)) {
    TheCfgSpaceHandle().changed = false;
    Refill();
    RefreshDecoders();
  }
  UpdateStatus();
}

void CfgspaceWinCfgSpace::Download() {
  if (Transfer(form_.downloadCommand)) {
    TheCfgSpaceHandle().changed = false;
    // Makes a later close ask whether the card should store the settings. The cells are not
    // refilled, since a download only sends the settings out.
    TheCfgSpaceHandle().downloaded = true;
    RefreshDecoders();
  }
  UpdateStatus();
}

void CfgspaceWinCfgSpace::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  switch (id) {
    case kMenuUpload:
      Upload();
      break;
    case kMenuDownload:
      Download();
      break;
    default:
      // The two transfer ids are handled first, then the standard entries, and only what remains
      // reaches OtherMenu.
      if (!ChooseStandardMenu(*this, form_.menu, id)) OtherMenu(id);
      break;
  }
}

// The questions before closing; false keeps the window open.
bool CfgspaceWinCfgSpace::AskOnClose() {
  // A reference, so a Download made during these questions shows in handle.downloaded when the
  // reboot hint is decided below.
  WinCfgSpaceHandle& handle = TheCfgSpaceHandle();
  const bool online = !TheFrame->IsOffline();
  // Only one of the two questions is asked: choosing a download here does not lead to the store
  // question, which is for settings downloaded earlier and not edited since.
  if (online && handle.changed) {
    switch (AddmapMessageClose::Run()) {
      case AddmapMessageClose::kDownload:
        Download();
        break;
      case AddmapMessageClose::kDownloadStore:
        if (!DownloadAndStore()) return false;
        break;
      case AddmapMessageClose::kClose:
        break;
      default:
        return false;
    }
  } else if (online && handle.downloaded) {
    const int answer = ShowMessage(form_.storeQuestion, "Store", "Close", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer == 0) StorePowerUp();
    // Answers count the buttons from 0, so Store and Close go on to close and Cancel or anything
    // else keeps the window open.
    if (answer != 0 && answer != 1) return false;
  }
  if (WantsRebootHint(online, handle.downloaded)) ShowMessage(kRebootHint, "OK");
  AppFrame::SetCursorAll(false);
  return true;
}

void CfgspaceWinCfgSpace::OnTerminate(NDWgt* w, NDEvent* ev) {
  // When the whole application is closing, both the edit mode check and the questions are skipped
  // and the window cannot hold up the exit.
  if (!TheFrame->Closing()) {
    if (grid_ && grid_->ListBox()->IsEditing()) {
      ShowMessage("You cannot close this window as long as you are in edit mode", "Ok");
      AppFrame::SetCursorAll(false);
      // Returning without DefNfy leaves the terminate event unfinished, which keeps the window
      // open.
      return;
    }
    if (!AskOnClose()) return;
  }
  // The box is saved before the default handling closes the window, while its position can still
  // be read.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}
