/*
 * Turns a stored pattern text into an edited or normalised one, with or without a dialog. Both
 * ways build a PattSignalSource from the session's signal table, parse the input into it and let
 * it build the two output texts. In the dialog a grid edits the values of that source directly,
 * and OK builds the result from it. Cancelling leaves the caller's strings alone.
 */
#include "gui/windows/pattedit_win.h"

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

void Warn(const std::string& text) { ShowMessage(text, "OK"); }

// The signals of kind, or null when the session cannot give them (the error is shown when
// show).
std::unique_ptr<PattSignalSource> MakeSource(const PatternSignalModel& model, long kind,
                                             bool show) {
  std::vector<SignalRow> rows;
  // A non-null return is the error text; rows is used when there is none.
  const char* error = TheCardSession().signal_table(static_cast<unsigned long>(kind), &rows);
  if (error) {
    if (show) CheckSessionError(error);
    return nullptr;
  }
  return std::make_unique<PattSignalSource>(model, kind, std::move(rows));
}

}  // namespace

PatternTexts PatteditWinPattEdit::Convert(const PatternSignalModel& model, long kind,
                                          const std::string& input) {
  auto source = MakeSource(model, kind, false);
  // The conversion shows no session error: the caller gets its input back as both pattern and
  // display text.
  if (!source) return {input, input};
  source->ParsePattern(input, Warn);
  return source->BuildPattern();
}

int PatteditWinPattEdit::Run(const PatternSignalModel& model, long kind, const std::string& input,
                             std::string* pattern, std::string* display, const char* title,
                             bool modal) {
  if (!modal) {
    PatternTexts t = Convert(model, kind, input);
    *pattern = std::move(t.pattern);
    *display = std::move(t.display);
    return 0;
  }
  auto source = MakeSource(model, kind, true);
  // Without a signal table there is nothing to edit. The error has been shown by MakeSource, and
  // the outputs stay untouched as on Cancel.
  if (!source) return 0;
  // Parsing comes before the window is made, so the grid shows the stored values from the start
  // and conversion warnings appear ahead of the dialog.
  source->ParsePattern(input, Warn);
  std::string label = "Pattern Editor";
  if (title) label += std::string("[") + title + "]";
  // The result lives here and not in the window, so it can be read after RunModal without touching
  // w. OnOk writes it through the pointer.
  PatternTexts result;
  auto* w = new PatteditWinPattEdit(std::move(source), std::move(label), &result);
  if (!RunModal(w)) return 0;
  *pattern = std::move(result.pattern);
  *display = std::move(result.display);
  return 1;
}

PatteditWinPattEdit::PatteditWinPattEdit(std::unique_ptr<PattSignalSource> source,
                                         std::string label, PatternTexts* result)
    : NDWin("pattedit", "WinPattEdit", nullptr),
      source_(std::move(source)),
      label_(std::move(label)),
      result_(result) {
  SetWgtNfyHandler(this, NDNfy::Init, &PatteditWinPattEdit::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    if (QueryMBar()->ChosenGetId() == kMenuAbout) TheFrame->PopUp(WinKind::About);
  });
  // Closing the window counts as Cancel.
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &PatteditWinPattEdit::OnCancel);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &PatteditWinPattEdit::OnOk);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed, &PatteditWinPattEdit::OnCancel);
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed, &PatteditWinPattEdit::OnClear);
}

// The grid goes before its source and its panel.
PatteditWinPattEdit::~PatteditWinPattEdit() { grid_.reset(); }

void PatteditWinPattEdit::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  GridOptions options;
  options.titleColumnWidth = 0;
  options.columnWidth = 215;
  // The grid gets a raw pointer to the source, which the window owns and must keep alive as long
  // as the grid exists.
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelLBox")),
                                 source_.get(), &options, 100, 10);
  TheFrame->SetWinTitle(this, 0);
  SetText(label_);
}

void PatteditWinPattEdit::OnOk(NDWgt*, NDEvent*) {
  *result_ = source_->BuildPattern();
  ModalReturn(this);
}

void PatteditWinPattEdit::OnCancel(NDWgt*, NDEvent*) { ModalReturn(nullptr); }

// Resets the values being edited, then redraws the grid, which does not learn of the change by
// itself. The caller's texts are not affected until OK.
void PatteditWinPattEdit::OnClear(NDWgt*, NDEvent*) {
  source_->SetDefaults();
  grid_->Refresh();
}
