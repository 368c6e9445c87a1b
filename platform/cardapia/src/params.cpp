// The parameter groups: the trace memory and its labels, the protocol rules.
#include "platform/cardapia/src/rules.h"
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

b_errtype unknown_group(Card& c, b_paramtype group) {
  return c.fail(B_ERR_UNKNOWN_GROUP, "Parameter group " + std::to_string(group) + " is unknown");
}

}  // namespace

b_errtype VornGenInfoGet(int handle, b_paramtype group, const b_generic_infotype** out) {
  return card_call(
      "VornGenInfoGet", handle,
      [&](Card& c) {
        if (!out) return c.fail(B_ERR_NULL_POINTER, "VornGenInfoGet: null address");
        if (group == B_PARAM_OBSRULES) {
          *out = &rule_group();
          return B_OK;
        }
        if (group == B_PARAM_DECODER) {
          *out = &c.units.decoder_info;
          return B_OK;
        }
        if (group == B_PARAM_DATA_MEM) {
          *out = &c.units.data_mem_info;
          return B_OK;
        }
        if (group != B_PARAM_TRACE) return unknown_group(c, group);
        *out = &c.trace_info;
        return B_OK;
      },
      group, out);
}

b_errtype VornParamInfoGet(int handle, b_paramtype group, uint32_t key, int reserved,
                           const b_param_infotype** out, int mode) {
  return card_call(
      "VornParamInfoGet", handle,
      [&](Card& c) {
        if (!out) return c.fail(B_ERR_NULL_POINTER, "VornParamInfoGet: null address");
        if (group == B_PARAM_OBSRULES) {
          if (mode != B_INDEX_SEARCH && mode != B_ID_SEARCH)
            return c.fail(B_ERR_BAD_ARGUMENT, "Unknown search mode " + std::to_string(mode));
          // A rule's index is its number.
          const b_param_infotype* rule = rule_record(key);
          if (!rule)
            return c.fail(B_ERR_RANGE, "Protocol rule " + std::to_string(key) + " does not exist");
          *out = rule;
          return B_OK;
        }
        if (group != B_PARAM_TRACE) return unknown_group(c, group);
        if (mode == B_INDEX_SEARCH) {
          if (key >= c.labels.size())
            return c.fail(B_ERR_RANGE, "Trace label " + std::to_string(key) + " does not exist");
          *out = &c.labels[key];
          return B_OK;
        }
        if (mode == B_ID_SEARCH) {
          for (const b_param_infotype& p : c.labels) {
            if (p.id == key) {
              *out = &p;
              return B_OK;
            }
          }
          return c.fail(B_ERR_RANGE, "No trace label of kind " + std::to_string(key));
        }
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown search mode " + std::to_string(mode));
      },
      group, key, reserved, out, mode);
}
