// vornx's exerciser table editor (kinds 0 to 4: requester-initiator block and behaviour,
// completer-target, completer-initiator and requester-target behaviour): the card's table in
// a grid, and line operations built from the card's copy-line and default-line calls. The
// table lives in the card session; the window keeps only the selection and the copy source.
#pragma once

#include <memory>

#include "gui/pcix/exe_table_source.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class Grid;

class EditWinEdit : public NDWin {
 public:
  static constexpr const char* kFullName = "edit.WinEdit";
  static constexpr int kKinds = 5;
  static constexpr int kMaxLines = 256;

  // Creates, initialises and shows the editor of that table kind.
  static EditWinEdit* Open(int kind);
  ~EditWinEdit() override;

  // Marks the card settings as modified.
  static void Touch();

  ExerciserTableSource& Source() { return source_; }
  Grid& TheGrid() { return *grid_; }
  // The copy source, counted from 1.
  int CopySource() const { return copySource_; }

  void MarkCopySource();
  void InsertLine();
  void PasteLine();
  void DefaultLine();
  void RemoveLine();
  void RemoveAll();
  // The grid's view again from the session, with the buttons.
  void Reload();

 private:
  explicit EditWinEdit(int kind);
  void OnInit(NDWgt*, NDEvent*);
  void OnClose(NDWgt*, NDEvent*);
  void SaveBox();
  void SetTitle();
  void UpdateButtons();
  int Lines();
  // Copies line from onto line to (both from 1), its error shown; false after one.
  bool CopyLine(int from, int to);
  bool DefaultLineAt(int line);  // false after an error, shown
  // Reloads the grid keeping its view at line, selects select and marks the settings.
  void Redisplay(int line, int select);
  // The kind's entry, or null (said to the user) for a kind outside 0 to 4.
  const struct ExerciserTableKind* Kind() const;

  int kind_;
  ExerciserTableSource source_;
  std::unique_ptr<Grid> grid_;
  int copySource_ = 1;
};

// The frame's handle of the editor of one table kind (WinKind::Edit0 to Edit4).
class ExeTableEditorHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  ~ExeTableEditorHandle() override;
  NDWin* Window() const override { return window_; }
  void Refresh() override;
  // The window closes.
  void Forget() { window_ = nullptr; }

 protected:
  NDWin* Open() override;

 private:
  EditWinEdit* window_ = nullptr;
};
