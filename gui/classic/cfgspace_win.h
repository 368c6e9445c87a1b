// The classic configuration space window: the 64-byte type-0 header that the card presents to
// the system under test, each register's value as the settings hold it and its fixed bits (a
// card setting per register), edited in place; transfers between the settings and the card and
// their match.
#pragma once

#include <memory>
#include <string>

#include "gui/classic/cfgspace_access.h"
#include "gui/shell/winhandle.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndwin.h"

class Grid;

namespace classic {

class CfgspaceWinCfgSpace;

// Rows 1 to 16 are the registers; column 1 the register name, 2 its value, 3 its fixed bits.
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
  ~CfgspaceWinCfgSpace() override;
  // The opening of the handle: the first upload of the card's header, then the window.
  static CfgspaceWinCfgSpace* Open();

  const std::string& CellText(int row, int column) const;
  // The end of an edit: false (and "Syntax Error") when the text is refused.
  bool EditCell(int row, int column, const std::string& text);
  void Refill();
  void UpdateEnabling();
  void UpdateStatus();
  void Upload();
  void Download();
  void Reset();

 private:
  CfgspaceWinCfgSpace();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  bool AskOnClose();
  void EditValue(int row, uint32_t offset, const std::string& text);
  void EditCapability(int row, uint32_t offset, const std::string& text);
  void SetStatusText(const std::string& text);
  void Leds(bool green, bool red);

  std::string texts_[kHeaderRegisters][2];
  CfgSpaceSource source_;
  std::unique_ptr<Grid> grid_;
};

// Keeps across openings whether the settings were edited since the last transfer (changed),
// whether they were written to the card while the window was open (downloaded), and whether
// the card's header is still to be read at a first opening (uploadPending, shared with the
// address map window).
class WinCfgSpaceHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

  bool changed = false;
  bool downloaded = false;
  bool uploadPending = true;

 protected:
  NDWin* Open() override;
};

// The program's handle, or null when it has none of this kind.
WinCfgSpaceHandle* CfgSpaceHandle();

}  // namespace classic
