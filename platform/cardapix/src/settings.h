// The settings model: per card a library copy and a card copy of values
// keyed by (group, line, property id), checked against the group's
// descriptors. Text-valued properties (VX_PARAMFLAG_TEXT) keep their texts
// verbatim; their default is the descriptor's default name. The unit calls
// are thin lines over these entries.
#pragma once

#include <initializer_list>

#include "platform/cardapix/src/sim.h"

namespace cardapix::settings {

using Groups = std::initializer_list<int>;

// Which copy a call works on: Set/Get the library's, Write/Read the card's.
enum class Copy { kLibrary, kCard };

// Each call comes with a line (for groups of lines) or without (one entry per
// property); the call log shows the arguments as given.
vx_errtype set(const char* fn, int group, int handle, uint32_t line, uint32_t prop, uint32_t value,
               Copy copy = Copy::kLibrary);
vx_errtype set(const char* fn, int group, int handle, uint32_t prop, uint32_t value,
               Copy copy = Copy::kLibrary);
vx_errtype get(const char* fn, int group, int handle, uint32_t line, uint32_t prop, uint32_t* value,
               Copy copy = Copy::kLibrary);
vx_errtype get(const char* fn, int group, int handle, uint32_t prop, uint32_t* value,
               Copy copy = Copy::kLibrary);
// program: the card copy takes the text as well.
vx_errtype set_text(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
                    const char* text, bool program = false);
vx_errtype set_text(const char* fn, int group, int handle, uint32_t prop, const char* text,
                    bool program = false);
// The text belongs to the library (see Card::keep).
vx_errtype get_text(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
                    const char** text);
vx_errtype get_text(const char* fn, int group, int handle, uint32_t prop, const char** text);
// Every line of the groups back to the defaults.
vx_errtype defaults(const char* fn, int handle, Groups groups);
vx_errtype line_default(const char* fn, int group, int handle, uint32_t line);
vx_errtype copy_line(const char* fn, int group, int handle, uint32_t src, uint32_t dst);
// Replaces the groups' entries of `to` with those of `from`; values never
// set stay absent and read as their defaults on both sides.
void copy_groups(const SettingCopy& from, SettingCopy& to, Groups groups);
void clear_groups(SettingCopy& copy, Groups groups);
// Lines first .. first + count - 1 of a group back to the defaults.
void clear_lines(SettingCopy& copy, int group, uint32_t first, uint32_t count);
// True when the library copy and the card copy differ in the groups.
bool differs(const Card& card, Groups groups);
// The descriptor's default of a number; with a line, what that line holds
// at power-up (the configuration header's registers differ line by line).
uint32_t default_value(const Card& card, int group, uint32_t prop);
uint32_t default_value(const Card& card, int group, uint32_t line, uint32_t prop);
// A number of the card copy, or the default (for the card's own use).
uint32_t card_value(const Card& card, int group, uint32_t line, uint32_t prop);
// A text of the card copy, or the descriptor's default text.
std::string card_text(const Card& card, int group, uint32_t line, uint32_t prop);

// Library copy -> card copy; extra arguments are only logged.
template <class... A>
vx_errtype prog(const char* fn, int handle, Groups groups, const A&... a) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        copy_groups(c.lib, c.card, groups);
        return VX_OK;
      },
      a...);
}

// Card copy -> library copy; extra arguments are only logged.
template <class... A>
vx_errtype read(const char* fn, int handle, Groups groups, const A&... a) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        copy_groups(c.card, c.lib, groups);
        return VX_OK;
      },
      a...);
}

// Answers *result 1 when library and card copy differ in the groups.
vx_errtype check(const char* fn, int handle, Groups groups, uint32_t* result);

}  // namespace cardapix::settings
