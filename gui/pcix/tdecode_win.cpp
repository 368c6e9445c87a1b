/*
 * Shows the target decoders in a grid and moves their settings between the session and the card.
 * One state value drives the LEDs, the status text, the buttons and the menu entries, and SetState
 * is the one place that changes it. The table source gets the window as its status sink and
 * reports through ShowMatch and SetCheckResult. A transfer shows kTransferring, sends its command,
 * and then settles the state by a comparison with the card, a rebuild of the table, or both. The
 * flags changed and downloaded live in the window's handle, and AskOnClose reads them to choose
 * its question.
 */
#include "gui/pcix/tdecode_win.h"

#include "gui/pcix/cfgspace_regs.h"
#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "gui/widgets/grid.h"
#include "gui/windows/addmap_close.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "TDecode.Box";
// OnMenu compares these with the id of the chosen entry, so they must agree with the ids in the
// menu's layout.
constexpr int kMenuUpload = 101, kMenuDownload = 102, kMenuPowerUp = 103, kMenuClose = 104,
              kMenuHelp = 111, kMenuAbout = 112;
// SetState looks the entries up by these labels, ampersand included. An entry whose label is not
// found is skipped without a message, so a renamed entry would simply stop following the state.
constexpr const char* kWriteEntry = "&Write to card";
constexpr const char* kReadEntry = "&Read from card";
constexpr const char* kPowerUpEntry = "Write to card as &Power-Up default";
constexpr const char* kStoreWarning =
    "This will reset your settings to default.You may choose Cancel and store your "
    "settingsfrom the file menu first";
constexpr const char* kStoreQuestion =
    "You have downloaded new target decoder settings. If you want to make them persistent you "
    "have to store them as power up defaults.";

// What the window shows in one state. kLooks is indexed by the State value, so its rows must keep
// the order of that enum. Null text and tip, as in the kNoMatch row, mean that SetState picks the
// wording by the BIOS setting.
struct Look {
  bool yellow, green, red;
  const char* text;
  const char* tip;
  // PButDld, PButDldPU, PButUpload and the three "&File" entries: -1 leaves it as it is.
  int dld, dldPU, upload, write, read, powerUp;
};
// clang-format off
constexpr Look kLooks[] = {
    {false, false, false, "Application is offline", "Settings only affect your current .vrn file.",
     0, 0, 0, 0, 0, 0},
    {true, false, false, "Power Up properties up-to-date. Reboot DUT",
     "In order for your settings to become active, the DUT must be rebooted", 0, 0, 1, 0, 1, 0},
    {false, true, false, "Match",
     "Settings shown in this window are identical to settings in hardware", 1, 1, 1, 1, 1, 1},
    {false, false, true, nullptr, nullptr, 1, 1, 1, 1, 1, 1},
    {true, false, true, "Transferring data...",
     "Please wait while settings are downloaded to / uploaded from card", 0, 0, 0, 0, 0, 0},
    {true, false, true, "Error condition. Please close this window",
     "Error ocurred while Up/Downloading to card", 0, 0, 0, 0, 0, 0},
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

// The result is dereferenced unchecked: the frame must have a TDecode handle whenever this is
// called.
WinTDecodeHandle& TheHandle() { return *TheFrame->HandleAs<WinTDecodeHandle>(WinKind::TDecode); }

void RefreshConfigSpace() {
  if (WinHandle* h = TheFrame->Handle(WinKind::CfgSpace)) h->Refresh();
}

// CheckCmdError returns non-zero when the command went well. The cursor is reset on both outcomes,
// after the result has been taken.
bool Transfer(const char* command) {
  TheFrame->SendCommand(command, 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  return ok;
}

}  // namespace

void WinTDecodeHandle::Refresh() {
  // The cast of a null window gives null, so a refresh without an open window does nothing.
  if (auto* w = dynamic_cast<TdecodeWinTDecode*>(Window())) w->Reload();
}

TdecodeWinTDecode* TdecodeWinTDecode::Open() {
  auto* w = new TdecodeWinTDecode;
  w->Show();
  return w;
}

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
  SetWgtNfyHandler(GetNamedWgt("CButRespectBIOS"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { OnRespectBios(); });
}

// The grid goes before its source.
TdecodeWinTDecode::~TdecodeWinTDecode() { grid_.reset(); }

void TdecodeWinTDecode::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  ResetStatus();
  static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))
      ->SetValue(ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0);
  GridOptions options;
  options.titleColumnWidth = 130;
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

void TdecodeWinTDecode::SetState(State state) {
  state_ = state;
  const Look& look = kLooks[state];
  // The widgets named here are the unlit LEDs, hence the negation. In kTransferring yellow and red
  // are lit, so YellowLEDOff and RedLEDOff are hidden and GreenLEDOff is shown.
  GetNamedWgt("YellowLEDOff")->SetVisible(!look.yellow);
  GetNamedWgt("GreenLEDOff")->SetVisible(!look.green);
  GetNamedWgt("RedLEDOff")->SetVisible(!look.red);
  const bool bios = source_.RespectsBios();
  NDWgt* text = GetNamedWgt("StatusText");
  text->SetText(look.text ? look.text : bios ? kNoMatchBiosText : kNoMatchText);
  text->SetHelpStr(look.tip ? look.tip : bios ? kNoMatchBiosTip : kNoMatchTip);
  const std::pair<const char*, int> buttons[] = {
      {"PButDld", look.dld}, {"PButDldPU", look.dldPU}, {"PButUpload", look.upload}};
  for (const auto& [name, on] : buttons) GetNamedWgt(name)->SetEnabled(on != 0);
  const std::pair<const char*, int> entries[] = {
      {kWriteEntry, look.write}, {kReadEntry, look.read}, {kPowerUpEntry, look.powerUp}};
  if (NDMnu* file = QueryMBar()->FindByLabel("&File"))
    for (const auto& [label, on] : entries)
      if (NDMnu* item = file->FindByLabel(label)) item->SetEnabled(on != 0);
}

