/*
 * Runs the timing checker window and its modal time dialog. Opening checks the calibration bit,
 * loads the signal table, compares the stored settings with the card and then reads the error
 * words. Masks and status texts live in the handle's table, while the times live in the window's
 * text fields. Signal data goes through TheFrame's commands, with results in CmdAnswer and
 * CmdError; times, reset and the opening check go through TheTcSession(). While invalid_ is set,
 * mask changes stay in the program and the status column shows "?".
 */
#include "gui/classic/tchecker_win.h"

#include <algorithm>
#include <cstdlib>

#include "gui/classic/tc_session.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "ProtocolChecker.Box";
// kCols counts the columns after column 0, so the last column has index 3 and kTitles, indexed by
// column, needs four entries.
constexpr int kMaskCol = 2, kCols = 3;
constexpr const char* kTitles[] = {"", "Signal", "Mask", "Status"};
// This is a mask and not a bit number: the value 2 tests bit 1 of the word read with
// kConditionTask.
constexpr uint32_t kCalibrationBit = 2;
constexpr int kConditionTask = 7;
constexpr const char* kNotCalibrated =
    "Error: Timing check cannot be performed.\nEither your testcard is not calibrated\n"
    "or the PCI frequency has changed (try to reset to default)";
constexpr const char* kDiffers =
    "Timing Checker Window:\nYour settings differ from the card settings.\n"
    "Shall I write your current settings to the card or read current settings from the card ?";
constexpr const char* kOfflineClear =
    "Cannot access card in Offline/Demo mode.\n"
    "Please select a connection in the testcard configuration window.";
constexpr const char* kOfflineRead =
    "Cannot read from card in Offline/Demo mode.\n"
    "Please select a connection in the testcard configuration window.";
constexpr const char* kReadFailed =
    "ERROR: Could not read from card.\nPlease check your connection and try again.";
constexpr const char* kWindowUnit = " psec  (PCI standard)";
constexpr const char* kDialogUnit = " psec  (PCI Standard)";
constexpr int kRed = 2, kYellow = 5, kGreen = 3, kBlack = 0;

// Text that came with an error is dropped here. A caller that must tell a failure from a result
// has to test CmdError itself, before the next command.
std::string Answer() { return CmdAnswer && !CmdError ? CmdAnswer : ""; }

int Number(const std::string& text) { return int(std::strtol(text.c_str(), nullptr, 10)); }

std::string MaskSetting(const ObsRule& signal) {
  TheFrame->Send(0, "GetVrnProp(property=\"TimingChecker.TCMask[%s]\")", signal.name);
  return Answer();
}

int TimeSetting(bool setup) {
  if (setup)
    TheFrame->SendCommand("GetVrnProp(property=\"TimingChecker.SetupTime\")");
  else
    TheFrame->SendCommand("GetVrnProp(property=\"TimingChecker.HoldTime\")");
  return Number(Answer());
}

// The card's mask answer of a signal; on an error CmdError tells.
std::string ReadCardMask(const ObsRule& signal) {
  TheFrame->Send(0, "read_tc_mask(tcsig=%d)", int(signal.number));
  return Answer();
}

}  // namespace

// Replaces the whole table, so masks and status texts from the last opening are gone and no
// reference to an old entry may be kept across this call. CompareWithCard() fills the masks again.
void WinTCheckerHandle::ReadSignalList() {
  TheFrame->SendCommand("get_tc_siglist()");
  signals_ = ParseRuleList(Answer());
}

NDWin* WinTCheckerHandle::Open() { return TcheckerWinTChecker::Open(); }

// The window is created only after the condition word was read without an error. If the
// calibration bit is set while online, the user must choose "Reset" (answer 0) and reset_tc() must
// succeed; otherwise the result is null and no window exists.
TcheckerWinTChecker* TcheckerWinTChecker::Open() {
  uint32_t condition = 0;
  if (!CheckSessionError(TheTcSession().read_tc_status(kConditionTask, &condition))) return nullptr;
  if (!TheFrame->IsOffline() && (condition & kCalibrationBit)) {
    const int answer = ShowMessage(kNotCalibrated, "Reset", "Cancel");
    AppFrame::SetCursorAll(false);
    if (answer != 0 || !CheckSessionError(TheTcSession().reset_tc())) return nullptr;
  }
  auto* w = new TcheckerWinTChecker;
  w->Show();
  return w;
}

