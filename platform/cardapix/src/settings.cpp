/*
 * Keeps a card's numeric and text settings in two copies and edits, compares or resets them by
 * group. The public calls run through on_card, which holds the library lock; their bodies check
 * the request against the descriptors, then work on sparse maps keyed by (group, line, property).
 * An absent entry means the default, so a reset just erases keys, and reads and comparisons have
 * to apply the same fallback. The helpers that take a Card or SettingCopy directly, such as
 * copy_groups and card_value, take no lock, so their callers must hold it.
 */
#include "platform/cardapix/src/settings.h"

#include <optional>
#include <set>
#include <vector>

#include "platform/cardapix/src/descriptors.h"

namespace cardapix::settings {

namespace {

vx_errtype check_line(Card& c, int group, uint32_t line) {
  GroupView g = card_group(c, group);
  if (!g.info)
    return c.fail(VX_ERR_UNKNOWN_GROUP, "Parameter group " + std::to_string(group) + " unknown");
  if (line < g.info->size) return VX_OK;
  return c.fail(VX_ERR_BAD_ARGUMENT, std::string(g.info->name) + ": line " + std::to_string(line) +
                                         " not below " + std::to_string(g.info->size));
}

// Null for an unknown group as well as for an unknown property, so callers that have not run
// check_line need only one test.
const vx_param_infotype* descriptor(const Card& c, int group, uint32_t prop) {
  GroupView g = card_group(c, group);
  return g.info ? search(g.params, g.info->count, prop, VX_ID_SEARCH) : nullptr;
}

bool is_text(const vx_param_infotype& d) { return (d.flags & VX_PARAMFLAG_TEXT) != 0; }

// Descriptor of a property on a line of the wanted kind; null (and the
// reason in card.detail) when group, line or property does not exist.
const vx_param_infotype* lookup(Card& c, int group, uint32_t line, uint32_t prop, bool text,
                                vx_errtype& rc) {
  // The assignment is intended: any code other than VX_OK ends the look-up here. Past this point
  // the group is known to exist, which the name look-up below relies on when it dereferences info.
  if ((rc = check_line(c, group, line))) return nullptr;
  const vx_param_infotype* d = descriptor(c, group, prop);
  const std::string where =
      std::string(card_group(c, group).info->name) + ": property " + std::to_string(prop);
  if (!d)
    rc = c.fail(VX_ERR_PARAM_NOT_FOUND, where + " unknown");
  else if (is_text(*d) != text)
    rc = c.fail(VX_ERR_BAD_ARGUMENT, where + (text ? " holds no text" : " holds a text"));
  return rc ? nullptr : d;
}

// Erasing from a map invalidates the erased iterator, so the loop goes on from the one erase
// returns and steps forward itself only when the entry stays.
template <class Map, class Matches>
void erase_keys(Map& m, Matches matches) {
  for (auto it = m.begin(); it != m.end();) it = matches(it->first) ? m.erase(it) : std::next(it);
}

bool in(Groups groups, int group) {
  for (int g : groups)
    if (g == group) return true;
  return false;
}

// Numbers and texts share one key layout, so a single predicate clears both maps and no text
// outlives the numbers of its line.
template <class Matches>
void erase_both(SettingCopy& copy, Matches matches) {
  erase_keys(copy.values, matches);
  erase_keys(copy.texts, matches);
}

// Adds and overwrites but removes nothing: entries of `to` that `from` lacks would stay, which is
// why copy_groups clears the groups first.
template <class Map>
void copy_map(const Map& from, Map& to, Groups groups) {
  for (const auto& [k, v] : from)
    if (in(groups, std::get<0>(k))) to[k] = v;
}

template <class Map>
void copy_line_of(Map& m, int group, uint32_t src, uint32_t dst) {
  std::vector<std::pair<uint32_t, typename Map::mapped_type>> values;
  for (const auto& [k, v] : m)
    if (std::get<0>(k) == group && std::get<1>(k) == src) values.emplace_back(std::get<2>(k), v);
  erase_keys(m,
             [&](const SettingKey& k) { return std::get<0>(k) == group && std::get<1>(k) == dst; });
  for (const auto& [prop, v] : values) m[{group, dst, prop}] = v;
}

// A value of a copy, or what the descriptor gives when it was never set.
template <class Map, class Default>
auto effective(const Map& m, const SettingKey& k, Default fallback) {
  // The fallback is called only on a miss, so a stored value costs no descriptor search.
  auto it = m.find(k);
  return it != m.end() ? it->second : fallback();
}

// Compares what both sides would read, not which entries exist. With a default of 5, a 5 stored in
// one map equals an absent entry in the other, while a stored 6 differs. Keys absent from both
// maps need no look, since both sides read the same default.
template <class Map, class Default>
bool maps_differ(const Map& a, const Map& b, Groups groups, Default fallback) {
  std::set<SettingKey> keys;
  for (const Map* m : {&a, &b})
    for (const auto& entry : *m)
      if (in(groups, std::get<0>(entry.first))) keys.insert(entry.first);
  for (const SettingKey& k : keys) {
    auto def = [&] { return fallback(k); };
    if (effective(a, k, def) != effective(b, k, def)) return true;
  }
  return false;
}

// Pattern texts must at least pair their parentheses.
bool balanced(const char* text) {
  // Stops as soon as the depth falls below 0, so ")(" is refused although its counts match.
  // "(a(b))" runs through depths 1, 2, 1, 0 and passes, as does a text without parentheses.
  int depth = 0;
  for (; *text && depth >= 0; ++text) depth += *text == '(' ? 1 : *text == ')' ? -1 : 0;
  return depth == 0;
}

}  // namespace

// The two copies must be different objects: clearing `to` first would otherwise empty the source
// as well.
void copy_groups(const SettingCopy& from, SettingCopy& to, Groups groups) {
  clear_groups(to, groups);
  copy_map(from.values, to.values, groups);
  copy_map(from.texts, to.texts, groups);
}

void clear_groups(SettingCopy& copy, Groups groups) {
  erase_both(copy, [&](const SettingKey& k) { return in(groups, std::get<0>(k)); });
}

void clear_lines(SettingCopy& copy, int group, uint32_t first, uint32_t count) {
  erase_both(copy, [&](const SettingKey& k) {
    return std::get<0>(k) == group && std::get<1>(k) >= first && std::get<1>(k) - first < count;
  });
}

// Numbers fall back by group, line and property, texts by group and property only. These fallbacks
// must match those of the read calls, or the answer would contradict what a caller reads from the
// two copies.
bool differs(const Card& c, Groups groups) {
  auto number = [&](const SettingKey& k) {
    return default_value(c, std::get<0>(k), std::get<1>(k), std::get<2>(k));
  };
  auto text = [&](const SettingKey& k) {
    const vx_param_infotype* d = descriptor(c, std::get<0>(k), std::get<2>(k));
    // A null default name must not reach the std::string constructor, which requires a valid
    // pointer.
    return std::string(d && d->defaultname ? d->defaultname : "");
  };
  return maps_differ(c.lib.values, c.card.values, groups, number) ||
         maps_differ(c.lib.texts, c.card.texts, groups, text);
}

uint32_t default_value(const Card& c, int group, uint32_t prop) {
  const vx_param_infotype* d = descriptor(c, group, prop);
  return d ? d->defaultval : 0u;
}

// In the configuration group a line found in the register table takes its default from there:
// kConfRegMask gives the mask, any other property the value. Lines not in the table, and other
// groups, use the descriptor.
uint32_t default_value(const Card& c, int group, uint32_t line, uint32_t prop) {
  if (group == VX_PARAM_CONFREG)
    if (const ConfRegDefault* r = conf_reg_default(line))
      return prop == kConfRegMask ? r->mask : r->value;
  return default_value(c, group, prop);
}

// Checks neither line nor property and records no error; without a stored entry or a known default
// the answer is 0.
uint32_t card_value(const Card& c, int group, uint32_t line, uint32_t prop) {
  return effective(c.card.values, SettingKey{group, line, prop},
                   [&] { return default_value(c, group, line, prop); });
}

std::string card_text(const Card& c, int group, uint32_t line, uint32_t prop) {
  return effective(c.card.texts, SettingKey{group, line, prop}, [&] {
    const vx_param_infotype* d = descriptor(c, group, prop);
    return std::string(d && d->defaultname ? d->defaultname : "");
  });
}

namespace {

// The call log shows the arguments of the call as made: the line only for
// calls that take one.
template <class Body, class... A>
vx_errtype logged(const char* fn, int handle, std::optional<uint32_t> line, Body body,
                  const A&... a) {
  if (line) return on_card(fn, handle, body, *line, a...);
  return on_card(fn, handle, body, a...);
}

vx_errtype set_value(const char* fn, int group, int handle, std::optional<uint32_t> logged_line,
                     uint32_t prop, uint32_t value, Copy copy) {
  const uint32_t line = logged_line.value_or(0);
  return logged(
      fn, handle, logged_line,
      [&](Card& c) {
        vx_errtype rc = VX_OK;
        const vx_param_infotype* d = lookup(c, group, line, prop, false, rc);
        if (!d) return rc;
        // Both bounds are allowed: with min 1 and max 8, values 1 and 8 pass while 0 and 9 fail.
        // The store comes after this test, so a refused value leaves the old one in place.
        if (value < d->min || value > d->max) return c.fail(VX_ERR_RANGE, range_text(*d, value));
        (copy == Copy::kCard ? c.card : c.lib).values[{group, line, prop}] = value;
        return VX_OK;
      },
      prop, value);
}

// The address is tested first, and *value is written only once every check has passed, so a
// failing call leaves the caller's variable alone.
vx_errtype get_value(const char* fn, int group, int handle, std::optional<uint32_t> logged_line,
                     uint32_t prop, uint32_t* value, Copy copy) {
  const uint32_t line = logged_line.value_or(0);
  return logged(
      fn, handle, logged_line,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
        vx_errtype rc = VX_OK;
        const vx_param_infotype* d = lookup(c, group, line, prop, false, rc);
        if (!d) return rc;
        const SettingMap& m = (copy == Copy::kCard ? c.card : c.lib).values;
        *value = effective(m, SettingKey{group, line, prop},
                           [&] { return default_value(c, group, line, prop); });
        return VX_OK;
      },
      prop, value);
}

// A text always goes to the library copy and, with program, to the card copy in the same call. All
// checks come before the first store, so a refused text changes neither copy.
vx_errtype set_text_value(const char* fn, int group, int handle,
                          std::optional<uint32_t> logged_line, uint32_t prop, const char* text,
                          bool program) {
  const uint32_t line = logged_line.value_or(0);
  return logged(
      fn, handle, logged_line,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null text");
        vx_errtype rc = VX_OK;
        if (!lookup(c, group, line, prop, true, rc)) return rc;
        if (!balanced(text))
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        std::string("Unbalanced parentheses in \"") + text + "\"");
        c.lib.texts[{group, line, prop}] = text;
        if (program) c.card.texts[{group, line, prop}] = text;
        return VX_OK;
      },
      prop, text);
}

