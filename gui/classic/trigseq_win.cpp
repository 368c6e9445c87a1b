/*
 * Edits a sequencer program in a modal window and writes it to the card settings on OK. OnInit()
 * loads conditions, patterns and preload value under the context's prefix and then builds the grid
 * over source_. Edits change source_, patterns_ and the widgets alone; OK runs CheckPreload() and
 * then Write(), while Cancel or closing drops them. The mode of pt0 lives in the radio buttons,
 * and ShowPatterns() resets it to standard, so a transitional setting must be applied after it.
 */
#include "gui/classic/trigseq_win.h"

#include <strings.h>

#include "gui/classic/card_menus.h"
#include "gui/classic/clock_cycles.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace classic {

namespace {

// clang-format off
constexpr const char* kAnalyzerTitles[TrigSeqSource::kFields] = {
    "Cur State", "Next State", "XAct Cond.", "Trig Cond.", "SQ Cond.", "CE Cond.", "Load Cond."};
// Columns 4 to 7 get other headings in counter mode; the cells and their order in the setting are
// the same.
constexpr const char* kCounterTitles[TrigSeqSource::kFields] = {
    "Cur State", "Next State", "XAct Cond.", "CtrA Cond.", "CtrB Cond.", "CtrC Cond.", "Load C Cond."};
constexpr const char* kTermNames[TrigseqWinTrigSeq::kTerms] = {"A", "B", "C", "D"};
// Parallel to kTermNames: term 1 has the widgets ending in B and the setting PattPT1.
constexpr const char* kPatternKeys[TrigseqWinTrigSeq::kTerms] = {
    "PattPT0", "PattPT1", "PattPT2", "PattPT3"};

// Four lines of seven fields. The second, 0;1;pt1;1;1;0;0, goes from state 0 to state 1 when pt1
// occurs, with the trigger and SQ conditions at 1.
constexpr const char* kExampleConditions =
    "0;0;!pt1;0;0;0;0;0;1;pt1;1;1;0;0;1;1;!pt3;0;pt2;0;0;1;0;pt3;0;1;0;0";
constexpr const char* kExamplePatterns[TrigseqWinTrigSeq::kTerms] = {
    "", "AD32=b8xxx\\h&b_state=3", "b_state=7", "b_state=1"};

// SetHelp() uses the widget of each name without a test, in counter mode too, so a name listed
// here must exist in the layout.
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"PanelPatterns",     "You can setup four pattern terms.\nThe pattern terms may be used in the conditions."},
    {"PanelConditions",   "You can use up to four different states"},
    {"STEdCaptureMode",   "You can change the Capture Mode in Setup->Mode window on the analyzer page."},
    {"RButDifferential",  "If you use pt0 as a transitional pattern,\nit is sensitive to any signal change."},
    {"RButStandard",      "If checked, pt0 is used like pt1-3 as a standard pattern term."},
    {"PanelTriggerpoint", "Sets the triggerpoint with respect\nto the current size of the tracememory.\nA high value means a large amount of\ncaptured data before the triggerpoint.\nDefault is 50%."},
    {"PButExample1",      "Loads a simple example.\nIt stores all transfers until an idle phase occurs. The trigger is sensitive to an address phase to the video memory.\nLine 1: Remain in state 0 as long as pt1 is not fulfilled. No storing or triggering.\nLine 2: Switch to state 1, if an address phase to the video memory (pt1) occurs. Trigger and store.\nLine 3: In state 1 store all transfers as long as no idle phase occurs.\nLine 4: Go back to state 0, if an idle phase occurs. Store this idle phase."},
    {"PButClear",         "Clears the spreadsheet"},
};
// clang-format on
constexpr const char* kPT0Help =
    "Pattern pt0 may be used as standard or as transitional pattern term";
constexpr short kStateLength = 1;
constexpr short kConditionLength = 200;
constexpr unsigned long kPreload16 = 65535, kPreload8 = 255;
constexpr const char* kTransitionalAll = "T(ALL)";
constexpr int kHiddenPanelExtra = 30;