// Only looks up widgets and registers handlers; loading the data waits for the Init notification.
// The handle belongs to the program, so the window just borrows it and its signal table.
TcheckerWinTChecker::TcheckerWinTChecker()
    : NDWin("tchecker", "WinTChecker", nullptr),
      handle_(TheFrame->HandleAs<WinTCheckerHandle>(WinKind::TChecker)),
      list_(static_cast<NDLBox*>(GetNamedWgt("LBoxRules"))) {
  for (const char* name : {"PanelTimes", "TAreaHz", "TAreaRulVio"}) GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &TcheckerWinTChecker::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &TcheckerWinTChecker::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &TcheckerWinTChecker::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButEdit"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { EditTimes(); });
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ClearErrors(); });
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ReadErrors(); });
  SetWgtNfyHandler(list_, NDNfy::CellClick, &TcheckerWinTChecker::OnCellClick);
  SetWgtNfyHandler(list_, NDNfy::DrawCell, &TcheckerWinTChecker::OnDrawCell);
}

// The order matters. The signal list must be there before the rows are counted, and the bus speed
// before CompareWithCard(), whose SetTimes() picks the setup label by that speed. UpdateStatus()
// comes after the comparison because it needs the masks and the final invalid_ flag.
void TcheckerWinTChecker::OnInit(NDWgt*, NDEvent*) {
  SetInvalid(false);
  handle_->ReadSignalList();
  list_->SetCounts(int(Signals().size()), kCols);
  list_->SetTitleExt(22, 0);
  list_->SetColWidths(1, 1, 200);
  list_->SetColWidths(2, 2, 90);
  ReadBusSpeed();
  GetNamedWgt("PButClear")->SetHelpStr("Clears and Reads accumulated error (Status-column)");
  GetNamedWgt("PButUpload")->SetHelpStr("Re-Reads accumulated error (Status-column)");
  GetNamedWgt("PButEdit")->SetHelpStr("Press to change the Setup- and Hold Time");
  CompareWithCard();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  UpdateStatus();
  TheFrame->SetWinTitle(this, 0);
}

