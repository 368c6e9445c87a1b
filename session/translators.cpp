// The translators between the card store and the card, one per area, each
// usable in both directions: 1 programs the card from the store, 0 reads the
// card back into the store.
#include "session/translators.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/exerciser_memories.h"
#include "session/vornclass.h"

namespace {

struct Suffix {
  const char* text;
  int base;
};
// The order sets the priority: the first entry found anywhere in the text wins, even if a later
// entry stands further left in it.
constexpr Suffix kSuffixes[] = {{"/h", 16}, {"\\h", 16}, {"/b", 2}, {"\\b", 2}};

struct PatternKey {
  const char* key;
  vx_patttype term;
};
constexpr PatternKey kSequencerPatterns[] = {
    {"Capture.BUS0", VX_PATT_BUS0}, {"Capture.BUS1", VX_PATT_BUS1}, {"Capture.OBS0", VX_PATT_OBS0},
    {"Capture.OBS1", VX_PATT_OBS1}, {"Capture.OBS2", VX_PATT_OBS2}, {"Capture.OBS3", VX_PATT_OBS3},
    {"Capture.ERR0", VX_PATT_ERR0},
};
// These terms also appear in the sequencer list under other keys. VX_PATT_BUS0, for example, takes
// "Capture.BUS0" there and "Capture.Trigger.Patterns" here, so a programming run uses just one of
// the two lists.
constexpr PatternKey kStandardPatterns[] = {
    {"Capture.Trigger.Patterns", VX_PATT_BUS0},
    {"Capture.Trigger.ObsPatterns", VX_PATT_OBS3},
    {"Capture.Storage.Patterns", VX_PATT_OBS0},
};
constexpr PatternKey kStartPatterns[] = {
    {"ConditionalStart.Cond0", VX_PATT_COND0},
    {"ConditionalStart.Cond1", VX_PATT_COND1},
};
// Read back in this order; some terms serve two keys.
constexpr PatternKey kReadPatterns[] = {
    {"Capture.Trigger.Patterns", VX_PATT_BUS0},
    {"Capture.BUS0", VX_PATT_BUS0},
    {"Capture.BUS1", VX_PATT_BUS1},
    {"Capture.OBS0", VX_PATT_OBS0},
    {"Capture.OBS1", VX_PATT_OBS1},
    {"Capture.OBS2", VX_PATT_OBS2},
    {"Capture.Trigger.ObsPatterns", VX_PATT_OBS3},
    {"Capture.OBS3", VX_PATT_OBS3},
    {"Capture.ERR0", VX_PATT_ERR0},
    {"ConditionalStart.Cond0", VX_PATT_COND0},
    {"ConditionalStart.Cond1", VX_PATT_COND1},
};

// Conditions of a trigger sequencer line, in the order they are written.
struct Condition {
  // The number goes to the card as the condition selector and is not the position in the table:
  // FBALOAD stands before FBADEC but carries 4 against 3.
  const char* name;
  int number;
};
constexpr Condition kConditions[] = {{"X", 0},      {"Trig", 1},    {"SQ", 2},    {"FBALOAD", 4},
                                     {"FBADEC", 3}, {"FBBLOAD", 6}, {"FBBDEC", 5}};
// The index of an entry here, and in kTransitions below, is passed to the card as the selector, so
// reordering either array would swap the settings.
const char* const kGenerics[] = {"Capture.TrigSeq.FBA", "Capture.TrigSeq.FBB"};
const char* const kTransitions[] = {"State", "NextState"};

// Configuration registers held in a settings file: 0x00-0x3c and 0x60-0x7c.
constexpr struct { uint32_t first, last; } kConfigRanges[] = {{0x00, 0x3c}, {0x60, 0x7c}};

// The comparison is exact and case-sensitive; an empty mode counts as not being the sequencer.
bool is_sequencer(const char* mode) { return std::strcmp(mode, "Sequencer") == 0; }

// Base 0 follows the C prefixes: "0x10" gives 16, "010" gives 8, and a text without digits gives
// 0. Radix suffixes are not understood here; vrn_conf2_cardapi_helper handles those.
uint32_t number(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 0)); }

// Decimal without leading zeros, so that number() reads the same value back and does not take it
// for octal.
std::string decimal(uint32_t value) { return std::to_string(value); }