// The numbers repeat kPreload16 and kPreload8, which do the real check; change them together.
std::string PreloadRange(bool wide) {
  return std::string("Valid values are between 0 and ") + (wide ? "65535" : "255");
}

}  // namespace

void TrigSeqSource::Split(const std::string& text) {
  for (std::string& c : cells_) c.clear();
  size_t start = 0, i = 0;
  while (i < cells_.size()) {
    // After a trailing ';' start equals the text's length. The search then finds nothing and
    // substr() gives an empty last field, which ends the loop.
    const size_t end = text.find(';', start);
    cells_[i++] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string TrigSeqSource::Joined() const {
  size_t last = cells_.size();
  while (last > 0 && cells_[last - 1].empty()) --last;
  std::string out;
  for (size_t i = 0; i < last; ++i) out += (i ? ";" : "") + cells_[i];
  return out;
}

void TrigSeqSource::GetSize(int& rows, int& columns) {
  rows = kLines;
  columns = kFields;
}

void TrigSeqSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  // Index 0 is the corner of the grid. Titles are counted from 1, hence the index less one; a
  // column past the seventh gets an empty title.
  if (index == 0)
    text = "Line";
  else if (columnTitle)
    text = index <= kFields ? (counter_ ? kCounterTitles : kAnalyzerTitles)[index - 1] : "";
  else
    text = std::to_string(index);
}

void TrigSeqSource::GetCellType(int row, int column, int& kind) {
  // Outside the table kind keeps the value that the caller gave it.
  if (row >= 1 && row <= kLines && column >= 1 && column <= kFields) kind = 1;
}

void TrigSeqSource::GetParams(int row, int column, GridParams& params) {
  // The first two columns are the states, of one character each; the others hold condition texts.
  params.maxLength = column <= 2 ? kStateLength : kConditionLength;
  // The grid counts from 1 and the cells from 0: row 2, column 3 is Cell(1, 2), index 1 * 7 + 2 =
  // 9, which is pt1 in the example program.
  params.text = Cell(row - 1, column - 1);
}

void TrigSeqSource::SetParams(int row, int column, GridTextChange& change) {
  Cell(row - 1, column - 1) = change.text;
}

int TrigseqWinTrigSeq::Run(const TrigSeqContext* context) {
  // The window keeps the context pointer, so the context must live until this returns. Only the OK
  // button ends the window with a result that is not null.
  return RunModal(new TrigseqWinTrigSeq(context)) ? 1 : 0;
}

TrigseqWinTrigSeq::TrigseqWinTrigSeq(const TrigSeqContext* context)
    : NDWin("trigseq", "WinTrigSeq", nullptr),
      context_(context),
      source_(context->counter != 0),
      triggerPoint_(this, static_cast<NDRangeWgt*>(GetNamedWgt("SlidrTriggerpoint")),
                    static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &TrigseqWinTrigSeq::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    const int id = QueryMBar()->ChosenGetId();
    // The standard menu gets the id first; one that it does not take is passed on as a capture
    // menu entry.
    if (!ChooseStandardMenu(*this, kCaptureMenu, id)) ShowCaptureMenuMode(id);
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // A bad preload value keeps the window open, and nothing has been written by then.
    if (!CheckPreload()) return;
    Write();
    ModalReturn(this);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  // Clears the conditions and sets the preload value to 0; patterns, mode and trigger point stay.
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { LoadConditions(From::Cleared); });
  SetWgtNfyHandler(GetNamedWgt("PButExample1"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    Load(From::Example);
    // Load() changes patterns_ but not their fields, so they are shown separately. This also
    // selects the standard mode for pt0.
    ShowPatterns();
  });
  SetWgtNfyHandler(GetNamedWgt("RButStandard"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectMode(false); });
  SetWgtNfyHandler(GetNamedWgt("RButDifferential"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectMode(true); });
  // The index is captured by value, since the handlers run long after the loop has ended.
  for (int i = 0; i < kTerms; ++i)
    SetWgtNfyHandler(GetNamedWgt(std::string("PButEdit") + kTermNames[i]), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
  SetWgtNfyHandler(GetNamedWgt("STEdPreloadValue"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    CheckPreload();
  });
}

// The grid goes before its source and its panel.
TrigseqWinTrigSeq::~TrigseqWinTrigSeq() { grid_.reset(); }

void TrigseqWinTrigSeq::OnInit(NDWgt* w, NDEvent* ev) {
  if (!context_->triggerPoint) {
    NDWgt* panel = GetNamedWgt("PanelTriggerpoint");
    panel->SetVisible(false);
    NDBox box = QueryBox();
    // The window shrinks by the hidden panel and its surroundings: a panel 60 high takes 90 off
    // the height.
    box.h -= panel->QueryBox().h + kHiddenPanelExtra;
    SetBox(box);
  }
  DefNfy(w, NDNfy::Init, ev);
  // The cells are filled before the grid exists. The settings branch of LoadConditions() relies on
  // this order, as it does not refresh a grid.
  Load(From::Settings);
  GridOptions options;
  options.titleColumnWidth = 50;
  options.columnWidth = 88;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelLBox")), &source_,
                                 &options, 100, 100);
  SetHelp();
  // LoadConditions() returns early when the conditions cannot be read and then skips this field,
  // so it is filled here in any case.
  GetNamedWgt("STEdPreloadValue")->SetText(ReadVrnProp(Key("PreloadValue")));
  ShowPatterns();
  if (context_->counter) {
    SetText("Performance Counter Sequencer");
    for (const char* name : {"RButStandard", "RButDifferential", "STEdCaptureMode", "PButExample1"})
      GetNamedWgt(name)->SetVisible(false);
    // The labels show the terms that this measurement uses: with a firstTerm of 4 they read pt4 to
    // pt7. Edit() takes its title from them.
    for (int i = 0; i < kTerms; ++i)
      GetNamedWgt(std::string("TAreaPatt") + kTermNames[i])
          ->SetText("pt" + std::to_string(context_->firstTerm + i));
    GetNamedWgt("STEdPattA")->SetEnabled(true);
    if (NDMnu* setup = QueryMBar()->FindByLabel("&Setup")) setup->SetEnabled(false);
  } else {
    // Must follow ShowPatterns(), which selects the standard mode. Any value but TRUE, in whatever
    // case, means standard.
    SelectMode(strcasecmp(ReadVrnProp(Key("PattPT0.Differential.Enabled")).c_str(), "TRUE") == 0);
  }
  TheFrame->SetWinTitle(this, 0);
}

