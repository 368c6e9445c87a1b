/*
 * Runs the target decoder window: a grid over the decoder table, the buttons and menu entries for
 * transfers, and a status display. The source reports back through ShowMatch and SetCheckResult,
 * which turn its findings into a state; SetState then sets the LEDs, texts and enabled controls
 * from one table. OnInit and Reload must reset the status before they rebuild the source, since
 * the rebuild can report a new one. The changed and downloaded flags sit on the frame's handle and
 * decide which questions are asked at closing.
 */
#include "gui/windows/tdecode_win.h"

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "TDecode.Box";
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kPowerUpEntry = "Write to card as &Power-Up default";
constexpr const char* kStoreQuestion =
    "You have downloaded new target decoder settings. If you want to make them persistent you "
    "have to store them as power up defaults.";

// One row per State value, used as kLooks[state], so the rows must stay in the order of the enum.
// A null text or tip stands for the "No Match" wording, which SetState picks at run time.
struct Look {
  bool yellow, green, red;
  const char* text;
  const char* tip;
  // The controls' state; null: the form's.
  const int* controls;
};
// The order is the buttons for download, power-up and upload, then the menu entries for write,
// read and power-up. So {0, 0, 1, 0, 1, 0} leaves just the upload button and its "Read from card"
// entry usable.
constexpr int kNone[6] = {0, 0, 0, 0, 0, 0}, kAll[6] = {1, 1, 1, 1, 1, 1},
              kAfterPowerUp[6] = {0, 0, 1, 0, 1, 0};
// clang-format off
constexpr Look kLooks[] = {
    {false, false, false, "Application is offline", "Settings only affect your current .vrn file.",
     kNone},
    {true, false, false, "Power Up properties up-to-date. Reboot DUT",
     "In order for your settings to become active, the DUT must be rebooted", kAfterPowerUp},
    {false, true, false, "Match",
     "Settings shown in this window are identical to settings in hardware", nullptr},
    {false, false, true, nullptr, nullptr, kAll},
    {true, false, true, "Transferring data...",
     "Please wait while settings are downloaded to / uploaded from card", nullptr},
    {true, false, true, "Error condition. Please close this window",
     "Error ocurred while Up/Downloading to card", kNone},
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

}  // namespace

// The frame must already have its TDecode handle, since the result is dereferenced at once.
WinTDecodeHandle& TheTDecodeHandle() {
  return *TheFrame->HandleAs<WinTDecodeHandle>(WinKind::TDecode);
}

// With no decoder window open the cast gives null and nothing is done.
void WinTDecodeHandle::Refresh() {
  if (auto* w = dynamic_cast<TdecodeWinTDecode*>(Window())) w->Reload();
}

// The source gets this window as its status sink here, while the grid is made only in OnInit.
TdecodeWinTDecode::TdecodeWinTDecode(const Form& form)
    : NDWin("tdecode", "WinTDecode", nullptr), form_(form), source_(form.makeSource(*this)) {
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

// The grid goes before its source.
TdecodeWinTDecode::~TdecodeWinTDecode() { grid_.reset(); }

void TdecodeWinTDecode::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // This comes before Rebuild, whose report would otherwise be overwritten by the starting state.
  ResetStatus();
  ReadSwitches();
  GridOptions options;
  options.titleColumnWidth = form_.titleColumnWidth;
  options.columnWidth = 90;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("tdSpreadPanel")),
                                 source_.get(), &options, 100, 12);
  // The grid shows the rebuild's messages.
  source_->Rebuild();
  grid_->PostReload();
  GetNamedWgt("PButDld")->SetHelpStr("Download settings to Hardware");
  GetNamedWgt("PButDldPU")->SetHelpStr("Store settings as power-up defaults");
  GetNamedWgt("PButUpload")->SetHelpStr("Upload settings from Hardware");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

