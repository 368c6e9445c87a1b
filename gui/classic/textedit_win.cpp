/*
 * Edits one whole program text per handle and keeps it in step with a card setting. When the
 * window starts, LoadText() fetches the setting, or the defaults if that fails or is empty;
 * SaveText() sends the field back when the window is deactivated or terminated. Files are a
 * second, separate store: opening one fills the field alone, and the modified flag tracks changes
 * since the last new, opened or written file, not since the last save to the card. The handle
 * holds a plain pointer to the window, which OnTerminate() and the destructor clear.
 */
#include "gui/classic/textedit_win.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "gui/classic/textedit_model.h"
#include "gui/shell/appframe.h"
#include "gui/windows/run_modal.h"
#include "platform/hostpath/regular_file.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndpopup.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kField = "MTEdEdit";
constexpr const char* kPattern = "*.bcy";
constexpr const char* kPatternLabel = "Editor Files (*.bcy)";
// A program text is at most this long; a longer file is no program text of the card.
constexpr long kMaxFileBytes = 1 << 20;
// These ids share one menu with the template items, and PopupMenu() compares the chosen id with
// both sets, so a template id must not be 1, 2 or 3.
constexpr int kPopupCut = 1, kPopupCopy = 2, kPopupPaste = 3;

// One search text for every editor window.
std::string searchText;

// Runs a function when its window stops being the active one.
class DeactivateWatch : public QObject {
 public:
  explicit DeactivateWatch(std::function<void()> onDeactivate) : f_(std::move(onDeactivate)) {}
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() == QEvent::WindowDeactivate) f_();
    // False lets the event travel on, so the window still does its own handling of the
    // deactivation.
    return false;
  }

 private:
  std::function<void()> f_;
};

// The question box of Find: edits the search text; 1 after OK.
class FindBox : public NDWin {
 public:
  FindBox() : NDWin("edit", "WinFind", nullptr) {
    // The default handling runs first, then the field is filled with the last search text. That
    // text changes on OK alone, so Cancel keeps the old one for Find Next.
    SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt* w, NDEvent* ev) {
      DefNfy(w, NDNfy::Init, ev);
      GetNamedWgt("STEdFind")->SetText(searchText);
    });
    SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
    SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
      searchText = GetNamedWgt("STEdFind")->QueryText();
      ModalReturn(this);
    });
    SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                     [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  }
};

QPlainTextEdit* Edit(NDMTEd* field) { return static_cast<QPlainTextEdit*>(field->QtWidget()); }

// Positions of the text field count UTF-16 units, those of a std::string bytes.
int FieldPos(const std::string& text, size_t bytes) {
  // Decodes the bytes before the position and counts the resulting units: in "é=1" the '=' is at
  // byte 2 but at field position 1. The byte position must not split a character.
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes)).size());
}
size_t TextPos(const std::string& text, int fieldPos) {
  // The way back: takes the units before the field position and counts their UTF-8 bytes, so
  // position 1 in "é=1" gives byte 2.
  return static_cast<size_t>(QString::fromStdString(text).left(fieldPos).toUtf8().size());
}

std::string PropCommand(const char* name, const char* key) {
  return std::string(name) + "(property=\"" + key + "\")";
}

// The whole file, or an error text.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  FileHandle file = OpenRegularFile(path.c_str(), "rb");
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
    error = "ERROR: Cannot read file " + path;
    return false;
  }
  const long size = std::ftell(file.get());
  // The size is checked before anything is read into memory. A file of exactly 1048576 bytes still
  // passes, and a failed ftell() gives -1, which passes here and is caught by the next test.
  if (size > kMaxFileBytes) {
    error = "ERROR: The file " + path + " is longer than " + std::to_string(kMaxFileBytes) +
            " bytes and was not loaded.";
    return false;
  }
  if (size < 0 || !ReadRegularFile(path.c_str(), text)) {
    error = "ERROR: Cannot read file " + path;
    return false;
  }
  // The text goes to and from the card as a plain char pointer, which ends at the first NUL, so a
  // text with a NUL inside could not be kept whole.
  if (text.find('\0') != std::string::npos) {
    error = "ERROR: The file " + path + " is not a text file and was not loaded.";
    return false;
  }
  return true;
}

// The part that Load and Save As share; the callers add their access checks and, for saving, the
// extension.
FileChoice BcyChoice(const char* prompt) {
  FileChoice c;
  c.prompt = prompt;
  c.pattern = kPattern;
  c.patternLabel = kPatternLabel;
  c.addAllFiles = true;
  c.startFolder = TheFrame->folders.dataDefault.c_str();
  return c;
}

}  // namespace

