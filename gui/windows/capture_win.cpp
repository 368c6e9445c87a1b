/*
 * Runs a modal capture set-up dialog whose settings come from a derived class. The constructor
 * binds the widgets to handlers, and the init calls Read to fill the widgets and the pattern texts
 * before their display forms are shown. Pattern edits then go to the window's own copies in
 * patterns_. OK calls Write and closes only when it succeeds, while Cancel and the window's
 * terminate event close without calling it.
 */
#include "gui/windows/capture_win.h"

#include "gui/shell/appframe.h"
#include "gui/windows/pattedit_win.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

// The form is held by reference, so it must outlive the window. patterns_ starts with one empty
// text per pattern of the form and shares its index.
CaptureWinCapture::CaptureWinCapture(const Form& form)
    : NDWin("capture", "WinCapture", nullptr),
      triggerPoint_(this, static_cast<NDRangeWgt*>(GetNamedWgt("SlidrTriggerpoint")),
                    static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))),
      form_(form),
      patterns_(form.patterns.size()) {
  SetWgtNfyHandler(this, NDNfy::Init, &CaptureWinCapture::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    const int id = QueryMBar()->ChosenGetId();
    if (!ChooseStandardMenu(*this, form_.menu, id)) OtherMenu(id);
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("RButImmediate"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectTrigger(false); });
  SetWgtNfyHandler(GetNamedWgt("RButPattern"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectTrigger(true); });
  SetWgtNfyHandler(GetNamedWgt("RButAll"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStorage(false); });
  SetWgtNfyHandler(GetNamedWgt("RButSelected"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStorage(true); });
  // The index is captured by value, so each edit button keeps its own pattern after the loop has
  // ended.
  for (int i = 0; i < int(form_.patterns.size()); ++i)
    SetWgtNfyHandler(GetNamedWgt(form_.patterns[i].edit), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    if (Write()) ModalReturn(nullptr);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

NDButton* CaptureWinCapture::Button(const char* name) const {
  return static_cast<NDButton*>(GetNamedWgt(name));
}

void CaptureWinCapture::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // Read has to precede the loop below, which converts the texts it puts into patterns_.
  Read();
  // The window keeps the texts as read; only their display texts come from the editor.
  for (int i = 0; i < int(form_.patterns.size()); ++i) {
    const Pattern& p = form_.patterns[i];
    NDWgt* field = GetNamedWgt(p.field);
    if (!form_.fieldsEnabled) field->SetEnabled(false);
    field->SetText(PatteditWinPattEdit::Convert(form_.signalModel, p.kind, patterns_[i]).display);
  }
  Opened();
  TheFrame->SetWinTitle(this, 0);
}

void CaptureWinCapture::SelectTrigger(bool pattern) {
  Button(pattern ? "RButPattern" : "RButImmediate")->SetValue(true);
  EnableTrigger(pattern);
}

void CaptureWinCapture::SelectStorage(bool selected) {
  Button(selected ? "RButSelected" : "RButAll")->SetValue(true);
  GetNamedWgt("PanelSelected")->SetEnabled(selected);
}

void CaptureWinCapture::Edit(int pattern) {
  const Pattern& p = form_.patterns[pattern];
  std::string text, display;
  // When the editor returns false, the field and the stored text both stay as they were. Otherwise
  // both are replaced, so the field keeps showing the text that patterns_ holds.
  if (!PatteditWinPattEdit::Run(form_.signalModel, p.kind, patterns_[pattern], &text, &display,
                                p.title, true))
    return;
  GetNamedWgt(p.field)->SetText(display);
  patterns_[pattern] = text;
}
