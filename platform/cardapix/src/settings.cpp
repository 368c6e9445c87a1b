#include "platform/cardapix/src/settings.h"

#include <vector>

#include "platform/cardapix/src/descriptors.h"

namespace cardapix::settings {

namespace {

vx_errtype check_line(Card& c, int group, uint32_t line) {
  GroupView g = card_group(c, group);
  if (!g.info) return c.fail(VX_ERR_UNKNOWN_GROUP, "Parameter group " + std::to_string(group) + " unknown");
  if (line < g.info->size) return VX_OK;
  return c.fail(VX_ERR_BAD_ARGUMENT, std::string(g.info->name) + ": line " +
                                         std::to_string(line) + " not below " +
                                         std::to_string(g.info->size));
}

// Descriptor of a property on a line; null (and the reason in card.detail)
// when group, line or property does not exist.
const vx_param_infotype* lookup(Card& c, int group, uint32_t line, uint32_t prop,
                                vx_errtype& rc) {
  if ((rc = check_line(c, group, line))) return nullptr;
  GroupView g = card_group(c, group);
  const vx_param_infotype* d = search(g.params, g.info->count, prop, VX_ID_SEARCH);
  if (!d)
    rc = c.fail(VX_ERR_PARAM_NOT_FOUND, std::string(g.info->name) + ": property " +
                                            std::to_string(prop) + " unknown");
  return d;
}

// Entries of the groups (all lines, or one line) in a copy.
template <class Keep>
void erase_if(SettingMap& m, Keep matches) {
  for (auto it = m.begin(); it != m.end();) it = matches(it->first) ? m.erase(it) : std::next(it);
}

bool in(Groups groups, int group) {
  for (int g : groups)
    if (g == group) return true;
  return false;
}

}  // namespace

void copy_groups(const SettingMap& from, SettingMap& to, Groups groups) {
  erase_if(to, [&](const SettingKey& k) { return in(groups, std::get<0>(k)); });
  for (const auto& [k, v] : from)
    if (in(groups, std::get<0>(k))) to[k] = v;
}

vx_errtype set(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
               uint32_t value) {
  return on_card(fn, handle, [&](Card& c) {
    vx_errtype rc = VX_OK;
    const vx_param_infotype* d = lookup(c, group, line, prop, rc);
    if (!d) return rc;
    if (value < d->min || value > d->max) return c.fail(VX_ERR_RANGE, range_text(*d, value));
    c.lib[{group, line, prop}] = value;
    return VX_OK;
  }, line, prop, value);
}

vx_errtype get(const char* fn, int group, int handle, uint32_t line, uint32_t prop,
               uint32_t* value) {
  return on_card(fn, handle, [&](Card& c) {
    if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
    vx_errtype rc = VX_OK;
    const vx_param_infotype* d = lookup(c, group, line, prop, rc);
    if (!d) return rc;
    auto it = c.lib.find({group, line, prop});
    *value = it != c.lib.end() ? it->second : d->defaultval;
    return VX_OK;
  }, line, prop, value);
}

vx_errtype defaults(const char* fn, int handle, Groups groups) {
  return on_card(fn, handle, [&](Card& c) {
    erase_if(c.lib, [&](const SettingKey& k) { return in(groups, std::get<0>(k)); });
    return VX_OK;
  });
}

vx_errtype line_default(const char* fn, int group, int handle, uint32_t line) {
  return on_card(fn, handle, [&](Card& c) {
    if (vx_errtype rc = check_line(c, group, line)) return rc;
    erase_if(c.lib, [&](const SettingKey& k) {
      return std::get<0>(k) == group && std::get<1>(k) == line;
    });
    return VX_OK;
  }, line);
}

vx_errtype copy_line(const char* fn, int group, int handle, uint32_t src, uint32_t dst) {
  return on_card(fn, handle, [&](Card& c) {
    if (vx_errtype rc = check_line(c, group, src)) return rc;
    if (vx_errtype rc = check_line(c, group, dst)) return rc;
    std::vector<std::pair<uint32_t, uint32_t>> values;
    for (const auto& [k, v] : c.lib)
      if (std::get<0>(k) == group && std::get<1>(k) == src) values.emplace_back(std::get<2>(k), v);
    erase_if(c.lib, [&](const SettingKey& k) {
      return std::get<0>(k) == group && std::get<1>(k) == dst;
    });
    for (const auto& [prop, v] : values) c.lib[{group, dst, prop}] = v;
    return VX_OK;
  }, src, dst);
}

}  // namespace cardapix::settings
