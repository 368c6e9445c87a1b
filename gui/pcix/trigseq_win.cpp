/*
 * Runs the modal window that edits the card's trigger sequencer: the condition table, two
 * counters, seven patterns and the trigger point. Load copies the card's settings into source_,
 * patterns_ and the widgets, the user edits those copies, and OK sends them back through
 * CheckCounters and then Write. Clear and the defaults button work on the card itself and reload
 * from it, so Cancel does not take them back. Cells and patterns are kept as text in the card's
 * own form, and only the pattern fields show a display form.
 */
#include "gui/pcix/trigseq_win.h"

#include <cstdint>
#include <cstdlib>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/widgets/grid.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

struct TermSlot {
  const char* name;  // the editor's title, and the widgets' names after "STEdPatt"/"PButEdit"
  // Selects the signals that the pattern is shown and edited with.
  long kind;
  vx_patttype term;
};
// clang-format off
constexpr TermSlot kTermSlots[TrigseqWinTrigSeq::kTerms] = {
    {"Bus0", kBusSignals,      VX_PATT_BUS0},
    {"Bus1", kBusSignals,      VX_PATT_BUS1},
    {"Obs0", kObserverSignals, VX_PATT_OBS0},
    {"Obs1", kObserverSignals, VX_PATT_OBS1},
    {"Obs2", kObserverSignals, VX_PATT_OBS2},
    {"Obs3", kObserverSignals, VX_PATT_OBS3},
    {"Err0", kErrorSignals,    VX_PATT_ERR0},
};
struct Counter {
  vx_triggentype gen;
  const char* field;
  const char* refusal;
};
constexpr Counter kCounters[] = {
    {VX_TRIGGEN_FBA, "STEdFBA", "Invalid value for FBA"},
    {VX_TRIGGEN_FBB, "STEdFBB", "Invalid value for FBB"},
};
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"STEdCaptureMode", "You can change the Capture Mode with the Setup->Options->TriggerSequencer menu check button"},
    {"PButExample1",    "Resets sequencer table (incl. counters) and patterns to default"},
    {"PButClear",       "Resets sequencer table (incl. counters) to default"},
    {"STEdFBA",         "Valid values are between 0 and ffffffff\\h"},
    {"STEdFBB",         "Valid values are between 0 and ffffffff\\h"},
};
// clang-format on

std::string FieldName(const char* prefix, const char* term) { return std::string(prefix) + term; }

// One sequencer call, its error shown.
bool Task(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran, vx_trigcondtype cond,
          uint32_t line, std::string* text, uint32_t* value) {
  // True means that the call succeeded, so callers stop on false with the error already shown.
  return CheckSessionError(
             TheCardSession().trigseq_control(task, gen, tran, cond, line, text, value)) != 0;
}

}  // namespace

// The window ends with ModalReturn(this) for OK and with null otherwise, which become 1 and 0. The
// context is kept as a pointer and must outlive the call.
int TrigseqWinTrigSeq::Run(const TrigSeqContext* context) {
  return RunModal(new TrigseqWinTrigSeq(context)) ? 1 : 0;
}

TrigseqWinTrigSeq::TrigseqWinTrigSeq(const TrigSeqContext* context)
    : NDWin("trigseq", "WinTrigSeq", nullptr),
      context_(context),
      triggerPoint_(this, static_cast<NDRangeWgt*>(GetNamedWgt("SlidrTriggerpoint")),
                    static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &TrigseqWinTrigSeq::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    ChooseStandardMenu(*this, kHelpAboutMenu, QueryMBar()->ChosenGetId());
  });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // The counters have to be checked first, because the check rewrites them in the decimal form
    // that Write reads. If either step fails, the window stays open.
    if (CheckCounters() && Write()) ModalReturn(this);
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ClearTable(); });
  SetWgtNfyHandler(GetNamedWgt("PButExample1"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { LoadDefaults(); });
  for (int i = 0; i < kTerms; ++i)
    SetWgtNfyHandler(GetNamedWgt(FieldName("PButEdit", kTermSlots[i].name)), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
  // The handler does not capture the counter, so Enter in either field checks both. Other keys are
  // left to the default handling.
  for (const Counter& c : kCounters)
    SetWgtNfyHandler(GetNamedWgt(c.field), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
      if (ev->KbUserGetKey() != NDKey::Enter) return;
      ev->MarkHandled();
      CheckCounters();
    });
}

