// The classic configuration space window: the 64-byte type-0 header that the card presents to
// the system under test, each register's value as the settings hold it and its fixed bits (a
// card setting per register); the match from comparing the card's header with the settings'.
#pragma once

#include "gui/windows/cfgspace_win.h"

namespace classic {

class ClassicCfgSpace : public CfgspaceWinCfgSpace {
 public:
  // The entry that resets the header to its defaults.
  static constexpr int kMenuReset = 101;
  static constexpr StandardMenu kMenu{.close = 104, .about = 123, .mode = 111};
  ClassicCfgSpace();
  // The opening of the handle: the first upload of the card's header, then the window.
  static ClassicCfgSpace* Open();

  std::optional<uint32_t> Offset(int row) const override;
  std::string RowTitle(int row) const override;
  std::string RowName(int row) const override;
  void Reset();

 protected:
  void FillRow(int row) override;
  void EditValue(int row, uint32_t offset, const std::string& text) override;
  void EditCapability(int row, uint32_t offset, const std::string& text) override;
  void ShowMatch() override;
  void OtherMenu(int id) override;
  bool DownloadAndStore() override;
  void StorePowerUp() override;
  bool WantsRebootHint(bool online, bool downloaded) override;
};

// Keeps besides whether the card's header is still to be read at a first opening
// (uploadPending, shared with the address map window).
class ClassicCfgSpaceHandle : public ::WinCfgSpaceHandle {
 public:
  using ::WinCfgSpaceHandle::WinCfgSpaceHandle;
  void Refresh() override;

  bool uploadPending = true;

 protected:
  NDWin* OpenWindow() override { return ClassicCfgSpace::Open(); }
};

// The program's handle, or null when it has none of this kind.
ClassicCfgSpaceHandle* CfgSpaceHandle();

}  // namespace classic
