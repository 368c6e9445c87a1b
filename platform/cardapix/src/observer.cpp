// Protocol observer: rule masks over the rules group (line 0, property =
// rule); the simulated bus breaks no rule, but a test may inject violations.
#include "platform/cardapix/src/descriptors.h"
#include "platform/cardapix/src/settings.h"

namespace s = cardapix::settings;
using namespace cardapix;

namespace {

// The rule's descriptor in the card's rules group, or null.
const vx_param_infotype* find_rule(Card& c, uint32_t rule) {
  GroupView g = card_group(c, VX_PARAM_OBSRULES);
  return search(g.params, g.info->count, rule, VX_ID_SEARCH);
}

// The rule's descriptor, or null with the reason in card.detail.
const vx_param_infotype* rule_of(Card& c, uint32_t rule) {
  const vx_param_infotype* d = find_rule(c, rule);
  if (!d) c.fail(VX_ERR_BAD_ARGUMENT, "Observer rule " + std::to_string(rule) + " does not exist");
  return d;
}

// The injected violations, dropped once the observer error status is cleared.
std::map<uint32_t, std::pair<uint32_t, uint32_t>>& violations(Card& c) {
  if (status_value(c, VX_STAT_OBS_ERR) == 0) c.obs_errors.clear();
  return c.obs_errors;
}

// First (or accumulated) error of a rule: 0 unless a violation was injected.
vx_errtype rule_error(const char* fn, int h, vx_obsruletype rule, uint32_t* value, bool first) {
  return on_card(
      fn, h,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
        if (!rule_of(c, rule)) return VX_ERR_BAD_ARGUMENT;
        const auto& v = violations(c);
        const auto it = v.find(rule);
        *value = it == v.end() ? 0 : first ? it->second.first : it->second.second;
        return VX_OK;
      },
      rule, value);
}

}  // namespace

vx_errtype VornXObsRuleGet(int h, uint32_t index, vx_obsruletype* rule) {
  return on_card(
      "VornXObsRuleGet", h,
      [&](Card& c) {
        if (!rule) return c.fail(VX_ERR_NULL_POINTER, "VornXObsRuleGet: null rule address");
        GroupView g = card_group(c, VX_PARAM_OBSRULES);
        const vx_param_infotype* d = search(g.params, g.info->count, index, VX_INDEX_SEARCH);
        if (!d)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "Observer rule index " + std::to_string(index) + " does not exist");
        *rule = d->propid;
        return VX_OK;
      },
      index, rule);
}

vx_errtype VornXObsMaskSet(int h, vx_obsruletype rule, uint32_t mask) {
  return s::set("VornXObsMaskSet", VX_PARAM_OBSRULES, h, rule, mask);
}

vx_errtype VornXObsMaskGet(int h, vx_obsruletype rule, uint32_t* mask) {
  return s::get("VornXObsMaskGet", VX_PARAM_OBSRULES, h, rule, mask);
}

vx_errtype VornXObsDefaultSet(int h) {
  return s::defaults("VornXObsDefaultSet", h, {VX_PARAM_OBSRULES});
}

vx_errtype VornXObsProg(int h) { return s::prog("VornXObsProg", h, {VX_PARAM_OBSRULES}); }

vx_errtype VornXObsRead(int h) { return s::read("VornXObsRead", h, {VX_PARAM_OBSRULES}); }

vx_errtype VornXObsFirstErrorGet(int h, vx_obsruletype rule, uint32_t* value) {
  return rule_error("VornXObsFirstErrorGet", h, rule, value, true);
}

vx_errtype VornXObsAccuErrorGet(int h, vx_obsruletype rule, uint32_t* value) {
  return rule_error("VornXObsAccuErrorGet", h, rule, value, false);
}

vx_errtype VornXObsRuleStringGet(int h, vx_obsruletype rule, const char** text) {
  return on_card(
      "VornXObsRuleStringGet", h,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, "VornXObsRuleStringGet: null text address");
        const vx_param_infotype* d = rule_of(c, rule);
        if (!d) return VX_ERR_BAD_ARGUMENT;
        *text = d->shortname;
        return VX_OK;
      },
      rule, text);
}

vx_errtype VornXObsStatusGet(int h, const char** text) {
  return on_card(
      "VornXObsStatusGet", h,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, "VornXObsStatusGet: null text address");
        std::string names;
        for (const auto& [rule, errors] : violations(c))
          names += (names.empty() ? "" : ", ") + std::string(find_rule(c, rule)->shortname);
        *text = names.empty() ? "no protocol error" : c.keep("protocol error: " + names);
        return VX_OK;
      },
      text);
}

vx_errtype VornXObsBitPosGet(int h, vx_obsruletype rule, uint32_t* bitpos) {
  return on_card(
      "VornXObsBitPosGet", h,
      [&](Card& c) {
        if (!bitpos) return c.fail(VX_ERR_NULL_POINTER, "VornXObsBitPosGet: null address");
        if (!rule_of(c, rule)) return VX_ERR_BAD_ARGUMENT;
        *bitpos = rule;
        return VX_OK;
      },
      rule, bitpos);
}

vx_errtype VornXObsRuleInfoGet(int h, vx_obsruletype rule, uint32_t type, const char** text) {
  return on_card(
      "VornXObsRuleInfoGet", h,
      [&](Card& c) {
        if (!text) return c.fail(VX_ERR_NULL_POINTER, "VornXObsRuleInfoGet: null text address");
        const vx_param_infotype* d = rule_of(c, rule);
        if (!d) return VX_ERR_BAD_ARGUMENT;
        *text = type == 0 ? d->shortname : c.keep("bit " + std::to_string(rule));
        return VX_OK;
      },
      rule, type, text);
}

vx_errtype cardsim_obs_error_set(int handle, vx_obsruletype rule, uint32_t first,
                                 uint32_t accumulated) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (!find_rule(*c, rule)) return VX_ERR_BAD_ARGUMENT;
  auto& v = violations(*c);
  if (first == 0 && accumulated == 0)
    v.erase(rule);
  else
    v[rule] = {first, accumulated};
  c->status[VX_STAT_OBS_ERR] = v.empty() ? 0 : 1;
  return VX_OK;
}

vx_errtype cardsim_obs_error_clear(int handle) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  c->obs_errors.clear();
  c->status[VX_STAT_OBS_ERR] = 0;
  return VX_OK;
}
