/*
 * Edits one of five exerciser tables line by line, with the kind number choosing the title, the
 * commands and the session's table. The table's contents stay in the exerciser session: the
 * buttons change lines there, and Redisplay then makes the grid load them again. The selected line
 * lives in source_ and the line to copy from in copySource_. Both count from 1, while the
 * session's line commands count from 0.
 */
#include "gui/pcix/edit_win.h"

#include <algorithm>
#include <string>

#include "gui/pcix/exe_menu.h"
#include "gui/pcix/exe_session.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/widgets/grid.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

// The order of the rows matters: the index is the window's kind, the session's table number and
// the distance from WinKind::Edit0.
struct ExerciserTableKind {
  const char* title;
  const char* boxKey;
  vx_exeprogtype defaultLine;
  vx_exeprogtype copyLine;
};

namespace {

// clang-format off
constexpr ExerciserTableKind kTableKinds[EditWinEdit::kKinds] = {
    {"Requester Initiator Block Editor",    "RIBlockEditor.Box",    EXE_RI_BLOCK_DEFAULT, EXE_RI_BLOCK_COPY},
    {"Requester Initiator Behavior Editor", "RIBehaviorEditor.Box", EXE_RI_BEH_DEFAULT,   EXE_RI_BEH_COPY},
    {"Completer Target Behavior Editor",    "CTBehaviorEditor.Box", EXE_CT_BEH_DEFAULT,   EXE_CT_BEH_COPY},
    {"Completer Initiator Behavior Editor", "CIBehaviorEditor.Box", EXE_CI_BEH_DEFAULT,   EXE_CI_BEH_COPY},
    {"Requester Target Behavior Editor",    "RTBehaviorEditor.Box", EXE_RT_BEH_DEFAULT,   EXE_RT_BEH_COPY},
};
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"PButAdd",       "Inserts the previously copied line\n(see Copy button) after the selected line"},
    {"PButCopy",      "Sets the selected line to be the source for\nthe following Insert/Paste operations"},
    {"PButPaste",     "Overwrites the selected line with the\npreviously copied line (see Copy button)"},
    {"PButDefault",   "Fills the selected line with default values"},
    {"PButRemove",    "Removes the selected line"},
    {"PButRemoveAll", "Removes all lines"},
};
constexpr std::pair<const char*, void (EditWinEdit::*)()> kButtons[] = {
    {"PButCopy",    &EditWinEdit::MarkCopySource}, {"PButAdd",       &EditWinEdit::InsertLine},
    {"PButPaste",   &EditWinEdit::PasteLine},      {"PButDefault",   &EditWinEdit::DefaultLine},
    {"PButRemove",  &EditWinEdit::RemoveLine},     {"PButRemoveAll", &EditWinEdit::RemoveAll},
};
// clang-format on
constexpr cardapiPropType kLineProperty = 1;
constexpr int kGridCapacity = 100;
constexpr short kTitleWidth = 50, kColumnWidth = 110;
constexpr int kKeepBottomLeft = 101;
constexpr const char* kFatal = "Fatal error during Exerciser programming";

// Relies on the editor kinds being consecutive in WinKind, so kind 2 is found at Edit0 + 2.
ExeTableEditorHandle* HandleOf(int kind) {
  if (kind < 0 || kind >= EditWinEdit::kKinds) return nullptr;
  return TheFrame->HandleAs<ExeTableEditorHandle>(
      static_cast<WinKind>(static_cast<int>(WinKind::Edit0) + kind));
}

}  // namespace

EditWinEdit* EditWinEdit::Open(int kind) {
  auto* w = new EditWinEdit(kind);
  w->Init();
  w->Show();
  return w;
}

EditWinEdit::EditWinEdit(int kind) : NDWin("edit", "WinEdit", nullptr), kind_(kind), source_(kind) {
  SetWgtNfyHandler(this, NDNfy::Init, &EditWinEdit::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &EditWinEdit::OnClose);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    ExerciserWindowMenu(this, QueryMBar()->ChosenGetId());
  });
  for (const auto& [name, operation] : kButtons)
    SetWgtNfyHandler(GetNamedWgt(name), NDNfy::Pressed,
                     [this, op = operation](NDWgt*, NDEvent*) { (this->*op)(); });
}

