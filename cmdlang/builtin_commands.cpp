// Card commands built into the entry point: the help text, the last error of
// the card handle, error texts and device identifiers; and the guard that
// keeps data-memory writes within the data given.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cmdlang/ignore_case.h"
#include "cmdlang/string_int.h"
#include "platform/hostpath/regular_file.h"

namespace {

constexpr uint32_t kByteListSize = CommandParser::kByteListSize;

struct NumberParam {
  const char* name;
  const char* short_name;
};

// Compares without regard to case; a null short_name means the command has a long name only.
bool named(const Command& command, const char* name, const char* short_name) {
  const char* given = command.name_text();
  return equals_ignore_case(given, name) ||
         (short_name != nullptr && equals_ignore_case(given, short_name));
}

// Null when every parameter has a number; else the message naming the last
// one without.
std::string number_params(const Command& command, const char* function, const char* short_function,
                          const NumberParam* params, size_t count, int32_t* values) {
  // Later failures overwrite earlier ones, and the lookups go on after a failure. The values are
  // complete only when the returned message is empty.
  std::string message;
  for (size_t i = 0; i < count; ++i) {
    if (find_attr(&command, params[i].name, params[i].short_name, &values[i]) != kAttrFound)
      message = std::string("ERROR: Function ") + function + " [" + short_function +
                "] needs value for Parameter " + params[i].name + " [" + params[i].short_name + "]";
  }
  return message;
}

// Bytes a text-form value carries: a data block its length, a text with its NUL.
uint32_t bytes_given(const CommandAttr& attr, const char* text) {
  // A null value with data present marks a block, whose length is taken as it stands. The text
  // "abc" counts as 4 bytes because its NUL may be written too.
  if (attr.value.is_null() && attr.data != nullptr) return static_cast<uint32_t>(attr.length);
  return static_cast<uint32_t>(std::strlen(text) + 1);
}

}  // namespace

// Checks the byte count of a data-memory write against the fixed list size first and then against
// the data supplied. Null means no objection, which also covers other commands and a count or data
// value that could not be looked up; otherwise the result is the message to show.
const char* StringInt::data_memory_guard(const Command& command) {
  if (!named(command, "VornXDataMemWrite", "datamemwrite")) return nullptr;
  int32_t numbytes = 0;
  if (find_attr(&command, "numbytes", "", &numbytes) != kAttrFound) return nullptr;
  // Taken as unsigned, a negative count turns into a very large one, such as 4294967295 for -1,
  // and meets the upper limit below.
  const uint32_t count = static_cast<uint32_t>(numbytes);
  char text[160];
  if (count > kByteListSize) {
    std::snprintf(text, sizeof text, "\" exceeds %" PRIu32 ".", kByteListSize);
    return set_message(std::string("ERROR: Parameter 'num_of_bytes' in \"") + command.name_text() +
                       text);
  }
  const char* data = nullptr;
  NumberText conversion;
  if (find_attr(&command, "data", "", &data, conversion) != kAttrFound) return nullptr;
  const uint32_t given = bytes_given(*find_named_attr(&command, "data", ""), data);
  // Equality passes: with "abc" given, a count of 4 is accepted and 5 is refused.
  if (count <= given) return nullptr;
  std::snprintf(text, sizeof text, "\" exceeds the %" PRIu32 " bytes of data given.", given);
  return set_message(std::string("ERROR: Parameter 'num_of_bytes' in \"") + command.name_text() +
                     text);
}

// Tries each built-in name in turn. *found is set before the tests, so every return from a
// matching branch, failures included, reports the command as known; only falling through all
// branches clears it. Success returns null with *result pointing at the answer, while an error
// returns its message and leaves *result alone.
const char* StringInt::run_builtin_card_command(const Command& command, char** result,
                                                bool* found) {
  *found = true;
  char text[64];
  if (named(command, "PirnQuobelst", nullptr)) {
    // The answer points straight into help_text_, so it stays good only until that member is
    // changed.
    if (!ReadRegularFile("clihelp.hlp", help_text_))
      return "Sorry, cannot open Help File clihelp.hlp !";
    *result = help_text_.data();
    return nullptr;
  }
  if (named(command, "VornXDevIdentifierGet", "diget")) {
    static constexpr NumberParam kParams[] = {
        {"vendor_id", "vendor"}, {"device_id", "dev"}, {"subsys_id", "subsys"}};
    int32_t values[3];
    std::string message =
        number_params(command, "VornXDevIdentifierGet", "diget", kParams, 3, values);
    if (!message.empty()) return set_message(std::move(message));
    uint32_t value = 0;
    const vx_errtype code =
        VornXDevIdentifierGet(static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
                              static_cast<uint32_t>(values[2]), &value);
    if (code != VX_OK) {
      const char* known = VornXErrorStringGet(code);
      return set_message(known != nullptr ? known : "");
    }
    // The cast matches the l in the format; 0x1234 is shown as 00001234.
    std::snprintf(text, sizeof text, "value =: %08lx", static_cast<unsigned long>(value));
    append_answer(text);
    *result = result_text();
    return nullptr;
  }
  if (named(command, "VornXLastErrorStringGet", "lasterrstringget")) {
    const char* last = VornXLastErrorStringGet(card_handle_);
    // A null text is replaced first, since appending a null pointer to a std::string is undefined.
    append_answer(std::string("string =: ") + (last != nullptr ? last : ""));
    *result = result_text();
    return nullptr;
  }
  if (named(command, "VornXLastErrorGet", "lasterrget")) {
    std::snprintf(text, sizeof text, "value =: %d", VornXLastErrorGet(card_handle_));
    append_answer(text);
    *result = result_text();
    return nullptr;
  }
  if (named(command, "VornXErrorStringGet", "errstringget")) {
    static constexpr NumberParam kParams[] = {{"error", "error"}};
    int32_t code = 0;
    std::string message =
        number_params(command, "VornXErrorStringGet", "errstringget", kParams, 1, &code);
    if (!message.empty()) return set_message(std::move(message));
    // Code 0 has no text.
    const char* known = VornXErrorStringGet(static_cast<vx_errtype>(code));
    // The prefix is kept even without a text, so the answer is then just "string =: ".
    append_answer(std::string("string =: ") + (known != nullptr ? known : ""));
    *result = result_text();
    return nullptr;
  }
  *found = false;
  return nullptr;
}