// Stores the masks and times while the text fields can still be read, so the default handling
// comes last. For masks changed by SetAllMasks() this loop is the step that puts them into the
// settings.
void TcheckerWinTChecker::OnTerminate(NDWgt* w, NDEvent* ev) {
  if (list_->IsEditing()) list_->AbortEdit();
  for (const ObsRule& signal : Signals()) WriteMaskSetting(signal);
  TheFrame->Send(0, "SetVrnProp(property=\"TimingChecker.SetupTime\",value=\"%d\")", SetupTime());
  TheFrame->Send(0, "SetVrnProp(property=\"TimingChecker.HoldTime\",value=\"%d\")", HoldTime());
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

// Flag and panel text change together here, so other code should not assign invalid_ directly. The
// status column and the error count follow only at the next UpdateStatus().
void TcheckerWinTChecker::SetInvalid(bool flag) {
  invalid_ = flag;
  GetNamedWgt("PanelStatus")->SetText(flag ? "Status: Invalid Data" : "Status");
}

void TcheckerWinTChecker::SetBusSpeed(uint32_t hz) {
  busSpeed_ = hz;
  speedText_ = BusSpeedText(hz);
  GetNamedWgt("STEdBusSpeed")->SetText(speedText_);
}

void TcheckerWinTChecker::ReadBusSpeed() {
  TheFrame->SendCommand("SystemInfo(infotyp=speed)");
  if (!TheFrame->CheckCmdError()) {
    // The former speed stays in use after an error; before any successful read that is the
    // 33333333 Hz set in the class.
    SetInvalid(true);
    return;
  }
  SetBusSpeed(uint32_t(std::strtoul(Answer().c_str(), nullptr, 10)));
}

// The labels depend on the default only. At 33333333 Hz a setup time of 7000 gets the label with
// "PCI standard" and 6750 gets the plain one; for the hold time 0 is the default at any speed.
void TcheckerWinTChecker::SetTimes(int setup, int hold) {
  GetNamedWgt("STEdSetupTime")->SetText(std::to_string(setup));
  GetNamedWgt("STEdHoldTime")->SetText(std::to_string(hold));
  GetNamedWgt("TAreaPikoSec1")
      ->SetText(TimingUnit(setup, SetupRange(busSpeed_, setup), kWindowUnit));
  GetNamedWgt("TAreaPikoSec")->SetText(TimingUnit(hold, HoldRange(hold), kWindowUnit));
}

// The text field is the window's only copy of the time, so whatever SetTimes() wrote last is what
// gets edited and stored.
int TcheckerWinTChecker::SetupTime() const {
  return Number(GetNamedWgt("STEdSetupTime")->QueryText());
}

int TcheckerWinTChecker::HoldTime() const {
  return Number(GetNamedWgt("STEdHoldTime")->QueryText());
}

void TcheckerWinTChecker::WriteMaskSetting(const ObsRule& signal) {
  TheFrame->Send(0, "SetVrnProp(property=\"TimingChecker.TCMask[%s]\",value=\"%s\")", signal.name,
                 signal.mask);
}

// Loads the stored settings into the table and the fields first, so the window has contents even
// when it then stops offline or on a card error. Each such early stop marks the data invalid.
void TcheckerWinTChecker::CompareWithCard() {
  for (ObsRule& signal : Signals())
    signal.mask = MaskSetting(signal) == "Disabled" ? "Disabled" : "Enabled";
  const int setup = TimeSetting(true), hold = TimeSetting(false);
  SetTimes(setup, hold);
  list_->Invalidate();
  if (TheFrame->IsOffline()) {
    SetInvalid(true);
    return;
  }
  bool differs = false;
  for (const ObsRule& signal : Signals()) {
    const std::string card = ReadCardMask(signal);
    if (CmdError) {
      SetInvalid(true);
      return;
    }
    const bool disabled = signal.mask == "Disabled";
    // The card's 1 means disabled: "1" against "Enabled" is a difference, "1" against "Disabled"
    // is not. An answer that is neither "1" nor "0" is not counted as a difference. One difference
    // is enough, as the question covers all settings together.
    if ((card == "1" && !disabled) || (card == "0" && disabled)) {
      differs = true;
      break;
    }
  }
  int cardSetup = 0, cardHold = 0;
  if (!CheckSessionError(TheTcSession().get_tc_props(&cardSetup, &cardHold, nullptr))) {
    SetInvalid(true);
    return;
  }
  if (!differs && cardSetup == setup && cardHold == hold) return;
  const int answer = ShowMessage(kDiffers, "Write to card", "Read from card", "Cancel (Demo)");
  AppFrame::SetCursorAll(false);
  // The button numbers double as the direction for SyncWithCard(): 0 writes, 1 reads. Any other
  // answer leaves the data invalid, and so does a failed transfer.
  SetInvalid(answer == 0 || answer == 1 ? SyncWithCard(answer) != 0 : true);
}

// Stops at the first error, and signals handled before it keep their new values, so a failure can
// leave a partial transfer. Reading updates the table, the stored settings and the fields; writing
// takes its values from the stored settings and not from the table.
int TcheckerWinTChecker::SyncWithCard(int direction) {
  if (direction == 1) {
    for (ObsRule& signal : Signals()) {
      const std::string card = ReadCardMask(signal);
      if (CmdError) return 1;
      signal.mask = MaskOfCard(card);
      WriteMaskSetting(signal);
    }
    list_->Invalidate();
    int setup = 0, hold = 0;
    if (!CheckSessionError(TheTcSession().get_tc_props(&setup, &hold, nullptr))) return 1;
    TheFrame->Send(0, "SetVrnProp(property=\"TimingChecker.SetupTime\",value=%d)", setup);
    TheFrame->Send(0, "SetVrnProp(property=\"TimingChecker.HoldTime\",value=%d)", hold);
    SetTimes(setup, hold);
    return 0;
  }
  for (const ObsRule& signal : Signals()) {
    const unsigned long value = CardValueOf(MaskSetting(signal));
    TheFrame->Send(0, "write_tc_mask(tcsig=%lu,val=%lu)", static_cast<unsigned long>(signal.number),
                   value);
    if (CmdError) return 1;
  }
  const int setup = TimeSetting(true), hold = TimeSetting(false);
  return CheckSessionError(TheTcSession().set_tc_props(setup, hold)) ? 0 : 1;
}

// Reads the condition word first and the four error words only when the data is valid and the
// calibration bit is clear. Each card error sets invalid_, which then decides how all rows and the
// count are shown.
void TcheckerWinTChecker::UpdateStatus() {
  bool calibrating = false;
  uint32_t words[4] = {};
  if (!invalid_) {
    TheFrame->Send(0, "read_tc_status(task=%d)", kConditionTask);
    if (CmdError)
      SetInvalid(true);
    else
      calibrating = uint32_t(std::strtoul(Answer().c_str(), nullptr, 10)) & kCalibrationBit;
  }
  if (!invalid_ && !calibrating)
    for (int task = 3; task <= 6; ++task) {
      TheFrame->Send(0, "read_tc_status(task=%d)", task);
      if (CmdError)
        SetInvalid(true);
      else
        words[task - 3] = uint32_t(std::strtoul(Answer().c_str(), nullptr, 10));
    }
  unsigned errors = 0;
  for (ObsRule& signal : Signals()) {
    // An error in a later task also discards the words read before it, so the column never mixes
    // fresh results with unread ones.
    if (invalid_ || calibrating) {
      signal.status = "?";
      continue;
    }
    const bool set = (words[StatusTask(signal.number) - 3] >> StatusBit(signal.number)) & 1u;
    signal.status = PcixStatus(set, MaskEnabled(signal.mask));
    // Only "ERROR" is counted; the lower-case "error", which OnDrawCell() paints yellow, is left
    // out.
    if (signal.status == "ERROR") ++errors;
  }
  list_->Invalidate();
  NDWgt* count = GetNamedWgt("TAreaRulVioOut");
  // With the calibration bit set but valid data the count is 0, although the rows show "?".
  count->SetText(invalid_ ? "-" : std::to_string(errors));
  count->SetBackground(invalid_ ? QueryBgColor() : NDColor::Id(kRed));
}

void TcheckerWinTChecker::ClearErrors() {
  if (TheFrame->IsOffline()) {
    ShowMessage(kOfflineClear, "OK");
    return;
  }
  // Invalid data is not cleared on the card; a successful ReadErrors() has to end that state
  // first.
  if (invalid_) return;
  TheFrame->SendCommand("clear_tc_err()");
  // The result is ignored on purpose of the flow: the status is read again whether or not the
  // clearing worked.
  TheFrame->CheckCmdError();
  ReadErrors();
}

void TcheckerWinTChecker::ReadErrors() {
  if (TheFrame->IsOffline()) {
    ShowMessage(kOfflineRead, "OK");
    return;
  }
  // The flag must be dropped first, since UpdateStatus() skips the card while it is set. A new
  // failure raises it again, which the test after the call detects.
  SetInvalid(false);
  UpdateStatus();
  if (invalid_) ShowMessage(kReadFailed, "OK");
}

void TcheckerWinTChecker::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  if (id == kMenuEnableAll)
    SetAllMasks(false);
  else if (id == kMenuDisableAll)
    SetAllMasks(true);
  else
    ChooseStandardMenu(*this, kMenu, id);
}

