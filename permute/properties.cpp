/*
 * Builds the parameter tables from two sources, constant rows kept here and descriptors read from
 * the card, so the entries of a table can differ from card to card. context_build lays out all
 * tables first and then sets the defaults, which need finished descriptors and lists. While a
 * table grows, its info.count is both the next free place and the number of entries written, so a
 * build that stops early leaves a count that fits the contents. Errors are passed up at once and
 * nothing is freed here: a partly built context stays with the caller.
 */
#include "permute/properties.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "permute/memory.h"
#include "permute/value_list.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

constexpr uint32_t kMax = 0xFFFFFFFFu;
constexpr uint32_t kVariable = VX_PARAMFLAG_VARIABLE;

// Several spellings share one number. The tables are handed on without a length, so the entry with
// the null name must stay last.
constexpr vx_param_stringlisttype kYesNo[] = {{"No", 0},     {"VX_NO", 0},   {"Yes", 1},
                                              {"VX_YES", 1}, {"False", 0},   {"VX_FALSE", 0},
                                              {"True", 1},   {"VX_TRUE", 1}, {nullptr, 0}};
constexpr vx_param_stringlisttype kAlgorithm[] = {
    {"Perm", 0},   {"zqtgenalgperm", 0}, {"VXZQT_GEN_ALGORITHM_PERM", 0},
    {"Random", 1}, {"zqtgenalgrand", 1}, {"VXZQT_GEN_ALGORITHM_RANDOM", 1},
    {nullptr, 0}};
constexpr vx_param_stringlisttype kPreset[] = {
    {"Default", 0}, {"zqtgenpresetdefault", 0}, {"VXZQT_GEN_PRESET_DEFAULT", 0},
    {"Fix", 1},     {"zqtgenpresetfix", 1},     {"VXZQT_GEN_PRESET_FIX", 1},
    {"Full", 2},    {"zqtgenpresetfull", 2},    {"VXZQT_GEN_PRESET_FULL", 2},
    {nullptr, 0}};
constexpr vx_param_stringlisttype kLevel[] = {
    {"Data", 0},     {"zqtgenleveldata", 0},     {"VXZQT_GEN_LEVEL_DATA", 0},
    {"Protocol", 1}, {"zqtgenlevelprotocol", 1}, {"VXZQT_GEN_LEVEL_PROTOCOL", 1},
    {nullptr, 0}};
constexpr vx_param_stringlisttype kDirection[] = {{"read", 0},
                                                  {"VXZQT_RIBLKPERM_DIRECTION_READ", 0},
                                                  {"write", 1},
                                                  {"VXZQT_RIBLKPERM_DIRECTION_WRITE", 1},
                                                  {"readcompare", 2},
                                                  {"VXZQT_RIBLKPERM_DIRECTION_READCOMPARE", 2},
                                                  {"writereadcompare", 3},
                                                  {"VXZQT_RIBLKPERM_DIRECTION_WRITEREADCOMPARE", 3},
                                                  {nullptr, 0}};
// Names the value 0, which is the default of the Size Limit row although that row's minimum is 1.
constexpr vx_param_stringlisttype kSizeLimit[] = {
    {"nolimit", 0}, {"VXZQT_RIBLKPERM_SIZELIMIT_NOLIMIT", 0}, {nullptr, 0}};
constexpr vx_param_stringlisttype kContents[] = {
    {"NoContents", 0}, {"VXZQT_REPORT_CONTENTS_NO", 0}, {nullptr, 0}};

// One descriptor of the library's own tables.
struct OwnParam {
  const char* longname;
  const char* shortname;
  const char* definename;
  uint32_t min, max, def;
  // Null for a parameter whose values are plain numbers.
  const vx_param_stringlisttype* names;
  uint32_t flags;
  // Independent of the row's place: in kGeneric the fourth row has id 4 and the fifth id 3. Look
  // entries up by id unless the place is known to be fixed.
  uint32_t id;
};