void TdecodeWinTDecode::SetState(State state) {
  state_ = state;
  const Look& look = kLooks[state];
  // The named widgets are the unlit LEDs, so each is shown when its colour is off.
  GetNamedWgt("YellowLEDOff")->SetVisible(!look.yellow);
  GetNamedWgt("GreenLEDOff")->SetVisible(!look.green);
  GetNamedWgt("RedLEDOff")->SetVisible(!look.red);
  const bool bios = source_->KeepsBiosProperties();
  NDWgt* text = GetNamedWgt("StatusText");
  text->SetText(look.text ? look.text : bios ? kNoMatchBiosText : kNoMatchText);
  text->SetHelpStr(look.tip ? look.tip : bios ? kNoMatchBiosTip : kNoMatchTip);
  // Rows without controls of their own take them from the form: kMatch has one set, the
  // transferring row the other.
  const int* controls = look.controls     ? look.controls
                        : state == kMatch ? form_.matchControls
                                          : form_.transferringControls;
  const char* buttons[] = {"PButDld", "PButDldPU", "PButUpload"};
  // A negative entry leaves the control as it is, 0 disables it and any other value enables it.
  for (int i = 0; i < 3; ++i)
    if (controls[i] >= 0) GetNamedWgt(buttons[i])->SetEnabled(controls[i] != 0);
  const char* entries[] = {kWriteEntry, kReadEntry, kPowerUpEntry};
  // The entries are found by their label, so the constants must match the menu's texts; one that
  // is not found is skipped.
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (int i = 0; i < 3; ++i)
      if (NDMnu* item = file->FindByLabel(entries[i]); item && controls[3 + i] >= 0)
        item->SetEnabled(controls[3 + i] != 0);
}

bool TdecodeWinTDecode::IsOffline() { return TheFrame->IsOffline() != 0; }

// Online, the window starts in the error state with its controls disabled, and stays there until a
// report moves it on. True means offline.
bool TdecodeWinTDecode::ResetStatus() {
  SetState(IsOffline() ? kOffline : kError);
  return state_ == kOffline;
}

void TdecodeWinTDecode::ShowMatch(bool inSync) {
  // Offline is kept whatever the comparison says, since there is no card to match.
  if (state_ != kOffline) SetState(inSync ? kMatch : kNoMatch);
}

void TdecodeWinTDecode::SetCheckResult(int result) {
  // Done before the offline test, so the config space window follows edits made offline too.
  RefreshConfigSpace();
  if (state_ == kOffline) return;
  // A result of 2 leaves the flag alone, so an edit made before the error still brings up the
  // question at closing.
  if (result == 0 || result == 1) TheTDecodeHandle().changed = result == 1;
  SetState(result == 0 ? kMatch : result == 1 ? kNoMatch : kError);
}

void TdecodeWinTDecode::Reload() {
  ResetStatus();
  ReadSwitches();
  source_->Rebuild();
  // There is no grid before OnInit or after OnTerminate has dropped it.
  if (grid_) grid_->PostReload();
}

// Gives true when the command left no error. The cursor is reset in both cases, so a failed
// transfer does not leave the busy one behind.
bool TdecodeWinTDecode::Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  return ok;
}

void TdecodeWinTDecode::RefreshConfigSpace() {
  if (WinHandle* h = TheFrame->Handle(WinKind::CfgSpace)) h->Refresh();
}

void TdecodeWinTDecode::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  switch (id) {
    case kMenuUpload:
      Upload();
      break;
    case kMenuDownload:
      Download();
      break;
    case kMenuPowerUp:
      DownloadPowerUp();
      break;
    default:
      ChooseStandardMenu(*this, form_.menu, id);
      break;
  }
}

// True lets the window close. Unsaved edits are asked about first, and each answer there returns
// at once, so the power-up question below comes up only when that first one was not needed.
bool TdecodeWinTDecode::AskOnClose() {
  WinTDecodeHandle& handle = TheTDecodeHandle();
  // The flag alone is not enough: in a state such as kMatch or kOffline the question is skipped
  // even if changed is still set.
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
    // Button 0 stores and button 1 just closes. Any other answer keeps the window open and leaves
    // downloaded set, so the question returns at the next attempt.
    if (answer != 0 && answer != 1) return false;
    handle.downloaded = false;
  }
  return true;
}

void TdecodeWinTDecode::OnTerminate(NDWgt* w, NDEvent* ev) {
  // Returning before DefNfy is what keeps the window open. The tests run from left to right, so no
  // question appears while the frame is closing or when the handle says to skip them.
  if (!TheFrame->Closing() && !TheTDecodeHandle().closeWithoutQuestions && !AskOnClose()) return;
  grid_.reset();
  // The box is saved under the key OnInit restores it from, before the default handling ends the
  // window.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}