// The grid goes before its source and its panel; the handle forgets the window however it
// ended.
EditWinEdit::~EditWinEdit() {
  grid_.reset();
  // The frame may no longer exist when the window is destroyed. Comparing with this keeps the
  // handle from dropping a different window that it holds by then.
  if (ExeTableEditorHandle* h = TheFrame ? HandleOf(kind_) : nullptr; h && h->Window() == this)
    h->Forget();
}

void EditWinEdit::Touch() { TheFrame->SendCommand("VrnPropTouch()"); }

// Reports a kind outside the table to the user and returns null, on which the line operations give
// up.
const ExerciserTableKind* EditWinEdit::Kind() const {
  if (kind_ >= 0 && kind_ < kKinds) return &kTableKinds[kind_];
  ShowMessage(kFatal, "OK");
  return nullptr;
}

void EditWinEdit::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
  // The callbacks are in place before the grid exists and before the first selection is made.
  source_.selectionChanged = [this] { UpdateButtons(); };
  source_.edited = &EditWinEdit::Touch;
  GridOptions options;
  options.titleColumnWidth = kTitleWidth;
  options.columnWidth = kColumnWidth;
  options.areaB = 1;  // a horizontal scroll bar: tables are wider than the window
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelTable")), &source_,
                                 &options, kGridCapacity, kGridCapacity);
  grid_->EnableSelection(false);
  // The grid follows the window's size; the buttons stay at its bottom.
  for (const auto& button : kButtons) GetNamedWgt(button.first)->SetResizeFlags(kKeepBottomLeft);
  // A selection made by code is given to both the grid and the source, because the button
  // operations take their line from source_.Selected().
  grid_->SelectLines(1, 1, false);
  source_.LinesSelected(1, 1);
  if (kind_ >= 0 && kind_ < kKinds) TheFrame->RestoreWinBox(this, kTableKinds[kind_].boxKey, 0);
  UpdateButtons();
  SetTitle();
}

void EditWinEdit::OnClose(NDWgt*, NDEvent*) {
  SaveBox();
  Terminate();
}

void EditWinEdit::SaveBox() {
  if (kind_ >= 0 && kind_ < kKinds) TheFrame->SaveWinBox(this, kTableKinds[kind_].boxKey);
}

void EditWinEdit::SetTitle() {
  if (kind_ < 0 || kind_ >= kKinds) return;
  SetText(kTableKinds[kind_].title);
  TheFrame->SetWinTitle(this, 0);
}

// Gives 0 if the session does not fill in the count.
int EditWinEdit::Lines() {
  int32_t lines = 0;
  TheExerciserSession().GetTableRowCols(kind_, &lines, nullptr);
  return lines;
}

// The copy label counts from 0, so copySource_ 3 reads "Copy (2)". Removal needs at least two
// lines, so the buttons cannot empty the table.
void EditWinEdit::UpdateButtons() {
  const int n = Lines();
  const bool selected = source_.Selected() != ExerciserTableSource::kNone;
  GetNamedWgt("PButCopy")->SetText("Copy (" + std::to_string(copySource_ - 1) + ")");
  GetNamedWgt("PButAdd")->SetEnabled(selected && n < kMaxLines);
  for (const char* name : {"PButCopy", "PButPaste", "PButDefault"})
    GetNamedWgt(name)->SetEnabled(selected);
  GetNamedWgt("PButRemove")->SetEnabled(selected && n > 1);
}

// Converts to the session's numbering: CopyLine(4, 5) sends 3 and 4. False means that the copy
// failed or the kind is invalid, and the user has been told.
bool EditWinEdit::CopyLine(int from, int to) {
  const ExerciserTableKind* k = Kind();
  if (!k) return false;
  return CheckSessionError(TheExerciserSession().ExerciserControl(
             k->copyLine, kLineProperty, uint32_t(from - 1), uint32_t(to - 1), nullptr)) != 0;
}

bool EditWinEdit::DefaultLineAt(int line) {
  const ExerciserTableKind* k = Kind();
  if (!k) return false;
  return CheckSessionError(TheExerciserSession().ExerciserControl(
             k->defaultLine, kLineProperty, uint32_t(line - 1), 0, nullptr)) != 0;
}