// ADB Limitation's minimum and default depend on the card (patched in).
constexpr OwnParam kGeneric[] = {
    {"Use RI Blk", "useriblk", "VXZQT_GEN_USE_RIBLK", 0, 1, 1, kYesNo, 0, 0},
    {"Use RI Beh", "useribeh", "VXZQT_GEN_USE_RIBEH", 0, 1, 1, kYesNo, 0, 1},
    {"Use RT Beh", "usertbeh", "VXZQT_GEN_USE_RTBEH", 0, 1, 1, kYesNo, 0, 2},
    {"Use CI Beh", "usecibeh", "VXZQT_GEN_USE_CIBEH", 0, 1, 1, kYesNo, 0, 4},
    {"Use CT Beh", "usectbeh", "VXZQT_GEN_USE_CTBEH", 0, 1, 1, kYesNo, 0, 3},
    {"Algorithm", "alg", "VXZQT_GEN_ALGORITHM", 0, 1, 0, kAlgorithm, 0, 5},
    {"Preset", "preset", "VXZQT_GEN_PRESET", 0, 2, 0, kPreset, 0, 6},
    {"Level", "level", "VXZQT_GEN_LEVEL", 0, 1, 0, kLevel, 0, 7},
    {"Bus Speed", "busspeed", "VXZQT_GEN_BUSSPEED", 0, kMax, 66000000, nullptr, 0, 8},
    {"Bus Width", "buswidth", "VXZQT_GEN_BUSWIDTH", 32, 64, 64, nullptr, 8, 9},
    {"Seed", "seed", "VXZQT_GEN_SEED", 0, kMax, 0, nullptr, 0, 10},
    {"Xfer clocks", "xferclks", "VXZQT_GEN_XFERCLKS", 0, kMax, 0, nullptr, 0, 11},
    {"ADB Limitation", "adblimitation", "VXZQT_GEN_ADBLIMITATION", 0, 1, 0, kYesNo, 0, 12},
};
// Place of the ADB Limitation row in kGeneric, counted from 0. Rows added or moved before it shift
// the place, and build_generic would then patch another parameter.
constexpr uint32_t kAdbPlace = 12;

constexpr OwnParam kReport[] = {
    {"Cardapi", "cardapi", "VXZQT_REPORT_CARDAPI", 0, 1, 0, kYesNo, 0, 0},
    {"Contents", "contents", "VXZQT_REPORT_CONTENTS", 0, kMax, 0, kContents, 0, 1},
};

constexpr OwnParam kBehPerm[] = {
    {"First Perm", "firstperm", "VXZQT_BEHPERM_FIRSTPERM", 1, kMax, 1, nullptr, 0, 0},
    {"Tuples", "tuples", "VXZQT_BEHPERM_TUPLES", 0, 3, 3, nullptr, 0, 1},
};

// RI block settings, around the card's copies and the depth-bound entries.
constexpr OwnParam kDirectionParam = {
    "Direction", "direction", "VXZQT_RIBLKPERM_DIRECTION", 0, 3, 0, kDirection, 0, 0};
constexpr OwnParam kBlockParams[] = {
    {"Block Size", "blocksize", "VXZQT_RIBLKPERM_BLOCKSIZE", 1, kMax, 1, nullptr, 0, 5},
    {"Fill Gaps", "fillgaps", "VXZQT_RIBLKPERM_FILLGAPS", 0, 1, 1, kYesNo, 0, 6},
    {"First Perm", "firstperm", "VXZQT_RIBLKPERM_FIRSTPERM", 1, kMax, 1, nullptr, 0, 7},
};
// Kept out of kBlockParams because the two depth-bound entries, ids 8 and 9, go in between. Its id
// stays 10 even when the card has no block memory and those two are absent.
constexpr OwnParam kTuplesParam = {"Tuples", "tuples", "VXZQT_RIBLKPERM_TUPLES", 0, 3, 3, nullptr,
                                   0,        10};
// Card RI block parameter index and the id its copy gets.
constexpr uint32_t kCardCopies[][2] = {{VX_RIBLK_BUSADDR_LO, 1},
                                       {VX_RIBLK_BUSADDR_HI, 2},
                                       {VX_RIBLK_INTADDR, 3},
                                       {VX_RIBLK_RESOURCE, 4}};
// The fullest case: one direction, four card copies, three block rows, two depth-bound entries and
// the tuples.
constexpr uint32_t kRIBlkSettingsCapacity = 11;

// RI block lists; the bus command takes the card's command names.
constexpr OwnParam kBusCmdParam = {"Bus Cmd", "Cmd", "VXZQT_RIBLK_BUSCMD", 0, 0xC3CC, 14,
                                   nullptr,   0x400, VX_RIBLK_BUSCMD};
constexpr OwnParam kAlignParam = {"Alignment", "Align", "VXZQT_RIBLK_ALIGN", 0, 127, 0, nullptr,
                                  0,           0};
// The fullest case: bus command, byte enables and alignment, then byte count, relaxed ordering and
// no-snoop.
constexpr uint32_t kRIBlkListCapacity = 6;

