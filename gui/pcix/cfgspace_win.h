// vornx's configuration space window: the PCI-X type-0 header with its capability registers as
// the card settings hold it, each register's value and the bits the system may change, edited
// in place; transfers between the settings and the card, their match, and the switch that
// makes the card respect the system BIOS.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "gui/pcix/cfgspace_regs.h"
#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndwin.h"

class CfgspaceWinCfgSpace;
class Grid;

// Rows are the layout's 32 rows; column 1 the register name, 2 its value, 3 its capabilities.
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
  static CfgspaceWinCfgSpace* Open();
  ~CfgspaceWinCfgSpace() override;

  std::span<const CfgRow, kCfgRows> Layout() const { return layout_; }
  // The text of a value or capability cell (rows 1 to 32).
  const std::string& CellText(int row, int column) const;
  // The end of an edit of a value or capability cell: false (and "Syntax Error") when the
  // text is refused, else the edit is applied and the cell shows text or the register.
  bool EditCell(int row, int column, const std::string& text);
  // Every cell from the card settings, and the respect-BIOS switch.
  void Refill();
  // The transfer controls by the connection, then the status.
  void UpdateEnabling();
  void UpdateStatus();
  void Upload();
  void Download();

 private:
  CfgspaceWinCfgSpace();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void OnRespectBios();
  bool AskOnClose();
  void FillRow(int row);
  void EditValue(int row, uint32_t offset, const std::string& text);
  void EditCapability(int row, uint32_t offset, const std::string& text);
  void SetStatusText(const std::string& text);
  void Leds(bool green, bool red);
  void RedrawCell(int row, int column);

  std::span<const CfgRow, kCfgRows> layout_;
  std::string texts_[kCfgRows][2];
  CfgSpaceSource source_;
  std::unique_ptr<Grid> grid_;
};

// The handle keeps, across openings, whether the settings were edited since the last transfer
// (changed) and whether they were written to the card while the window was open (downloaded);
// the target decoder window reads and sets both.
class WinCfgSpaceHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

  bool changed = false;
  bool downloaded = false;

 protected:
  NDWin* Open() override;
};
