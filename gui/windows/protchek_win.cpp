/*
 * Runs the protocol checker window: it lists the card's rules, lets the user mask them and shows
 * which were violated. On opening, the rule list is read, the stored masks are compared with the
 * card's, and only then is the status read, since it depends on the masks. The handle owns the
 * card object and the rules, while the window keeps an invalid flag that each failed card command
 * sets through Failed. While that flag is set, the status comes from a demo counter instead of the
 * card, until an upload clears it.
 */
#include "gui/windows/protchek_win.h"

#include <algorithm>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "ProtocolChecker.Box";
constexpr int kRuleCol = 1, kMaskCol = 2, kStatusCol = 3;
constexpr const char* kTitles[] = {"", "Rule (double-click for description)", "Mask", "Status"};
constexpr const char* kOfflineClear =
    "Cannot access card in Offline/Demo mode.\n"
    "Please select a connection in the testcard configuration window.";
constexpr const char* kOfflineUpload =
    "Cannot upload in Offline/Demo mode.\n"
    "Please select a connection in the testcard configuration window.";
constexpr const char* kUploadFailed =
    "ERROR: Could not upload.\nPlease check your connection and try again.";
constexpr const char* kDiffers =
    "Protocol Checker Window:\nYour mask differs from the card settings.\n"
    "Shall I download your current settings to the card or upload current settings from the card ?";
constexpr const char* kDipLocked =
    "You can only change the error mask with\nthe DIP switches on the logic analyzer adapter card "
    "!";
// Status cell colours: red, yellow, green (toolkit colour ids).
constexpr int kRed = 2, kYellow = 5, kGreen = 3, kBlack = 0, kWhite = 1;

ObsAnswer LastAnswer() {
  // An error leaves the answer empty. A null answer becomes empty text, since a std::string must
  // not be built from a null pointer.
  if (CmdError) return {"", CmdError};
  return {CmdAnswer ? CmdAnswer : "", ""};
}

// The setting of a rule's mask; an absent one reads as "".
std::string MaskSetting(const ObsRule& rule) {
  TheFrame->Send(0, "GetVrnProp(property=\"ProtocolChecker.ObsMask[%s]\")", rule.name);
  return CmdAnswer && !CmdError ? CmdAnswer : "";
}

uint32_t Decimal(const ObsAnswer& a) {
  // Text that does not start with a number reads as 0.
  return uint32_t(std::strtoul(a.answer.c_str(), nullptr, 10));
}

ObsAnswer ReadObsStatus(int task) {
  TheFrame->Send(0, "read_obs_status(task=%d)", task);
  return LastAnswer();
}

}  // namespace

int ObsCard::ClearErrors() {
  TheFrame->SendCommand("obs_clear_err()");
  return TheFrame->CheckCmdError();
}

ObsAnswer ClassicObsCard::ReadMask(uint32_t rule) {
  TheFrame->Send(0, "read_obs_mask(obsrule=%d)", int(rule));
  return LastAnswer();
}

ObsAnswer ClassicObsCard::WriteMask(uint32_t rule, unsigned long disabled) {
  TheFrame->Send(0, "write_obs_mask(obsrule=%lu,val=%lu)", static_cast<unsigned long>(rule),
                 disabled);
  return LastAnswer();
}

// Combines two 64-bit rule sets, the accumulated violations and the first errors, with the masks
// in the list, then hands the totals to the window.
void ClassicObsCard::ReadStatus(ProtchekWinProtChek& win) {
  bool unavailable = false;
  uint64_t accumulated = 0, first = 0;
  if (!win.Invalid()) {
    const ObsAnswer state = ReadObsStatus(5);
    // Bit 1 of the state word means that no status is available; every rule then shows "?".
    if (!win.Failed(state)) unavailable = Decimal(state) & 2u;
    // Low word first, then the high word.
    const auto word = [&](int task) -> uint64_t {
      const ObsAnswer a = ReadObsStatus(task);
      // The lambda returns uint64_t so that the high words can be shifted by 32. A rule numbered
      // 33 is thus bit 1 of the word from task 8.
      return win.Failed(a) ? 0 : Decimal(a);
    };
    accumulated = word(4) | word(8) << 32;
    first = word(3) | word(7) << 32;
  }
  // Tested again instead of in an else branch, because a read above may just have failed. The demo
  // values then replace whatever was read: a count of 5 marks rules 0 and 2 as violated.
  if (win.Invalid()) {
    const uint32_t demo = win.Handle().NextDemoCount();
    accumulated = demo;
    first = demo | uint64_t(demo) << 32;
  }
  ObsSummary s;
  auto& rules = win.Rules();
  const bool maskedShowsOk = TheFrame->hw.meta[0] != 0;
  for (size_t i = 0; i < rules.size(); ++i) {
    const bool enabled = MaskEnabled(rules[i].mask);
    rules[i].status =
        unavailable ? "?"
                    : ClassicStatus(RuleBit(accumulated, rules[i].number), enabled, maskedShowsOk);
    // The summary stays at no errors and no first rule when the status is unavailable.
    if (unavailable) continue;
    if (rules[i].status == "ERROR") ++s.errors;
    // The first match in list order wins, not the lowest bit; masked rules are passed over.
    if (s.first < 0 && enabled && RuleBit(first, rules[i].number)) s.first = int(i);
  }
  win.ShowStatus(s);
}