// The grid goes before its source and its panel.
TrigseqWinTrigSeq::~TrigseqWinTrigSeq() { grid_.reset(); }

void TrigseqWinTrigSeq::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // The cells are filled before the grid is built on source_.
  Load();
  GridOptions options;
  options.titleColumnWidth = 50;
  options.columnWidth = 100;
  grid_ = std::make_unique<Grid>(this, static_cast<NDPanel*>(GetNamedWgt("PanelLBox")), &source_,
                                 &options, 100, 100);
  SetHelp();
  ShowPatterns();
  TheFrame->SetWinTitle(this, 0);
}

bool TrigseqWinTrigSeq::Load() {
  // The trigger point is read only after both other parts have loaded.
  if (!LoadConditions() || !LoadPatterns()) return false;
  triggerPoint_.Read();
  return true;
}

// Reads as many lines as the card has, up to the 64 of the table. The field index runs over the
// two states and then the conditions in kConditions order, and Write has to go through them in the
// same order.
bool TrigseqWinTrigSeq::LoadConditions() {
  uint32_t lines = 0;
  if (!Task(TRIGSEQ_LINES_GET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr,
            &lines))
    return false;
  if (lines > uint32_t(TrigSeqSource::kLines)) lines = TrigSeqSource::kLines;
  for (uint32_t line = 0; line < lines; ++line) {
    int field = 0;
    for (vx_trigtrantype tran : {VX_TRIGTRAN_STATE, VX_TRIGTRAN_NEXTSTATE}) {
      uint32_t value = 0;
      if (!Task(TRIGSEQ_TRAN_GET, VX_TRIGGEN_FBA, tran, VX_TRIGCOND_X, line, nullptr, &value))
        return false;
      source_.Cell(int(line), field++) = std::to_string(value);
    }
    for (vx_trigcondtype cond : TrigSeqSource::kConditions) {
      std::string text;
      if (!Task(TRIGSEQ_COND_GET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, cond, line, &text, nullptr))
        return false;
      source_.Cell(int(line), field++) = text;
    }
  }
  // Lines that the card lacks are emptied, so a reload leaves no old text there and UsedLines can
  // take the first of them as the end of the table.
  for (int line = int(lines); line < TrigSeqSource::kLines; ++line)
    for (int field = 0; field < TrigSeqSource::kFields; ++field) source_.Cell(line, field).clear();
  for (const Counter& c : kCounters) {
    uint32_t value = 0;
    if (!Task(TRIGSEQ_GEN_GET, c.gen, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, &value))
      return false;
    GetNamedWgt(c.field)->SetText(std::to_string(value));
  }
  return true;
}

bool TrigseqWinTrigSeq::LoadPatterns() {
  for (int i = 0; i < kTerms; ++i)
    if (!CheckSessionError(TheCardSession().pattern_get(kTermSlots[i].term, &patterns_[i])))
      return false;
  return true;
}

// Only the display form goes into the fields, for example "A=1 || B=0" for the stored "A=1|B=0".
// The stored form stays in patterns_, as that is what Write sends.
void TrigseqWinTrigSeq::ShowPatterns() {
  for (int i = 0; i < kTerms; ++i)
    GetNamedWgt(FieldName("STEdPatt", kTermSlots[i].name))
        ->SetText(PatteditWinPattEdit::Convert(kPcixSignalModel, kTermSlots[i].kind, patterns_[i])
                      .display);
}

// If the editor is cancelled, field and pattern both stay as they were. An accepted pattern is
// only kept here and reaches the card with OK.
void TrigseqWinTrigSeq::Edit(int term) {
  const TermSlot& t = kTermSlots[term];
  std::string pattern, display;
  if (!PatteditWinPattEdit::Run(kPcixSignalModel, t.kind, patterns_[term], &pattern, &display,
                                t.name, true))
    return;
  GetNamedWgt(FieldName("STEdPatt", t.name))->SetText(display);
  patterns_[term] = pattern;
}

