/*
 * Holds the fixed tables of the exerciser's block, master attribute and target attribute
 * properties and answers lookups from them. Each table row becomes one public info record and one
 * entry in a line of defaults, so a property's limits and its initial value come from the same
 * row. The lookups go through group_of, which builds the groups on first use and gives null for a
 * group outside these three; the exported functions turn that into null or a fresh Line. The
 * pointers they return refer to static data that is not changed after it is built.
 */
#include "platform/cardapia/src/exparams.h"

#include <map>

namespace cardapia {

namespace {

// The id keys both the lookup and the defaults, so it must be unique within its table: with a
// duplicate, the later row's default would replace the earlier one while the id search still found
// the earlier record.
struct Param {
  const char* name;
  uint32_t id, min, max, group, initial;
};

constexpr uint32_t kAll = 0xFFFFFFFF;

// clang-format off
constexpr Param kBlock[] = {
    {"busaddr",    B_BLK_BUSADDR,    0, kAll,            0, 0},
    {"buscmd",     B_BLK_BUSCMD,     0, 15,              0, B_CMD_MEM_READ},
    {"byten",      B_BLK_BYTEN,      0, 15,              0, 0},
    {"intaddr",    B_BLK_INTADDR,    0, kDataMemBytes - 4, 0, 0},
    {"nofdwords",  B_BLK_NOFDWORDS,  0, kDataMemBytes / 4, 0, 1},
    {"attrpage",   B_BLK_ATTRPAGE,   0, B_PAGES - 1,     0, 0},
    {"compflag",   B_BLK_COMPFLAG,   0, 1,               0, 0},
    {"compoffs",   B_BLK_COMPOFFS,   0, kDataMemBytes - 4, 0, 0},
    {"busdac",     B_BLK_BUSDAC,     0, 1,               0, 0},
    {"busaddr_hi", B_BLK_BUSADDR_HI, 0, kAll,            0, 0},
    {"contattr",   B_BLK_CONTATTR,   0, 1,               0, 0},
    {"reserved11", B_BLK_RESERVED11, 0, kAll,            0, 0},
    {"reserved12", B_BLK_RESERVED12, 0, kAll,            0, 0},
};
// The master attributes, with the group of the page each lives in. The
// ids the permutation library varies are the attributes' own.
constexpr Param kMasterAttr[] = {
    {"doloop",      B_M_DOLOOP,  0, 1,    B_MATTR_BURST,   0},
    {"waits",       B_M_WAITS,   0, 31,   B_MATTR_WAITS,   0},
    {"last",        B_M_LAST,    0, 1,    B_MATTR_BURST,   0},
    {"relreq",      B_M_RELREQ,  0, 15,   B_MATTR_RELREQ,  0},
    {"dperr",       4,           0, 1,    B_MATTR_ERRORS,  0},
    {"dserr",       5,           0, 1,    B_MATTR_ERRORS,  0},
    {"aperr",       6,           0, 1,    B_MATTR_ERRORS,  0},
    {"dwrpar",      7,           0, 1,    B_MATTR_PARITY,  0},
    {"awrpar",      8,           0, 1,    B_MATTR_PARITY,  0},
    {"waitmode",    9,           0, 1,    B_MATTR_WAITS,   0},
    {"stepmode",    10,          0, 1,    B_MATTR_STEPS,   0},
    {"steps",       B_M_STEPS,   0, 7,    B_MATTR_STEPS,   0},
    {"tryback",     B_M_TRYBACK, 0, 1,    B_MATTR_TRYBACK, 0},
    {"delay",       B_M_DELAY,   0, 1023, B_MATTR_DELAY,   0},
    {"req64",       B_M_REQ64,   0, 1,    B_MATTR_REQ64,   0},
    {"awrpar64",    16,          0, 1,    B_MATTR_PARITY,  0},
    {"dacwrpar",    17,          0, 1,    B_MATTR_PARITY,  0},
    {"dacwrpar64",  18,          0, 1,    B_MATTR_PARITY,  0},
    {"dacperr",     19,          0, 1,    B_MATTR_ERRORS,  0},
    {"dwrpar64",    20,          0, 1,    B_MATTR_PARITY,  0},
    {"resumedelay", 23,          0, 1023, B_MATTR_DELAY,   0},
    {"repeat",      B_M_REPEAT,  1, 255,  B_MATTR_BURST,   1},
};
// Ids are scoped to their table: 4 is dserr here but dperr among the master attributes, so an id
// means nothing without its group.
constexpr Param kTargetAttr[] = {
    {"doloop",   B_T_DOLOOP, 0, 1,  B_TATTR_TERM,   0},
    {"term",     B_T_TERM,   0, 3,  B_TATTR_TERM,   0},
    {"waits",    B_T_WAITS,  0, 31, B_TATTR_WAITS,  0},
    {"dperr",    3,          0, 1,  B_TATTR_ERRORS, 0},
    {"dserr",    4,          0, 1,  B_TATTR_ERRORS, 0},
    {"aperr",    5,          0, 1,  B_TATTR_ERRORS, 0},
    {"wrpar",    6,          0, 1,  B_TATTR_PARITY, 0},
    {"ack64",    B_T_ACK64,  0, 1,  B_TATTR_ACK64,  0},
    {"dacperr",  8,          0, 1,  B_TATTR_ERRORS, 0},
    {"wrpar64",  9,          0, 1,  B_TATTR_PARITY, 0},
};
// clang-format on

struct Group {
  std::vector<b_param_infotype> records;
  // Indexed by property id, not by position in records. In the master attributes, resumedelay is
  // record 20 but its default sits at 23.
  Line defaults;
};

// N is deduced from the table, so a new row needs no count changed elsewhere. The records keep the
// table's order, which is the order an index search sees.
template <size_t N>
Group make(const Param (&params)[N]) {
  Group g;
  for (const Param& p : params) {
    b_param_infotype r{};
    // Only the pointer is copied, which is enough because the names in the tables are string
    // literals.
    r.name = p.name;
    r.description = p.name;
    r.min = p.min;
    r.max = p.max;
    r.id = p.id;
    r.group = p.group;
    g.records.push_back(r);
    g.defaults[p.id] = p.initial;
  }
  return g;
}

const Group* group_of(b_paramtype group) {
  // Built once, on the first call, and constant from then on, so callers may keep pointers to its
  // records.
  static const std::map<b_paramtype, Group> groups = {
      {B_PARAM_MASTER_BLOCK, make(kBlock)},
      {B_PARAM_MASTER_ATTR, make(kMasterAttr)},
      {B_PARAM_TARGET_ATTR, make(kTargetAttr)},
  };
  const auto it = groups.find(group);
  return it != groups.end() ? &it->second : nullptr;
}

}  // namespace

const std::vector<b_param_infotype>* exerciser_records(b_paramtype group) {
  const Group* g = group_of(group);
  return g ? &g->records : nullptr;
}

const b_param_infotype* exerciser_record(b_paramtype group, uint32_t id) {
  const Group* g = group_of(group);
  if (!g) return nullptr;
  // Searched by comparison because an id need not equal the record's position.
  for (const b_param_infotype& r : g->records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

Line exerciser_defaults(b_paramtype group) {
  const Group* g = group_of(group);
  return g ? g->defaults : Line{};
}

}  // namespace cardapia