void TrigseqWinTrigSeq::Load(From from) {
  LoadConditions(from);
  LoadPatterns(from);
  // Takes no account of from: loading the example reads the trigger point again as well.
  triggerPoint_.Read();
}

void TrigseqWinTrigSeq::LoadConditions(From from) {
  NDWgt* preload = GetNamedWgt("STEdPreloadValue");
  if (from == From::Settings) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s\")", Key("Conditions"));
    // Without an answer the cells and the preload field keep what they held.
    if (CmdError || !CmdAnswer) return;
    source_.Split(CmdAnswer);
    preload->SetText(ReadVrnProp(Key("PreloadValue")));
    return;
  }
  source_.Split(from == From::Example ? kExampleConditions : "");
  // The grid does not learn by itself that its source has changed.
  if (grid_) grid_->Refresh();
  preload->SetText("0");
}

void TrigseqWinTrigSeq::LoadPatterns(From from) {
  // The example patterns replace the ones in memory; the card keeps its own until OK.
  for (int i = 0; i < kTerms; ++i)
    patterns_[i] = from == From::Example ? kExamplePatterns[i] : ReadVrnProp(Key(kPatternKeys[i]));
}

void TrigseqWinTrigSeq::ShowPatterns() {
  // The fields show a converted form for reading. patterns_ keeps the form that is stored, and
  // Write() sends that one, not the field's text.
  for (int i = 0; i < kTerms; ++i)
    GetNamedWgt(std::string("STEdPatt") + kTermNames[i])
        ->SetText(PatteditWinPattEdit::Convert(kClassicSignalModel, 0, patterns_[i]).display);
  SelectMode(false);
}

