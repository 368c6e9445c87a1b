// Protocol observer: rule masks over the rules group (line 0, property =
// rule). The simulated bus breaks no rule unless a test makes it: either
// fixed answers for the error reads, or violations the observer sees as the
// card would (accumulated, first and status 26 follow the programmed masks).
#include <algorithm>

#include "platform/cardapix/src/descriptors.h"
#include "platform/cardapix/src/settings.h"

namespace s = cardapix::settings;

namespace cardapix {

namespace {

// The rule's descriptor in the card's rules group, or null.
const vx_param_infotype* find_rule(const Card& c, uint32_t rule) {
  GroupView g = card_group(c, VX_PARAM_OBSRULES);
  return search(g.params, g.info->count, rule, VX_ID_SEARCH);
}

// The rule's descriptor, or null with the reason in card.detail.
const vx_param_infotype* rule_of(Card& c, uint32_t rule) {
  // The result of fail is dropped here, so a caller that gets null has to return
  // VX_ERR_BAD_ARGUMENT itself.
  const vx_param_infotype* d = find_rule(c, rule);
  if (!d) c.fail(VX_ERR_BAD_ARGUMENT, "Observer rule " + std::to_string(rule) + " does not exist");
  return d;
}

// The fixed answers, dropped once status 26 was set to 0 over them.
std::map<uint32_t, std::pair<uint32_t, uint32_t>>& fixed(Card& c) {
  // The drop happens at the next use, not when the status is written. A missing status entry does
  // not count as 0 and keeps the answers.
  auto it = c.status.find(VX_STAT_OBS_ERR);
  if (it != c.status.end() && it->second == 0) c.obs_errors.clear();
  return c.obs_errors;
}

// Looks at the value on the card, not the one in the library, so a new mask counts only once it is
// programmed. Any value but 0 masks the rule.
bool masked(const Card& c, uint32_t rule) {
  return s::card_value(c, VX_PARAM_OBSRULES, 0, rule) != 0;
}

// Rules the observer records as broken, in the order the bus broke them.
std::vector<uint32_t> recorded(const Card& c) {
  std::vector<uint32_t> rules;
  for (const ObsViolation& v : c.obs_violations)
    if (!masked(c, v.rule)) rules.push_back(v.rule);
  return rules;
}

// (first error, accumulated error) of a rule.
std::pair<uint32_t, uint32_t> errors_of(Card& c, uint32_t rule) {
  // A fixed answer wins over what the bus did, and masks do not touch it.
  const auto& f = fixed(c);
  if (const auto it = f.find(rule); it != f.end()) return it->second;
  const std::vector<uint32_t> rules = recorded(c);
  const bool broken = std::find(rules.begin(), rules.end(), rule) != rules.end();
  // With rules 5 and 9 broken in that order, 5 gives (1, 1) and 9 gives (0, 1). If 5 is masked, it
  // gives (0, 0) and 9 moves up to (1, 1). Testing broken first keeps front() off an empty list.
  return {broken && rules.front() == rule ? 1u : 0u, broken ? 1u : 0u};
}

// Single violations last until the observer starts anew.
void drop_single(Card& c) {
  std::erase_if(c.obs_violations, [](const ObsViolation& v) { return !v.recurring; });
}

// Serves both error reads; first chooses which half of the pair is answered.
vx_errtype rule_error(const char* fn, int h, vx_obsruletype rule, uint32_t* value, bool first) {
  return on_card(
      fn, h,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null value address");
        // rule_of has already left the reason in the card.
        if (!rule_of(c, rule)) return VX_ERR_BAD_ARGUMENT;
        const auto [f, a] = errors_of(c, rule);
        *value = first ? f : a;
        return VX_OK;
      },
      rule, value);
}

}  // namespace

// Fixed answers count here even for a masked rule, while violations count only unmasked.
bool observer_error(const Card& c) { return !c.obs_errors.empty() || !recorded(c).empty(); }

