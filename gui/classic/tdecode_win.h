// The classic target decoder window: the card's decoders in a table, their match with the
// card, and the transfers to the card, to the card as power-up defaults, and back from it.
#pragma once

#include <memory>

#include "gui/classic/tdecode_source.h"
#include "platform/ndtk/ndwin.h"

class Grid;

namespace classic {

class TdecodeWinTDecode : public NDWin, public TDecodeStatusSink {
 public:
  static constexpr const char* kFullName = "tdecode.WinTDecode";
  enum State { kOffline, kPowerUpStored, kMatch, kNoMatch, kTransferring, kError };
  static TdecodeWinTDecode* Open();
  ~TdecodeWinTDecode() override;

  TDecodeTableSource& Source() { return source_; }
  int Status() const { return state_; }
  // State 0 offline, else 5 until the rebuild says otherwise; true when offline.
  bool ResetStatus();
  bool IsOffline() override;
  void ShowMatch(bool inSync) override;
  void SetCheckResult(int result) override;
  void Reload();
  void Upload();
  void Download();
  void DownloadPowerUp();

 private:
  TdecodeWinTDecode();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  bool AskOnClose();
  void SetState(State state);
  // A transfer and the compare after it: 5 after an error, else noMatchState or 2.
  void TransferAndCheck(const char* command, State noMatchState);

  TDecodeTableSource source_;
  std::unique_ptr<Grid> grid_;
  State state_ = kError;
};

}  // namespace classic