// "name[line]" of an exerciser memory cell.
std::string cell_key(const char* column, uint32_t line) {
  return std::string(column) + "[" + std::to_string(line) + "]";
}

// "Capture.TrigSeq[line].name" of a trigger sequencer line.
std::string trig_key(uint32_t line, const char* name) {
  return "Capture.TrigSeq[" + std::to_string(line) + "]." + name;
}

template <class E>
E as(int value) {
  return static_cast<E>(value);
}

}  // namespace

// A suffix overrides the base the caller passed. For "0000001f\h" the base becomes 16, the digits
// stop at the backslash, the result is 31 and *end lands behind the "h".
uint32_t vrn_conf2_cardapi_helper(const char* text, const char** end, int base) {
  if (!text) return 0;
  const char* suffix = nullptr;
  const Suffix* found = nullptr;
  for (const Suffix& s : kSuffixes) {
    if ((suffix = std::strstr(text, s.text))) {
      found = &s;
      break;
    }
  }
  if (found) base = found->base;
  char* stop = nullptr;
  const auto value = static_cast<uint32_t>(std::strtoul(text, &stop, base));
  const char* after = stop;
  // The suffix is skipped only when it directly follows the digits. In "1f \h" it still selects
  // base 16, but *end stays on the blank.
  if (*after && found && suffix == after) after += std::strlen(found->text);
  if (end) *end = after;
  return value;
}

// Handles each memory in two steps, first its line count and then its cells line by line. The
// count limits the cell loop in both directions: it comes from the store when programming and from
// the card when reading back.
const char* Vornclass::VrnEMEM2Cardapi(int direction) {
  for (const ExerciserMemory& m : kExerciserMemories) {
    const vx_generic_infotype* group = nullptr;
    const vx_param_infotype* count = nullptr;
    error_ = hw_->DynamicDataGet(m.line_group, &group, m.line_prop, VX_ID_SEARCH, &count);
    if (error_.Error()) return error_text();
    const char* count_key = count->definename;
    uint32_t lines = 0;
    if (direction) {
      const char* text = nullptr;
      GetVrnProp(count_key, &text);
      // An explicit "0" is different from an empty text: it programs a count of zero and then
      // writes no cells.
      if (!*text) continue;  // the file leaves this memory as it is
      lines = number(text);
      error_ = hw_->ExerciserControl(m.lines_program, m.line_prop, lines, 0, nullptr);
    } else {
      error_ = hw_->ExerciserControl(m.lines_read, m.line_prop, 0, 0, &lines);
      if (!error_.Error()) SetVrnProp(count_key, decimal(lines).c_str());
    }
    if (error_.Error()) return error_text();

    const vx_param_infotype* columns = nullptr;
    // From here on group describes the columns, not the line count. The lookup of index 0 yields
    // the start of an array, which the loop below indexes up to group->count.
    error_ = hw_->DynamicDataGet(m.column_group, &group, 0, VX_INDEX_SEARCH, &columns);
    if (error_.Error()) return error_text();
    for (uint32_t line = 0; line < lines; ++line) {
      for (uint32_t c = 0; c < group->count; ++c) {
        const vx_param_infotype& column = columns[c];
        const std::string key = cell_key(column.definename, line);
        if (direction) {
          const char* text = nullptr;
          GetVrnProp(key.c_str(), &text);
          // A cell without text is skipped, so it keeps what the card holds.
          if (!*text) continue;
          error_ =
              hw_->ExerciserControl(m.cell_program, column.propid, line, number(text), nullptr);
        } else {
          uint32_t value = 0;
          error_ = hw_->ExerciserControl(m.cell_read, column.propid, line, 0, &value);
          if (!error_.Error()) SetVrnProp(key.c_str(), decimal(value).c_str());
        }
        if (error_.Error()) return error_text();
      }
    }
  }
  // Stores a fresh error object, so the session error ends up cleared even when there was nothing
  // to do.
  return session_text(ErrorClass());
}

