/*
 * Connects the editor's menu, toolbar and go-to field to a grid and its source. Menu and toolbar
 * entries come from tables and meet in Do, which hands the work to the source, the grid or the
 * frame. The source is created with the window, the grid only at init, and the grid is destroyed
 * first because it uses the source. Entered addresses pass through GoToAddress, which keeps the
 * field, the saved start address and the grid's cursor in step.
 */
#include "gui/windows/dataedit_win.h"

#include <charconv>

#include "gui/shell/appframe.h"
#include "gui/shell/print.h"
#include "gui/shell/qrmhelp.h"
#include "gui/widgets/grid.h"
#include "gui/windows/dataview_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "DataEdit.Box";
constexpr const char* kGoTo = "STEdGoTo";
constexpr uint32_t kNotAnAddress = 0xFFFFFFFFu;  // above every last row address

using A = DataEditAction;
// clang-format off
constexpr DataEditItem kMenu[] = {
    {102, A::Load}, {103, A::Save}, {104, A::Close}, {105, A::Print}, {201, A::About},
    {301, A::Refresh}, {302, A::ViewParams},
};
// Ids form widget names, so 3 is "Toolbar3". The third value of the Fill entry is the task number
// passed to FillPattern.
constexpr DataEditItem kToolbar[] = {
    {1, A::ViewParams}, {2, A::Fill, 2}, {3, A::Refresh}, {17, A::Print},
};
// clang-format on

}  // namespace

// The 4 is the policy's cacheAlign, so cache windows start on a DWord boundary.
const DataEditCommands kDataEditCommands{
    kMenu, kToolbar, {4}, "View data as 32 or 64 bits in PCI bus order"};

NDWin* WinDataEditHandle::Open() {
  auto* w = new DataeditWinDataEdit(commands_);
  w->Init();
  w->Show();
  return w;
}

DataeditWinDataEdit::DataeditWinDataEdit(const DataEditCommands& commands)
    : NDWin("dataedit", "WinDataEdit", nullptr),
      commands_(commands),
      source_(std::make_unique<DataEditInterface>(commands.policy)) {
  SetWgtNfyHandler(this, NDNfy::Init, &DataeditWinDataEdit::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &DataeditWinDataEdit::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    // The first table entry with the chosen id is run; an id without an entry does nothing.
    const int id = QueryMBar()->ChosenGetId();
    for (const DataEditItem& item : commands_.menu)
      if (item.id == id) return Do(item);
  });
  // The handlers keep references to the table entries, so the table must outlive the window.
  // Entries whose button is absent are skipped.
  for (const DataEditItem& item : commands_.toolbar)
    if (NDWgt* b = GetNamedWgt("Toolbar" + std::to_string(item.id)))
      SetWgtNfyHandler(b, NDNfy::Pressed, [this, &item](NDWgt*, NDEvent*) { Do(item); });
  NDWgt* field = GetNamedWgt(kGoTo);
  SetWgtNfyHandler(field, NDNfy::FocusLost, [this](NDWgt*, NDEvent*) { GoToAddress(); });
  SetWgtNfyHandler(field, NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    // Other keys return without being marked as handled.
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    GoToAddress();
  });
}

// The grid goes before its source.
DataeditWinDataEdit::~DataeditWinDataEdit() { grid_.reset(); }

void DataeditWinDataEdit::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  GetNamedWgt(kGoTo)->SetHelpStr("Go to the address of your choice");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  GridOptions options;
  options.font = NDFont::Res("Font", "Fixed");
  options.titleColumnWidth = 80;
  options.columnWidth = 200;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("LBoxPanel")),
                                 source_.get(), &options, 100, 100);
  // Attach needs the grid in place to show a message held since construction, and it sets the
  // start address used next.
  source_->Attach();
  // GoToAddress takes its address from the field's text, so the field is filled first.
  GetNamedWgt(kGoTo)->SetText(AddressText(source_->StartAddress(), false, false));
  GoToAddress();
  TheFrame->SetWinTitle(this, 0);
}

void DataeditWinDataEdit::OnTerminate(NDWgt* w, NDEvent* ev) {
  TheFrame->SaveWinBox(this, kBoxKey);
  // The top row becomes the next start address: position 4 at width 4 is row 5, address 16. This
  // has to happen while the grid still exists.
  source_->SetStartAddress(source_->AddressOf(grid_->QueryVPos() + 1));
  source_->SaveParams();
  // With the grid gone, a late loss of focus in the go-to field returns early from GoToAddress.
  grid_.reset();
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void DataeditWinDataEdit::Do(const DataEditItem& item) {
  switch (item.action) {
    case A::Load:
      if (source_->LoadFile()) grid_->PostReload();
      break;
    case A::Save:
      if (source_->SaveAs()) grid_->PostReload();
      break;
    case A::Close:
      RequestTerminate();
      break;
    case A::Print:
      PrintActiveWin();
      break;
    case A::About:
      TheFrame->PopUp(WinKind::About);
      break;
    case A::Help:
      ShowHelpOnWin(*this);
      break;
    case A::Refresh:
      Refresh();
      break;
    case A::ViewParams:
      EditViewParams();
      break;
    case A::Fill:
      source_->FillPattern(true, item.task);
      break;
  }
}

void DataeditWinDataEdit::Refresh() {
  // The top row is noted before the upload posts a reload, so the view can be put back on it.
  const int top = grid_->QueryVPos() + 1;
  source_->Upload(true);
  grid_->GoCell(top, 1, false);
}

void DataeditWinDataEdit::EditViewParams() {
  // The dialog edits a copy, which reaches the source only when Run returns true.
  DataViewParams p = source_->GetViewParams();
  if (DataviewWinDataView::Run(this, p, commands_.pciViewTip)) ApplyViewParams(p);
}

void DataeditWinDataEdit::ApplyViewParams(const DataViewParams& p) {
  source_->ApplyViewParams(p);
  // A new width changes the row count, addresses and column title, so the whole grid is reloaded.
  grid_->PostReload();
}

void DataeditWinDataEdit::GoToAddress() {
  if (!grid_) return;  // the window is closing
  NDWgt* field = GetNamedWgt(kGoTo);
  const std::string text = field->QueryText();
  uint32_t address = kNotAnAddress;
  const char* end = text.data() + text.size();
  // A partly valid text such as "12z" has already stored 0x12 in address, so the value is replaced
  // to make CheckAddress refuse it.
  if (const auto r = std::from_chars(text.data(), end, address, 16);
      text.empty() || r.ec != std::errc() || r.ptr != end)
    address = kNotAnAddress;
  // Only bit 0, an address out of range, brings the focus back. Rounding is accepted silently: at
  // width 4, "1e" is 30, becomes 28 and is shown as "1c".
  if (source_->CheckAddress(address) & 1) {
    field->SetFocus();
    AppFrame::SetCursorAll(false);
  }
  // The settings are written only when the start address really moves.
  if (address != source_->StartAddress()) {
    source_->SetStartAddress(address);
    source_->SaveParams();
  }
  field->SetText(AddressText(source_->StartAddress(), false, false));
  grid_->GoCell(source_->RowOf(source_->StartAddress()), 1, false);
}