// Ids 2 and 3 do not occur, so from the third row on the id is no longer the place.
constexpr OwnParam kRIBlkResults[] = {
    {"Last Permutation", "lastperm", "VXZQT_RIBLKRES_LASTPERM", 0, kMax, 0, nullptr, 0, 0},
    {"Actual Size", "actualsize", "VXZQT_RIBLKRES_ACTUALSIZE", 0, kMax, 0, nullptr, 0, 1},
    {"Number of Gaps", "numgaps", "VXZQT_RIBLKRES_NUMGAPS", 0, kMax, 0, nullptr, 0, 4},
    {"Number of Skipped Perms", "numskips", "VXZQT_RIBLKRES_NUMSKIPPED", 0, kMax, 0, nullptr, 0, 5},
};
// The RI part has all six; the other parts the first two.
constexpr OwnParam kBehResults[] = {
    {"Last Permutation", "lastperm", "VXZQT_BEHRES_LASTPERM", 0, kMax, 0, nullptr, 0, 0},
    {"Last tuples Permutation", "tupleslastperm", "VXZQT_BEHRES_TUPLES_LASTPERM", 0, kMax, 0,
     nullptr, 0, 1},
    {"Data", "data", "VXZQT_BEHRES_DATA", 0, kMax, 0, nullptr, 0, 2},
    {"Tuples Data", "tuplesdata", "VXZQT_BEHRES_TUPLES_DATA", 0, kMax, 0, nullptr, 0, 3},
    {"Runs", "runs", "VXZQT_BEHRES_RUNS", 0, kMax, 0, nullptr, 0, 6},
    {"Tuples Runs", "tuplesruns", "VXZQT_BEHRES_TUPLES_RUNS", 0, kMax, 0, nullptr, 0, 7},
};
// Length of the leading part of kBehResults that these parts take, so the two last-permutation
// rows must stay in front.
constexpr uint32_t kOtherPartResults = 2;

// The tables of one behaviour part.
struct PartTables {
  const char* variation;
  vx_paramtype card_group;
  // Also serves as the capacity of the variation table, since each index adds at most one entry.
  uint32_t tries;  // card parameter indexes 0 .. tries - 1
  const char* settings;
  const char* results;
};

// The rows are found by distance from kRI, so their order must match the group numbering. kRIBlk
// has no row here and must be handled before calling.
const PartTables& part_tables(ZqtGroupIndex group) {
  static const PartTables kParts[] = {
      {"Requester Initiator Behavior Variation", VX_PARAM_RIBEH, 10,
       "Requester Initiator Behavior Perm", "Requester Initiator Behavior Result"},
      {"Requester Target Behavior Variation", VX_PARAM_RTBEH, 7, "Requester Target Behavior",
       "Requester Target Behavior Result"},
      {"Completer Initiator Behavior Variation", VX_PARAM_CIBEH, 17, "Completer Initiator Behavior",
       "Completer Initiator Behavior Result"},
      {"Completer Target Behavior Variation", VX_PARAM_CTBEH, 9, "Completer Target Behavior",
       "Completer Target Behavior Result"},
  };
  return kParts[group - kRI];
}

// Card logic version on which the RI byte count and the ADB limitation
// depend.
constexpr uint32_t kLogicFixedAdb = 0x300;
// Lies above 0x300, so a card without a readable version of this kind gets neither the raised byte
// count nor the fixed ADB limitation.
constexpr uint32_t kLogicDefault = 0x310;
constexpr uint32_t kMinByteCountOldLogic = 33;

// Writes at place and moves it on only after success. Callers pass the table's own count as place,
// so a failed row is never counted as an entry.
vx_errtype add_own(vx_param_infotype* table, uint32_t& place, const OwnParam& p) {
  vx_errtype rc = VornXAddParam(table, place, p.longname, p.shortname, p.definename, p.min, p.max,
                                p.def, nullptr, p.flags, p.id, p.names, 0, 0);
  if (rc == VX_OK) ++place;
  return rc;
}

// A copy of a card descriptor with its own id (and, when asked, a raised
// minimum and default without default name).
vx_errtype add_copy(vx_param_infotype* table, uint32_t& place, const vx_param_infotype& d,
                    uint32_t id, uint32_t raise_to = 0) {
  // The larger value wins: raising to 33 turns a card minimum of 1 into 33 but leaves 64 as it is.
  // The default's name is dropped because it may belong to the value from before the change.
  const bool raise = raise_to != 0;
  vx_errtype rc = VornXAddParam(table, place, d.longname, d.shortname, d.definename,
                                raise ? std::max(d.min, raise_to) : d.min, d.max,
                                raise ? std::max(d.defaultval, raise_to) : d.defaultval,
                                raise ? nullptr : d.defaultname, d.flags, id, d.valuenames,
                                d.groupbits, d.further);
  if (rc == VX_OK) ++place;
  return rc;
}

