// The program-text editor of the classic exerciser: one window class for the master
// transactions, the master attributes and the target attributes. The text travels whole
// between the window and its card setting; a .bcy file keeps a copy of its own. Each kind's
// frame handle keeps the modified flag and the file name, so that both outlive the window.
#pragma once

#include <memory>
#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/nddraw.h"
#include "platform/ndtk/ndwin.h"

class EditorHandle;
class NDMTEd;
class QObject;

// The vornx program has a table editor of the same resource name: the text editor keeps to a
// namespace of its own.
namespace classic {

class EditWinEdit : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kNew = 101,
    kOpen = 102,
    kSave = 103,
    kSaveAs = 104,
    kClose = 105,
    kCut = 111,
    kCopy = 112,
    kPaste = 113,
    kFind = 121,
    kFindNext = 122,
    kAbout = 133,
  };
  static constexpr const char* kFullName = "edit.WinEdit";
  // Opens the editor of the handle's kind.
  static EditWinEdit* Open(EditorHandle& handle);
  ~EditWinEdit() override;

  NDMTEd* Field() const;
  // The text from its card setting (the defaults when it is empty), and back.
  void LoadText();
  void LoadDefaults();
  void SaveText();
  void SetTitle();
  // Selects line n (from 1) with its line break; nothing beyond the text.
  void SelectLine(int n);
  // The next match of the search text from the insert position on, or a message.
  void FindNext();
  // The pop-up menu of the right button, at a point of the text field.
  void PopupMenu(NDPoint at);

 private:
  explicit EditWinEdit(EditorHandle& handle);
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void NewText();
  void OpenFile();
  void Find();
  // 1 when the operation may go on: the changes were saved or given up.
  int AskSave();
  int LoadFile();
  // 1 when the text was written.
  int SaveFileAs();
  void SaveFile();
  int WriteFile();
  void SetModified(int on);
  void SetFieldText(const std::string& text);

  EditorHandle& handle_;
  bool loading_ = false;  // a change of the field's text that the user did not make
  std::unique_ptr<QObject> watch_;
};

}  // namespace classic

// The frame's handle of one editor kind.
class EditorHandle : public WinHandle {
 public:
  EditorHandle(WinKind kind, const char* fullName, int editorKind)
      : WinHandle(kind, fullName), editorKind_(editorKind) {}

  int EditorKind() const { return editorKind_; }
  NDWin* Window() const override;
  // The open editor reloads its text from the card settings.
  void Refresh() override;
  // The open editor's title becomes the base title.
  void ResetTitle();
  // Pops the editor up and selects that line.
  void ShowLine(int line);

  int modified = 0;
  std::string fileName;  // empty when none

 protected:
  NDWin* Open() override;

 private:
  friend class classic::EditWinEdit;
  classic::EditWinEdit* win_ = nullptr;
  int editorKind_;
};

class MasterXactEditorHandle : public EditorHandle {
 public:
  MasterXactEditorHandle(WinKind kind, const char* fullName) : EditorHandle(kind, fullName, 0) {}
};
class MasterAttrEditorHandle : public EditorHandle {
 public:
  MasterAttrEditorHandle(WinKind kind, const char* fullName) : EditorHandle(kind, fullName, 1) {}
};
class TargetAttrEditorHandle : public EditorHandle {
 public:
  TargetAttrEditorHandle(WinKind kind, const char* fullName) : EditorHandle(kind, fullName, 2) {}
};
