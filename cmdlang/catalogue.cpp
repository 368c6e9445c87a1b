/*
 * Runs card commands described by table entries instead of code written for each.
 * find_catalogue_entry picks the entry by name, and run_catalogue_entry reads the inputs into
 * slots, checks names and counts, attaches result buffers, invokes the entry and formats the
 * results. Slots share their index with the entry's parameters, and a parameter's count field is
 * the index of the parameter holding its size. The order matters: buffers are sized from counts
 * that must already have been read and bounded.
 */
#include "cmdlang/catalogue.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cmdlang/answer_format.h"
#include "cmdlang/ignore_case.h"
#include "cmdlang/string_int.h"

namespace {

constexpr const char* kLookupStatus = "FATAL ERROR: Invalid Return Value of Function find_attr()";
constexpr uint32_t kTraceLineWords = 7;
constexpr uint32_t kDateWords = 7;
constexpr int kAllDates = 7;
// Counted characters of the valid-values list before it is cut; a line
// break counts twice.
constexpr size_t kListLimit = 1500;
constexpr const char* kListCut = "\n...\nTruncated for compiler's sake\n";

std::string function_label(const CatEntry& entry) {
  return std::string(entry.name) + " [" + entry.short_name + "]";
}

std::string needs_value(const CatEntry& entry, const CommandParam& param) {
  return "ERROR: Function " + function_label(entry) + " needs value for Parameter " + param.name +
         " [" + param.short_name + "]";
}

// A list with 100 line breaks keeps at most 1300 other characters, since the breaks use up 200 of
// the 1500. The character that would pass the limit is dropped, and the cut notice is added beyond
// it.
std::string cut_list(std::string list) {
  size_t counted = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    counted += list[i] == '\n' ? 2 : 1;
    if (counted > kListLimit) {
      list.resize(i);
      return list + kListCut;
    }
  }
  return list;
}

std::string invalid_value(const char* given, const CommandParam& param) {
  // The message is built once without values just to learn where the list starts, so that only the
  // list is shortened and never the heading. This needs the full message to begin with the same
  // heading.
  const std::string heading = invalid_value_message(given, param.name, param.short_name, {});
  const std::string full = invalid_value_message(given, param.name, param.short_name, param.values);
  return heading + cut_list(full.substr(heading.size()));
}

// Reads one input into its slot; the message text when it fails.
std::string look_up(const CatEntry& entry, const CommandParam& param, const Command& command,
                    CatSlot& slot, NumberText& conversion) {
  attr_status status;
  const char* given = nullptr;
  if (param.kind == ParamKind::kNumber || param.kind == ParamKind::kNumber8) {
    int32_t value = 0;
    status = find_attr(&command, param.name, param.short_name, &value);
    if (status == kAttrFound)
      slot.number = param.kind == ParamKind::kNumber8 ? static_cast<uint32_t>(value) & 0xFFu
                                                      : static_cast<uint32_t>(value);
  } else {
    status = find_attr(&command, param.name, param.short_name, &given, conversion);
  }
  // The default stands in only for an absent parameter; one named without a value is still an
  // error.
  if (status == kAttrMissing && param.has_default) {
    slot.number = static_cast<uint32_t>(param.default_number);
    slot.text = param.default_text;
    return {};
  }
  if (status == kAttrNoValue || status == kAttrMissing) return needs_value(entry, param);
  if (status != kAttrFound) return kLookupStatus;
  if (param.kind == ParamKind::kText) {
    // Only the pointer is kept, so what it points to must last through the invoke call. That is
    // why run_catalogue_entry holds one conversion buffer per parameter.
    slot.text = given;
  } else if (param.kind == ParamKind::kChoice) {
    const ValueEntry* match = match_value(param.values, given);
    if (match == nullptr) return invalid_value(given, param);
    slot.number = static_cast<uint32_t>(match->number);
  }
  return {};
}

// Bytes the command supplies for a text input: a byte list or input file
// its length, a text with its closing NUL.
uint32_t bytes_supplied(const Command& command, const CommandParam& param, const char* text) {
  const CommandAttr* attr = find_named_attr(&command, param.name, param.short_name);
  // The attribute is null when the text came from the parameter's default; its size is then
  // measured from the text.
  if (attr != nullptr && attr->value.is_null() && attr->data != nullptr && attr->length >= 0)
    return static_cast<uint32_t>(attr->length);
  return static_cast<uint32_t>(std::strlen(text) + 1);
}

