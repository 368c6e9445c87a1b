/*
 * Asks which part of a trace to save or export and hands the answer back through the caller's
 * variables. Run builds the window, fills it, fits its texts and layout to the save or export case
 * and then blocks in the modal loop. The radio buttons go through Choose, which keeps choice_ and
 * the widgets in step. OK goes through OnOk, which ends the loop only when a chosen range passes
 * Check; Cancel leaves the caller's values as they were.
 */
#include "gui/windows/savesel_win.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// Check uses these texts as printf formats with two long arguments, the lower and then the upper
// limit, so each must keep exactly two %ld.
constexpr const char* kFromMessage =
    "ERROR: Invalid value for \"From\" value.\nValid range is from %ld to %ld.";
constexpr const char* kToMessage =
    "ERROR: Invalid value for \"To\" value.\nMust be greater equal \"From\" and\nin range from "
    "%ld to %ld.";

// The leading decimal number of a field (a 32-bit integer); false when it starts with none.
bool LeadingNumber(const std::string& text, long* value) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  // Where long has 64 bits, strtol takes 3000000000 without ERANGE, so the 32-bit limits are
  // tested too. Text after the number is ignored: "12abc" gives 12, while "abc" or an empty field
  // fails.
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *value = v;
  return true;
}

}  // namespace

int SaveselWinSaveSel::Run(int* choice, long* from, long* to, int noSelection, long lower,
                           long upper, int exportMode) {
  auto* w = new SaveselWinSaveSel(lower, upper);
  w->Init();
  w->fromField_->SetText(std::to_string(*from));
  w->toField_->SetText(std::to_string(*to));
  // A choice outside the enum falls back to the whole trace.
  w->Choose(*choice == kSelection || *choice == kRange ? *choice : kAll);
  if (exportMode) {
    w->all_->SetHelpStr("Exports whole listercontents");
    w->range_->SetHelpStr("Enter sample range to export");
    w->selection_->SetHelpStr("Exports selected sample range");
    w->SetText("Export to file");
    NDWgt* info = w->GetNamedWgt("TAreaTrigInfo");
    info->SetVisible(false);
    // The rest moves up into the hint's room.
    const int shift = w->GetNamedWgt("PanelSaveSel")->QueryBox().y - info->QueryBox().y;
    // With the hint at y 40 and the panel at y 100, shift is 60: the panel and both buttons go up
    // by 60, and the window becomes 60 shorter below.
    for (const char* name : {"PanelSaveSel", "PButOK", "PButCancel"}) {
      NDWgt* wgt = w->GetNamedWgt(name);
      NDBox b = wgt->QueryBox();
      b.y -= shift;
      wgt->SetBox(b);
    }
    NDBox box = w->QueryBox();
    box.h -= shift;
    w->SetBox(box);
  } else {
    w->all_->SetHelpStr("Saves whole tracememory");
    w->range_->SetHelpStr(
        "Enter sample range to store.\nIf trigger (i.e. sample 0) is not included,\nsaved range "
        "will automatically be expanded");
    w->selection_->SetHelpStr(
        "Saves selected sample range of buscycle/transaction lister resp.\nrange between "
        "markers\nof waveform lister.\nIf trigger (i.e. sample 0) is not included,\nsaved range "
        "will automatically be expanded.\nCurrently not available for bus activity "
        "lister\n(Hint: Use crossreferencing)");
  }
  if (noSelection) w->selection_->SetEnabled(false);
  AppFrame::PlaceWin(w);
  void* result = w->ModalProcess();
  // The result is the window for OK and null for Cancel. The members are copied before Terminate;
  // after it the pointer is only tested for null, not followed.
  if (result) {
    *choice = w->choice_;
    // OnOk fills from_ and to_ for a range only, so with the other choices the caller's numbers
    // must stay untouched.
    if (w->choice_ == kRange) *from = w->from_, *to = w->to_;
  }
  w->Terminate();
  return result ? 1 : 0;
}

SaveselWinSaveSel::SaveselWinSaveSel(long lower, long upper)
    : NDWin("savesel", "WinSaveSel", nullptr),
      lower_(lower),
      upper_(upper),
      all_(static_cast<NDButton*>(GetNamedWgt("RButAll"))),
      selection_(static_cast<NDButton*>(GetNamedWgt("RButSelection"))),
      range_(static_cast<NDButton*>(GetNamedWgt("RButRange"))),
      fromField_(static_cast<NDSTEd*>(GetNamedWgt("STEdFrom"))),
      toField_(static_cast<NDSTEd*>(GetNamedWgt("STEdUntil"))) {
  GetNamedWgt("PanelSaveSel");
  SetWgtNfyHandler(all_, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Choose(kAll); });
  SetWgtNfyHandler(selection_, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Choose(kSelection); });
  SetWgtNfyHandler(range_, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Choose(kRange); });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &SaveselWinSaveSel::OnOk);
  for (NDWgt* field : {static_cast<NDWgt*>(fromField_), static_cast<NDWgt*>(toField_)})
    SetWgtNfyHandler(field, NDNfy::Key, [](NDWgt*, NDEvent* ev) {
      if (ev->KbUserGetKey() == NDKey::Enter) ev->MarkHandled();
    });
}

// Sets all three buttons at each call, so one of them is on and the other two are off. The number
// fields accept input only while the range is chosen.
void SaveselWinSaveSel::Choose(int choice) {
  choice_ = choice;
  all_->SetValue(choice == kAll);
  selection_->SetValue(choice == kSelection);
  range_->SetValue(choice == kRange);
  fromField_->SetEnabled(choice == kRange);
  toField_->SetEnabled(choice == kRange);
}

// The minimum can be stricter than lower_: with limits -100 to 500 and a From of 20, a To of 10
// fails, though the message names -100 to 500. On failure value may already hold the rejected
// number, so the caller must not go on with it.
bool SaveselWinSaveSel::Check(NDSTEd* field, long minimum, const char* message, long* value) {
  if (LeadingNumber(field->QueryText(), value) && *value >= minimum && *value <= upper_)
    return true;
  char text[200];
  std::snprintf(text, sizeof text, message, lower_, upper_);
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
  field->SetFocus();
  field->SetSelection(0, int(field->QueryText().size()));
  return false;
}

void SaveselWinSaveSel::OnOk(NDWgt*, NDEvent*) {
  if (choice_ == kRange) {
    // From comes first because its number is the least one allowed for To; equal numbers pass. A
    // failed check returns without ModalReturn, so the dialog stays open for another try.
    if (!Check(fromField_, lower_, kFromMessage, &from_)) return;
    if (!Check(toField_, std::max(lower_, from_), kToMessage, &to_)) return;
  }
  ModalReturn(this);
}