bool TrigseqWinTrigSeq::CheckCounters() {
  for (const Counter& c : kCounters) {
    NDWgt* field = GetNamedWgt(c.field);
    const std::string text = field->QueryText();
    const char* end = nullptr;
    // Base 0 lets the prefix choose the radix, so "0x10" is 16 and "010" is 8. When no digit is
    // found, end stays at the start of the text.
    const unsigned long value = StrToULong(text.c_str(), &end, 0);
    // A preload value is 32 bits wide.
    if (end == text.c_str() || value > UINT32_MAX) {
      field->SetFocus();
      ShowMessage(c.refusal, "OK");
      AppFrame::SetCursorAll(false);
      return false;
    }
    // Turns "ff\h" into "255". Write parses with base 10 and would take "0x10" for 0 if the field
    // were left as typed.
    field->SetText(std::to_string(value));
  }
  return true;
}

// Sends the whole window to the card, in an order that ends with TRIGSEQ_PROG. A table with gaps
// is refused before the first call. A failing call in the loops returns false before the
// programming step.
bool TrigseqWinTrigSeq::Write() {
  std::string message;
  const std::optional<int> used = source_.UsedLines(&message);
  if (!used) {
    ShowMessage(message, "OK");
    AppFrame::SetCursorAll(false);
    return false;
  }
  // The table is reset first because the loop writes only the used lines and does not touch those
  // after them.
  TheCardSession().trigseq_control(TRIGSEQ_DEFAULT, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE,
                                   VX_TRIGCOND_X, 0, nullptr, nullptr);
  for (int line = 0; line < *used; ++line) {
    int field = 0;
    for (vx_trigtrantype tran : {VX_TRIGTRAN_STATE, VX_TRIGTRAN_NEXTSTATE}) {
      // A state without digits is state 0.
      uint32_t state = uint32_t(std::strtoul(source_.Cell(line, field++).c_str(), nullptr, 10));
      if (!Task(TRIGSEQ_TRAN_SET, VX_TRIGGEN_FBA, tran, VX_TRIGCOND_X, uint32_t(line), nullptr,
                &state))
        return false;
    }
    for (vx_trigcondtype cond : TrigSeqSource::kConditions) {
      std::string text = source_.Cell(line, field++);
      if (!Task(TRIGSEQ_COND_SET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, cond, uint32_t(line), &text,
                nullptr))
        return false;
    }
  }
  for (const Counter& c : kCounters) {
    // Relies on CheckCounters having left a plain decimal number that fits 32 bits.
    uint32_t value = uint32_t(std::strtoul(GetNamedWgt(c.field)->QueryText().c_str(), nullptr, 10));
    if (!Task(TRIGSEQ_GEN_SET, c.gen, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, &value))
      return false;
  }
  for (int i = 0; i < kTerms; ++i)
    if (!CheckSessionError(TheCardSession().pattern_set(kTermSlots[i].term, patterns_[i])))
      return false;
  triggerPoint_.Write();
  return Task(TRIGSEQ_PROG, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, nullptr);
}

// Resets table and counters on the card at once, then shows what the card now holds. The reload
// also replaces patterns_, so pattern edits not yet sent with OK are dropped.
void TrigseqWinTrigSeq::ClearTable() {
  uint32_t none = 0;
  for (vx_trigseqprogtype task : {TRIGSEQ_DEFAULT, TRIGSEQ_GEN_DEFAULT})
    TheCardSession().trigseq_control(task, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0,
                                     nullptr, &none);
  Load();
  ShowPatterns();
  // The reload changed the cells behind the grid, so it has to be told to draw them again.
  grid_->Refresh();
}

void TrigseqWinTrigSeq::LoadDefaults() {
  // The default patterns are set on the card first, and the reload in ClearTable brings them into
  // the fields. If that call fails, table and counters stay untouched.
  if (CheckSessionError(TheCardSession().pattern_defset())) ClearTable();
}

void TrigseqWinTrigSeq::SetHelp() {
  // Each name in kHelp must be a widget of this window, since the result is used without a check.
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
}
