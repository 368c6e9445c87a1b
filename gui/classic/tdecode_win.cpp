/*
 * Shows how the target decoder settings compare with the card and moves them in either direction.
 * Buttons and menu entries lead to the same three transfer methods, and SetState turns the
 * resulting state into lamps, texts and enabled controls. The row source reports back through
 * ShowMatch and SetCheckResult, so ResetStatus has to come before a rebuild or it would overwrite
 * that report. The flags changed and downloaded live on the window's handle and decide which
 * question is asked at closing.
 */
#include "gui/classic/tdecode_win.h"

#include "gui/classic/tdecode_handle.h"
#include "gui/shell/appframe.h"
#include "gui/shell/mode_win.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace classic {

namespace {

constexpr const char* kBoxKey = "TDecode.Box";
constexpr int kMenuUpload = 101, kMenuDownload = 102, kMenuPowerUp = 103, kMenuClose = 104,
              kMenuMode = 111, kMenuAbout = 123;
// SetState finds the entries by these labels, ampersand included. A label that differs from the
// menu's is not found, and that entry then silently keeps its enabled state.
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kPowerUpEntry = "Write to card as &Power-Up default";
constexpr const char* kStoreQuestion =
    "You have downloaded new target decoder settings. If you want to make them persistent you "
    "have to store them as power up defaults.";

// SetState indexes kLooks with the state, so the rows must stay in the order of the State enum. A
// null text or tip makes SetState choose the wording by FixedBits().
struct Look {
  bool yellow, green, red;
  const char* text;
  const char* tip;
  // PButDld, PButDldPU, PButUpload and the three "&File" entries; -1 leaves one as it is.
  int controls[6];
};
// clang-format off
constexpr Look kLooks[] = {
    {false, false, false, "Application is offline", "Settings only affect your current .vrn file.",
     {0, 0, 0, 0, 0, 0}},
    {true, false, false, "Power Up properties up-to-date. Reboot DUT",
     "In order for your settings to become active, the DUT must be rebooted", {0, 0, 1, 0, 1, 0}},
    {false, true, false, "Match",
     "Settings shown in this window are identical to settings in hardware", {0, 1, 1, 0, 0, 1}},
    {false, false, true, nullptr, nullptr, {1, 1, 1, 1, 1, 1}},
    {true, false, true, "Transferring data...",
     "Please wait while settings are downloaded to / uploaded from card", {-1, -1, -1, -1, -1, -1}},
    {true, false, true, "Error condition. Please close this window",
     "Error ocurred while Up/Downloading to card", {0, 0, 0, 0, 0, 0}},
};
// clang-format on
constexpr const char* kNoMatchBiosText =
    "No Match. Download will not store BIOS-relevant properties";
constexpr const char* kNoMatchBiosTip =
    "No Match.\nUpload gets Hardware settings,\nDownload will only set Properties not seen by "
    "BIOS\nDownload Power-Up stores as defaults;";
constexpr const char* kNoMatchText = "No Match.";
constexpr const char* kNoMatchTip =
    "No Match.\nUpload gets Hardware settings,\nDownload stores settings into Hardware\nDownload "
    "Power-Up stores as default values";

WinTDecodeHandle& Handle() { return *TDecodeHandle(); }

// True when the command went through: CheckCmdError() returns nonzero for success. The cursor is
// reset on both outcomes.
bool Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  return ok;
}

}  // namespace

TdecodeWinTDecode* TdecodeWinTDecode::Open() {
  auto* w = new TdecodeWinTDecode;
  w->Show();
  return w;
}

// source_ receives the window as its status sink while the window is still being built; the first
// rebuild waits until OnInit.
TdecodeWinTDecode::TdecodeWinTDecode() : NDWin("tdecode", "WinTDecode", nullptr), source_(*this) {
  SetWgtNfyHandler(this, NDNfy::Init, &TdecodeWinTDecode::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &TdecodeWinTDecode::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &TdecodeWinTDecode::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButDld"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Download(); });
  SetWgtNfyHandler(GetNamedWgt("PButDldPU"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { DownloadPowerUp(); });
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Upload(); });
}

// Defined here because unique_ptr needs the complete Grid type, which the header only declares.
// The grid goes first, as it holds a pointer to source_.
TdecodeWinTDecode::~TdecodeWinTDecode() { grid_.reset(); }

void TdecodeWinTDecode::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  ResetStatus();
  GridOptions options;
  options.titleColumnWidth = 110;
  options.columnWidth = 90;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("tdSpreadPanel")),
                                 &source_, &options, 100, 12);
  // The grid shows the rebuild's messages.
  source_.Rebuild();
  grid_->PostReload();
  GetNamedWgt("PButDld")->SetHelpStr("Download settings to Hardware");
  GetNamedWgt("PButDldPU")->SetHelpStr("Store settings as power-up defaults");
  GetNamedWgt("PButUpload")->SetHelpStr("Upload settings from Hardware");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

