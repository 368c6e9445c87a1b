// The data memory editor window: a toolbar, a go-to field and the grid over the card's data
// memory. What its menu and toolbar items do differs between the programs and comes from a
// table; the frame reaches the window through WinDataEditHandle.
#pragma once

#include <memory>
#include <span>

#include "gui/shell/winhandle.h"
#include "gui/windows/dataedit_source.h"
#include "platform/ndtk/ndwin.h"

class Grid;

enum class DataEditAction { Load, Save, Close, Print, About, Help, Refresh, ViewParams, Fill };

// A menu item or toolbar button ("Toolbar" followed by the id) and its action; fills name the
// session's fill task.
struct DataEditItem {
  int id;
  DataEditAction action;
  unsigned long task = 0;
};

struct DataEditCommands {
  std::span<const DataEditItem> menu;
  std::span<const DataEditItem> toolbar;
  DataEditPolicy policy;
  const char* pciViewTip;  // of the view dialog's "RButPciView"
};

// The classic program's items.
extern const DataEditCommands kDataEditCommands;

class DataeditWinDataEdit : public NDWin {
 public:
  static constexpr const char* kFullName = "dataedit.WinDataEdit";
  explicit DataeditWinDataEdit(const DataEditCommands& commands);
  ~DataeditWinDataEdit() override;

  DataEditInterface& Source() { return *source_; }
  Grid* QueryGrid() const { return grid_.get(); }
  // The view dialog, and on OK its parameters applied.
  void EditViewParams();
  void ApplyViewParams(const DataViewParams& p);
  // The go-to field's address becomes the start address; the cursor moves to its row.
  void GoToAddress();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void Do(const DataEditItem& item);
  void Refresh();

  const DataEditCommands& commands_;
  std::unique_ptr<DataEditInterface> source_;
  std::unique_ptr<Grid> grid_;
};

class WinDataEditHandle : public WinHandle {
 public:
  WinDataEditHandle(WinKind kind, const char* fullName,
                    const DataEditCommands& commands = kDataEditCommands)
      : WinHandle(kind, fullName), commands_(commands) {}

 protected:
  NDWin* Open() override;

 private:
  const DataEditCommands& commands_;
};
