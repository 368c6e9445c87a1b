/*
 * Runs the decoder window's transfers and turns their outcome into its state. Both downloads go
 * through TransferAndCheck, which transfers, has the card compare and records the result in the
 * shared decoder handle; an upload transfers and then reloads the table. The handle's downloaded
 * flag is set by a download to the hardware and cleared by one to the power-up store.
 */
#include "gui/classic/classic_tdecode.h"

#include <string>

#include "gui/shell/appframe.h"

namespace {

std::unique_ptr<TDecodeTableSource> MakeSource(TDecodeStatusSink& sink) {
  return std::make_unique<classic::ClassicTDecodeSource>(sink);
}

constexpr TdecodeWinTDecode::Form kTDecodeForm{
    .makeSource = MakeSource,
    .titleColumnWidth = 110,
    .matchControls = {0, 1, 1, 0, 0, 1},
    .transferringControls = {-1, -1, -1, -1, -1, -1},
    .menu = ClassicTDecode::kMenu,
};

}  // namespace

ClassicTDecode::ClassicTDecode() : TdecodeWinTDecode(kTDecodeForm) {}

void ClassicTDecode::TransferAndCheck(const char* command, State noMatchState) {
  SetState(kTransferring);
  if (!Transfer(command)) {
    SetState(kError);
    return;
  }
  TheFrame->SendCommand("TDecoderControl task=upload_check", 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  // No answer counts as in sync. A failed compare command does not, and it ends in noMatchState
  // rather than kError, which is kept for a failed transfer.
  const bool inSync =
      ok && (!CmdAnswer || std::string(CmdAnswer).find("Mismatch") == std::string::npos);
  TheTDecodeHandle().changed = !inSync;
  SetState(inSync ? kMatch : noMatchState);
}

void ClassicTDecode::Download() {
  TransferAndCheck("TDecoderControl task=download_hw", kNoMatch);
  // Only what reached the card is worth the question to store it at closing.
  if (Status() != kError) TheTDecodeHandle().downloaded = true;
}

void ClassicTDecode::DownloadPowerUp() {
  TransferAndCheck("TDecoderControl task=download_pu", kPowerUpStored);
  if (Status() != kError) TheTDecodeHandle().downloaded = false;
}

void ClassicTDecode::Upload() {
  SetState(kTransferring);
  Transfer("TDecoderControl task=upload_hw");
  Reload();
}