// Reads the library copy only. The pointer comes from Card::keep, so it is good until 16 further
// texts have been kept on this card; a caller needing it longer must copy it.
vx_errtype get_text_value(const char* fn, int group, int handle,
                          std::optional<uint32_t> logged_line, uint32_t prop, const char** text) {
  const uint32_t line = logged_line.value_or(0);
  return logged(
      fn, handle, logged_line,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null text address");
        vx_errtype rc = VX_OK;
        const vx_param_infotype* d = lookup(c, group, line, prop, true, rc);
        if (!d) return rc;
        *text = c.keep(effective(c.lib.texts, SettingKey{group, line, prop}, [&] {
          return std::string(d->defaultname ? d->defaultname : "");
        }));
        return VX_OK;
      },
      prop, text);
}

}  // namespace

vx_errtype set(const char* fn, int group, int handle, uint32_t line, uint32_t prop, uint32_t value,
               Copy copy) {
  return set_value(fn, group, handle, line, prop, value, copy);
}

vx_errtype set(const char* fn, int group, int handle, uint32_t prop, uint32_t value, Copy copy) {
  return set_value(fn, group, handle, std::nullopt, prop, value, copy);
}

vx_errtype get(const char* fn, int group, int handle, uint32_t line, uint32_t prop, uint32_t* value,
               Copy copy) {
  return get_value(fn, group, handle, line, prop, value, copy);
}

