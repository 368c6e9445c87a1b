// The configuration space window: the card's type-0 header as the card settings hold it, each
// register's value and the bits the system may change, edited in place; transfers between the
// settings and the card and their match. The program's class gives the rows, reads and edits
// the registers, and tells the match.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndwin.h"

class CfgspaceWinCfgSpace;
class Grid;

// One row per register of the window; column 1 the register name, 2 its value, 3 its
// capabilities.
class CfgSpaceSource : public GridSource {
 public:
  explicit CfgSpaceSource(CfgspaceWinCfgSpace& win) : win_(win) {}
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 3; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void SetParams(int row, int column, GridTextChange& change) override;

 private:
  CfgspaceWinCfgSpace& win_;
};

class CfgspaceWinCfgSpace : public NDWin {
 public:
  static constexpr const char* kFullName = "cfgspace.WinCfgSpace";
  static constexpr int kValueColumn = 2, kCapabilityColumn = 3;
  // The transfers of the layout's "&File" menu.
  enum Menu : int { kMenuUpload = 102, kMenuDownload = 103 };
  struct Form {
    int rows;
    const char* cornerTitle;  // the title over the offsets
    int titleColumnWidth, columnWidth;
    const char* uploadCommand;
    const char* downloadCommand;
    // The question after a download, before the window closes.
    const char* storeQuestion;
    StandardMenu menu;
  };

  template <class W>
  static W* Open() {
    auto* w = new W;
    w->Show();
    return w;
  }
  ~CfgspaceWinCfgSpace() override;

  int Rows() const { return form_.rows; }
  const char* CornerTitle() const { return form_.cornerTitle; }
  // The register of a row; nullopt for a heading or a blank row.
  virtual std::optional<uint32_t> Offset(int row) const = 0;
  // The row's offset column and register name.
  virtual std::string RowTitle(int row) const = 0;
  virtual std::string RowName(int row) const = 0;
  // The text of a value or capability cell.
  const std::string& CellText(int row, int column) const;
  // The end of an edit of a value or capability cell: false (and "Syntax Error") when the
  // text is refused, else the edit is applied and the cell shows text or the register.
  bool EditCell(int row, int column, const std::string& text);
  // Every cell from the card settings, and the window's switches.
  void Refill();
  // The transfer controls by the connection, then the status.
  void UpdateEnabling();
  void UpdateStatus();
  void Upload();
  void Download();

 protected:
  explicit CfgspaceWinCfgSpace(const Form& form);
  std::string& Text(int row, int column) { return texts_[size_t(row - 1)][column - kValueColumn]; }
  // The value and capability texts of a row from the card settings.
  virtual void FillRow(int row) = 0;
  // The window's switches from the settings, after the rows.
  virtual void ReadSwitches() {}
  // A checked value or capability text into the settings of the row's register.
  virtual void EditValue(int row, uint32_t offset, const std::string& text) = 0;
  virtual void EditCapability(int row, uint32_t offset, const std::string& text) = 0;
  // The status of settings the window did not change: the match with the card.
  virtual void ShowMatch() = 0;
  // A menu entry that is none of the form's.
  virtual void OtherMenu(int /*id*/) {}
  // The close's "download and store": false keeps the window open.
  virtual bool DownloadAndStore() = 0;
  // The close's "store" after a download.
  virtual void StorePowerUp() = 0;
  // Whether the close tells to reboot the system under test.
  virtual bool WantsRebootHint(bool online, bool downloaded) = 0;
  void SetStatusText(const std::string& text);
  void Leds(bool green, bool red);
  void RedrawCell(int row, int column);
  // A transfer with the wait cursor; its error in the message box.
  static bool Transfer(const char* command);
  static void RefreshDecoders();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  bool AskOnClose();

  const Form& form_;
  std::vector<std::array<std::string, 2>> texts_;
  CfgSpaceSource source_;
  std::unique_ptr<Grid> grid_;
};

// The handle keeps, across openings, whether the settings were edited since the last transfer
// (changed) and whether they were written to the card while the window was open (downloaded);
// the target decoder windows read and set both. The program's handle opens its window.
class WinCfgSpaceHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  // The open window's enabling and cells anew.
  void Refresh() override;

  bool changed = false;
  bool downloaded = false;

 protected:
  NDWin* Open() override;
  virtual NDWin* OpenWindow() = 0;
};

// The program's handle.
WinCfgSpaceHandle& TheCfgSpaceHandle();