// The column is noted before the reload. The reload is only posted, so pending events are
// processed before the cursor and selection are set; otherwise it could still run afterwards and
// disturb them.
void EditWinEdit::Redisplay(int line, int select) {
  const int column = grid_->QueryHPos() + 1;
  grid_->PostReload();
  NDEvent::ProcessPending();
  grid_->GoCell(line, column, false);
  grid_->SelectLines(select, select, false);
  source_.LinesSelected(select, select);
  Touch();
}

// Remembers only the line's number, not its contents, so a later change to that line is what gets
// pasted.
void EditWinEdit::MarkCopySource() {
  if (source_.Selected() != ExerciserTableSource::kNone) copySource_ = source_.Selected();
  UpdateButtons();
}

void EditWinEdit::InsertLine() {
  const ExerciserTableKind* k = Kind();
  if (!k) return;
  const int n = Lines(), s = source_.Selected(), view = grid_->QueryVPos() + 1;
  if (n >= kMaxLines) return;
  // A line that could not be made or added leaves the table as it was.
  if (!DefaultLineAt(n + 1) || !CheckSessionError(TheExerciserSession().SetTableRows(kind_, n + 1)))
    return;
  if (s != ExerciserTableSource::kNone) {
    bool ok = true;
    // Runs from the bottom up, since the other direction would overwrite lines before they were
    // moved.
    for (int line = n + 1; ok && line >= s + 1; --line) ok = CopyLine(line - 1, line);
    // A source below the selection has moved down by one; one at or above it has stayed in place.
    if (s < copySource_) ++copySource_;
    if (ok) CopyLine(copySource_, s + 1);
  }
  Redisplay(std::min(n, view), s);
}

void EditWinEdit::RemoveLine() {
  const int n = Lines(), s = source_.Selected(), view = grid_->QueryVPos() + 1;
  if (n < 2 || !CheckSessionError(TheExerciserSession().SetTableRows(kind_, n - 1))) return;
  if (s != ExerciserTableSource::kNone) {
    for (int line = s; line <= n - 1; ++line)
      if (!CopyLine(line + 1, line)) break;
    // Keeps the source on the same contents. If the selected line was itself the source, the
    // number stays and now means the line that moved up.
    if (s < copySource_) --copySource_;
  }
  // A copy source that was the dropped last line becomes the new last line.
  copySource_ = std::min(copySource_, n - 1);
  // Without a selection the new last line is selected.
  Redisplay(std::min(n - 2, view), s == ExerciserTableSource::kNone ? n - 1 : std::min(s, n - 1));
}

// The table is shown again even if the copy failed, so the grid displays what the session holds.
void EditWinEdit::PasteLine() {
  const int s = source_.Selected();
  if (s == ExerciserTableSource::kNone) return;
  CopyLine(copySource_, s);
  Redisplay(grid_->QueryVPos() + 1, s);
}

void EditWinEdit::DefaultLine() {
  const int s = source_.Selected();
  if (s == ExerciserTableSource::kNone) return;
  DefaultLineAt(s);
  Redisplay(grid_->QueryVPos() + 1, s);
}

void EditWinEdit::RemoveAll() {
  if (!CheckSessionError(TheExerciserSession().SetTableRows(kind_, 1))) return;
  copySource_ = 1;
  grid_->SelectLines(1, 1, false);
  source_.LinesSelected(1, 1);
  DefaultLine();
}

// A selected line that the table no longer has is dropped.
void EditWinEdit::Reload() {
  grid_->PostReload();
  source_.LinesSelected(source_.Selected(), source_.Selected());
}

ExeTableEditorHandle::~ExeTableEditorHandle() = default;

// Subtracting Edit0 turns the window kind back into a table number, the reverse of HandleOf.
NDWin* ExeTableEditorHandle::Open() {
  window_ = EditWinEdit::Open(static_cast<int>(Kind()) - static_cast<int>(WinKind::Edit0));
  return window_;
}

void ExeTableEditorHandle::Refresh() {
  if (window_) window_->Reload();
}
