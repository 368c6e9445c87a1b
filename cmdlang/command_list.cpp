/*
 * Builds the doubly linked lists of commands and their parameters, and looks parameters up by
 * name. A list owns its commands and a command owns its parameters, so clearing the list frees
 * both. New entries go at the tail, which keeps the order in which they were added. Both forms of
 * find_attr go through find_named_attr and then choose their answer by the kind of the value node;
 * check_attr walks the same chain to reject names that are not allowed.
 */
#include "cmdlang/command_list.h"

#include <cstdio>
#include <string_view>

#include "cmdlang/constants.h"
#include "cmdlang/ignore_case.h"
#include "hwlayer/messages.h"

Command::~Command() {
  for (CommandAttr* attr = first_attr; attr != nullptr;) {
    CommandAttr* next_attr = attr->next;
    delete attr;
    attr = next_attr;
  }
}

// A repeated name is kept as a further entry; lookups return the first one added.
void Command::AddAttr(NodeRef attr_name, NodeRef value, std::unique_ptr<char[]> data, int length) {
  auto* attr = new CommandAttr(std::move(attr_name), std::move(value), std::move(data), length);
  attr->prev = last_attr;
  if (last_attr != nullptr)
    last_attr->next = attr;
  else
    first_attr = attr;
  last_attr = attr;
  ++attr_count;
}

// The cast is unchecked, so a name that is not null must be a TextNode. The returned pointer is
// valid only while that node lives.
const char* Command::name_text() const {
  return name.is_null() ? "" : static_cast<const TextNode*>(name.get())->text();
}

void CommandList::Clear() {
  for (Command* command = head; command != nullptr;) {
    Command* next_command = command->next;
    delete command;
    command = next_command;
  }
  // Resetting the ends lets the list be filled again and leaves the destructor's own Clear nothing
  // to free.
  head = nullptr;
  tail = nullptr;
  count = 0;
}

int CommandList::Append(NodeRef name) {
  auto* command = new Command(std::move(name));
  command->prev = tail;
  if (tail != nullptr)
    tail->next = command;
  else
    head = command;
  tail = command;
  return ++count;
}

namespace {

const TextNode* as_text(const NodeRef& node) {
  return !node.is_null() && node->kind() == kTextNode ? static_cast<const TextNode*>(node.get())
                                                      : nullptr;
}

}  // namespace

const CommandAttr* find_named_attr(const Command* command, const char* long_name,
                                   const char* short_name) {
  if (command == nullptr) return nullptr;
  for (const CommandAttr* attr = command->first_attr; attr != nullptr; attr = attr->next) {
    const TextNode* name = as_text(attr->name);
    if (name == nullptr) continue;
    if ((long_name != nullptr && equals_ignore_case(name->text(), long_name)) ||
        (short_name != nullptr && equals_ignore_case(name->text(), short_name)))
      return attr;
  }
  return nullptr;
}

attr_status find_attr(const Command* command, const char* long_name, const char* short_name,
                      const char** out, NumberText& conversion) {
  *out = nullptr;
  const CommandAttr* attr = find_named_attr(command, long_name, short_name);
  if (attr == nullptr) return kAttrMissing;
  if (const TextNode* text = as_text(attr->value)) {
    *out = text->text();
    return kAttrFound;
  }
  if (!attr->value.is_null() && attr->value->kind() == kNumberNode) {
    // Unsigned here but signed in the number form: 0xFFFFFFFF gives the text "4294967295" here and
    // -1 there.
    std::snprintf(conversion.text, sizeof conversion.text, "%u",
                  static_cast<const NumberNode*>(attr->value.get())->number());
    *out = conversion.text;
    return kAttrFound;
  }
  // Reached when the value is null or an operator expression, which is not evaluated.
  if (attr->data != nullptr) {
    *out = attr->data.get();
    return attr->length == -1 ? kAttrOutputFile : kAttrFound;
  }
  return kAttrNoValue;
}

attr_status find_attr(const Command* command, const char* long_name, const char* short_name,
                      int32_t* out) {
  *out = 0;
  const CommandAttr* attr = find_named_attr(command, long_name, short_name);
  if (attr == nullptr) return kAttrMissing;
  if (attr->value.is_null()) return kAttrNoValue;
  if (attr->value->kind() == kNumberNode) {
    *out = attr->value->value();
    return kAttrFound;
  }
  // GetDefine leaves *out alone on failure, so an unknown name still yields 0.
  if (const TextNode* text = as_text(attr->value))
    return GetDefine(text->text(), out) ? kAttrFound : kAttrNoValue;
  return kAttrNoValue;
}

const char* check_attr(const Command* command, const char* allowed) {
  const std::string_view list = allowed != nullptr ? allowed : "";
  for (const CommandAttr* attr = command != nullptr ? command->first_attr : nullptr;
       attr != nullptr; attr = attr->next) {
    const TextNode* name = as_text(attr->name);
    bool known = false;
    // For "task,dec" from goes 0, 5, 9, and 9 is past the size of 8, which ends the loop. A
    // parameter without a text name skips the loop and is rejected.
    for (size_t from = 0; name != nullptr && !known && from <= list.size();) {
      size_t comma = list.find(',', from);
      if (comma == std::string_view::npos) comma = list.size();
      const std::string_view piece = list.substr(from, comma - from);
      known = !piece.empty() && equals_ignore_case(name->text(), piece);
      from = comma + 1;
    }
    if (!known) return msg_invalid_parameter;
  }
  return nullptr;
}
