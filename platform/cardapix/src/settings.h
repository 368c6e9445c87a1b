// The settings model: per card a library copy and a card copy of values
// keyed by (group, line, property id), checked against the group's
// descriptors. The unit calls are thin lines over these entries.
#pragma once

#include <initializer_list>

#include "platform/cardapix/src/sim.h"

namespace cardapix::settings {

using Groups = std::initializer_list<int>;

vx_errtype set(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
               uint32_t value);
vx_errtype get(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
               uint32_t* value);
// Every line of the groups back to the defaults.
vx_errtype defaults(const char* fn, int handle, Groups groups);
vx_errtype line_default(const char* fn, int group, int handle, uint32_t line);
vx_errtype copy_line(const char* fn, int group, int handle, uint32_t src, uint32_t dst);
// Replaces the groups' entries of `to` with those of `from`; values never
// set stay absent and read as their defaults on both sides.
void copy_groups(const SettingMap& from, SettingMap& to, Groups groups);

// Library copy -> card copy.
inline vx_errtype prog(const char* fn, int handle, Groups groups) {
  return on_card(fn, handle, [&](Card& c) {
    copy_groups(c.lib, c.card, groups);
    return VX_OK;
  });
}

// Card copy -> library copy; extra arguments are only logged.
template <class... A>
vx_errtype read(const char* fn, int handle, Groups groups, const A&... a) {
  return on_card(fn, handle, [&](Card& c) {
    copy_groups(c.card, c.lib, groups);
    return VX_OK;
  }, a...);
}

}  // namespace cardapix::settings