void TcheckerWinTChecker::SetAllMasks(bool disable) {
  AppFrame::SetCursorAll(true);
  for (ObsRule& signal : Signals()) {
    // Tested anew for every signal: after the first failed write nothing more is sent, but the
    // remaining masks in the table still change.
    if (!invalid_) {
      TheFrame->Send(0, "write_tc_mask(tcsig=%lu,val=%lu)",
                     static_cast<unsigned long>(signal.number), disable ? 1ul : 0ul);
      if (CmdError) SetInvalid(true);
    }
    signal.mask = disable ? "Disabled" : "Enabled";
  }
  list_->Invalidate();
  AppFrame::SetCursorAll(false);
}

void TcheckerWinTChecker::OnCellClick(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::CellClick, ev);
  const int r = list_->QueryCurRow();
  // Row 0 holds the titles, so row 1 belongs to signal 0, and a click below the last signal is
  // ignored.
  if (list_->QueryCurCol() != kMaskCol || r < 1 || size_t(r) > Signals().size()) return;
  ObsRule& signal = Signals()[size_t(r) - 1];
  signal.mask = ToggledMask(signal.mask);
  if (!invalid_) {
    TheFrame->Send(0, "write_tc_mask(tcsig=%lu,val=%lu)", static_cast<unsigned long>(signal.number),
                   static_cast<unsigned long>(CardValueOf(signal.mask)));
    if (CmdError) SetInvalid(true);
  }
  list_->Invalidate();
  // Stored even if the card write failed or was skipped, so the setting follows the table and not
  // the card.
  WriteMaskSetting(signal);
}