std::string too_many(const CatEntry& entry, const CommandParam& count, uint32_t value,
                     const std::string& limit) {
  return "ERROR: Parameter " + std::string(count.name) + " [" + count.short_name +
         "] of Function " + function_label(entry) + " is " + std::to_string(value) + ", " + limit;
}

// Refuses counts that outrun the bytes given or the buffer bound.
std::string check_counts(const CatEntry& entry, size_t n, const Command& command,
                         const std::array<CatSlot, kMaxCatParams>& slots) {
  for (size_t i = 0; i < n; ++i) {
    const CommandParam& param = entry.params[i];
    // A negative index means that no other parameter gives this one's size.
    if (param.count < 0) continue;
    const CommandParam& count = entry.params[param.count];
    const uint32_t value = slots[param.count].number;
    if (param.kind == ParamKind::kText) {
      const uint32_t given = bytes_supplied(command, param, slots[i].text);
      if (value > given)
        return too_many(
            entry, count, value,
            "more than the " + std::to_string(given) + " bytes of " + param.name + " given.");
    } else {
      // A trace line takes 28 bytes, so 200000000 lines need 5600000000, which would wrap in 32
      // bits and could slip under the bound. Other results count single bytes.
      const uint64_t bytes =
          param.kind == ParamKind::kOutTrace ? uint64_t{value} * kTraceLineWords * 4 : value;
      if (bytes > kMaxCatBytes)
        return too_many(entry, count, value,
                        "the buffer would exceed " + std::to_string(kMaxCatBytes) + " bytes.");
    }
  }
  return {};
}

// Result parameters are listed as well, so check_attr receives their names along with the inputs.
std::string allowed_names(const CatEntry& entry, size_t n) {
  std::string names;
  for (size_t i = 0; i < n; ++i) {
    const CommandParam& param = entry.params[i];
    if (!names.empty()) names += ',';
    names += param.name;
    if (param.short_name[0] != '\0') names += std::string(",") + param.short_name;
  }
  return names;
}

template <class T>
std::string printed(const char* format, T value) {
  // The first call only measures. The second is given size() + 1 because it also writes the NUL,
  // which lands on the string's own terminator.
  const int size = std::snprintf(nullptr, 0, format, value);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  std::snprintf(out.data(), out.size() + 1, format, value);
  return out;
}

// The formats carry one conversion; its length modifier decides the type.
std::string printed_number(const char* format, uint32_t value) {
  // An l counts only if it stands before the conversion letter: "%08lx" has it at 3 and x at 4, so
  // it is long, while in "%d lines" the d comes first. A wrong choice would pass an argument of
  // another type than the format expects.
  const char* conversion = std::strchr(format, '%');
  const bool is_long =
      conversion != nullptr && std::strcspn(conversion, "l") < std::strcspn(conversion, "diouxXc");
  if (is_long) return printed(format, static_cast<unsigned long>(value));
  return printed(format, static_cast<unsigned>(value));
}

const ValueEntry* entry_numbered(std::span<const ValueEntry> values, uint32_t number) {
  // The first match wins if a number is listed twice. Comparing as unsigned lets a listed -1 match
  // 0xFFFFFFFF.
  for (const ValueEntry& entry : values)
    if (static_cast<uint32_t>(entry.number) == number) return &entry;
  return nullptr;
}

// Buffers behind the result slots, released when the entry ends.
struct ResultStore {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> words;
};

// Points each result slot at zeroed storage, to be called only after check_counts has bounded the
// sizes.
void prepare_results(const CatEntry& entry, size_t n, std::array<CatSlot, kMaxCatParams>& slots,
                     std::array<ResultStore, kMaxCatParams>& store) {
  for (size_t i = 0; i < n; ++i) {
    const CommandParam& param = entry.params[i];
    CatSlot& slot = slots[i];
    switch (param.kind) {
      case ParamKind::kOut32:
      case ParamKind::kOut8:
      case ParamKind::kOutEnum:
        // The slot's own number serves as storage, so the slots must stay in place until the
        // results are printed.
        slot.words = &slot.number;
        break;
      case ParamKind::kOutBytes:
        // One spare byte keeps the pointer valid for a count of 0.
        store[i].bytes.assign(size_t{slots[param.count].number} + 1, 0);
        slot.bytes = store[i].bytes.data();
        break;
      case ParamKind::kOutTrace:
        store[i].words.assign(size_t{slots[param.count].number} * kTraceLineWords + 1, 0);
        slot.words = store[i].words.data();
        break;
      case ParamKind::kOutDates:
        store[i].words.assign(kDateWords, 0);
        slot.words = store[i].words.data();
        break;
      default:
        break;
    }
  }
}