// A card descriptor by index, or null when the card has none.
const vx_param_infotype* card_param(int handle, vx_paramtype group, uint32_t index) {
  const vx_param_infotype* d = nullptr;
  // A failed lookup counts as an absent parameter, so callers leave out the entry and the build
  // goes on.
  return VornXParamInfoGet(handle, group, index, &d, VX_ID_SEARCH) == VX_OK ? d : nullptr;
}

// A parameter the card has but cannot vary also gives null, and so gets no variation list.
const vx_param_infotype* variable_card_param(int handle, vx_paramtype group, uint32_t index) {
  const vx_param_infotype* d = card_param(handle, group, index);
  return d && (d->flags & kVariable) ? d : nullptr;
}

// Memory depth of a card group; 0 when the card has no such group.
uint32_t card_depth(int handle, vx_paramtype group, bool* exists = nullptr) {
  // An existing group may itself report size 0. A caller that must tell this from a missing group
  // has to ask through exists.
  const vx_generic_infotype* info = nullptr;
  const bool found = VornXGenInfoGet(handle, group, &info) == VX_OK && info;
  if (exists) *exists = found;
  return found ? info->size : 0;
}

// Starts an empty table: count is 0 and grows with each added descriptor. The arrays do not grow,
// so capacity must cover the largest number of entries the caller may add. If one allocation
// fails, the other array stays in the settings for the caller to free.
vx_errtype alloc_settings(ZqtSettings& s, const char* name, uint32_t capacity) {
  s.info = vx_generic_infotype{name, 0, 0, 0, 0};
  s.params = alloc_array<vx_param_infotype>(capacity);
  s.values = alloc_array<uint32_t>(capacity);
  return s.params && s.values ? VX_OK : VX_ERR_NO_MEMORY;
}

// Keeps the order of the rows, so a row's index is also its place in the table; kAdbPlace depends
// on this.
vx_errtype build_own(ZqtSettings& s, const char* name, std::span<const OwnParam> rows) {
  if (vx_errtype rc = alloc_settings(s, name, static_cast<uint32_t>(rows.size()))) return rc;
  for (const OwnParam& row : rows)
    if (vx_errtype rc = add_own(s.params, s.info.count, row)) return rc;
  return VX_OK;
}

// The exerciser logic version: read from Quandrel cards, else 0x310.
vx_errtype logic_version(int handle, uint32_t* version) {
  *version = kLogicDefault;
  if (!VornXHasQuandrel(handle)) return VX_OK;
  const char* text = nullptr;
  // A card that has the version register but fails to read it ends the whole build; the default is
  // not used in its stead.
  if (vx_errtype rc = VornXVersionRead(handle, VX_VERSION_QUANDREL, &text)) return rc;
  // Missing or unreadable text becomes version 0. Being below 0x300 it raises the byte-count
  // minimum, but it leaves the ADB limitation switchable, since that test asks for exactly 0x300.
  if (!text || !radix_number(text, std::strlen(text), 16, version)) *version = 0;
  return VX_OK;
}

vx_errtype build_generic(ZqtSettings& s, uint32_t version) {
  if (vx_errtype rc = build_own(s, "Generic Properties", kGeneric)) return rc;
  // Cards with the fixed-ADB logic cannot switch the limitation off.
  const uint32_t adb = version == kLogicFixedAdb ? 1 : 0;
  // With the row's maximum of 1, a minimum of 1 leaves a single permitted value. The default has
  // to move along, or it would lie outside the range. This must happen before settings_default
  // runs.
  s.params[kAdbPlace].min = adb;
  s.params[kAdbPlace].defaultval = adb;
  return VX_OK;
}