// Titles, signal names and masks use the list's default drawing with a text; only the status
// column is painted by hand, for its colour.
void TcheckerWinTChecker::OnDrawCell(NDWgt*, NDEvent*) {
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  if (r == 0 || r > int(Signals().size()) || c < 1 || c > kCols) {
    list_->DrawCellDefault(r == 0 && c >= 1 && c <= kCols ? kTitles[c] : "");
    return;
  }
  const ObsRule& signal = Signals()[size_t(r) - 1];
  if (c < kCols) {
    list_->DrawCellDefault(c == 1 ? " " + signal.name : signal.mask);
    return;
  }
  // The fill for a status that matches none of the three tests, such as "?".
  NDColor fill = NDColor::Res("vorn2", "BgColor");
  if (signal.status == "ERROR") fill = NDColor::Id(kRed);
  if (signal.status == "error") fill = NDColor::Id(kYellow);
  if (signal.status == "OK") fill = NDColor::Id(kGreen);
  const NDBox b = list_->QueryCellBox(r, c);
  const NDBox part = list_->QueryPartBox(NDSArea::Part::Data);
  // Clips to the overlap of the cell and the data area, so a partly scrolled cell does not paint
  // outside it. A cell at x 180, 90 wide, in an area from 0 to 240 gets a clip 60 wide. Fill and
  // frame still use the full cell box.
  const int x0 = std::max(b.x, part.x), y0 = std::max(b.y, part.y);
  const int x1 = std::min(b.x + b.w, part.x + part.w), y1 = std::min(b.y + b.h, part.y + part.h);
  if (!list_->DrawClipRect({x0, y0, x1 - x0, y1 - y0})) return;
  list_->DrawFillRect(b, fill);
  list_->SetPen(NDPen(NDPen::Grid3D));
  list_->DrawRect(b);
  list_->SetFgColor(NDColor::Id(kBlack));
  list_->SetTransparent(true);
  list_->DrawText(b, signal.status, 4);  // centred
}

// The dialog works on copies of the ranges, so cancelling leaves the window's fields as they were.
// After OK the mode and times are written and then read back, and the window shows what the card
// reports.
void TcheckerWinTChecker::EditTimes() {
  const TimingRange setup = SetupRange(busSpeed_, SetupTime());
  const TimingRange hold = HoldRange(HoldTime());
  int automatic = 0;
  if (!CheckSessionError(TheTcSession().get_tc_genprops(&automatic))) return;
  auto* dialog = new TcheckerWinHoldSet(automatic != 0, speedText_, setup, hold);
  AppFrame::PlaceWin(dialog);
  dialog->Show();
  // OnOK() returns a non-null value and the cancel button null, so only OK enters this block.
  if (dialog->ModalProcess()) {
    TcSession& tc = TheTcSession();
    CheckSessionError(tc.set_tc_genprops(dialog->Automatic() ? 1 : 0));
    CheckSessionError(tc.set_tc_props(dialog->Setup(), dialog->Hold()));
    // Preset with the dialog's values, so they are shown if the read-back fails without writing
    // its outputs.
    int cardSetup = dialog->Setup(), cardHold = dialog->Hold();
    CheckSessionError(tc.get_tc_props(&cardSetup, &cardHold, nullptr));
    // Must precede SetTimes(), which chooses the setup label by the current bus speed.
    ReadBusSpeed();
    SetTimes(cardSetup, cardHold);
    UpdateStatus();
  }
  // Has to stay last: Setup(), Hold() and Automatic() read the dialog's widgets.
  dialog->Terminate();
}