// Appends the answers in parameter order; an enumeration value outside its
// list ends the answer with the enum message.
const char* append_results(const CatEntry& entry, size_t n, StringInt& interpreter,
                           const Command& command, const std::array<CatSlot, kMaxCatParams>& slots,
                           char** result) {
  for (size_t i = 0; i < n; ++i) {
    const CommandParam& param = entry.params[i];
    if (!param.is_result()) continue;
    *result = interpreter.result_text();
    const CatSlot& slot = slots[i];
    switch (param.kind) {
      case ParamKind::kOut32:
        interpreter.append_answer(printed_number(param.format, slot.number));
        break;
      case ParamKind::kOut8:
        interpreter.append_answer(printed_number(param.format, slot.number & 0xFFu));
        break;
      case ParamKind::kOutText:
        interpreter.append_answer(printed(param.format, slot.text != nullptr ? slot.text : ""));
        break;
      case ParamKind::kOutEnum:
        if (const ValueEntry* named = entry_numbered(param.values, slot.number)) {
          interpreter.append_answer(printed(param.format, named->name));
          break;
        }
        // Answers already appended for earlier parameters stay in the result text.
        return interpreter.set_message("FATAL ERROR: Function " + std::string(entry.name) +
                                       " doesn't return a valid enum value!");
      case ParamKind::kOutBytes:
        // The command goes along because it may name an output file, in which case the status text
        // is appended instead of the dump.
        interpreter.append_answer(
            interpreter.intelhexdump(slot.bytes, slots[param.count].number, &command));
        break;
      case ParamKind::kOutTrace:
        interpreter.append_answer(interpreter.datalist(slot.words, slots[param.count].number));
        break;
      case ParamKind::kOutDates:
        interpreter.append_answer(firmware_date_label(slot.words, kAllDates));
        break;
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

// The first parameter without a name ends the list, so used parameters have to come first without
// holes.
size_t CatEntry::param_count() const {
  size_t n = 0;
  while (n < params.size() && params[n].name != nullptr) ++n;
  return n;
}

// An empty short name is skipped, as it would otherwise match an empty command name. With repeated
// names the earliest entry in the table is used.
const CatEntry* find_catalogue_entry(std::span<const CatEntry> table, const char* name) {
  for (const CatEntry& entry : table)
    if (equals_ignore_case(name, entry.name) ||
        (entry.short_name[0] != '\0' && equals_ignore_case(name, entry.short_name)))
      return &entry;
  return nullptr;
}

const char* run_catalogue_entry(const CatEntry& entry, StringInt& interpreter,
                                const Command& command, char** result) {
  const size_t n = entry.param_count();
  std::array<CatSlot, kMaxCatParams> slots{};
  std::array<NumberText, kMaxCatParams> conversions{};
  const char* error = nullptr;
  // Every lookup runs; the last failing one names the error.
  for (size_t i = 0; i < n; ++i) {
    if (entry.params[i].is_result()) continue;
    std::string message = look_up(entry, entry.params[i], command, slots[i], conversions[i]);
    if (!message.empty()) error = interpreter.set_message(std::move(message));
  }
  if (error != nullptr) return error;
  // Reached only when every input was read, so a missing value is reported ahead of an unexpected
  // name.
  if (const char* refused = check_attr(&command, allowed_names(entry, n).c_str())) return refused;
  std::string refused = check_counts(entry, n, command, slots);
  if (!refused.empty()) return interpreter.set_message(std::move(refused));
  std::array<ResultStore, kMaxCatParams> store;
  prepare_results(entry, n, slots, store);
  // A null error text means success; otherwise the text is returned and no result is appended.
  if (const char* failed =
          VornXErrorStringGet(entry.invoke(interpreter.card_handle(), slots.data())))
    return failed;
  return append_results(entry, n, interpreter, command, slots, result);
}
