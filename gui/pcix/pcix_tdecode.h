// vornx's target decoder window: the decoders the card session reports, transfers through its
// decoder tasks, and the switch that keeps what the system BIOS sets up out of a download.
#pragma once

#include "gui/pcix/pcix_tdecode_source.h"
#include "gui/windows/tdecode_win.h"

class PcixTDecode : public TdecodeWinTDecode {
 public:
  static constexpr StandardMenu kMenu{.close = 104, .help = 111, .about = 112};
  PcixTDecode();

  PcixTDecodeSource& Table() { return static_cast<PcixTDecodeSource&>(Source()); }
  void Upload() override;
  void Download() override;
  void DownloadPowerUp() override;

 protected:
  void ReadSwitches() override;

 private:
  void OnRespectBios();
  bool InSync();
};

class PcixTDecodeHandle : public WinTDecodeHandle {
 public:
  using WinTDecodeHandle::WinTDecodeHandle;

 protected:
  NDWin* Open() override { return TdecodeWinTDecode::Open<PcixTDecode>(); }
};