WinProtChekHandle::WinProtChekHandle(WinKind kind, const char* fullName,
                                     std::unique_ptr<ObsCard> card)
    : WinHandle(kind, fullName), card_(std::move(card)) {}

void WinProtChekHandle::ReadRuleList() {
  TheFrame->SendCommand("obs_err_list()");
  // A failed command empties the list, so the window opens without rules and not with those of an
  // earlier reading.
  rules_ = CmdError ? std::vector<ObsRule>{} : ParseRuleList(CmdAnswer ? CmdAnswer : "");
}

NDWin* WinProtChekHandle::Open() {
  auto* w = new ProtchekWinProtChek;
  w->Show();
  return w;
}

ProtchekWinProtChek::ProtchekWinProtChek()
    : NDWin("protchek", "WinProtChek", nullptr),
      handle_(TheFrame->HandleAs<WinProtChekHandle>(WinKind::ProtChek)),
      list_(static_cast<NDLBox*>(GetNamedWgt("LBoxRules"))) {
  for (const char* name : {"TAreaRulVio", "TAreaFiRuVio"}) GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &ProtchekWinProtChek::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &ProtchekWinProtChek::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &ProtchekWinProtChek::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed, &ProtchekWinProtChek::OnClear);
  SetWgtNfyHandler(GetNamedWgt("PButUpload"), NDNfy::Pressed, &ProtchekWinProtChek::OnUpload);
  SetWgtNfyHandler(list_, NDNfy::CellClick, &ProtchekWinProtChek::OnCellClick);
  SetWgtNfyHandler(list_, NDNfy::DrawCell, &ProtchekWinProtChek::OnDrawCell);
}

void ProtchekWinProtChek::OnInit(NDWgt*, NDEvent*) {
  // The rule count sets the number of rows, so the list must be read before the list box is laid
  // out.
  handle_->ReadRuleList();
  list_->SetCounts(int(Rules().size()), 3);
  list_->SetTitleExt(22, 0);
  list_->SetColWidths(kRuleCol, 1, 316);
  list_->SetColWidths(kMaskCol, 1, 80);
  list_->SetColWidths(kStatusCol, 1, 80);
  // The card's own set-up comes before CompareMasks, which already talks to the card and looks at
  // the DIP lock.
  handle_->Card().Init(*this);
  GetNamedWgt("PButClear")->SetHelpStr("Clears accumulated and first error");
  GetNamedWgt("PButUpload")
      ->SetHelpStr("Reads accumulated and first error from card\nand updates the Status");
  CompareMasks();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  ReadStatus();
  TheFrame->SetWinTitle(this, 0);
}

