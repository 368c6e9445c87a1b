/*
 * Runs a modal form for editing a condition table, a set of named patterns and a trigger point.
 * The constructor wires the buttons and keys, OnInit loads the data before it builds the grid, and
 * OK closes the window once Check and Write have both passed. A derived class supplies the data
 * behind these steps. Patterns are kept in patterns_ by term index, and the fields show a
 * converted text of them.
 */
#include "gui/windows/trigseq_win.h"

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/pattedit_win.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

// Keeps a reference to form, so the form must outlive the window; patterns_ starts with one empty
// entry for each term.
TrigseqWinTrigSeq::TrigseqWinTrigSeq(const Form& form, const TrigSeqContext* context,
                                     std::unique_ptr<TrigSeqSource> source)
    : NDWin("trigseq", "WinTrigSeq", nullptr),
      context_(context),
      source_(std::move(source)),
      triggerPoint_(this, static_cast<NDRangeWgt*>(GetNamedWgt("SlidrTriggerpoint")),
                    static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))),
      form_(form),
      patterns_(form.terms.size()) {
  SetWgtNfyHandler(this, NDNfy::Init, &TrigseqWinTrigSeq::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    const int id = QueryMBar()->ChosenGetId();
    if (!ChooseStandardMenu(*this, form_.menu, id)) OtherMenu(id);
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // Write is skipped when Check fails, and if either returns false the window stays open with
    // its entries.
    if (Check() && Write()) ModalReturn(this);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Clear(); });
  SetWgtNfyHandler(GetNamedWgt("PButExample1"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Example(); });
  for (int i = 0; i < int(form_.terms.size()); ++i)
    SetWgtNfyHandler(GetNamedWgt(std::string("PButEdit") + form_.terms[i].name), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
  for (const char* field : form_.checkedFields)
    SetWgtNfyHandler(GetNamedWgt(field), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
      // Other keys go on unhandled. Enter drops the result of Check, so it never closes the
      // window.
      if (ev->KbUserGetKey() != NDKey::Enter) return;
      ev->MarkHandled();
      Check();
    });
}

// The grid goes before its source and its panel.
TrigseqWinTrigSeq::~TrigseqWinTrigSeq() { grid_.reset(); }

void TrigseqWinTrigSeq::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // Load comes first because ShowPatterns below turns the loaded patterns_ into field texts.
  Load();
  GridOptions options;
  options.titleColumnWidth = 50;
  options.columnWidth = form_.columnWidth;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelLBox")),
                                 source_.get(), &options, 100, 100);
  Opened();
  ShowPatterns();
  Shown();
  TheFrame->SetWinTitle(this, 0);
}

NDWgt* TrigseqWinTrigSeq::Field(int term) const {
  return GetNamedWgt(std::string("STEdPatt") + form_.terms[size_t(term)].name);
}

void TrigseqWinTrigSeq::ShowPatterns() {
  for (int i = 0; i < int(form_.terms.size()); ++i)
    Field(i)->SetText(
        PatteditWinPattEdit::Convert(form_.signalModel, form_.terms[i].kind, patterns_[i]).display);
}

std::string TrigseqWinTrigSeq::EditTitle(int term) { return form_.terms[size_t(term)].name; }

void TrigseqWinTrigSeq::Edit(int term) {
  const std::string title = EditTitle(term);
  std::string pattern, display;
  // The editor writes to local strings, so a zero result leaves both the field and patterns_ as
  // they were.
  if (!PatteditWinPattEdit::Run(form_.signalModel, form_.terms[term].kind, patterns_[term],
                                &pattern, &display, title.empty() ? nullptr : title.c_str(), true))
    return;
  Field(term)->SetText(display);
  patterns_[term] = pattern;
}