void TrigseqWinTrigSeq::SelectMode(bool differential) {
  static_cast<NDButton*>(GetNamedWgt(differential ? "RButDifferential" : "RButStandard"))
      ->SetValue(true);
  // In transitional mode the pattern of pt0 cannot be edited, but patterns_[0] stays, so going
  // back to standard finds it unchanged.
  GetNamedWgt("STEdPattA")->SetEnabled(!differential);
  GetNamedWgt("PButEditA")->SetEnabled(!differential);
}

void TrigseqWinTrigSeq::Edit(int term) {
  const std::string title = GetNamedWgt(std::string("TAreaPatt") + kTermNames[term])->QueryText();
  std::string pattern, display;
  // Cancel leaves both the stored pattern and the shown text; after OK the two change together. An
  // empty label is passed as a null title.
  if (!PatteditWinPattEdit::Run(kClassicSignalModel, 0, patterns_[term], &pattern, &display,
                                title.empty() ? nullptr : title.c_str(), true))
    return;
  GetNamedWgt(std::string("STEdPatt") + kTermNames[term])->SetText(display);
  patterns_[term] = pattern;
}

bool TrigseqWinTrigSeq::CheckPreload() {
  NDWgt* field = GetNamedWgt("STEdPreloadValue");
  const bool wide = TheFrame->hw.meta[0] != 0;
  bool digits = false;
  const std::optional<unsigned long> n = LeadingNumber(field->QueryText(), &digits);
  // The limit depends on the hardware: 256 is accepted with the wide counter and refused without
  // it, where 255 is the highest value.
  if (digits && n && *n <= (wide ? kPreload16 : kPreload8)) {
    // The field is rewritten as a plain decimal number, because Write() sends the field's text as
    // it stands.
    field->SetText(std::to_string(*n));
    return true;
  }
  field->SetFocus();
  ShowMessage("Invalid Preload Value.\n" + PreloadRange(wide) + ".", "OK");
  AppFrame::SetCursorAll(false);
  return false;
}

void TrigseqWinTrigSeq::Write() {
  WriteVrnProp(Key("Conditions"), source_.Joined());
  const bool differential = static_cast<NDButton*>(GetNamedWgt("RButDifferential"))->QueryValue();
  // Stored in transitional mode too, so that the standard pattern is not lost; the flag below
  // tells which mode applies.
  WriteVrnProp(Key("PattPT0"), patterns_[0]);
  WriteVrnPropBool(Key("PattPT0.Differential.Enabled"), differential);
  WriteVrnProp(Key("DiffPattPT0"), kTransitionalAll);
  for (int i = 1; i < kTerms; ++i) WriteVrnProp(Key(kPatternKeys[i]), patterns_[i]);
  // Not checked again here: CheckPreload() must have succeeded just before.
  WriteVrnProp(Key("PreloadValue"), GetNamedWgt("STEdPreloadValue")->QueryText());
  // The counter sequencer hides the trigger point: its slider is not the analyzer's setting.
  if (!context_->counter) triggerPoint_.Write();
}

void TrigseqWinTrigSeq::SetHelp() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
  if (!context_->counter) GetNamedWgt("PanelPT0")->SetHelpStr(kPT0Help);
  // Uses the same hardware test as CheckPreload(), so the help names the range that is enforced.
  GetNamedWgt("STEdPreloadValue")->SetHelpStr(PreloadRange(TheFrame->hw.meta[0] != 0));
}

}  // namespace classic