void ProtchekWinProtChek::OnTerminate(NDWgt* w, NDEvent* ev) {
  if (list_->IsEditing()) list_->AbortEdit();
  // Stores all masks, including those that SetAllMasks changed only in the list and on the card.
  for (const ObsRule& rule : Rules()) WriteSetting(rule);
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void ProtchekWinProtChek::SetInvalid(bool flag, const std::string& text) {
  // The text appears only on the change from valid to invalid, so a series of failing commands
  // gives one message. The flag is set after this test for that reason.
  if (!text.empty() && flag && !invalid_) ShowMessage(text, "OK");
  invalid_ = flag;
  GetNamedWgt("PanelStatus")->SetText(flag ? "Status: Invalid Data" : "Status");
}

bool ProtchekWinProtChek::Failed(const ObsAnswer& a) {
  // Marks the data invalid as a side effect, so callers need only stop or go on.
  if (a.Failed()) SetInvalid(true, a.error);
  return a.Failed();
}

void ProtchekWinProtChek::WriteSetting(const ObsRule& rule) {
  TheFrame->Send(0, "SetVrnProp(property=\"ProtocolChecker.ObsMask[%s]\",value=\"%s\")", rule.name,
                 rule.mask);
}

// The settings' masks are shown first; the card then either agrees, or one side wins.
void ProtchekWinProtChek::CompareMasks() {
  // An absent setting, or any text but exactly "Disabled", counts as enabled.
  for (ObsRule& rule : Rules())
    rule.mask = MaskSetting(rule) == "Disabled" ? "Disabled" : "Enabled";
  Redraw();
  SetInvalid(false);
  if (TheFrame->IsOffline()) {
    // Set without a text: offline is no failure, and the status simply runs on demo values.
    SetInvalid(true);
    return;
  }
  if (Failed(handle_->Card().Prepare())) return;
  for (ObsRule& rule : Rules()) {
    const ObsAnswer card = handle_->Card().ReadMask(rule.number);
    if (Failed(card)) return;
    const bool disabled = rule.mask == "Disabled";
    // The card reports 1 for a masked rule. Card 1 against "Enabled" and card 0 against "Disabled"
    // are differences; any other answer passes as agreement.
    if (!(card.answer == "1" && !disabled) && !(card.answer == "0" && disabled)) continue;
    bool ok = false;
    if (dipLock_) {
      // With the DIP lock the switches decide the masks, so the card wins without a question.
      ok = UploadMasks();
    } else {
      switch (ShowMessage(kDiffers, "Download", "Upload", "Cancel (Demo)")) {
        case 0:
          ok = DownloadMasks();
          break;
        case 1:
          ok = UploadMasks();
          break;
        default:
          break;
      }
      AppFrame::SetCursorAll(false);
    }
    SetInvalid(!ok);
    // Cancelling or a failed transfer leaves the window invalid and ends the comparison. After a
    // success the loop goes on, so a later rule that still differs raises the question again.
    if (!ok) return;
  }
}

// Programmed at the end, or a card that keeps written masks apart would lose them.
bool ProtchekWinProtChek::DownloadMasks() {
  // Takes the masks from the settings, not from the list; an absent setting is sent as 0, which is
  // enabled. The first failed write ends the download before anything is programmed.
  for (const ObsRule& rule : Rules())
    if (handle_->Card().WriteMask(rule.number, CardValueOf(MaskSetting(rule))).Failed())
      return false;
  return !handle_->Card().Program().Failed();
}

// Copies the card's masks into the list and the settings rule by rule. When a read fails, the
// rules before it keep their new values and the caller learns of it from the result.
bool ProtchekWinProtChek::UploadMasks() {
  bool ok = true;
  for (ObsRule& rule : Rules()) {
    const ObsAnswer card = handle_->Card().ReadMask(rule.number);
    if (card.Failed()) {
      ok = false;
      break;
    }
    rule.mask = MaskOfCard(card.answer);
    WriteSetting(rule);
  }
  Redraw();
  return ok;
}

void ProtchekWinProtChek::ShowStatus(const ObsSummary& s) {
  Redraw();
  NDWgt* count = GetNamedWgt("TAreaRulVioOut");
  NDWgt* first = GetNamedWgt("TAreaFiRulVioOut");
  count->SetText(std::to_string(s.errors));
  count->SetBackground(s.errors ? NDColor::Id(kRed) : QueryBgColor());
  first->SetText(s.first >= 0 ? Rules()[size_t(s.first)].name : "-");
  first->SetBackground(s.first >= 0 ? NDColor::Id(kRed) : QueryBgColor());
}

void ProtchekWinProtChek::OnClear(NDWgt* w, NDEvent* ev) {
  if (TheFrame->IsOffline()) {
    ShowMessage(kOfflineClear, "OK");
    return;
  }
  // With invalid data the card is left alone. Otherwise the status is read again after clearing,
  // so that the list shows what the card now reports.
  if (invalid_) return;
  handle_->Card().ClearErrors();
  OnUpload(w, ev);
}

void ProtchekWinProtChek::OnUpload(NDWgt*, NDEvent*) {
  if (TheFrame->IsOffline()) {
    ShowMessage(kOfflineUpload, "OK");
    return;
  }
  // The flag must be cleared first, or ReadStatus would skip the card and show demo values. This
  // makes an upload the way back after a failure; if a read fails again, the flag returns and the
  // message below appears.
  SetInvalid(false);
  ReadStatus();
  if (invalid_) ShowMessage(kUploadFailed, "OK");
}

void ProtchekWinProtChek::OnMenu(NDWgt*, NDEvent*) {
  const int id = QueryMBar()->ChosenGetId();
  if (id == kMenuEnableAll)
    SetAllMasks(false);
  else if (id == kMenuDisableAll)
    SetAllMasks(true);
  else
    ChooseStandardMenu(*this, kMenu, id);
}

void ProtchekWinProtChek::OnCellClick(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::CellClick, ev);
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  // Row 0 holds the titles, so rule i stands in row i + 1; clicks on the titles or below the last
  // rule end here.
  if (r < 1 || size_t(r) > Rules().size()) return;
  const size_t rule = size_t(r) - 1;
  if (c == kMaskCol) {
    ToggleMask(rule);
    return;
  }
  // Clicks in the status column never reach click_, because the column is tested first.
  if ((c == kRuleCol || c == 0) && click_.Click(r)) {
    TheFrame->Send(0, "obs_err_str(errornum=%d)", int(Rules()[rule].number));
    if (TheFrame->CheckCmdError()) ShowMessage(CmdAnswer ? CmdAnswer : "", "OK");
    AppFrame::SetCursorAll(false);
  }
}