TcheckerWinHoldSet::TcheckerWinHoldSet(bool automatic, const std::string& speedText,
                                       TimingRange setup, TimingRange hold)
    : NDWin("tchecker", "WinHoldSet", nullptr),
      automatic_(automatic),
      speedText_(speedText),
      setup_(setup),
      hold_(hold) {
  for (const char* name : {"PanelAuto", "TAreaHz"}) GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &TcheckerWinHoldSet::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &TcheckerWinHoldSet::OnOK);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("RButAuto"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SetMode(true); });
  SetWgtNfyHandler(GetNamedWgt("RButManu"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SetMode(false); });
  for (const char* box : {"CBoxSetup", "CBoxHold"})
    SetWgtNfyHandler(GetNamedWgt(box), NDNfy::Choice, [this](NDWgt*, NDEvent*) { ShowUnits(); });
}

void TcheckerWinHoldSet::OnInit(NDWgt*, NDEvent*) {
  auto* setup = static_cast<NDCBox*>(GetNamedWgt("CBoxSetup"));
  auto* hold = static_cast<NDCBox*>(GetNamedWgt("CBoxHold"));
  // The time itself serves as the element's id, so Setup() and Hold() get psec from the selected
  // id without parsing text.
  for (int v : TimingChoices(setup_)) setup->AddElement(std::to_string(v), v);
  for (int v : TimingChoices(hold_)) hold->AddElement(std::to_string(v), v);
  // ChosenTiming() guarantees an id that is in the list: a current value of 5300, off the 250
  // step, selects the default instead.
  setup->SetCurrentId(ChosenTiming(setup_));
  hold->SetCurrentId(ChosenTiming(hold_));
  // Comes after the boxes are filled and selected, because automatic mode replaces the selection
  // with the defaults.
  SetMode(automatic_);
  GetNamedWgt("STEdBusSpeed")->SetText(speedText_);
  GetNamedWgt("RButAuto")
      ->SetHelpStr(
          "If checked (recommended), setup- and holdtime are always\nset to correct default "
          "(PCI standard) "
          "values (dependend on the current busspeed)");
  GetNamedWgt("RButManu")
      ->SetHelpStr(
          "If checked, you can change setup- and holdtime values.\nValue ranges depend on the "
          "current "
          "busspeed");
  TheFrame->SetWinTitle(this, 0);
}

// Sets both radio buttons itself, so exactly one is on after the call. Automatic mode selects the
// defaults and disables the boxes; going back to manual enables them with those defaults still
// selected, not with an earlier manual choice.
void TcheckerWinHoldSet::SetMode(bool automatic) {
  static_cast<NDButton*>(GetNamedWgt(automatic ? "RButAuto" : "RButManu"))->SetValue(true);
  static_cast<NDButton*>(GetNamedWgt(automatic ? "RButManu" : "RButAuto"))->SetValue(false);
  if (automatic) {
    static_cast<NDCBox*>(GetNamedWgt("CBoxSetup"))->SetCurrentId(setup_.def);
    static_cast<NDCBox*>(GetNamedWgt("CBoxHold"))->SetCurrentId(hold_.def);
  }
  for (const char* name : {"CBoxSetup", "CBoxHold", "TAreaPikoSec1", "TAreaPikoSec2"})
    GetNamedWgt(name)->SetEnabled(!automatic);
  ShowUnits();
}

void TcheckerWinHoldSet::ShowUnits() {
  GetNamedWgt("TAreaPikoSec1")->SetText(TimingUnit(Setup(), setup_, kDialogUnit));
  GetNamedWgt("TAreaPikoSec2")->SetText(TimingUnit(Hold(), hold_, kDialogUnit));
}

int TcheckerWinHoldSet::Setup() const {
  return static_cast<NDCBox*>(GetNamedWgt("CBoxSetup"))->QueryCurrentId();
}

int TcheckerWinHoldSet::Hold() const {
  return static_cast<NDCBox*>(GetNamedWgt("CBoxHold"))->QueryCurrentId();
}

// Asks the button, since automatic_ keeps the mode the dialog was opened with and does not follow
// SetMode().
bool TcheckerWinHoldSet::Automatic() const {
  return static_cast<NDButton*>(GetNamedWgt("RButAuto"))->QueryValue();
}

// The dialog closes only if the card took the times; after an error it stays open for another
// choice. The returned pointer is a mere non-null mark for EditTimes() and must not be
// dereferenced.
void TcheckerWinHoldSet::OnOK(NDWgt*, NDEvent*) {
  if (CheckSessionError(TheTcSession().set_tc_props(Setup(), Hold())))
    ModalReturn(reinterpret_cast<void*>(1));
}
