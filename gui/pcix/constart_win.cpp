/*
 * Lets the user edit two pattern terms in a modal dialog and sets them on the card session with
 * OK. The patterns are read into a file-level array when the dialog starts, changed there by the
 * pattern editor and written back together. The array keeps the session's form of each pattern,
 * while the fields show a converted display text.
 */
#include "gui/pcix/constart_win.h"

#include <string>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

// One row ties a session term to its editor title, text field and button; the row index is also
// the index into patterns.
struct Term {
  vx_patttype term;
  const char* title;
  const char* field;
  const char* edit;
};
// clang-format off
constexpr Term kTerms[] = {
    {VX_PATT_COND0, "Cond0", "STEdPattern",  "PButEditPatt"},
    {VX_PATT_COND1, "Cond1", "STEdPattern1", "PButEditPatt1"},
};
// clang-format on

// The terms' texts for the whole run: an edit accepted in the editor stays here until the next
// reading, also after Cancel.
std::string patterns[2];

}  // namespace

void* ConstartWinConStart::Run() { return RunModal(new ConstartWinConStart); }

// The dialog has already ended when Run returns, so there is no window to hand back.
NDWin* WinConStartHandle::Open() {
  ConstartWinConStart::Run();
  return nullptr;
}

void WinConStartHandle::Refresh() {
  if (auto* w = dynamic_cast<ConstartWinConStart*>(Window())) w->ReadPatterns();
}

ConstartWinConStart::ConstartWinConStart() : NDWin("constart", "WinConStart", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &ConstartWinConStart::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice,
                   [this](NDWgt*, NDEvent*) { HelpAboutMenu(this, QueryMBar()->ChosenGetId()); });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { WritePatterns(); });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  for (int i = 0; i < 2; ++i)
    SetWgtNfyHandler(GetNamedWgt(kTerms[i].edit), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
}

void ConstartWinConStart::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  ReadPatterns();
  for (int i = 0; i < 2; ++i) {
    NDWgt* field = GetNamedWgt(kTerms[i].field);
    // The field is for display only; its pattern changes through the editor.
    field->SetEnabled(false);
    field->SetText(
        PatteditWinPattEdit::Convert(kPcixSignalModel, kCondStartSignals, patterns[i]).display);
  }
  TheFrame->SetWinTitle(this, 0);
}

void ConstartWinConStart::ReadPatterns() {
  for (int i = 0; i < 2; ++i) {
    // Reads into a local first, so a failed read leaves that term and the ones after it as they
    // were.
    std::string text;
    if (!CheckSessionError(TheCardSession().pattern_get(kTerms[i].term, &text))) return;
    patterns[i] = text;
  }
}

// The editor fills two results: display goes to the field and pattern is kept for OK. If it is
// cancelled, neither changes.
void ConstartWinConStart::Edit(int term) {
  std::string pattern, display;
  if (!PatteditWinPattEdit::Run(kPcixSignalModel, kCondStartSignals, patterns[term], &pattern,
                                &display, kTerms[term].title, true))
    return;
  GetNamedWgt(kTerms[term].field)->SetText(display);
  patterns[term] = pattern;
}

// An error keeps the dialog open. If the second term fails, the first has already been set.
void ConstartWinConStart::WritePatterns() {
  for (int i = 0; i < 2; ++i)
    if (!CheckSessionError(TheCardSession().pattern_set(kTerms[i].term, patterns[i]))) return;
  ModalReturn(nullptr);
}