void ProtchekWinProtChek::ToggleMask(size_t index) {
  if (dipLock_) {
    ShowMessage(kDipLocked, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  ObsRule& rule = Rules()[index];
  rule.mask = ToggledMask(rule.mask);
  ObsCard& card = handle_->Card();
  // Programming follows only a successful write. With invalid data the card is not touched, yet
  // the list and the setting still take the new mask.
  if (!invalid_ && !Failed(card.WriteMask(rule.number, CardValueOf(rule.mask))) && !invalid_)
    Failed(card.Program());
  WriteSetting(rule);
  Redraw();
  if (card.ReadsStatusAfterToggle()) ReadStatus();
}

// The card settings follow when the window closes.
void ProtchekWinProtChek::SetAllMasks(bool disable) {
  AppFrame::SetCursorAll(true);
  for (ObsRule& rule : Rules()) {
    // The first failure sets the invalid flag, so the remaining rules change only in the list.
    if (!invalid_) Failed(handle_->Card().WriteMask(rule.number, disable ? 1 : 0));
    rule.mask = disable ? "Disabled" : "Enabled";
  }
  Redraw();
  Failed(handle_->Card().Program());
  AppFrame::SetCursorAll(false);
}

void ProtchekWinProtChek::Redraw() { list_->Invalidate(); }

void ProtchekWinProtChek::OnDrawCell(NDWgt*, NDEvent*) {
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  if (r == 0) {
    list_->DrawCellDefault(c >= kRuleCol && c <= kStatusCol ? kTitles[c] : "");
    return;
  }
  if (r < 1 || size_t(r) > Rules().size() || c < kRuleCol || c > kStatusCol) {
    list_->DrawCellDefault("");
    return;
  }
  const ObsRule& rule = Rules()[size_t(r) - 1];
  // The rule name, and the mask on cards that do not fill mask cells, get the toolkit's plain
  // drawing; the rest are painted by hand below.
  if (c == kRuleCol || (c == kMaskCol && !handle_->Card().FillsMaskCells())) {
    list_->DrawCellDefault(c == kRuleCol ? " " + rule.name : rule.mask);
    return;
  }
  NDColor fill = NDColor::Res("vorn2", "BgColor");
  // A white mask cell can be changed; under the DIP lock it keeps the window's background.
  // Statuses such as "-" and "?" keep that background too.
  if (c == kMaskCol && !dipLock_) fill = NDColor::Id(kWhite);
  if (c == kStatusCol && rule.status == "ERROR") fill = NDColor::Id(kRed);
  if (c == kStatusCol && rule.status == "error") fill = NDColor::Id(kYellow);
  if (c == kStatusCol && rule.status == "OK") fill = NDColor::Id(kGreen);
  const NDBox b = list_->QueryCellBox(r, c);
  const NDBox part = list_->QueryPartBox(NDSArea::Part::Data);
  // Clips to the part of the cell inside the data area, so that a partly scrolled cell does not
  // paint over the titles. A cell from 100 to 180 in an area ending at 150 gives a width of 50.
  const int x0 = std::max(b.x, part.x), y0 = std::max(b.y, part.y);
  const int x1 = std::min(b.x + b.w, part.x + part.w), y1 = std::min(b.y + b.h, part.y + part.h);
  if (!list_->DrawClipRect({x0, y0, x1 - x0, y1 - y0})) return;
  list_->DrawFillRect(b, fill);
  list_->SetFgColor(NDColor::Id(kBlack));
  list_->SetTransparent(true);
  // Drawn into the whole cell box, not the clipped part, so the text keeps its place while the
  // cell scrolls.
  list_->DrawText(b, c == kMaskCol ? rule.mask : rule.status, 4);  // centred
  list_->SetPen(NDPen(NDPen::Grid3D));
  list_->DrawRect(b);
}
