// The PCI-X family of the interpreter: the card command catalogue's
// dispatchers, the PCI-X form of the target decoder command, the signal
// groups of the pattern editors and the trace library's version.
#include "cmdlang/card_dispatch.h"
#include "cmdlang/catalogue.h"
#include "cmdlang/catalogue_values.h"
#include "cmdlang/family.h"
#include "cmdlang/session_rows.h"
#include "trace/version.h"

namespace {

using namespace session_rows;

constexpr ValueEntry kDecoderTasks[] = {VX_DECPROG_TASKS(VORN_VALUE_ENTRY)};

// A parameter's position in the row is its index in v.number or v.text: task 0, decoder 1, prop 2,
// inStr 3. Reordering the row means changing the lambda with it.
const SessionCommand kCommands[] = {
    {"TDecoderControl",
     {choice("task", kDecoderTasks), choice("decoder", kVxDec, "dec").or_number(9),
      choice("prop", kVxDecp).or_number(0), text("inStr", "value").or_text("NULL").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       return text_answer(&Vornclass::TDecoderControl, s, a,
                          static_cast<TDecodeTaskType>(v.number[0]),
                          static_cast<vx_dectype>(v.number[1]),
                          static_cast<vx_decproptype>(v.number[2]), v.text[3]);
     }},
};

}  // namespace

std::span<const SessionCommand> family_session_commands() { return kCommands; }

// Returns true when a catalogue holds the name, even if the run then reports a failure through
// *error. On false, neither *error nor *result has been written.
bool dispatch_catalogue_command(StringInt& interpreter, const Command& command, char** result,
                                const char** error) {
  const char* name = command.name_text();
  // Order matters: the first catalogue with a match wins and later ones are not searched.
  for (auto table :
       {catalogue_first(), catalogue_second(), catalogue_zqt_second(), catalogue_third()}) {
    if (const CatEntry* entry = find_catalogue_entry(table, name)) {
      *error = run_catalogue_entry(*entry, interpreter, command, result);
      return true;
    }
  }
  return false;
}

// The argument is already a mask of groups in this family, so it passes through, cut to its low 32
// bits.
uint32_t family_signal_groups(unsigned long list) { return static_cast<uint32_t>(list); }

const vx_vertype* family_trace_version() { return la_version(); }
