/*
 * Runs the trigger sequencer window in two roles: the analyzer's sequencer, or the performance
 * counter's when the context has a counter. Load fills the condition table, the four patterns and
 * the trigger point from the settings or, for the first two, from the built-in example; Write
 * stores them as card properties. The conditions travel as one text of cells joined by ";", which
 * the table source splits and joins. Pattern pt0 is either a standard or a transitional pattern,
 * and the radio buttons hold that choice until Write reads it.
 */
#include "gui/classic/classic_trigseq.h"

#include <strings.h>

#include <iterator>
#include <memory>

#include "gui/classic/card_menus.h"
#include "gui/classic/clock_cycles.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/windows/pattsignal_source.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr const char* kAnalyzerTitles[] = {
    "Cur State", "Next State", "XAct Cond.", "Trig Cond.", "SQ Cond.", "CE Cond.", "Load Cond."};
constexpr const char* kCounterTitles[] = {
    "Cur State", "Next State", "XAct Cond.", "CtrA Cond.", "CtrB Cond.", "CtrC Cond.", "Load C Cond."};
constexpr TrigseqWinTrigSeq::Term kTerms[] = {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}};
constexpr int kTermCount = int(std::size(kTerms));
constexpr const char* kPatternKeys[kTermCount] = {"PattPT0", "PattPT1", "PattPT2", "PattPT3"};

// Seven cells a line, in the order of kAnalyzerTitles: "0;0;!pt1;0;0;0;0" stays in state 0 while
// pt1 is not met and neither triggers nor stores. The help text of PButExample1 describes these
// four lines, so change both together.
constexpr const char* kExampleConditions =
    "0;0;!pt1;0;0;0;0;0;1;pt1;1;1;0;0;1;1;!pt3;0;pt2;0;0;1;0;pt3;0;1;0;0";
constexpr const char* kExamplePatterns[kTermCount] = {
    "", "AD32=b8xxx\\h&b_state=3", "b_state=7", "b_state=1"};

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
constexpr unsigned long kPreload16 = 65535, kPreload8 = 255;
constexpr const char* kTransitionalAll = "T(ALL)";
constexpr int kHiddenPanelExtra = 30;
constexpr const char* kPreloadFields[] = {"STEdPreloadValue"};

const TrigseqWinTrigSeq::Form kTrigSeqForm{kClassicSignalModel, kTerms, kPreloadFields, 88,
                                           kCaptureMenu};

std::string PreloadRange(bool wide) {
  return std::string("Valid values are between 0 and ") + (wide ? "65535" : "255");
}

}  // namespace

// Both title sets have seven columns; only the names of the conditions differ.
ClassicTrigSeqSource::ClassicTrigSeqSource(bool counter)
    : TrigSeqSource(counter ? std::span<const char* const>(kCounterTitles) : kAnalyzerTitles) {}

void ClassicTrigSeqSource::Split(const std::string& text) {
  const std::span<std::string> cells = Cells();
  // Cleared first, so a short text leaves the remaining cells empty. Fields beyond the last cell
  // are dropped.
  for (std::string& c : cells) c.clear();
  size_t start = 0, i = 0;
  while (i < cells.size()) {
    const size_t end = text.find(';', start);
    cells[i++] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string ClassicTrigSeqSource::Joined() const {
  const std::span<const std::string> cells = Cells();
  // Empty cells at the end are left out, while those in between keep their separators so that
  // Split puts each value back in its place.
  size_t last = cells.size();
  while (last > 0 && cells[last - 1].empty()) --last;
  std::string out;
  for (size_t i = 0; i < last; ++i) out += (i ? ";" : "") + cells[i];
  return out;
}

ClassicTrigSeq::ClassicTrigSeq(const TrigSeqContext* context)
    : TrigseqWinTrigSeq(kTrigSeqForm, context,
                        std::make_unique<ClassicTrigSeqSource>(context->counter != 0)) {
  SetWgtNfyHandler(GetNamedWgt("RButStandard"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectMode(false); });
  SetWgtNfyHandler(GetNamedWgt("RButDifferential"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectMode(true); });
  // Without a trigger point the window also shrinks by the hidden panel's height plus 30.
  if (!context->triggerPoint) {
    NDWgt* panel = GetNamedWgt("PanelTriggerpoint");
    panel->SetVisible(false);
    NDBox box = QueryBox();
    box.h -= panel->QueryBox().h + kHiddenPanelExtra;
    SetBox(box);
  }
}

void ClassicTrigSeq::Load(From from) {
  LoadConditions(from);
  LoadPatterns(from);
  // Read whatever the source is: the example brings no trigger point of its own.
  triggerPoint_.Read();
}

void ClassicTrigSeq::LoadConditions(From from) {
  NDWgt* preload = GetNamedWgt("STEdPreloadValue");
  if (from == From::Settings) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s\")", Key("Conditions"));
    // A failed query leaves the table and the preload value as they were.
    if (CmdError || !CmdAnswer) return;
    Table().Split(CmdAnswer);
    preload->SetText(ReadVrnProp(Key("PreloadValue")));
    return;
  }
  // Any source other than the settings and the example empties the table.
  Table().Split(from == From::Example ? kExampleConditions : "");
  if (grid_) grid_->Refresh();
  preload->SetText("0");
}