bool TdecodeWinTDecode::ResetStatus() {
  SetState(TheFrame->IsOffline() ? kOffline : kError);
  return state_ == kOffline;
}

void TdecodeWinTDecode::ShowMatch(bool inSync) {
  // While offline a comparison result is dropped, so the offline look stays.
  if (state_ != kOffline) SetState(inSync ? kMatch : kNoMatch);
}

// Takes 0 as match, 1 as different and anything else as an error. An error leaves the changed flag
// alone, because it says nothing about a difference: 1 sets the flag and shows kNoMatch, while 2
// just shows kError. The config space window is refreshed before the offline check, so that
// happens offline too.
void TdecodeWinTDecode::SetCheckResult(int result) {
  RefreshConfigSpace();
  if (state_ == kOffline) return;
  if (result == 0 || result == 1) TheHandle().changed = result == 1;
  SetState(result == 0 ? kMatch : result == 1 ? kNoMatch : kError);
}

void TdecodeWinTDecode::Reload() {
  ResetStatus();
  static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))
      ->SetValue(ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0);
  source_.Rebuild();
  // There is no grid before OnInit has made it, nor after OnTerminate has dropped it.
  if (grid_) grid_->PostReload();
}

// Asks the session to compare the settings with the card. A failed command or a missing answer
// counts as not in sync, so a match is reported only on a clear 0.
bool TdecodeWinTDecode::InSync() {
  TheFrame->SendCommand("TDecoderControl task=dec_checkmatch", 1);
  const bool ok = TheFrame->CheckCmdError() != 0;
  AppFrame::SetCursorAll(false);
  // The session answers 1 when the settings and the card differ.
  return ok && CmdAnswer && StrToULong(CmdAnswer, nullptr, 0) == 0;
}

void TdecodeWinTDecode::Download() {
  SetState(kTransferring);
  if (!Transfer("TDecoderControl task=dec_prog")) {
    SetState(kError);
  } else {
    // A successful download need not end in a match: with the BIOS setting on, BIOS-relevant
    // properties are not stored. So the flag follows a new comparison and not the success of the
    // command.
    const bool inSync = InSync();
    TheHandle().changed = !inSync;
    SetState(inSync ? kMatch : kNoMatch);
    // Only what reached the card is worth the question to store it at closing.
    TheHandle().downloaded = true;
  }
  RefreshConfigSpace();
  // Reload begins with ResetStatus, so the state set above is replaced and the rebuild has the
  // last word on the look.
  Reload();
}

void TdecodeWinTDecode::DownloadPowerUp() {
  // ShowMessage answers with the position of the pressed button, so 0 is Continue and anything
  // else gives up.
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
  TheHandle().changed = !inSync;
  // Stored defaults become active with a reboot of the DUT, so a difference is expected here and
  // gets its own state instead of kNoMatch. No Reload follows, as it would replace that state.
  SetState(inSync ? kMatch : kPowerUpStored);
  // The settings are stored as defaults now, so closing has no reason to offer it again.
  TheHandle().downloaded = false;
  RefreshConfigSpace();
}

void TdecodeWinTDecode::Upload() {
  SetState(kTransferring);
  Transfer("TDecoderControl task=dec_read");
  // The final state comes from the reset and rebuild in here, not from Transfer's result.
  Reload();
  RefreshConfigSpace();
}

void TdecodeWinTDecode::OnRespectBios() {
  const bool on = static_cast<NDButton*>(GetNamedWgt("CButRespectBIOS"))->QueryValue();
  // The session already holds this value, so there is nothing to send or rebuild.
  if (on == (ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0)) return;
  ConfigRegTask("CONF_SETRESPECTBIOS", 0, on ? 1 : 0);
  RefreshConfigSpace();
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
      RequestTerminate();
      break;
    case kMenuHelp:
      ShowHelpOnWin(*this);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

// Returns true when the window may close. Every choice in the first dialog returns at once, so the
// question about storing comes up only when the first was not needed, for instance after a
// download that ended in a match.
bool TdecodeWinTDecode::AskOnClose() {
  WinTDecodeHandle& handle = TheHandle();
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
    // The answers are 0 for Store, 1 for Close and 2 for Cancel. Cancel keeps the window open and
    // leaves downloaded set, so the next attempt to close asks again.
    if (answer != 0 && answer != 1) return false;
    handle.downloaded = false;
  }
  return true;
}

void TdecodeWinTDecode::OnTerminate(NDWgt* w, NDEvent* ev) {
  // Returning before DefNfy keeps the window open. When the whole frame is closing, the user is
  // not asked.
  if (!TheFrame->Closing() && !AskOnClose()) return;
  grid_.reset();
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}
