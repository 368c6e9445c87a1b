/*
 * Moves the sequencer table, the counter preloads, the patterns and the trigger point between the
 * window and the card session. Load reads them in that order and stops at the first error, while
 * Write checks the table before it changes anything on the session. Check has to run before Write,
 * because it turns the counter fields into the decimal text that Write parses. Clear and Example
 * reset the session first and then load from it, so the window shows the defaults that the session
 * reports.
 */
#include "gui/pcix/pcix_trigseq.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "gui/widgets/grid.h"

namespace {

// clang-format off
constexpr TrigseqWinTrigSeq::Term kTerms[] = {
    {"Bus0", kBusSignals},
    {"Bus1", kBusSignals},
    {"Obs0", kObserverSignals},
    {"Obs1", kObserverSignals},
    {"Obs2", kObserverSignals},
    {"Obs3", kObserverSignals},
    {"Err0", kErrorSignals},
};
// Runs parallel to kTerms: entry i is the card's pattern for term i, so the two lists must keep
// the same order. The shared size rejects a longer list at compile time, but a shorter one would
// be padded with zero values without an error.
constexpr vx_patttype kCardTerms[std::size(kTerms)] = {
    VX_PATT_BUS0, VX_PATT_BUS1, VX_PATT_OBS0, VX_PATT_OBS1, VX_PATT_OBS2, VX_PATT_OBS3, VX_PATT_ERR0,
};
// Ties a counter of the card to the widget that holds its preload value and to the message shown
// when Check refuses that text.
struct Counter {
  vx_triggentype gen;
  const char* field;
  const char* refusal;
};
constexpr const char* kCounterFields[] = {"STEdFBA", "STEdFBB"};
constexpr Counter kCounters[] = {
    {VX_TRIGGEN_FBA, kCounterFields[0], "Invalid value for FBA"},
    {VX_TRIGGEN_FBB, kCounterFields[1], "Invalid value for FBB"},
};
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"STEdCaptureMode", "You can change the Capture Mode with the Setup->Options->TriggerSequencer menu check button"},
    {"PButExample1",    "Resets sequencer table (incl. counters) and patterns to default"},
    {"PButClear",       "Resets sequencer table (incl. counters) to default"},
    {"STEdFBA",         "Valid values are between 0 and ffffffff\\h"},
    {"STEdFBB",         "Valid values are between 0 and ffffffff\\h"},
};
// The column titles, in the order in which LoadConditions and Write walk the fields: two states,
// then the conditions as kConditions lists them.
constexpr const char* kTitles[PcixTrigSeqSource::kFields] = {
    "Cur State",      "Next State",    "XAct Cond.",     "Trig Cond.",    "SQ Cond.",
    "FBA Load Cond.", "FBA Dec Cond.", "FBB Load Cond.", "FBB Dec Cond.",
};
// clang-format on

const TrigseqWinTrigSeq::Form kTrigSeqForm{kPcixSignalModel, kTerms, kCounterFields, 100,
                                           kHelpAboutMenu};

// One sequencer call, its error shown.
bool Task(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran, vx_trigcondtype cond,
          uint32_t line, std::string* text, uint32_t* value) {
  // True means success. Numbers travel through value and condition texts through text; callers
  // pass null for whichever of the two a task does not use.
  return CheckSessionError(
             TheCardSession().trigseq_control(task, gen, tran, cond, line, text, value)) != 0;
}

}  // namespace

PcixTrigSeqSource::PcixTrigSeqSource() : TrigSeqSource(kTitles) {}

// Derives the line count from the index of the first empty cell, counted row by row. With 9
// fields, a first empty cell at index 18 gives 2 lines; at index 20 the third line is only partly
// filled, which is an error. A full table has no empty cell, so its size serves as the index.
std::optional<int> PcixTrigSeqSource::UsedLines(std::string* message) const {
  const std::span<const std::string> cells = Cells();
  size_t firstEmpty = cells.size();
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].empty()) {
      firstEmpty = i;
      break;
    }
  // A table without a complete first line is refused, so a returned count is at least 1.
  if (firstEmpty == 0) {
    *message = "Error: First cell may not be empty !";
    return std::nullopt;
  }
  if (firstEmpty < cells.size() && firstEmpty % kFields != 0) {
    *message =
        "Error: Make sure that each used row is completely filled,\ni.e. that the first empty cell "
        "is in the first column";
    return std::nullopt;
  }
  // Text below the first empty cell would be silently left out, because Write stops at the
  // returned count.
  for (size_t i = firstEmpty; i < cells.size(); ++i)
    if (!cells[i].empty()) {
      *message = "Error: Make sure that there are only empty cells\nafter the first empty cell";
      return std::nullopt;
    }
  return int(firstEmpty / kFields);
}

PcixTrigSeq::PcixTrigSeq(const TrigSeqContext* context)
    : TrigseqWinTrigSeq(kTrigSeqForm, context, std::make_unique<PcixTrigSeqSource>()) {}

// A failure in the conditions leaves the patterns and the trigger point as they were, but table
// rows read before the error have already been replaced.
void PcixTrigSeq::Load() {
  if (LoadConditions() && LoadPatterns()) triggerPoint_.Read();
}