namespace classic {

EditWinEdit* EditWinEdit::Open(EditorHandle& handle) {
  auto* w = new EditWinEdit(handle);
  // Set before Init() and Show(), so that a handler running inside them already finds the window
  // through its handle.
  handle.win_ = w;
  w->Init();
  w->SetText(kEditorKinds[handle.EditorKind()].title);
  TheFrame->SetWinTitle(w, 0);
  w->Show();
  return w;
}

EditWinEdit::EditWinEdit(EditorHandle& handle)
    : NDWin("edit", "WinEdit", nullptr), handle_(handle) {
  SetWgtNfyHandler(this, NDNfy::Init, &EditWinEdit::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &EditWinEdit::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &EditWinEdit::OnMenu);
  QPlainTextEdit* edit = Edit(Field());
  // Qt's own context menu would otherwise compete with PopupMenu() for the right button.
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Qt emits textChanged for changes made by the program too; loading_ keeps those from counting
  // as the user's.
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
    if (!loading_) SetModified(1);
  });
  SetWgtNfyHandler(Field(), NDNfy::MouseDown, [this](NDWgt*, NDEvent* ev) {
    if (ev->MouseUserGetButton() != 2) return;
    ev->MarkHandled();
    PopupMenu({ev->MouseX(), ev->MouseY()});
  });
  watch_ = std::make_unique<DeactivateWatch>([this] { SaveText(); });
  QtWidget()->installEventFilter(watch_.get());
}

EditWinEdit::~EditWinEdit() {
  // The filter's function calls SaveText() on this window, so it is detached before the members
  // and the base class go away.
  QtWidget()->removeEventFilter(watch_.get());
  // The handle may already point to a newer window, opened after this one was terminated; that
  // pointer must stay.
  if (handle_.win_ == this) handle_.win_ = nullptr;
}

NDMTEd* EditWinEdit::Field() const { return static_cast<NDMTEd*>(GetNamedWgt(kField)); }

void EditWinEdit::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  LoadText();
  SetTitle();
}

void EditWinEdit::OnTerminate(NDWgt* w, NDEvent* ev) {
  // The text is fetched while the field still exists. The user is not asked about unsaved file
  // changes here, because the modified flag stays in the handle.
  SaveText();
  DefNfy(w, NDNfy::WinTerminate, ev);
  // The pointer is dropped only if the default handling really ended the window.
  if (IsTerminated() && handle_.win_ == this) handle_.win_ = nullptr;
}

void EditWinEdit::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kNew:
      NewText();
      break;
    case kOpen:
      OpenFile();
      break;
    case kSave:
      SaveFile();
      break;
    case kSaveAs:
      SaveFileAs();
      break;
    case kClose:
      RequestTerminate();
      break;
    case kCut:
      Edit(Field())->cut();
      break;
    case kCopy:
      Edit(Field())->copy();
      break;
    case kPaste:
      Edit(Field())->paste();
      break;
    case kFind:
      Find();
      break;
    case kFindNext:
      FindNext();
      break;
    case kAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

void EditWinEdit::LoadText() {
  const EditorKindInfo& k = kEditorKinds[handle_.EditorKind()];
  TheFrame->RestoreWinBox(this, k.boxKey, 0);
  void* value = nullptr;
  TheFrame->SendWithData(PropCommand("GetVrnProp", k.setting).c_str(), &value);
  // A failed command, a null answer and an empty text all lead to the defaults. An editor whose
  // setting reads back empty therefore shows the default text again.
  if (!CmdError && value && *static_cast<const char*>(value))
    SetFieldText(static_cast<const char*>(value));
  else
    LoadDefaults();
}

void EditWinEdit::LoadDefaults() {
  void* value = nullptr;
  TheFrame->SendWithData(
      PropCommand("GetVrnDefaultProp", kEditorKinds[handle_.EditorKind()].setting).c_str(), &value);
  // On an error, or with no default text, the field and the card setting stay as they are.
  if (!TheFrame->CheckCmdError("OK")) return;
  if (!value || !*static_cast<const char*>(value)) return;
  SetFieldText(static_cast<const char*>(value));
  // The defaults are stored at once, so that the setting holds what the field shows.
  SaveText();
}

void EditWinEdit::SaveText() {
  const EditorKindInfo& k = kEditorKinds[handle_.EditorKind()];
  TheFrame->SaveWinBox(this, k.boxKey);
  std::string text = Field()->QueryText();
  // The command gets the address of a pointer into the local copy, so text must live until the
  // call returns.
  void* value = text.data();
  TheFrame->SendWithData(PropCommand("SetVrnProp", k.setting).c_str(), &value);
}

void EditWinEdit::SetTitle() {
  std::string title = kEditorKinds[handle_.EditorKind()].title;
  if (!handle_.fileName.empty())
    title += " [" + std::filesystem::path(handle_.fileName).filename().string() + "]";
  SetText(title);
  TheFrame->SetWinTitle(this, 0);
}

void EditWinEdit::SetModified(int on) { handle_.modified = on; }

void EditWinEdit::SetFieldText(const std::string& text) {
  // The signal arrives during SetText(), so the flag needs to cover just this call. Whether the
  // text then counts as modified is up to the caller: NewText() and OpenFile() clear the flag,
  // LoadText() leaves it.
  loading_ = true;
  Field()->SetText(text);
  loading_ = false;
}

void EditWinEdit::SelectLine(int n) {
  NDMTEd* field = Field();
  field->SetInsertPos(field->QueryInsertPos());
  const std::string text = field->QueryText();
  if (const auto range = LineRange(text, n)) {
    const int start = FieldPos(text, range->first);
    field->SetSelection(start, FieldPos(text, range->first + range->second) - start);
  }
}