// Walks a parameter group by index and uses each parameter's definename as its store key. It stops
// at the first failure, and the parameters handled before that stay programmed or stored.
const char* Vornclass::exerciser_group(vx_paramtype group, vx_exeprogtype program_task,
                                       vx_exeprogtype read_task, int direction) {
  const vx_generic_infotype* info = nullptr;
  // This first lookup only serves to learn the number of parameters, hence the null parameter
  // output.
  error_ = hw_->DynamicDataGet(group, &info, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_text();
  for (uint32_t i = 0; i < info->count; ++i) {
    const vx_param_infotype* param = nullptr;
    error_ = hw_->DynamicDataGet(group, &info, i, VX_INDEX_SEARCH, &param);
    if (error_.Error()) return error_text();
    if (direction) {
      const char* text = nullptr;
      // The getter falls back on the default, so a key missing from the store is still programmed
      // when it has one.
      GetVrnProp(param->definename, &text);
      if (!*text) continue;
      // The value travels as the first of the two numbers here; for a memory cell that place holds
      // the line and the value comes second.
      error_ = hw_->ExerciserControl(program_task, param->propid, number(text), 0, nullptr);
    } else {
      uint32_t value = 0;
      error_ = hw_->ExerciserControl(read_task, param->propid, 0, 0, &value);
      if (!error_.Error()) SetVrnProp(param->definename, decimal(value).c_str());
    }
    if (error_.Error()) return error_text();
  }
  return error_text();
}

// This and the four methods below share one walk and differ only in the parameter group and the
// pair of tasks, with the programming task given first.
const char* Vornclass::VrnEGEN2Cardapi(int direction) {
  return exerciser_group(VX_PARAM_EGEN, EXE_GEN_SET, EXE_GEN_GET, direction);
}

const char* Vornclass::VrnRIGEN2Cardapi(int direction) {
  return exerciser_group(VX_PARAM_RIGEN, EXE_RI_GEN_SET, EXE_RI_GEN_GET, direction);
}

const char* Vornclass::VrnCTGEN2Cardapi(int direction) {
  return exerciser_group(VX_PARAM_CTGEN, EXE_CT_GEN_SET, EXE_CT_GEN_GET, direction);
}

const char* Vornclass::VrnCIGEN2Cardapi(int direction) {
  return exerciser_group(VX_PARAM_CIGEN, EXE_CI_GEN_SET, EXE_CI_GEN_GET, direction);
}

const char* Vornclass::VrnRTGEN2Cardapi(int direction) {
  return exerciser_group(VX_PARAM_RTGEN, EXE_RT_GEN_SET, EXE_RT_GEN_GET, direction);
}

const char* Vornclass::VrnPATT2Cardapi(int direction) {
  if (!direction) {
    // Read-back failures are not reported; the stored text then stays.
    for (const PatternKey& p : kReadPatterns) {
      const char* text = nullptr;
      // The error object is dropped here and never reaches error_. A term listed under two keys is
      // read twice and stored under both.
      if (!hw_->TrcPatternGet(&text, p.term).Error() && text) SetVrnProp(p.key, text);
    }
    return session_text(ErrorClass());
  }
  const char* mode = nullptr;
  GetVrnProp("Mode.Analyzer.TriggerMode", &mode);
  // Answers true for an empty pattern, which is skipped, as long as error_ holds no error.
  auto program = [this](const PatternKey& p) {
    const char* text = nullptr;
    GetVrnProp(p.key, &text);
    if (*text) error_ = hw_->TrcPatternSet(text, p.term);
    return !error_.Error();
  };
  // Needed because program() tests error_ even when it sends nothing: an error left from an
  // earlier call would otherwise end the run at the first empty pattern.
  error_.Reset();
  if (is_sequencer(mode)) {
    for (const PatternKey& p : kSequencerPatterns)
      if (!program(p)) return error_text();
  } else {
    for (const PatternKey& p : kStandardPatterns)
      if (!program(p)) return error_text();
  }
  // The start conditions are programmed in either trigger mode.
  for (const PatternKey& p : kStartPatterns)
    if (!program(p)) return error_text();
  return error_text();
}

const char* Vornclass::VrnTRIG2Cardapi(int direction) {
  // Answers null on success and an error text otherwise. Selectors that a task does not use are
  // passed as 0.
  auto task = [this](vx_trigseqprogtype t, int gen, int tran, int cond, uint32_t line,
                     const char** text, uint32_t* value) {
    return trigseq_control(t, as<vx_triggentype>(gen), as<vx_trigtrantype>(tran),
                           as<vx_trigcondtype>(cond), line, text, value);
  };
  const char* text = nullptr;
  if (direction) {
    for (int gen = 0; gen < 2; ++gen) {
      GetVrnProp(kGenerics[gen], &text);
      // An empty setting is not skipped but sent as all ones, while the text "0" sends 0.
      uint32_t value = *text ? number(text) : 0xFFFFFFFFu;
      if (task(TRIGSEQ_GEN_SET, gen, 0, 0, 0, nullptr, &value)) return error_text();
    }
    const char* mode = nullptr;
    GetVrnProp("Mode.Analyzer.TriggerMode", &mode);
    // Outside the sequencer mode the two generics above are all that is programmed. Reading back
    // does not look at the mode.
    if (!is_sequencer(mode)) return nullptr;
    // Without a line count only the defaults are programmed.
    GetVrnProp("Capture.TrigSeq.NumLines", &text);
    const uint32_t lines = number(text);
    // The defaults come before the loop so that the settings of the individual lines are written
    // last.
    if (task(TRIGSEQ_DEFAULT, 0, 0, 0, 0, nullptr, nullptr)) return error_text();
    for (uint32_t line = 0; line < lines; ++line) {
      for (int tran = 0; tran < 2; ++tran) {
        GetVrnProp(trig_key(line, kTransitions[tran]).c_str(), &text);
        // An empty state is sent as 0, not skipped. Each line therefore takes nine calls, two
        // transitions and seven conditions, which makes 27 for three lines.
        uint32_t value = number(text);
        if (task(TRIGSEQ_TRAN_SET, 0, tran, 0, line, nullptr, &value)) return error_text();
      }
      for (const Condition& c : kConditions) {
        GetVrnProp(trig_key(line, c.name).c_str(), &text);
        // Conditions go to the card as text, and an empty one is passed on as well.
        if (task(TRIGSEQ_COND_SET, 0, 0, c.number, line, &text, nullptr)) return error_text();
      }
    }
    return nullptr;
  }
  for (int gen = 0; gen < 2; ++gen) {
    uint32_t value = 0;
    if (task(TRIGSEQ_GEN_GET, gen, 0, 0, 0, nullptr, &value)) return error_text();
    SetVrnProp(kGenerics[gen], decimal(value).c_str());
  }
  // The card's count decides how many lines are stored. Keys of higher lines already in the store
  // are not removed here: with a count of 2, an old "Capture.TrigSeq[2].X" stays.
  uint32_t lines = 0;
  if (task(TRIGSEQ_LINES_GET, 0, 0, 0, 0, nullptr, &lines)) return error_text();
  SetVrnProp("Capture.TrigSeq.NumLines", decimal(lines).c_str());
  for (uint32_t line = 0; line < lines; ++line) {
    for (int tran = 0; tran < 2; ++tran) {
      uint32_t value = 0;
      if (task(TRIGSEQ_TRAN_GET, 0, tran, 0, line, nullptr, &value)) return error_text();
      SetVrnProp(trig_key(line, kTransitions[tran]).c_str(), decimal(value).c_str());
    }
    for (const Condition& c : kConditions) {
      if (task(TRIGSEQ_COND_GET, 0, 0, c.number, line, &text, nullptr)) return error_text();
      // The text is stored at once, before the next call can replace it.
      SetVrnProp(trig_key(line, c.name).c_str(), text);
    }
  }
  return nullptr;
}

const char* Vornclass::VrnBOARD2Cardapi(int direction) {
  const char* text = nullptr;
  uint32_t flag = 0;
  if (direction) {
    GetVrnProp("Board.RespectBios", &text);
    // Only "FALSE", in any letter case, gives 0. An empty text gives 1, and so does any other
    // word, even "0".
    flag = *text && strcasecmp(text, "FALSE") == 0 ? 0 : 1;
    return session_text(hw_->ConfigControl(as<vx_confprogtype>(10), 0, &flag));
  }
  // Task 9 reads the flag that task 10 writes. session_text keeps the error and answers null on
  // success, so a failed read leaves the store untouched.
  if (session_text(hw_->ConfigControl(as<vx_confprogtype>(9), 0, &flag))) return error_text();
  SetVrnProp("Board.RespectBios", flag ? "TRUE" : "FALSE");
  return nullptr;
}

// Works on two levels: each decoder's groupbits names the parameter group that lists its
// properties. Failed lookups end the run, unlike failed decoder tasks.
const char* Vornclass::VrnCTDEC2Cardapi(int direction) {
  const vx_generic_infotype* decoders = nullptr;
  error_ = hw_->DynamicDataGet(VX_PARAM_DECODERS, &decoders, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_text();
  for (uint32_t d = 0; d < decoders->count; ++d) {
    const vx_param_infotype* decoder = nullptr;
    const vx_generic_infotype* props = nullptr;
    error_ = hw_->DynamicDataGet(VX_PARAM_DECODERS, &decoders, d, VX_INDEX_SEARCH, &decoder);
    // The lookup's error is tested only further down, so decoder may still be null here.
    const auto group = static_cast<vx_paramtype>(decoder ? decoder->groupbits : 0);
    // Skipped after a failed decoder lookup, so that the first error is the one reported.
    if (!error_.Error()) error_ = hw_->DynamicDataGet(group, &props, 0, VX_INDEX_SEARCH, nullptr);
    if (error_.Error()) return error_text();
    for (uint32_t p = 0; p < props->count; ++p) {
      const vx_param_infotype* prop = nullptr;
      error_ = hw_->DynamicDataGet(group, &props, p, VX_INDEX_SEARCH, &prop);
      if (error_.Error()) return error_text();
      const std::string key = std::string(decoder->definename) + "." + prop->definename;
      const auto dec = static_cast<vx_dectype>(decoder->propid);
      const auto property = static_cast<vx_decproptype>(prop->propid);
      // Cleared anew for each property, so no text from the previous one can carry over.
      char answer[HW_DEC_TEXT_SIZE] = {};
      // Decoder task failures are not reported; a failed read stores nothing.
      if (direction) {
        const char* text = nullptr;
        GetVrnProp(key.c_str(), &text);
        if (*text) hw_->TDecoderControl(as<vx_decprogtype>(0), dec, property, text, answer);
      } else if (!hw_->TDecoderControl(as<vx_decprogtype>(1), dec, property, nullptr, answer)
                      .Error()) {
        SetVrnProp(key.c_str(), answer);
      }
    }
  }
  return session_text(ErrorClass());
}

const char* Vornclass::VrnCONF2Cardapi(int direction) {
  // Register access failures are not reported; a failed read stores nothing.
  for (const auto& range : kConfigRanges) {
    // Registers are four bytes apart, which gives 16 in the first range and 8 in the second, each
    // with a value and a mask key.
    for (uint32_t offset = range.first; offset <= range.last; offset += 4) {
      char value_key[32], mask_key[32];
      // Two lower-case hex digits without a prefix, as in "config.value.04".
      std::snprintf(value_key, sizeof value_key, "config.value.%02x", offset);
      std::snprintf(mask_key, sizeof mask_key, "config.mask.%02x", offset);
      const struct {
        const char* key;
        int set, get;
      } parts[] = {{value_key, 0, 2}, {mask_key, 4, 5}};
      for (const auto& part : parts) {
        uint32_t value = 0;
        if (direction) {
          const char* text = nullptr;
          GetVrnProp(part.key, &text);
          if (!*text) continue;
          // The suffix has to be honoured here: "00000010\h" means 16, whereas number() would take
          // the leading zeros for octal and give 8.
          value = vrn_conf2_cardapi_helper(text, nullptr, 0);
          hw_->ConfigControl(as<vx_confprogtype>(part.set), offset, &value);
        } else if (!hw_->ConfigControl(as<vx_confprogtype>(part.get), offset, &value).Error()) {
          char text[16];
          // Eight digits, the two suffix characters and the terminator take 11 of the 16 bytes.
          // The suffix makes the programming direction read the text as hexadecimal.
          std::snprintf(text, sizeof text, "%08x\\h", value);
          SetVrnProp(part.key, text);
        }
      }
    }
  }
  return session_text(ErrorClass());
}
