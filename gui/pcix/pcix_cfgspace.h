// vornx's configuration space window: the PCI-X type-0 header with its capability registers (a
// header layout by the card's kind, with headings and blank rows), each register's value and
// changeable bits as the card session's settings hold them; the match from the session, and the
// switch that makes the card respect the system BIOS.
#pragma once

#include <span>

#include "gui/pcix/cfgspace_regs.h"
#include "gui/windows/cfgspace_win.h"

class PcixCfgSpace : public CfgspaceWinCfgSpace {
 public:
  // The entry that reads the cells anew.
  static constexpr int kMenuReread = 101;
  static constexpr StandardMenu kMenu{.close = 104, .help = 111, .about = 112};
  PcixCfgSpace();

  std::span<const CfgRow, kCfgRows> Layout() const { return layout_; }
  std::optional<uint32_t> Offset(int row) const override;
  std::string RowTitle(int row) const override;
  std::string RowName(int row) const override;

 protected:
  void FillRow(int row) override;
  void ReadSwitches() override;
  void EditValue(int row, uint32_t offset, const std::string& text) override;
  void EditCapability(int row, uint32_t offset, const std::string& text) override;
  void ShowMatch() override;
  void OtherMenu(int id) override;
  bool DownloadAndStore() override;
  void StorePowerUp() override;
  bool WantsRebootHint(bool online, bool downloaded) override;

 private:
  void OnRespectBios();

  std::span<const CfgRow, kCfgRows> layout_;
};

class PcixCfgSpaceHandle : public WinCfgSpaceHandle {
 public:
  using WinCfgSpaceHandle::WinCfgSpaceHandle;

 protected:
  NDWin* OpenWindow() override { return CfgspaceWinCfgSpace::Open<PcixCfgSpace>(); }
};