void EditWinEdit::FindNext() {
  NDMTEd* field = Field();
  const std::string text = field->QueryText();
  // The search does not wrap around: a match that lies before the insert position is reported as
  // not found.
  const size_t at = FindNoCase(text, searchText, TextPos(text, field->QueryInsertPos()));
  if (at == std::string::npos) {
    TheFrame->ShowInfo("Pattern \"" + searchText + "\" not found\n");
    return;
  }
  const int start = FieldPos(text, at);
  field->SetSelection(start, FieldPos(text, at + searchText.size()) - start);
}

void EditWinEdit::Find() {
  if (RunModal(new FindBox)) FindNext();
}

void EditWinEdit::PopupMenu(NDPoint at) {
  NDPopMnu menu;
  menu.AddItem("Cut", kPopupCut);
  menu.AddItem("Copy", kPopupCopy);
  menu.AddItem("Paste", kPopupPaste);
  const auto templates = TemplateItems(handle_.EditorKind());
  for (const TemplateItem& t : templates) menu.AddItem(t.label, t.id);
  const int id = menu.Process(Field(), at);
  if (id == kPopupCut) Edit(Field())->cut();
  if (id == kPopupCopy) Edit(Field())->copy();
  if (id == kPopupPaste) Edit(Field())->paste();
  // The insertion is not covered by loading_, so a template counts as a change by the user, like a
  // paste.
  for (const TemplateItem& t : templates)
    if (t.id == id) Field()->InsertText(TemplateText(t.label));
}

void EditWinEdit::NewText() {
  // Nothing has been touched yet at this point, so a cancelled question or a failed save leaves
  // text, file name and flag alone.
  if (handle_.modified && !AskSave()) return;
  LoadDefaults();
  handle_.fileName.clear();
  SetModified(0);
  SetTitle();
}

void EditWinEdit::OpenFile() {
  if (handle_.modified && !AskSave()) return;
  // A cancelled choice or an unreadable file ends here with the old text, name and modified flag.
  if (!LoadFile()) return;
  SetModified(0);
  SetTitle();
}

// A failed write keeps the changes: the operation that asked does not go on.
int EditWinEdit::AskSave() {
  // The result is the index of the button: 0 goes on and gives up the changes, 2 goes on only if
  // the save succeeds, so cancelling Save As stops the operation as well. Any other result counts
  // as Cancel.
  switch (ShowMessage("Your Editor is not saved", "Overwrite", "Cancel", "Save")) {
    case 0:
      return 1;
    case 2:
      return handle_.fileName.empty() ? SaveFileAs() : WriteFile();
    default:
      return 0;
  }
}

int EditWinEdit::LoadFile() {
  FileChoice choice = BcyChoice("Load");
  choice.load = choice.checkReadable = true;
  std::string path;
  if (!TheFrame->SelectFile(choice, &TheFrame->folders.busCycle, &path)) return 0;
  std::string text, error;
  if (!ReadTextFile(path, text, error)) {
    ShowMessage(error, "OK");
    AppFrame::SetCursorAll(false);
    return 0;
  }
  // The card setting is not written here; it follows when the window is next deactivated or
  // terminated. The file name changes only now that the file has been read.
  SetFieldText(text);
  handle_.fileName = path;
  return 1;
}

int EditWinEdit::SaveFileAs() {
  FileChoice choice = BcyChoice("Save As");
  choice.extension = ".bcy";
  choice.checkWritable = true;
  std::string path;
  if (!TheFrame->SelectFile(choice, &TheFrame->folders.busCycle, &path)) return 0;
  // WriteFile() takes its path from the handle, so the name must be set first.
  handle_.fileName = path;
  SetTitle();
  return WriteFile();
}

void EditWinEdit::SaveFile() {
  if (handle_.fileName.empty())
    SaveFileAs();
  else
    WriteFile();
}

int EditWinEdit::WriteFile() {
  const std::string text = Field()->QueryText();
  FILE* out = std::fopen(handle_.fileName.c_str(), "wb");
  bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered bytes may reach the file only on closing, so a failing fclose() counts as a failed
  // write and the modified flag stays.
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    TheFrame->ShowInfo("Cannot open file for writing");
    return 0;
  }
  SetModified(0);
  return 1;
}

}  // namespace classic

// A window that is terminated but not yet deleted counts as none.
NDWin* EditorHandle::Window() const { return win_ && !win_->IsTerminated() ? win_ : nullptr; }

NDWin* EditorHandle::Open() { return classic::EditWinEdit::Open(*this); }

void EditorHandle::Refresh() {
  if (win_) win_->LoadText();
}

void EditorHandle::ResetTitle() {
  // The file name in the handle stays, so a later SetTitle() shows it again.
  if (win_) win_->SetText(kEditorKinds[editorKind_].title);
}

void EditorHandle::ShowLine(int line) {
  // Comes first because the selection needs an open window; win_ is tested afterwards in case none
  // was opened.
  PopUp();
  if (win_) win_->SelectLine(line);
}