vx_errtype build_riblk_settings(int handle, ZqtSettings& s) {
  if (vx_errtype rc = alloc_settings(s, "Requester Initiator Block", kRIBlkSettingsCapacity))
    return rc;
  // A reference to the count, so each successful add below also lengthens the table.
  uint32_t& place = s.info.count;
  if (vx_errtype rc = add_own(s.params, place, kDirectionParam)) return rc;
  // Copies the card lacks are skipped and later entries move up. A card without
  // VX_RIBLK_BUSADDR_HI therefore has id 3 where id 2 would have been, and places in this table
  // cannot be relied on.
  for (const auto& [index, id] : kCardCopies)
    if (const vx_param_infotype* d = card_param(handle, VX_PARAM_RIBLK, index))
      if (vx_errtype rc = add_copy(s.params, place, *d, id)) return rc;
  for (const OwnParam& p : kBlockParams)
    if (vx_errtype rc = add_own(s.params, place, p)) return rc;
  bool has_memory = false;
  const uint32_t depth = card_depth(handle, VX_PARAM_RIBLK, &has_memory);
  if (has_memory) {
    // The last permitted offset is one below the depth: 1024 gives 0 to 1023. A depth of 0 is
    // caught first, because 0 - 1 would wrap to the largest 32-bit number.
    const OwnParam start = {"Start Offset",
                            "startoffset",
                            "VXZQT_RIBLKPERM_STARTOFFSET",
                            0,
                            depth ? depth - 1 : 0,
                            0,
                            nullptr,
                            0,
                            8};
    // A default of 0 below the minimum means no limit.
    const OwnParam limit = {
        "Size Limit", "sizelimit", "VXZQT_RIBLKPERM_SIZELIMIT", 1, depth, 0, kSizeLimit, 0, 9};
    if (vx_errtype rc = add_own(s.params, place, start)) return rc;
    if (vx_errtype rc = add_own(s.params, place, limit)) return rc;
  }
  return add_own(s.params, place, kTuplesParam);
}

// Reserves descriptors only, with no value array as in alloc_settings: the values of a variation
// parameter live in its list, which alloc_lists adds later.
vx_errtype alloc_variation(ZqtGroup& g, const char* name, uint32_t depth, uint32_t capacity) {
  g.var_info = vx_generic_infotype{name, depth, 0, 0, 0};
  g.var_params = alloc_array<vx_param_infotype>(capacity);
  return g.var_params ? VX_OK : VX_ERR_NO_MEMORY;
}

// One list per variation parameter, attached to its descriptor.
vx_errtype alloc_lists(ZqtGroup& g) {
  // Call this once the last descriptor is in place. The count so far tells how many lists to make,
  // and each list keeps a pointer into var_params, so that array must not move or be freed while
  // the lists are in use.
  const uint32_t count = g.var_info.count;
  g.var_info.count = 0;  // counts the lists that exist, for freeing
  // alloc_array asks for at least one element, so null means a failure even when the card offers
  // no variable parameter and count is 0.
  g.lists = alloc_array<ZqtValueList*>(count);
  if (!g.lists) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < count; ++i) {
    ZqtValueList* list = alloc_array<ZqtValueList>(1);
    if (!list) return VX_ERR_NO_MEMORY;
    list->param = &g.var_params[i];
    g.lists[i] = list;
    // Raised only after the list is stored. If the third allocation fails, count is 2 and covers
    // exactly the two lists that exist, though more descriptors were written.
    g.var_info.count = i + 1;
  }
  return VX_OK;
}

vx_errtype build_riblk_variation(int handle, ZqtGroup& g) {
  if (vx_errtype rc = alloc_variation(g, "Requester Initiator Block Variation",
                                      card_depth(handle, VX_PARAM_RIBLK), kRIBlkListCapacity))
    return rc;
  uint32_t& place = g.var_info.count;
  // A local copy, because the command names are known only once the card is asked. Without a card
  // descriptor names stays null and the command is a plain number.
  OwnParam bus_cmd = kBusCmdParam;
  if (const vx_param_infotype* d = card_param(handle, VX_PARAM_RIBLK, VX_RIBLK_BUSCMD))
    bus_cmd.names = d->valuenames;
  if (vx_errtype rc = add_own(g.var_params, place, bus_cmd)) return rc;
  // Uses the card's index as the id of the copy. A parameter that is missing or fixed adds nothing
  // and still returns VX_OK, so the build carries on with the next one.
  auto add_card = [&](uint32_t index) {
    const vx_param_infotype* d = variable_card_param(handle, VX_PARAM_RIBLK, index);
    return d ? add_copy(g.var_params, place, *d, index) : VX_OK;
  };
  if (vx_errtype rc = add_card(VX_RIBLK_BYTEN)) return rc;
  if (vx_errtype rc = add_own(g.var_params, place, kAlignParam)) return rc;
  for (uint32_t index : {VX_RIBLK_NUMBYTES, VX_RIBLK_RELAXORDER, VX_RIBLK_NOSNOOP})
    if (vx_errtype rc = add_card(index)) return rc;
  return alloc_lists(g);
}

