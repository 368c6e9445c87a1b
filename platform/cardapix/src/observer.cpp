// Protocol observer: rule masks over the rules group (line 0, property =
// rule); the simulated bus breaks no rule.
#include "platform/cardapix/src/descriptors.h"
#include "platform/cardapix/src/settings.h"

namespace s = cardapix::settings;
using namespace cardapix;

namespace {

// The rule's descriptor, or null with the reason in card.detail.
const vx_param_infotype* rule_of(Card& c, uint32_t rule) {
  GroupView g = card_group(c, VX_PARAM_OBSRULES);
  const vx_param_infotype* d = search(g.params, g.info->count, rule, VX_ID_SEARCH);
  if (!d) c.fail(VX_ERR_BAD_ARGUMENT, "Observer rule " + std::to_string(rule) + " does not exist");
  return d;
}

// No rule is ever broken: first and accumulated errors read 0.
vx_errtype no_error(const char* fn, int h, vx_obsruletype rule, uint32_t* value) {
  return on_card(
      fn, h,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
        if (!rule_of(c, rule)) return VX_ERR_BAD_ARGUMENT;
        *value = 0;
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
  return no_error("VornXObsFirstErrorGet", h, rule, value);
}

vx_errtype VornXObsAccuErrorGet(int h, vx_obsruletype rule, uint32_t* value) {
  return no_error("VornXObsAccuErrorGet", h, rule, value);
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
        *text = "no protocol error";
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
