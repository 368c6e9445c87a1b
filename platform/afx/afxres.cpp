/*
 * Holds the program's resources in one process-wide store, a map by id for each kind, and hands
 * out pointers into it. The Add functions fill the store, and adding an id again replaces what it
 * held. Strings have a second source: an id missing from the store is looked up in a built-in
 * table. Prompt and tool tip are two parts of one such string, cut at its first line break.
 */
#include "platform/afx/afxres.h"

#include <QImage>

#include "platform/afx/afxbase.h"

namespace {

// With a map per kind, a menu, a toolbar and an icon can share one id without clashing.
struct Store {
  std::map<unsigned, AfxDialogRes> dialogs;
  std::map<unsigned, std::vector<AfxMenuRes>> menus;
  std::map<unsigned, std::vector<AfxAccelRes>> accels;
  std::map<unsigned, std::vector<AfxToolButtonRes>> toolbars;
  std::map<unsigned, std::string> strings;
  std::map<unsigned, QImage> bitmaps;
  std::map<unsigned, QImage> icons;
};

// Built on first use, so resources can be registered from static initialisers in whatever order
// these run.
Store& TheStore() {
  static Store store;
  return store;
}

// The layer's own texts for standard ids; a program's table overrides them.
// clang-format off
const std::map<unsigned, std::string>& StandardStrings() {
  // The text before '\n' is the prompt and the text after it the tool tip; an entry without '\n'
  // has no tip.
  static const std::map<unsigned, std::string> table = {
      {AFX_IDS_IDLEMESSAGE, "Ready"},
      {AFX_IDS_OPENFILE, "Open"},
      {AFX_IDS_SAVEFILE, "Save As"},
      {AFX_IDP_NO_PRINTER, "No printer is installed."},
      {ID_FILE_NEW, "Start a new document\nNew"},
      {ID_FILE_OPEN, "Open a document from a file\nOpen"},
      {ID_FILE_SAVE, "Save the document\nSave"},
      {ID_FILE_SAVE_AS, "Save the document under a new name\nSave As"},
      {ID_FILE_PRINT_SETUP, "Choose the printer and its settings\nPrint Setup"},
      {ID_FILE_PRINT, "Print the document\nPrint"},
      {ID_FILE_PRINT_PREVIEW, "Show the printout on the screen\nPrint Preview"},
      {ID_FILE_MRU_FILE1, "Open this recent document"},
      {ID_EDIT_CLEAR, "Clear the text\nClear"},
      {ID_EDIT_COPY, "Copy to the clipboard\nCopy"},
      {ID_EDIT_CUT, "Move to the clipboard\nCut"},
      {ID_EDIT_PASTE, "Insert from the clipboard\nPaste"},
      {ID_EDIT_UNDO, "Take back the last change\nUndo"},
      {ID_APP_ABOUT, "Show the program's version\nAbout"},
      {ID_APP_EXIT, "Close the program\nExit"},
      {ID_HELP_INDEX, "Show the help index\nHelp Index"},
      {ID_HELP_FINDER, "Show the help contents\nHelp Contents"},
      {ID_HELP_USING, "Show how to use the help\nHelp on Help"},
      {ID_CONTEXT_HELP, "Click a part of the window to see its help\nHelp on Window"},
      {ID_HELP, "Show the help of the current window\nHelp"},
      {ID_NEXT_PANE, "Move to the next pane\nNext Pane"},
      {ID_PREV_PANE, "Move to the previous pane\nPrevious Pane"},
      {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToolbar"},
      {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
      {ID_INDICATOR_CAPS, "CAPS"},
      {ID_INDICATOR_NUM, "NUM"},
      {ID_INDICATOR_SCRL, "SCROLL"},
  };
  return table;
}
// clang-format on

template <class T>
const T* Find(const std::map<unsigned, T>& map, unsigned id) {
  // The pointer stays valid while other ids are added, since std::map does not move its nodes.
  // Adding the same id again assigns in place: the pointer then shows the new value, but pointers
  // to elements inside an old vector are dead.
  const auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

AfxMenuRes AfxItem(std::string text, unsigned id, uint32_t flags) {
  return AfxMenuRes{std::move(text), id, flags, {}};
}

// A popup has id 0 like a separator, so the flags must tell the two apart, not the id.
AfxMenuRes AfxPopup(std::string text, std::vector<AfxMenuRes> items) {
  return AfxMenuRes{std::move(text), 0, MF_POPUP, std::move(items)};
}

AfxMenuRes AfxSeparator() { return AfxMenuRes{"", 0, MF_SEPARATOR, {}}; }

namespace AfxResources {

void AddDialog(AfxDialogRes dialog) {
  // Copied first, so that the key does not depend on a moved-from object.
  const unsigned id = dialog.id;
  TheStore().dialogs.insert_or_assign(id, std::move(dialog));
}

void AddMenu(unsigned id, std::vector<AfxMenuRes> bar) {
  TheStore().menus.insert_or_assign(id, std::move(bar));
}

void AddAccelerators(unsigned id, std::vector<AfxAccelRes> keys) {
  TheStore().accels.insert_or_assign(id, std::move(keys));
}

void AddToolBar(unsigned id, std::vector<AfxToolButtonRes> buttons) {
  TheStore().toolbars.insert_or_assign(id, std::move(buttons));
}

// Merges into the table: ids from earlier calls stay unless this call names them again.
void AddStrings(const std::map<unsigned, std::string>& strings) {
  for (const auto& [id, text] : strings) TheStore().strings.insert_or_assign(id, text);
}

// QImage shares its pixels until one copy is changed, so storing it is cheap.
void AddBitmap(unsigned id, const QImage& image) { TheStore().bitmaps.insert_or_assign(id, image); }

void AddIcon(unsigned id, const QImage& image) { TheStore().icons.insert_or_assign(id, image); }

const AfxDialogRes* Dialog(unsigned id) { return Find(TheStore().dialogs, id); }
const std::vector<AfxMenuRes>* Menu(unsigned id) { return Find(TheStore().menus, id); }
const std::vector<AfxAccelRes>* Accelerators(unsigned id) { return Find(TheStore().accels, id); }
const std::vector<AfxToolButtonRes>* ToolBar(unsigned id) { return Find(TheStore().toolbars, id); }
const QImage* Bitmap(unsigned id) { return Find(TheStore().bitmaps, id); }
const QImage* Icon(unsigned id) { return Find(TheStore().icons, id); }

}  // namespace AfxResources

// An empty string in the program's table counts as found and so hides the standard text of that
// id.
std::string AfxLoadString(unsigned id) {
  if (const std::string* s = Find(TheStore().strings, id)) return *s;
  if (const std::string* s = Find(StandardStrings(), id)) return *s;
  return {};
}

// Without a line break find gives npos and the whole string is the prompt. ID_FILE_NEW gives
// "Start a new document" unless the program overrides it.
std::string AfxPromptOf(unsigned id) {
  const std::string s = AfxLoadString(id);
  return s.substr(0, s.find('\n'));
}

// Only the first break cuts: "a\nb\nc" has the tip "b\nc". A string without a break gives an empty
// tip, not its prompt again.
std::string AfxTipOf(unsigned id) {
  const std::string s = AfxLoadString(id);
  const auto nl = s.find('\n');
  return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}
