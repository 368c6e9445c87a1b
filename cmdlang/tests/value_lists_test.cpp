// The command language's value lists against the card library's own
// descriptors: where a group describes a parameter, the list offers it under
// the same number and short name.
#include <gtest/gtest.h>
#include <strings.h>

#include <span>

#include "cmdlang/catalogue_values.h"
#include "platform/cardapix/cardapix.h"
#include "platform/cardapix/cardsim.h"

namespace {

// Returns the first entry with this number, or null if there is none. The pointer leads into the
// list behind the span and is valid only as long as that list.
const ValueEntry* WithNumber(std::span<const ValueEntry> list, uint32_t number) {
  for (const ValueEntry& e : list)
    if (static_cast<uint32_t>(e.number) == number) return &e;
  return nullptr;
}

// The check runs one way: each parameter the card describes must be in the list, while further
// entries in the list pass unnoticed.
TEST(ValueLists, AgreeWithTheCardLibrarysDescriptors) {
  cardsim_reset();
  int h = -1;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, 0), VX_OK);
  const struct {
    const char* name;
    std::span<const ValueEntry> list;
    vx_paramtype group;
    // The three rows that turn this off, trigcond, perfcond and obsrule, are checked by number
    // alone.
    bool short_names = true;  // false where the card's short name is a title
  } lists[] = {
      {"egen", kVxEgen, VX_PARAM_EGEN},
      {"board", kVxBoard, VX_PARAM_BOARD},
      {"rigen", kVxRigen, VX_PARAM_RIGEN},
      {"ctgen", kVxCtgen, VX_PARAM_CTGEN},
      {"cigen", kVxCigen, VX_PARAM_CIGEN},
      {"rtgen", kVxRtgen, VX_PARAM_RTGEN},
      {"riblk", kVxRiblk, VX_PARAM_RIBLK},
      {"ctbeh", kVxCtbeh, VX_PARAM_CTBEH},
      {"ribeh", kVxRibeh, VX_PARAM_RIBEH},
      {"cibeh", kVxCibeh, VX_PARAM_CIBEH},
      {"rtbeh", kVxRtbeh, VX_PARAM_RTBEH},
      {"decp", kVxDecp, VX_PARAM_DECPROP},
      {"ctsplit", kVxCtsplit, VX_PARAM_CTSPLIT},
      {"triggen", kVxTriggen, VX_PARAM_TRIGGEN},
      {"trigtran", kVxTrigtran, VX_PARAM_TRIGTRAN},
      {"trigcond", kVxTrigcond, VX_PARAM_TRIGCOND, false},
      {"perfgen", kVxPerfgen, VX_PARAM_PERFGEN},
      {"perftran", kVxPerftran, VX_PARAM_PERFTRAN},
      {"perfcond", kVxPerfcond, VX_PARAM_PERFCOND, false},
      {"trace", kVxTrace, VX_PARAM_TRACEPROG},
      {"obsrule", kVxObsrule, VX_PARAM_OBSRULES, false},
  };
  for (const auto& l : lists) {
    const vx_generic_infotype* info = nullptr;
    const vx_param_infotype* params = nullptr;
    ASSERT_EQ(VornXInfoGet(h, l.group, &info, &params), VX_OK) << l.name;
    // An empty group would let the loop below pass without checking anything.
    ASSERT_GT(info->count, 0u) << l.name;
    for (uint32_t i = 0; i < info->count; ++i) {
      const vx_param_infotype& p = params[i];
      const ValueEntry* e = WithNumber(l.list, p.propid);
      // An ASSERT rather than an EXPECT, because the lines below read through e and must not run
      // when it is null.
      ASSERT_NE(e, nullptr) << l.name << " has no entry for " << p.shortname << " (" << p.propid
                            << ")";
      if (l.short_names) {
        // strcasecmp() returns 0 for texts that differ only in upper and lower case, so "BAR0"
        // would match "bar0".
        EXPECT_EQ(strcasecmp(e->short_name, p.shortname), 0)
            << l.name << " " << e->name << ": \"" << e->short_name << "\" against the card's \""
            << p.shortname << "\"";
      }
    }
  }
  VornXClose(h);
  cardsim_reset();
}

}  // namespace
