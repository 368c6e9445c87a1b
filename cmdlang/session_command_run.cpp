// One session command: its parameters from the command string or the data
// slot, the session call, and the answer into the result text or the slot.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "cmdlang/session_commands.h"
#include "cmdlang/string_int.h"

namespace {

constexpr const char* kOutputFileGiven =
    "FATAL ERROR: Invalid Return Value of Function find_attr()";

std::string needs_value(const SessionCommand& row, const CommandParam& param) {
  return std::string("ERROR: Function ") + row.name + " [] needs value for Parameter " +
         param.name + " [" + param.short_name + "]";
}

// Looks the parameter up by its name and, when not given, its second name.
template <typename Out>
attr_status lookup(const Command& command, const CommandParam& param, Out out,
                   NumberText* conversion) {
  auto find = [&](const char* name, const char* short_name) {
    // Only the text form dereferences the conversion area, which is why number lookups may pass a
    // null pointer for it.
    if constexpr (std::is_same_v<Out, const char**>)
      return find_attr(&command, name, short_name, out, *conversion);
    else
      return find_attr(&command, name, short_name, out);
  };
  attr_status status = find(param.name, param.short_name);
  // The second name is tried only when the first is missing; any other failure of the first lookup
  // is kept as the result.
  if (status == kAttrMissing && param.second_name != nullptr) status = find(param.second_name, "");
  return status;
}

// Reads one parameter into values; the message text when it has none.
std::string read_param(const SessionCommand& row, const CommandParam& param, size_t index,
                       const Command& command, SessionValues& values, NumberText& conversion) {
  // An empty return means success. A default applies only when the parameter is missing, not when
  // the lookup failed in another way.
  if (param.kind == ParamKind::kNumber) {
    const attr_status status = lookup(command, param, &values.number[index], nullptr);
    if (status == kAttrFound) return {};
    if (status == kAttrMissing && param.has_default) {
      values.number[index] = param.default_number;
      return {};
    }
    return needs_value(row, param);
  }
  const char* given = nullptr;
  const attr_status status = lookup(command, param, &given, &conversion);
  if (status == kAttrOutputFile) return kOutputFileGiven;
  if (status == kAttrMissing && param.has_default) {
    values.text[index] = param.default_text;
    values.number[index] = param.default_number;
    return {};
  }
  if (status != kAttrFound) return needs_value(row, param);
  values.text[index] = given;
  if (param.kind == ParamKind::kText) return {};
  // A choice must match an entry of the row's value list. The number of that entry is stored
  // beside the text, so the call can use either.
  const ValueEntry* entry = match_value(param.values, given);
  if (entry == nullptr)
    return invalid_value_message(given, param.name, param.short_name, param.values);
  values.number[index] = entry->number;
  return {};
}

// The number itself becomes the pointer value, so the receiver must convert it back and never
// dereference it.
void* as_slot(int64_t number) { return reinterpret_cast<void*>(static_cast<intptr_t>(number)); }

std::string formatted(AnswerFormat format, const SessionAnswer& answer) {
  char text[48];
  // Numbers are printed from their low 32 bits. 255 gives "ff" as kHex, "000000ff" as kHex8 and
  // "0x000000ff" as kHex0x; a word with all bits set gives -1 as kInt but 4294967295 as kULong.
  const auto word = static_cast<uint32_t>(answer.number);
  switch (format) {
    case AnswerFormat::kText:
      return answer.text != nullptr ? answer.text : "";
    case AnswerFormat::kInt:
    case AnswerFormat::kLong:
    case AnswerFormat::kTrigger:
      std::snprintf(text, sizeof text, "%" PRId32, static_cast<int32_t>(word));
      break;
    case AnswerFormat::kULong:
      std::snprintf(text, sizeof text, "%" PRIu32, word);
      break;
    case AnswerFormat::kHex:
      std::snprintf(text, sizeof text, "%" PRIx32, word);
      break;
    case AnswerFormat::kHex8:
      std::snprintf(text, sizeof text, "%08" PRIx32, word);
      break;
    case AnswerFormat::kHex0x:
      std::snprintf(text, sizeof text, "0x%08" PRIx32, word);
      break;
    case AnswerFormat::kNone:
      return {};
  }
  return text;
}

}  // namespace

const char* run_session_command(const SessionCommand& row, StringInt& interpreter,
                                const Command& command, void** data, char** result) {
  Vornclass* session = interpreter.GetVornPtr();
  if (session == nullptr)
    return interpreter.set_message(std::string("ERROR: Function ") + row.name +
                                   " needs a card session; this interpreter drives the card "
                                   "directly.");
  SessionValues values;
  values.slot = data != nullptr ? *data : nullptr;
  // One conversion area per parameter, so that two numbers given as texts
  // keep their own values.
  std::array<NumberText, kMaxSessionParams> conversions;
  bool slot_in = false;
  std::string message;
  // The parameter list of a row ends at the first entry without a name.
  for (size_t i = 0; i < kMaxSessionParams && row.params[i].name != nullptr; ++i) {
    const CommandParam& param = row.params[i];
    // A filled slot takes precedence over the command string. A slot holding 0 cannot be told from
    // an empty one, so that value must come from the command string.
    if (param.slot && data != nullptr && *data != nullptr) {
      slot_in = true;
      // The slot carries no type, so it is stored both as a text pointer and as a number, and the
      // row's call picks the one that fits. Value lists are not checked on this path.
      values.text[i] = static_cast<const char*>(*data);
      values.number[i] = static_cast<int32_t>(reinterpret_cast<intptr_t>(*data));
      continue;
    }
    std::string failure = read_param(row, param, i, command, values, conversions[i]);
    // All parameters are read even after a failure, and the last failure is the one reported. The
    // session is not called in that case.
    if (!failure.empty()) message = std::move(failure);
  }
  if (!message.empty()) return interpreter.set_message(std::move(message));

  SessionAnswer answer;
  const char* error = row.call(*session, values, answer);
  // A command without an answer leaves *result untouched.
  if (error != nullptr || row.answer == AnswerFormat::kNone) return error;
  // The answer goes into the slot only when the caller passed one, it is empty and no parameter
  // was taken from it.
  const bool slot_out = data != nullptr && !slot_in && *data == nullptr;
  // Position and lines go to the result text in any case; only the third number may go to the
  // slot. For 100, 200 and 1 the text is "100,200,1", or "100,200," with 1 in the slot.
  if (row.answer == AnswerFormat::kTrigger) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId32 ",%" PRId32 ",",
                  static_cast<int32_t>(answer.position), static_cast<int32_t>(answer.lines));
    interpreter.append_answer(text);
  }
  // A text answer is handed over as the session's own pointer, not as a copy.
  if (slot_out)
    *data =
        row.answer == AnswerFormat::kText ? const_cast<char*>(answer.text) : as_slot(answer.number);
  else
    interpreter.append_answer(formatted(row.answer, answer));
  *result = interpreter.result_text();
  return nullptr;
}
