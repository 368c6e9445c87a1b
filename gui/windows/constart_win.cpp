/*
 * Runs a modal form whose rows are pattern terms with a display field and an edit button. The
 * program's subclass keeps the stored texts behind Pattern and does the reading and writing; the
 * base fills the fields at init and passes a pressed edit button to the pattern editor. OK closes
 * the window only when Write succeeds, and Cancel closes it without calling Write.
 */
#include "gui/windows/constart_win.h"

#include "gui/shell/appframe.h"
#include "gui/windows/pattedit_win.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

// Only a reference to the form is kept, so the form must outlive the window.
ConstartWinConStart::ConstartWinConStart(const Form& form)
    : NDWin("constart", "WinConStart", nullptr), form_(form) {
  SetWgtNfyHandler(this, NDNfy::Init, &ConstartWinConStart::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    ChooseStandardMenu(*this, form_.menu, QueryMBar()->ChosenGetId());
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    if (Write()) ModalReturn(nullptr);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  for (int i = 0; i < int(form_.terms.size()); ++i)
    SetWgtNfyHandler(GetNamedWgt(form_.terms[i].edit), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
}

void ConstartWinConStart::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  Read();
  for (int i = 0; i < int(form_.terms.size()); ++i) {
    NDWgt* field = GetNamedWgt(form_.terms[i].field);
    if (!form_.fieldsEnabled) field->SetEnabled(false);
    field->SetText(PatteditWinPattEdit::Convert(form_.signalModel, form_.kind, Pattern(i)).display);
  }
  Opened();
  TheFrame->SetWinTitle(this, 0);
}

void ConstartWinConStart::Edit(int term) {
  std::string pattern, display;
  if (!PatteditWinPattEdit::Run(form_.signalModel, form_.kind, Pattern(term), &pattern, &display,
                                form_.terms[term].title, true))
    return;
  // Edited runs while Pattern still holds the old text; the new one is stored last.
  Edited(term);
  GetNamedWgt(form_.terms[term].field)->SetText(display);
  Pattern(term) = pattern;
}
