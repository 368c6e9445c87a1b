// Writing a sequencer from the card settings: the user's own program
// (advanced mode) or a built-in one (standard mode), with its pattern terms.
#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "session/settings_graph.h"
#include "session/vornclass.h"

namespace {

// Fields are separated by ";": state, next state and five conditions a line.
const char kTriggerProgram[] =
    "0;0;!pt3;0;0;0;0;0;2;pt3&!pt1;1;0;0;0;0;1;pt3&pt1;1;1;0;0;2;1;pt1;1;1;0;0;1;1;!pt0;0;0;0;0;1;"
    "1;pt0;0;1;0;0;";

// AA, BB, CC and DD stand for the counter's own pattern terms.
struct CounterProgram {
  const char* setting;
  const char* program;
  uint32_t byte_enable;
};
// The first one also serves an empty or unknown setting.
constexpr CounterProgram kCounterPrograms[] = {
    {"PCI Utilization", "0;0;ptAA;0;1;0;0;0;0;!ptAA;1;1;0;0;", 0},
    {"PCI Efficiency", "0;0;!ptCC;0;0;0;0;0;1;ptCC;0;1;0;0;1;1;!ptAA;ptBB;1;0;0;1;0;ptAA;0;0;0;0;",
     1},
    {"PCI Throughput", "0;0;!ptBB;0;1;0;0;0;0;ptBB;1;1;0;0;", 1},
    {"Retry Rate",
     "0;0;!ptCC;0;0;0;0;0;1;ptCC;0;1;0;0;1;0;ptDD&!(ptAA|ptBB);1;0;0;0;1;0;!ptDD&(ptAA|ptBB);0;0;0;"
     "0;1;1;!ptDD&!(ptAA|ptBB);0;0;0;0;",
     0},
};

// Built-in pattern terms, indexed by 4 x sequencer number + term. Table A
// serves boards whose hardware support has kTableASupport.
constexpr uint32_t kTableASupport = 0x80000;
constexpr int kTermsPerSequencer = 4;
const char* const kTermsA[] = {
    "T(FRAME)|T(STOP)|T(IRDY)|T(TRDY)|T(DEVSEL)|T(INTA)|T(INTB)|T(INTC)|T(INTD)|T(bstate)|"
    "T(trigger4)|T(trigger5)|T(trigger6)|T(trigger7)|T(trigger8)|T(trigger9)|T(trigger10)|"
    "T(trigger11)|T(trigger12)|T(trigger13)|T(trigger14)|T(trigger15)",
    "bstate == 3",
    "bstate == 1",
    nullptr,
    "bstate == 1",
    "bstate == 7",
    "bstate == 3",
    "bstate == 6 & !STOP & !DEVSEL & TRDY & !IRDY",
    "bstate == 1",
    "bstate == 7",
    "bstate == 3",
    "bstate == 6 & !STOP & !DEVSEL & TRDY & !IRDY",
};
const char* const kTermsB[] = {
    "T(FRAME)|T(STOP)|T(IRDY)|T(TRDY)|T(DEVSEL)|T(INTA)|T(INTB)|T(INTC)|T(INTD)|T(bstate)|"
    "T(trigger4)|T(trigger5)|T(trigger6)|T(trigger7)|T(trigger8)|T(trigger9)|T(trigger10)|"
    "T(trigger11)|T(trigger0)|T(trigger1)|T(trigger2)|T(trigger3)",
    "bstate == 3 | bstate == 2",
    "bstate == 1",
    nullptr,
    "bstate == 1",
    "bstate == 7",
    "bstate == 3 | bstate == 2",
    "bstate == 6 & !STOP & !DEVSEL & TRDY & !IRDY",
    "bstate == 1",
    "bstate == 7",
    "bstate == 3 | bstate == 2",
    "bstate == 6 & !STOP & !DEVSEL & TRDY & !IRDY",
};

// The term the trigger pattern is written to in standard mode.
constexpr uint32_t kTriggerTerm = 8;
constexpr int kMaxLines = 252;
constexpr int kSequencerConditions = 5;
// Written for a missing or empty condition field.
const char* const kConditionDefaults[kSequencerConditions] = {"1", "1", "1", "0", "0"};
const char kTooManyLines[] = "The sequencer program has more than 252 lines.";

struct SequencerLine {
  uint32_t line;
  uint32_t state;
  uint32_t next;
  std::string conditions[kSequencerConditions];
};

uint32_t decimal(const std::string& text) {
  return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// The ";"-separated fields; empty fields count, but the text after the
// last separator only when it is not empty.
std::vector<std::string> split_fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t stop = text.find(';', pos);
    if (stop == std::string::npos) {
      fields.push_back(text.substr(pos));
      break;
    }
    fields.push_back(text.substr(pos, stop - pos));
    pos = stop + 1;
  }
  return fields;
}