bool PcixTrigSeq::LoadConditions() {
  uint32_t lines = 0;
  if (!Task(TRIGSEQ_LINES_GET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr,
            &lines))
    return false;
  // The capped count keeps the row index inside the table; lines beyond its last row are not read.
  if (lines > uint32_t(PcixTrigSeqSource::kLines)) lines = PcixTrigSeqSource::kLines;
  for (uint32_t line = 0; line < lines; ++line) {
    // Runs on through both loops: 0 and 1 are the states, 2 to 8 the seven conditions. Write
    // counts the same way, so a change of order has to be made in both places.
    int field = 0;
    for (vx_trigtrantype tran : {VX_TRIGTRAN_STATE, VX_TRIGTRAN_NEXTSTATE}) {
      uint32_t value = 0;
      if (!Task(TRIGSEQ_TRAN_GET, VX_TRIGGEN_FBA, tran, VX_TRIGCOND_X, line, nullptr, &value))
        return false;
      Table().Cell(int(line), field++) = std::to_string(value);
    }
    for (vx_trigcondtype cond : PcixTrigSeqSource::kConditions) {
      std::string text;
      if (!Task(TRIGSEQ_COND_GET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, cond, line, &text, nullptr))
        return false;
      Table().Cell(int(line), field++) = text;
    }
  }
  // Rows after the last line read may still hold text from an earlier load, which UsedLines would
  // count as lines in use.
  for (int line = int(lines); line < PcixTrigSeqSource::kLines; ++line)
    for (int field = 0; field < PcixTrigSeqSource::kFields; ++field)
      Table().Cell(line, field).clear();
  for (const Counter& c : kCounters) {
    uint32_t value = 0;
    if (!Task(TRIGSEQ_GEN_GET, c.gen, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, &value))
      return false;
    GetNamedWgt(c.field)->SetText(std::to_string(value));
  }
  return true;
}

// Fills only the pattern texts; Clear calls ShowPatterns after loading to bring them to the
// screen.
bool PcixTrigSeq::LoadPatterns() {
  for (int i = 0; i < int(std::size(kTerms)); ++i)
    if (!CheckSessionError(TheCardSession().pattern_get(kCardTerms[i], &PatternText(i))))
      return false;
  return true;
}

// Stops at the first field it refuses, which gets the focus. A field before that one has already
// been rewritten in decimal.
bool PcixTrigSeq::Check() {
  for (const Counter& c : kCounters) {
    NDWgt* field = GetNamedWgt(c.field);
    const std::string text = field->QueryText();
    const char* end = nullptr;
    const unsigned long value = ParseRadixNumber(text.c_str(), &end, 0);
    // A preload value is 32 bits wide.
    if (end == text.c_str() || value > UINT32_MAX) {
      field->SetFocus();
      ShowMessage(c.refusal, "OK");
      AppFrame::SetCursorAll(false);
      return false;
    }
    // Write reads this text with base 10, so a number typed in another radix must be replaced by
    // its decimal form here.
    field->SetText(std::to_string(value));
  }
  return true;
}

// Returns false at the first reported error without undoing the steps already taken, so the
// session can be left with part of the new set-up.
bool PcixTrigSeq::Write() {
  std::string message;
  const std::optional<int> used = Table().UsedLines(&message);
  if (!used) {
    ShowMessage(message, "OK");
    AppFrame::SetCursorAll(false);
    return false;
  }
  // Only the used lines are set below, so the sequencer is first put back to its default.
  TheCardSession().trigseq_control(TRIGSEQ_DEFAULT, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE,
                                   VX_TRIGCOND_X, 0, nullptr, nullptr);
  for (int line = 0; line < *used; ++line) {
    int field = 0;
    for (vx_trigtrantype tran : {VX_TRIGTRAN_STATE, VX_TRIGTRAN_NEXTSTATE}) {
      // A state without digits is state 0.
      uint32_t state = uint32_t(std::strtoul(Table().Cell(line, field++).c_str(), nullptr, 10));
      if (!Task(TRIGSEQ_TRAN_SET, VX_TRIGGEN_FBA, tran, VX_TRIGCOND_X, uint32_t(line), nullptr,
                &state))
        return false;
    }
    for (vx_trigcondtype cond : PcixTrigSeqSource::kConditions) {
      // The call takes a pointer to text it may change, so it gets a copy and the table cell stays
      // as it is.
      std::string text = Table().Cell(line, field++);
      if (!Task(TRIGSEQ_COND_SET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, cond, uint32_t(line), &text,
                nullptr))
        return false;
    }
  }
  for (const Counter& c : kCounters) {
    uint32_t value = uint32_t(std::strtoul(GetNamedWgt(c.field)->QueryText().c_str(), nullptr, 10));
    if (!Task(TRIGSEQ_GEN_SET, c.gen, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, &value))
      return false;
  }
  for (int i = 0; i < int(std::size(kTerms)); ++i)
    if (!CheckSessionError(TheCardSession().pattern_set(kCardTerms[i], PatternText(i))))
      return false;
  triggerPoint_.Write();
  // Comes last, when the lines, counters, patterns and trigger point have been handed over; its
  // outcome is the result of the whole write.
  return Task(TRIGSEQ_PROG, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0, nullptr, nullptr);
}

// Resets the table and then the counters. The patterns are only read back, not reset; Example does
// that beforehand.
void PcixTrigSeq::Clear() {
  uint32_t none = 0;
  for (vx_trigseqprogtype task : {TRIGSEQ_DEFAULT, TRIGSEQ_GEN_DEFAULT})
    TheCardSession().trigseq_control(task, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE, VX_TRIGCOND_X, 0,
                                     nullptr, &none);
  Load();
  ShowPatterns();
  grid_->Refresh();
}

// The patterns go first because the load inside Clear then picks up their defaults. If their reset
// fails, the table and the counters keep their contents.
void PcixTrigSeq::Example() {
  if (CheckSessionError(TheCardSession().pattern_defset())) Clear();
}

void PcixTrigSeq::Opened() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
}
