/*
 * Runs the target decoder window's transfers between settings and card, and its switch for
 * respecting the BIOS. A transfer sets the window state, sends a decoder task and then compares
 * both sides through InSync, whose result decides the state shown and the handle's changed flag.
 * The downloaded flag records whether closing should offer to store the decoders.
 */
#include "gui/pcix/pcix_tdecode.h"

#include "gui/pcix/cfgspace_regs.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kStoreWarning =
    "This will reset your settings to default.You may choose Cancel and store your "
    "settingsfrom the file menu first";

// The caller owns the new source; the source reports to the sink by reference, so the sink must
// outlive it.
std::unique_ptr<TDecodeTableSource> MakeSource(TDecodeStatusSink& sink) {
  return std::make_unique<PcixTDecodeSource>(sink);
}

constexpr TdecodeWinTDecode::Form kTDecodeForm{
    .makeSource = MakeSource,
    .titleColumnWidth = 130,
    .matchControls = {1, 1, 1, 1, 1, 1},
    .transferringControls = {0, 0, 0, 0, 0, 0},
    .menu = PcixTDecode::kMenu,
};

bool RespectsBios() { return ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0; }

}  // namespace

PcixTDecode::PcixTDecode() : TdecodeWinTDecode(kTDecodeForm) {
  SetWgtNfyHandler(GetNamedWgt("CButRespectBIOS"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnRespectBios(); });
}

void PcixTDecode::ReadSwitches() {
  static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->SetValue(RespectsBios());
}

// Returns false also when the check fails or gives no answer, so an unknown state is treated as a
// difference.
bool PcixTDecode::InSync() {
  TheFrame->SendCommand("TDecoderControl task=dec_checkmatch", 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  // The session answers 1 when the settings and the card differ.
  return ok && CmdAnswer && ParseRadixNumber(CmdAnswer, nullptr, 0) == 0;
}

void PcixTDecode::Download() {
  SetState(kTransferring);
  if (!Transfer("TDecoderControl task=dec_prog")) {
    SetState(kError);
  } else {
    const bool inSync = InSync();
    TheTDecodeHandle().changed = !inSync;
    SetState(inSync ? kMatch : kNoMatch);
    // Only what reached the card is worth the question to store it at closing.
    TheTDecodeHandle().downloaded = true;
  }
  // Runs after a failed transfer too, so the windows are refreshed in both cases.
  RefreshConfigSpace();
  Reload();
}

void PcixTDecode::DownloadPowerUp() {
  // Asks before anything is sent; any answer but the first button leaves card and settings alone.
  if (ShowMessage(kStoreWarning, "Continue", "Cancel") != 0) {
    AppFrame::SetCursorAll(false);
    return;
  }
  AppFrame::SetCursorAll(false);
  SetState(kTransferring);
  if (!StoreDecoderPowerUp()) {
    SetState(kError);
    return;
  }
  const bool inSync = InSync();
  TheTDecodeHandle().changed = !inSync;
  // A remaining difference is shown as stored for power-up here, not as a plain mismatch as in
  // Download.
  SetState(inSync ? kMatch : kPowerUpStored);
  // The decoders are now stored, so closing need not ask about it.
  TheTDecodeHandle().downloaded = false;
  RefreshConfigSpace();
}

void PcixTDecode::Upload() {
  SetState(kTransferring);
  Transfer("TDecoderControl task=dec_read");
  Reload();
  RefreshConfigSpace();
}

void PcixTDecode::OnRespectBios() {
  const bool on = static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->QueryValue();
  // Skips the write and both refreshes when the session already holds this value.
  if (on == RespectsBios()) return;
  ConfigRegTask("CONF_SETRESPECTBIOS", 0, on ? 1 : 0);
  RefreshConfigSpace();
  Reload();
}