// False when the program needs more lines than the sequencer has. An empty
// state on a line after the first leaves that line number out.
bool parse_program(const std::string& text, std::vector<SequencerLine>* lines) {
  const std::vector<std::string> fields = split_fields(text);
  size_t f = 0;
  auto next_field = [&]() -> std::string { return f < fields.size() ? fields[f++] : ""; };
  for (uint32_t j = 0; f < fields.size(); ++j) {
    if (j == kMaxLines) return false;
    const std::string state = next_field();
    if (state.empty() && j > 0) continue;
    SequencerLine line{j, decimal(state), decimal(next_field()), {}};
    for (int c = 0; c < kSequencerConditions; ++c) {
      line.conditions[c] = next_field();
      if (line.conditions[c].empty()) line.conditions[c] = kConditionDefaults[c];
    }
    lines->push_back(std::move(line));
  }
  return true;
}

// The counter's terms in place of AA to DD, each number in two characters.
std::string with_terms(const char* program, int sequencer) {
  std::string text;
  for (const char* p = program; *p; ++p) {
    if (*p >= 'A' && *p <= 'D' && p[1] == *p) {
      std::string term = std::to_string(kTermsPerSequencer * sequencer + (*p - 'A'));
      term.resize(2, ' ');
      text += term;
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

const CounterProgram& counter_program(const std::string& setting) {
  for (const CounterProgram& p : kCounterPrograms)
    if (setting == p.setting) return p;
  return kCounterPrograms[0];
}

bool same_text(const std::string& text, const char* word) {
  return strcasecmp(text.c_str(), word) == 0;
}

}  // namespace

ErrorClass TrigSeqXref::program() {
  const int v = number_;
  const uint32_t counter = static_cast<uint32_t>(v - 1);
  const bool trigger = v == 0;
  auto setting = [this](const std::string& key) {
    const char* text = nullptr;
    session_->GetVrnProp(key.c_str(), &text);
    return std::string(text);
  };
  auto own = [&](const char* tail) { return setting(prefix_ + tail); };
  auto sequencer = [&](vx_sequencerprogtype t, int tran, int cond, uint32_t term, const char* text,
                       uint32_t value, uint32_t line) {
    if (trigger)
      return hw_->SequencerControl(t, static_cast<vx_trigtrantype>(tran),
                                   static_cast<vx_trigcondtype>(cond), term, text, value, line);
    return hw_->SeqPerfCntControl(t, counter, static_cast<vx_perftrantype>(tran),
                                  static_cast<vx_perfcondtype>(cond), term, text, value, line);
  };

  // The settings are read first, so that a program the sequencer cannot
  // hold leaves the card as it was.
  const bool advanced = trigger ? same_text(setting("Mode.Analyzer.TriggerMode"), "Sequencer")
                                : same_text(own(".ProgMode"), "Advanced");
  const CounterProgram* preset =
      trigger || advanced ? nullptr : &counter_program(own(".StdSetting"));
  const std::string program = advanced  ? own(".Conditions")
                              : trigger ? std::string(kTriggerProgram)
                                        : with_terms(preset->program, v);
  std::vector<SequencerLine> lines;
  ErrorClass err;
  if (!parse_program(program, &lines)) {
    err = kTooManyLines;
    return err;
  }

  uint32_t depth = 0;
  err = trace_depth(*hw_, &depth);
  if (err.Error()) return err;
  if (trigger) {
    session_->set_ana_sq_bit(0);
    err = hw_->TriggerMode(TRIGMODE_TRIGGER, 1);
    if (!err.Error()) err = sequencer(SEQ_DEFAULT, 0, 0, 0, nullptr, 0, 0);
    if (err.Error()) return err;
    const uint32_t position =
        advanced     ? trigger_position(depth, setting("Capture.Trigger.PreHistory").c_str())
        : depth < 32 ? 0
                     : (depth - 32) & ~3u;
    err = hw_->TriggerMode(TRIGMODE_HISTORY, position);
  } else {
    err = sequencer(SEQ_DEFAULT, 0, 0, 0, nullptr, 0, 0);
    if (err.Error()) return err;
    const uint32_t byte_enable =
        advanced ? same_text(own(".CtrAMode"), "ByteEnable") : preset->byte_enable;
    uint32_t result = 0;
    err = hw_->PerformanceControl(P_CTRMODE, counter, byte_enable, &result);
  }
  if (err.Error()) return err;

  err = sequencer(SEQ_GEN_SET, 0, 0, 0, nullptr, advanced ? decimal(own(".PreloadValue")) : 0, 0);
  if (err.Error()) return err;
  for (const SequencerLine& line : lines) {
    err = sequencer(SEQ_TRAN_DEFAULT, 0, 0, 0, nullptr, 0, line.line);
    if (!err.Error()) err = sequencer(SEQ_TRAN_SET, 0, 0, 0, nullptr, line.state, line.line);
    if (!err.Error()) err = sequencer(SEQ_TRAN_SET, 1, 0, 0, nullptr, line.next, line.line);
    for (int c = 0; c < kSequencerConditions && !err.Error(); ++c)
      err = sequencer(SEQ_COND_SET, 0, c, 0, line.conditions[c].c_str(), 0, line.line);
    if (err.Error()) return err;
  }
  // Moves what was written into the sequencer of the card.
  err = sequencer(SEQ_PROG, 0, 0, 0, nullptr, 0, 0);
  if (err.Error()) return err;

  const char* const* table = nullptr;
  if (!advanced) {
    uint32_t support = 0;
    err = hw_->CurrHwSupport(&support);
    if (err.Error()) return err;
    table = support & kTableASupport ? kTermsA : kTermsB;
  }
  if (trigger && !advanced) {
    const std::string condition = setting("Capture.Trigger");
    const std::string text = same_text(condition, "Immediate") || same_text(condition, "All")
                                 ? "1"
                                 : setting("Capture.Trigger.Patterns");
    if (!text.empty()) err = sequencer(SEQ_PATTERN_PROG, 0, 0, kTriggerTerm, text.c_str(), 0, 0);
    if (err.Error()) return err;
  }
  const int terms = trigger && !advanced ? 3 : kTermsPerSequencer;
  for (int j = 0; j < terms; ++j) {
    std::string key = prefix_ + ".PattPT" + std::to_string(j);
    if (trigger && j == 0) {
      uint32_t differential = advanced ? 0 : 1;
      if (advanced && same_text(own(".DiffPattPT0.Differential.Enabled"), "True")) {
        key = prefix_ + ".DiffPattPT0";
        differential = 1;
      }
      err = hw_->TriggerMode(TRIGMODE_DIFFERENTIAL, differential);
      if (err.Error()) return err;
    }
    const int index = kTermsPerSequencer * v + j;
    const std::string text = advanced ? setting(key) : (table[index] ? table[index] : "");
    const auto term = static_cast<uint32_t>(trigger ? j : index);
    if (!text.empty()) err = sequencer(SEQ_PATTERN_PROG, 0, 0, term, text.c_str(), 0, 0);
    if (err.Error()) return err;
  }
  return err;
}