void ClassicTrigSeq::LoadPatterns(From from) {
  for (int i = 0; i < kTermCount; ++i)
    PatternText(i) =
        from == From::Example ? kExamplePatterns[i] : ReadVrnProp(Key(kPatternKeys[i]));
}

void ClassicTrigSeq::ShowPatterns() {
  TrigseqWinTrigSeq::ShowPatterns();
  // Newly shown patterns make pt0 a standard pattern again, which the example needs; the stored
  // mode is read in Shown.
  SelectMode(false);
}

void ClassicTrigSeq::SelectMode(bool differential) {
  static_cast<NDButton*>(GetNamedWgt(differential ? "RButDifferential" : "RButStandard"))
      ->SetValue(true);
  // A transitional pt0 has no pattern to edit, since Write stores the fixed kTransitionalAll for
  // it.
  GetNamedWgt("STEdPattA")->SetEnabled(!differential);
  GetNamedWgt("PButEditA")->SetEnabled(!differential);
}

std::string ClassicTrigSeq::EditTitle(int term) {
  // Taken from the label because Shown renumbers the labels for the counter sequencer.
  return GetNamedWgt(std::string("TAreaPatt") + kTerms[term].name)->QueryText();
}

bool ClassicTrigSeq::CheckPreload() {
  NDWgt* field = GetNamedWgt("STEdPreloadValue");
  // A nonzero meta[0] allows preload values up to 65535, otherwise up to 255; 300 passes only in
  // the first case.
  const bool wide = TheFrame->hw.meta[0] != 0;
  bool digits = false;
  const std::optional<unsigned long> n = LeadingNumber(field->QueryText(), &digits);
  if (digits && n && *n <= (wide ? kPreload16 : kPreload8)) {
    // The field gets the parsed number back, and Write later stores the field's text without
    // checking it again.
    field->SetText(std::to_string(*n));
    return true;
  }
  field->SetFocus();
  ShowMessage("Invalid Preload Value.\n" + PreloadRange(wide) + ".", "OK");
  AppFrame::SetCursorAll(false);
  return false;
}

bool ClassicTrigSeq::Write() {
  WriteVrnProp(Key("Conditions"), Table().Joined());
  const bool differential = static_cast<NDButton*>(GetNamedWgt("RButDifferential"))->QueryValue();
  // The standard pattern is stored in transitional mode too, so it is still there when the user
  // switches back.
  WriteVrnProp(Key("PattPT0"), PatternText(0));
  WriteVrnPropBool(Key("PattPT0.Differential.Enabled"), differential);
  WriteVrnProp(Key("DiffPattPT0"), kTransitionalAll);
  for (int i = 1; i < kTermCount; ++i) WriteVrnProp(Key(kPatternKeys[i]), PatternText(i));
  WriteVrnProp(Key("PreloadValue"), GetNamedWgt("STEdPreloadValue")->QueryText());
  // The counter sequencer hides the trigger point: its slider is not the analyzer's setting.
  if (!context_->counter) triggerPoint_.Write();
  return true;
}

void ClassicTrigSeq::Opened() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
  // The counter sequencer has no choice of mode for pt0, so this help is left out there.
  if (!context_->counter) GetNamedWgt("PanelPT0")->SetHelpStr(kPT0Help);
  GetNamedWgt("STEdPreloadValue")->SetHelpStr(PreloadRange(TheFrame->hw.meta[0] != 0));
  GetNamedWgt("STEdPreloadValue")->SetText(ReadVrnProp(Key("PreloadValue")));
}

void ClassicTrigSeq::Shown() {
  if (context_->counter) {
    SetText("Performance Counter Sequencer");
    for (const char* name : {"RButStandard", "RButDifferential", "STEdCaptureMode", "PButExample1"})
      GetNamedWgt(name)->SetVisible(false);
    for (int i = 0; i < kTermCount; ++i)
      GetNamedWgt(std::string("TAreaPatt") + kTerms[i].name)
          ->SetText("pt" + std::to_string(context_->firstTerm + i));
    // With the mode buttons hidden nothing else could enable this field again.
    GetNamedWgt("STEdPattA")->SetEnabled(true);
    if (NDMnu* setup = QueryMBar()->FindByLabel("&Setup")) setup->SetEnabled(false);
  } else {
    // Anything but "TRUE" in any case, an empty text included, selects the standard mode.
    SelectMode(strcasecmp(ReadVrnProp(Key("PattPT0.Differential.Enabled")).c_str(), "TRUE") == 0);
  }
}

void ClassicTrigSeq::OtherMenu(int id) { ShowCaptureMenuMode(id); }

void ClassicTrigSeq::Example() {
  // The patterns must be loaded before ShowPatterns puts them on the screen.
  Load(From::Example);
  ShowPatterns();
}