// Recurring violations stay, as the bus would break those rules again at once; observer_error can
// therefore still be true right after this call.
void clear_observer_errors(Card& c) {
  c.obs_errors.clear();
  drop_single(c);
  // The entry is removed rather than set to 0, because a stored 0 would make fixed() drop answers
  // set later.
  c.status.erase(VX_STAT_OBS_ERR);
}

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXObsRuleGet(int h, uint32_t index, vx_obsruletype* rule) {
  return on_card(
      "VornXObsRuleGet", h,
      [&](Card& c) {
        if (!rule) return c.fail(VX_ERR_NULL_POINTER, "VornXObsRuleGet: null rule address");
        GroupView g = card_group(c, VX_PARAM_OBSRULES);
        // Searches by position in the group, where the other calls search by rule number; the
        // caller gets the number found at that position.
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

// Programming copies the library's masks to the card, which is when they begin to decide what is
// recorded. Fixed answers and recurring violations outlast it.
vx_errtype VornXObsProg(int h) {
  return on_card("VornXObsProg", h, [](Card& c) {
    s::copy_groups(c.lib, c.card, {VX_PARAM_OBSRULES});
    // The accumulated errors count from the programming on.
    drop_single(c);
    return VX_OK;
  });
}

vx_errtype VornXObsRead(int h) { return s::read("VornXObsRead", h, {VX_PARAM_OBSRULES}); }

vx_errtype VornXObsFirstErrorGet(int h, vx_obsruletype rule, uint32_t* value) {
  return rule_error("VornXObsFirstErrorGet", h, rule, value, true);
}

vx_errtype VornXObsAccuErrorGet(int h, vx_obsruletype rule, uint32_t* value) {
  return rule_error("VornXObsAccuErrorGet", h, rule, value, false);
}

// The text belongs to the rule's descriptor, so nothing is copied and the caller must not free it.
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
        // Rules with fixed answers come first, by rising number, then recorded ones in the order
        // they broke, each rule once. With 7 fixed and 3 and 7 recorded, the names are those of 7
        // and 3.
        std::vector<uint32_t> rules;
        for (const auto& [rule, errors] : fixed(c)) rules.push_back(rule);
        for (uint32_t rule : recorded(c))
          if (std::find(rules.begin(), rules.end(), rule) == rules.end()) rules.push_back(rule);
        std::string names;
        // find_rule needs no null check here: rules enter either list only through the cardsim
        // calls below, which refuse unknown ones. The finished text is a local string, so the card
        // keeps a copy for the caller.
        for (uint32_t rule : rules)
          names += (names.empty() ? "" : ", ") + std::string(find_rule(c, rule)->shortname);
        *text = names.empty() ? "no protocol error" : c.keep("protocol error: " + names);
        return VX_OK;
      },
      text);
}

// The rule number is itself the bit position, once the rule is known to exist.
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
        switch (type) {
          case VX_OBSINFO_NAME:
            *text = d->shortname;
            break;
          // The text is put together on the spot and would die with the call, so the card keeps
          // it; the short name above needs no such copy.
          case VX_OBSINFO_TEXT:
            *text = c.keep(std::string(d->longname) + ": " + obs_rule_violation(d->groupbits));
            break;
          // Any other type gets the bit text instead of an error.
          default:
            *text = c.keep("bit " + std::to_string(rule));
        }
        return VX_OK;
      },
      rule, type, text);
}

// Fixes what the error reads answer for one rule. Two zeros remove the fixed answer, and the rule
// follows the recorded violations again.
vx_errtype cardsim_obs_error_set(int handle, vx_obsruletype rule, uint32_t first,
                                 uint32_t accumulated) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (!find_rule(*c, rule)) return VX_ERR_BAD_ARGUMENT;
  // fixed() first carries out a drop still due from a status set to 0, so old answers do not come
  // back beside the new one. The status entry is then erased, or the next read would drop the new
  // answer too.
  auto& f = fixed(*c);
  if (first == 0 && accumulated == 0)
    f.erase(rule);
  else
    f[rule] = {first, accumulated};
  c->status.erase(VX_STAT_OBS_ERR);
  return VX_OK;
}

// A rule is listed once and keeps its place when broken again, so the first error does not move.
// Once recurring it stays so, even if a single violation follows.
vx_errtype cardsim_obs_violate(int handle, vx_obsruletype rule, bool recurring) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (!find_rule(*c, rule)) return VX_ERR_BAD_ARGUMENT;
  auto& v = c->obs_violations;
  const auto it =
      std::find_if(v.begin(), v.end(), [&](const ObsViolation& o) { return o.rule == rule; });
  if (it != v.end())
    it->recurring = it->recurring || recurring;
  else
    v.push_back({rule, recurring});
  c->status.erase(VX_STAT_OBS_ERR);
  return VX_OK;
}

// Goes further than clear_observer_errors: the recurring violations go as well.
vx_errtype cardsim_obs_error_clear(int handle) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  c->obs_errors.clear();
  c->obs_violations.clear();
  c->status.erase(VX_STAT_OBS_ERR);
  return VX_OK;
}
