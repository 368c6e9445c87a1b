/*
 * Drives a lister's search through the ListerSearchTarget interface, so the dialog needs no
 * knowledge of the lister's line numbers. Case and start options are written to the target as soon
 * as they are pressed, and the text is passed on with each find. NextSearch in the target decides
 * whether a find continues or starts afresh.
 */
#include "gui/windows/lister_search.h"

#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

struct StartButton {
  const char* name;
  int choice;
};
constexpr StartButton kStarts[] = {
    {"RButVisibleLine", 1}, {"RButTrigger", 2}, {"RButBeginning", 3}};

}  // namespace

void* BlisterWinSearch::Run(ListerSearchTarget* target) {
  return RunModal(new BlisterWinSearch(target));
}

BlisterWinSearch::BlisterWinSearch(ListerSearchTarget* target)
    : NDWin("blister", "WinSearch", nullptr), target_(target) {
  GetNamedWgt("PanelStartFrom");
  SetWgtNfyHandler(this, NDNfy::Init, &BlisterWinSearch::OnInit);
  // The option goes straight into the target, so it is kept when the dialog is closed without a
  // search.
  SetWgtNfyHandler(GetNamedWgt("CButIgnorecase"), NDNfy::Pressed, [this](NDWgt* w, NDEvent*) {
    target_->IgnoreCase() = static_cast<NDButton*>(w)->QueryValue() ? 1 : 0;
  });
  for (const StartButton& s : kStarts)
    SetWgtNfyHandler(GetNamedWgt(s.name), NDNfy::Pressed,
                     [this, c = s.choice](NDWgt*, NDEvent*) { target_->StartFrom() = c; });
  SetWgtNfyHandler(GetNamedWgt("PButFind"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Find(); });
  SetWgtNfyHandler(GetNamedWgt("PButFindNext"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { FindNext(); });
  // Enter acts like the Find Next button. Other keys are left unmarked for the field's normal
  // editing.
  SetWgtNfyHandler(GetNamedWgt("STEdSearchString"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    FindNext();
  });
  SetWgtNfyHandler(GetNamedWgt("PButClose"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

void BlisterWinSearch::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  auto* text = static_cast<NDSTEd*>(GetNamedWgt("STEdSearchString"));
  text->SetText(target_->SearchText());
  // The old text is selected in full, so typing replaces it.
  text->SetSelection(0, int(target_->SearchText().size()));
  static_cast<NDButton*>(GetNamedWgt("CButIgnorecase"))->SetValue(target_->IgnoreCase() != 0);
  // Any stored value other than 2 or 3 is shown as the visible line, so one start button is always
  // on. The target's own value is not corrected here.
  const int choice =
      target_->StartFrom() == 2 || target_->StartFrom() == 3 ? target_->StartFrom() : 1;
  for (const StartButton& s : kStarts)
    static_cast<NDButton*>(GetNamedWgt(s.name))->SetValue(s.choice == choice);
}

void BlisterWinSearch::Find() {
  auto selected = [this](const char* name) {
    return static_cast<NDButton*>(GetNamedWgt(name))->QueryValue();
  };
  // Each find from this button starts afresh: the selected start overwrites the position left by
  // an earlier search. The visible line is the fallback when neither of the other buttons is on.
  target_->NextSearch() = selected("RButTrigger")     ? target_->TriggerStart()
                          : selected("RButBeginning") ? target_->BeginningStart()
                                                      : target_->VisibleStart();
  target_->Find(GetNamedWgt("STEdSearchString")->QueryText());
}

void BlisterWinSearch::FindNext() {
  // A position equal to VisibleStart means that no search has set a start yet, so the start
  // buttons decide through Find. Otherwise the search goes on from the target's position.
  if (target_->NextSearch() == target_->VisibleStart()) return Find();
  target_->Find(GetNamedWgt("STEdSearchString")->QueryText());
}
