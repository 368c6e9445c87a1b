// The parameter groups: the trace memory and its labels, the protocol
// rules, the exerciser's block and attribute properties.
#include "platform/cardapia/src/exparams.h"
#include "platform/cardapia/src/rules.h"
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

// Used by each entry point below as its last answer, once the groups it serves have been ruled
// out.
b_errtype unknown_group(Card& c, b_paramtype group) {
  return c.fail(B_ERR_UNKNOWN_GROUP, "Parameter group " + std::to_string(group) + " is unknown");
}

// The group record of an exerciser group, null for another group.
const b_generic_infotype* exerciser_group(b_paramtype group) {
  // Dereferences the records without a test, so it may be called only for the three exerciser
  // groups. The count comes from the tables: 13 for the block, 22 for the master attributes and 10
  // for the target attributes.
  static const auto info = [](const char* name, b_paramtype g) {
    return b_generic_infotype{name, 0, static_cast<uint32_t>(exerciser_records(g)->size()), 0, 0};
  };
  // These are static because callers receive their addresses. All three are built on the first
  // call, whichever group was asked for.
  static const b_generic_infotype block = info("Master block", B_PARAM_MASTER_BLOCK);
  static const b_generic_infotype master = info("Master attributes", B_PARAM_MASTER_ATTR);
  static const b_generic_infotype target = info("Target attributes", B_PARAM_TARGET_ATTR);
  switch (group) {
    case B_PARAM_MASTER_BLOCK:
      return &block;
    case B_PARAM_MASTER_ATTR:
      return &master;
    case B_PARAM_TARGET_ATTR:
      return &target;
    default:
      return nullptr;
  }
}

// The record of an exerciser group by index or id.
b_errtype exerciser_param(Card& c, b_paramtype group, uint32_t key, int mode,
                          const b_param_infotype** out) {
  // The group must already be known as an exerciser group, because a null result would be
  // dereferenced here. VornParamInfoGet makes that test before it calls.
  const std::vector<b_param_infotype>& records = *exerciser_records(group);
  const b_param_infotype* record = nullptr;
  // The same key can name different records in the two modes. Among the master attributes, key 20
  // finds resumedelay by index but dwrpar64 by id.
  if (mode == B_INDEX_SEARCH) {
    if (key < records.size()) record = &records[key];
  } else if (mode == B_ID_SEARCH) {
    record = exerciser_record(group, key);
  } else {
    return c.fail(B_ERR_BAD_ARGUMENT, "Unknown search mode " + std::to_string(mode));
  }
  // Catches both an index past the end and an id that no record has; *out is then left unwritten.
  if (!record)
    return c.fail(B_ERR_RANGE, "Parameter " + std::to_string(key) + " of group " +
                                   std::to_string(group) + " does not exist");
  *out = record;
  return B_OK;
}

}  // namespace

// Hands out the address of a record the library owns, so the caller has nothing to free. The rule
// and exerciser records are shared by all cards, while the decoder, data memory and trace records
// are part of the card and must not be used after it is closed.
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
        // Null here means only that the group is not an exerciser one, so the search goes on to
        // the trace group.
        if (const b_generic_infotype* info = exerciser_group(group)) {
          *out = info;
          return B_OK;
        }
        if (group != B_PARAM_TRACE) return unknown_group(c, group);
        *out = &c.trace_info;
        return B_OK;
      },
      group, out);
}

// Each kind of group has its own lookup, and the groups are tried in turn: protocol rules,
// exerciser properties, then trace labels. The reserved argument has no effect on the result.
b_errtype VornParamInfoGet(int handle, b_paramtype group, uint32_t key, int reserved,
                           const b_param_infotype** out, int mode) {
  return card_call(
      "VornParamInfoGet", handle,
      [&](Card& c) {
        if (!out) return c.fail(B_ERR_NULL_POINTER, "VornParamInfoGet: null address");
        if (group == B_PARAM_OBSRULES) {
          // Both modes lead to the same lookup for rules, yet the mode is still checked so that an
          // unknown one fails here as it does for the other groups.
          if (mode != B_INDEX_SEARCH && mode != B_ID_SEARCH)
            return c.fail(B_ERR_BAD_ARGUMENT, "Unknown search mode " + std::to_string(mode));
          // A rule's index is its number.
          const b_param_infotype* rule = rule_record(key);
          if (!rule)
            return c.fail(B_ERR_RANGE, "Protocol rule " + std::to_string(key) + " does not exist");
          *out = rule;
          return B_OK;
        }
        // This test also protects exerciser_param, which dereferences the same pointer unchecked.
        if (exerciser_records(group)) return exerciser_param(c, group, key, mode, out);
        if (group != B_PARAM_TRACE) return unknown_group(c, group);
        if (mode == B_INDEX_SEARCH) {
          // The first index past the end is the number of labels, so a card with no labels refuses
          // index 0 too.
          if (key >= c.labels.size())
            return c.fail(B_ERR_RANGE, "Trace label " + std::to_string(key) + " does not exist");
          *out = &c.labels[key];
          return B_OK;
        }
        if (mode == B_ID_SEARCH) {
          // The first label with the id wins. The loop takes references, so the address stored in
          // *out is that of the card's own label and not of a copy.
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

// Tests a value against a property's limits without storing it. Only exerciser groups can be
// checked; the trace and rule groups are answered as unknown, although VornParamInfoGet serves
// them.
b_errtype VornParamCheck(int handle, b_paramtype group, uint32_t id, uint32_t value) {
  return card_call(
      "VornParamCheck", handle,
      [&](Card& c) {
        if (!exerciser_records(group)) return unknown_group(c, group);
        // The property is named by id here, never by index.
        const b_param_infotype* record = exerciser_record(group, id);
        if (!record)
          return c.fail(B_ERR_RANGE, "Parameter " + std::to_string(id) + " of group " +
                                         std::to_string(group) + " does not exist");
        // Both limits are allowed values: repeat takes 1 to 255, so 0 and 256 fail. A property
        // that runs from 0 to kAll accepts any 32-bit value.
        if (value < record->min || value > record->max)
          return c.fail(B_ERR_RANGE, std::string("Value ") + std::to_string(value) +
                                         " is beyond the limits of " + record->name);
        return B_OK;
      },
      group, id, value);
}