vx_errtype get(const char* fn, int group, int handle, uint32_t prop, uint32_t* value, Copy copy) {
  return get_value(fn, group, handle, std::nullopt, prop, value, copy);
}

vx_errtype set_text(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
                    const char* text, bool program) {
  return set_text_value(fn, group, handle, line, prop, text, program);
}

vx_errtype set_text(const char* fn, int group, int handle, uint32_t prop, const char* text,
                    bool program) {
  return set_text_value(fn, group, handle, std::nullopt, prop, text, program);
}

vx_errtype get_text(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
                    const char** text) {
  return get_text_value(fn, group, handle, line, prop, text);
}

vx_errtype get_text(const char* fn, int group, int handle, uint32_t prop, const char** text) {
  return get_text_value(fn, group, handle, std::nullopt, prop, text);
}

// Resets the library copy alone; the card copy keeps its values until the groups are programmed.
// Capturing groups by reference is fine because on_card runs the body before it returns.
vx_errtype defaults(const char* fn, int handle, Groups groups) {
  return on_card(fn, handle, [&](Card& c) {
    clear_groups(c.lib, groups);
    return VX_OK;
  });
}

vx_errtype line_default(const char* fn, int group, int handle, uint32_t line) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        if (vx_errtype rc = check_line(c, group, line)) return rc;
        erase_both(c.lib, [&](const SettingKey& k) {
          return std::get<0>(k) == group && std::get<1>(k) == line;
        });
        return VX_OK;
      },
      line);
}

// Both lines are checked before anything moves, so a bad target leaves the library copy unchanged.
vx_errtype copy_line(const char* fn, int group, int handle, uint32_t src, uint32_t dst) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        if (vx_errtype rc = check_line(c, group, src)) return rc;
        if (vx_errtype rc = check_line(c, group, dst)) return rc;
        copy_line_of(c.lib.values, group, src, dst);
        copy_line_of(c.lib.texts, group, src, dst);
        return VX_OK;
      },
      src, dst);
}

vx_errtype check(const char* fn, int handle, Groups groups, uint32_t* result) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        if (!result) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null result address");
        *result = differs(c, groups) ? 1 : 0;
        return VX_OK;
      },
      result);
}

}  // namespace cardapix::settings