vx_errtype build_part_variation(int handle, ZqtGroupIndex group, uint32_t version, ZqtGroup& g) {
  const PartTables& t = part_tables(group);
  if (vx_errtype rc = alloc_variation(g, t.variation, card_depth(handle, t.card_group), t.tries))
    return rc;
  // Older logic cannot run byte counts below 33.
  const bool raise_byte_count = group == kRI && version <= kLogicFixedAdb;
  // Skipped indexes leave no holes in the table, but the id keeps the card's index: if just 0 and
  // 2 are variable, places 0 and 1 carry ids 0 and 2.
  for (uint32_t index = 0; index < t.tries; ++index) {
    const vx_param_infotype* d = variable_card_param(handle, t.card_group, index);
    if (!d) continue;
    const uint32_t raise_to =
        raise_byte_count && index == VX_RIBEH_BYTECOUNT ? kMinByteCountOldLogic : 0;
    if (vx_errtype rc = add_copy(g.var_params, g.var_info.count, *d, index, raise_to)) return rc;
  }
  return alloc_lists(g);
}

vx_errtype build_tables(ZqtContext& c) {
  const int h = c.handle;
  uint32_t version = 0;
  // Read first because both the generic table and the RI variation table depend on it.
  if (vx_errtype rc = logic_version(h, &version)) return rc;
  if (vx_errtype rc = build_generic(c.generic, version)) return rc;
  if (vx_errtype rc = build_riblk_settings(h, c.groups[kRIBlk].settings)) return rc;
  if (vx_errtype rc = build_riblk_variation(h, c.groups[kRIBlk])) return rc;
  for (ZqtGroupIndex part : {kRI, kRT, kCI, kCT}) {
    if (vx_errtype rc = build_part_variation(h, part, version, c.groups[part])) return rc;
    if (vx_errtype rc = build_own(c.groups[part].settings, part_tables(part).settings, kBehPerm))
      return rc;
  }
  return build_own(c.report, "Report Properties", kReport);
}

}  // namespace

// Expects a context without tables, since the builders overwrite the array pointers without
// freeing what they held. After an error some tables exist and others do not, so the cleanup must
// handle both.
vx_errtype context_build(ZqtContext& context) {
  if (vx_errtype rc = build_tables(context)) return rc;
  settings_default(context.generic);
  settings_default(context.report);
  for (ZqtGroup& group : context.groups)
    if (vx_errtype rc = group_defaults(context.handle, group)) return rc;
  return VX_OK;
}

// The pointers handed out belong to the context and are good only as long as its tables exist.
bool context_table(const ZqtContext& context, int group, const vx_generic_infotype** info,
                   const vx_param_infotype** params) {
  const ZqtSettings* settings = nullptr;
  if (group == VX_PARAM_ZQT_GEN) settings = &context.generic;
  if (group == VX_PARAM_ZQT_REPORT) settings = &context.report;
  if (group >= VX_PARAM_ZQT_RIBLK && group <= VX_PARAM_ZQT_CTBEHPERM) {
    // Ids alternate: lists of a group, then its settings.
    const ZqtGroup& g = context.groups[(group - VX_PARAM_ZQT_RIBLK) / 2];
    // Counted from VX_PARAM_ZQT_RIBLK, distance 6 gives the lists of groups[3] and distance 7 the
    // settings of the same group.
    if ((group - VX_PARAM_ZQT_RIBLK) % 2 == 0) {
      *info = &g.var_info;
      *params = g.var_params;
      return true;
    }
    settings = &g.settings;
  }
  // An unknown id leaves both outputs untouched, so the caller must check the result before using
  // them.
  if (!settings) return false;
  *info = &settings->info;
  *params = settings->params;
  return true;
}

// Allocates new arrays on every call, so results must not still own arrays from an earlier
// computation.
vx_errtype result_table_build(ZqtGroupIndex group, ZqtSettings& results) {
  // Handled before part_tables is reached, which has no row for this group.
  if (group == kRIBlk) return build_own(results, "Requester Initiator Block Result", kRIBlkResults);
  const char* name = part_tables(group).results;
  return group == kRI ? build_own(results, name, kBehResults)
                      : build_own(results, name, std::span(kBehResults).first(kOtherPartResults));
}

}  // namespace zqt
