// vornx's target decoder window: the card's decoders in a table, their match with the card,
// and the transfers to the card, to the card as power-up defaults, and back from it.
#pragma once

#include <memory>

#include "gui/pcix/tdecode_source.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class Grid;

class TdecodeWinTDecode : public NDWin, public TDecodeStatusSink {
 public:
  static constexpr const char* kFullName = "tdecode.WinTDecode";
  enum State { kOffline, kPowerUpStored, kMatch, kNoMatch, kTransferring, kError };
  static TdecodeWinTDecode* Open();
  ~TdecodeWinTDecode() override;

  TDecodeTableSource& Source() { return source_; }
  int Status() const { return state_; }
  // Offline gives state 0, else 5 (until the next rebuild says otherwise); true when offline.
  bool ResetStatus();
  void ShowMatch(bool inSync) override;
  void SetCheckResult(int result) override;
  // Status reset and a full rebuild of the table.
  void Reload();
  void Upload();
  void Download();
  void DownloadPowerUp();

 private:
  TdecodeWinTDecode();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void OnRespectBios();
  bool AskOnClose();
  void SetState(State state);
  bool InSync();

  TDecodeTableSource source_;
  std::unique_ptr<Grid> grid_;
  State state_ = kError;
};

class WinTDecodeHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

  bool changed = false;
  bool downloaded = false;

 protected:
  NDWin* Open() override { return TdecodeWinTDecode::Open(); }
};