// The single place where state_ changes after construction, so the lamps, texts and controls
// cannot drift from it.
void TdecodeWinTDecode::SetState(State state) {
  state_ = state;
  const Look& look = kLooks[state];
  // The "Off" widgets are the dark lamps: hiding one makes its lamp appear lit.
  GetNamedWgt("YellowLEDOff")->SetVisible(!look.yellow);
  GetNamedWgt("GreenLEDOff")->SetVisible(!look.green);
  GetNamedWgt("RedLEDOff")->SetVisible(!look.red);
  const bool bios = !source_.FixedBits();
  NDWgt* text = GetNamedWgt("StatusText");
  text->SetText(look.text ? look.text : bios ? kNoMatchBiosText : kNoMatchText);
  text->SetHelpStr(look.tip ? look.tip : bios ? kNoMatchBiosTip : kNoMatchTip);
  const char* buttons[] = {"PButDld", "PButDldPU", "PButUpload"};
  // During a transfer all six values are -1, so the controls keep what the state before it gave
  // them.
  for (int i = 0; i < 3; ++i)
    if (look.controls[i] >= 0) GetNamedWgt(buttons[i])->SetEnabled(look.controls[i] != 0);
  const char* entries[] = {kWriteEntry, kReadEntry, kPowerUpEntry};
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (int i = 0; i < 3; ++i)
      if (NDMnu* item = file->FindByLabel(entries[i]); item && look.controls[3 + i] >= 0)
        item->SetEnabled(look.controls[3 + i] != 0);
}

bool TdecodeWinTDecode::IsOffline() { return TheFrame->IsOffline() != 0; }

// Online it starts from kError, whose row disables every control, until a report replaces it.
bool TdecodeWinTDecode::ResetStatus() {
  SetState(IsOffline() ? kOffline : kError);
  return state_ == kOffline;
}

// An offline window ignores the comparison, because its settings have no card to match.
void TdecodeWinTDecode::ShowMatch(bool inSync) {
  if (state_ != kOffline) SetState(inSync ? kMatch : kNoMatch);
}

// 0 is a match and 1 a mismatch; another value shows kError and leaves changed as it was. The
// configuration space window is refreshed first, even when offline.
void TdecodeWinTDecode::SetCheckResult(int result) {
  if (WinHandle* h = TheFrame->Handle(WinKind::CfgSpace)) h->Refresh();
  if (state_ == kOffline) return;
  if (result == 0 || result == 1) Handle().changed = result == 1;
  SetState(result == 0 ? kMatch : result == 1 ? kNoMatch : kError);
}

void TdecodeWinTDecode::Reload() {
  ResetStatus();
  source_.Rebuild();
  // There is no grid before OnInit has made it or after OnTerminate has dropped it.
  if (grid_) grid_->PostReload();
}

// A failed transfer returns before the compare, so changed keeps its value. Download passes
// kNoMatch for a remaining difference, DownloadPowerUp passes kPowerUpStored, since stored
// defaults only take effect after a reboot.
void TdecodeWinTDecode::TransferAndCheck(const char* command, State noMatchState) {
  SetState(kTransferring);
  if (!Transfer(command)) {
    SetState(kError);
    return;
  }
  TheFrame->SendCommand("TDecoderControl task=upload_check", 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  // The compare reports differences in its answer text: "std1.size.Mismatch" counts as a mismatch,
  // while no answer at all counts as in sync. A compare command that fails is treated as a
  // mismatch.
  const bool inSync =
      ok && (!CmdAnswer || std::string(CmdAnswer).find("Mismatch") == std::string::npos);
  Handle().changed = !inSync;
  SetState(inSync ? kMatch : noMatchState);
}

void TdecodeWinTDecode::Download() {
  TransferAndCheck("TDecoderControl task=download_hw", kNoMatch);
  // Only what reached the card is worth the question to store it at closing.
  if (state_ != kError) Handle().downloaded = true;
}

void TdecodeWinTDecode::DownloadPowerUp() {
  TransferAndCheck("TDecoderControl task=download_pu", kPowerUpStored);
  // Once stored as defaults, the settings no longer need the question at closing.
  if (state_ != kError) Handle().downloaded = false;
}

// Ends in Reload instead of a compare, because the rows themselves have to be read again.
// ResetStatus in there also replaces the transferring state.
void TdecodeWinTDecode::Upload() {
  SetState(kTransferring);
  Transfer("TDecoderControl task=upload_hw");
  Reload();
}

void TdecodeWinTDecode::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuUpload:
      Upload();
      break;
    case kMenuDownload:
      Download();
      break;
    case kMenuPowerUp:
      DownloadPowerUp();
      break;
    case kMenuClose:
      // Takes the same path as any other close request, so OnTerminate can still ask its
      // questions.
      RequestTerminate();
      break;
    case kMenuMode:
      ModeWinMode::Open(ModeWinMode::kAnalyzer);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

// Returns whether the window may close. An answer to the first question settles it: choosing
// Download there closes without the store question, although Download sets downloaded.
bool TdecodeWinTDecode::AskOnClose() {
  WinTDecodeHandle& handle = Handle();
  // After kPowerUpStored changed may still be true, but the settings are already on the card as
  // defaults, so that state is not listed.
  if (handle.changed && (state_ == kNoMatch || state_ == kTransferring || state_ == kError)) {
    switch (AddmapMessageClose::Run()) {
      case AddmapMessageClose::kDownload:
        Download();
        return true;
      case AddmapMessageClose::kDownloadStore:
        DownloadPowerUp();
        return true;
      case AddmapMessageClose::kClose:
        return true;
      default:
        return false;
    }
  }
  if (handle.downloaded) {
    const int answer = ShowMessage(kStoreQuestion, "Store", "Close", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer == 0) DownloadPowerUp();
    // 0 is Store and 1 is Close. Any other answer keeps the window open and downloaded set, so the
    // next attempt asks again.
    if (answer != 0 && answer != 1) return false;
    handle.downloaded = false;
  }
  return true;
}

// Returning without DefNfy is what keeps the window open. The questions are skipped when the whole
// application closes or the handle asks for it.
void TdecodeWinTDecode::OnTerminate(NDWgt* w, NDEvent* ev) {
  if (!TheFrame->Closing() && !Handle().closeWithoutQuestions && !AskOnClose()) return;
  grid_.reset();
  // The position is saved before DefNfy carries out the close.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

}  // namespace classic
