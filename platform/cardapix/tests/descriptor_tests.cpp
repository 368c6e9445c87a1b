/*
 * Checks the tables that describe the card's parameters and the conversions built on them. The
 * tests open an offline card through the fixture, look a descriptor up by group and by index or
 * id, and hand it, or its value names, to the calls that turn names into values, values into
 * names, and ranges into lists. Since the library's own tables are under test, many expectations
 * compare pointers and not just contents. The fixture resets the simulator before and after each
 * test, so a card's changed state does not carry over.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixDescriptor = CardTest;

// EXPECT is used because gtest's ASSERT macros need a function that returns void. The pointer
// starts as null, so a caller can ASSERT on it when the lookup fails without setting it.
const vx_generic_infotype* info_of(int h, vx_paramtype group) {
  const vx_generic_infotype* info = nullptr;
  EXPECT_EQ(VornXGenInfoGet(h, group, &info), VX_OK) << group;
  return info;
}

// Callers may hold the first descriptor of a group and step through it as an array, or use a
// propid as an index. This test holds the tables to both, and pins each group's size, so a new
// parameter must be counted here too.
TEST_F(cardapixDescriptor, GroupsAreContiguousAndFoundByIndexAndId) {
  const int h = open_offline();
  const struct {
    vx_paramtype group;
    uint32_t count;
  } groups[] = {
      {VX_PARAM_EGEN, 26},  {VX_PARAM_RIGEN, 23},  {VX_PARAM_CTGEN, 6},    {VX_PARAM_CIGEN, 19},
      {VX_PARAM_RTGEN, 6},  {VX_PARAM_RIBLK, 14},  {VX_PARAM_CTBEH, 9},    {VX_PARAM_RIBEH, 10},
      {VX_PARAM_CIBEH, 17}, {VX_PARAM_RTBEH, 7},   {VX_PARAM_DECODERS, 9}, {VX_PARAM_OBSRULES, 57},
      {VX_PARAM_BOARD, 13}, {VX_PARAM_DECPROP, 9},
  };
  for (const auto& g : groups) {
    const vx_generic_infotype* info = info_of(h, g.group);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->count, g.count) << g.group;
    const vx_param_infotype* first = nullptr;
    ASSERT_EQ(VornXParamInfoGet(h, g.group, 0, &first, VX_INDEX_SEARCH), VX_OK);
    for (uint32_t i = 0; i < info->count; ++i) {
      const vx_param_infotype* by_index = nullptr;
      const vx_param_infotype* by_id = nullptr;
      ASSERT_EQ(VornXParamInfoGet(h, g.group, i, &by_index, VX_INDEX_SEARCH), VX_OK);
      // This compares addresses: the descriptor at index 3 has to be the very element at first +
      // 3, so a group must lie in one array without gaps.
      EXPECT_EQ(by_index, first + i);
      // Every id is the enum value of its place.
      EXPECT_EQ(by_index->propid, i) << g.group;
      // Searching by id must lead back to the same descriptor object, not to an equal copy or an
      // earlier entry with the same id.
      ASSERT_EQ(VornXParamInfoGet(h, g.group, by_index->propid, &by_id, VX_ID_SEARCH), VX_OK);
      EXPECT_EQ(by_id, by_index);
      EXPECT_TRUE(by_index->longname && by_index->shortname && by_index->definename);
      // In all the listed groups but these two, the default must lie between min and max, and may
      // equal either.
      if (g.group != VX_PARAM_OBSRULES && g.group != VX_PARAM_DECODERS) {
        EXPECT_LE(by_index->min, by_index->defaultval) << by_index->longname;
        EXPECT_GE(by_index->max, by_index->defaultval) << by_index->longname;
      }
    }
  }
}

TEST_F(cardapixDescriptor, UnknownLookupsFailAndLeaveOutAlone) {
  const int h = open_offline();
  // A marker address that is only compared and never followed. It differs from null, so a failed
  // lookup that clears the pointer is noticed as well as one that sets it.
  const vx_param_infotype* keep = reinterpret_cast<const vx_param_infotype*>(0x10);
  const vx_param_infotype* out = keep;
  // The group has 23 entries, so 22 is the last index and 23 the first one past the end.
  EXPECT_EQ(VornXParamInfoGet(h, VX_PARAM_RIGEN, 23, &out, VX_INDEX_SEARCH),
            VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXParamInfoGet(h, VX_PARAM_RIGEN, 99, &out, VX_ID_SEARCH), VX_ERR_PARAM_NOT_FOUND);
  // 7 is neither of the two search modes. The answer is the same as for a missing parameter, not
  // an argument error.
  EXPECT_EQ(VornXParamInfoGet(h, VX_PARAM_RIGEN, 0, &out, 7), VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXParamInfoGet(h, static_cast<vx_paramtype>(9), 0, &out, 1), VX_ERR_UNKNOWN_GROUP);
  // None of the four failures above resets the pointer, so this one check covers them all.
  EXPECT_EQ(out, keep);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_UNKNOWN_GROUP);
}

TEST_F(cardapixDescriptor, SizesCallersRelyOn) {
  const int h = open_offline();
  EXPECT_EQ(info_of(h, VX_PARAM_DATA_MEM)->size, 0x20000u);
  EXPECT_EQ(info_of(h, VX_PARAM_DATA_MEM)->addrmask, 0x7u);
  EXPECT_GE(info_of(h, VX_PARAM_RIBLK)->size, 256u);
  EXPECT_EQ(info_of(h, VX_PARAM_DECODER_COUNT)->size, 9u);
  const vx_param_infotype* dec = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_DECODERS, VX_DEC_BAR2, &dec, VX_ID_SEARCH), VX_OK);
  // A decoder's descriptor uses groupbits to name the group that holds its properties, which is
  // how a caller gets from a decoder to its location or size.
  EXPECT_EQ(dec->groupbits, static_cast<uint32_t>(VX_PARAM_DECPROP));
  const vx_param_infotype* loc = nullptr;
  ASSERT_EQ(VornXTDecoderInfo(h, VX_DEC_BAR2, VX_DECP_LOCATION, &loc), VX_OK);
  uint32_t v = 0;
  EXPECT_EQ(VornXParamString2Value(loc->valuenames, "locationio", &v), VX_OK);
  EXPECT_EQ(v, 1u);
  // There are nine decoders with ids 0 to 8, so 9 is the first id that must be refused.
  EXPECT_EQ(VornXTDecoderInfo(h, static_cast<vx_dectype>(9), VX_DECP_SIZE, &loc),
            VX_ERR_PARAM_NOT_FOUND);

  const vx_generic_infotype* info = nullptr;
  const vx_param_infotype* params = nullptr;
  // One call gives both the group's summary and the start of its descriptors. Indexing that array
  // with a decoder id works only because each propid equals its place in the table.
  ASSERT_EQ(VornXInfoGet(h, VX_PARAM_DECODERS, &info, &params), VX_OK);
  EXPECT_EQ(info->count, 9u);
  EXPECT_STREQ(params[VX_DEC_EXPROM].longname, "EXPROM");
  // Short names are the interpreter's decoder designations.
  EXPECT_STREQ(params[VX_DEC_EXPROM].shortname, "exprom");
}

// The reset code selects the line layout, and the hardware type the depth: code 8 gives 16 bytes a
// line, code 0 gives 24, and the deep type changes only the size. Each layout is then checked bit
// by bit for labels that collide or leave the line.
TEST_F(cardapixDescriptor, TraceLabelsFollowTheLineLayout) {
  struct Case {
    vx_hwtype hw;
    uint32_t reset_code, bytes, labels, depth;
  };
  const Case cases[] = {
      {VX_HW_T4475A, 8, 16, VX_TRACE_LABELS_MODE1, VX_TRACE_DEPTH},
      {VX_HW_T4475A, 0, 24, VX_TRACE_LABELS_MODE2, VX_TRACE_DEPTH},
      {VX_HW_T4475B_DEEP, 8, 16, VX_TRACE_LABELS_MODE1, VX_TRACE_DEPTH_DEEP},
  };
  for (const Case& c : cases) {
    const int h = open_offline(c.hw);
    // The code has to be set before the group is fetched, because the summary read next already
    // reflects the layout in force.
    ASSERT_EQ(cardsim_status_set(h, VX_STAT_RESETCODE, c.reset_code), VX_OK);
    const vx_generic_infotype* info = info_of(h, VX_PARAM_TRACE);
    EXPECT_EQ(info->bytesperline, c.bytes);
    EXPECT_EQ(info->count, c.labels);
    EXPECT_EQ(info->size, c.depth);

    // One slot for each bit of a line, 128 for 16 bytes, holding the id of the signal that took
    // the bit last, or -1 while it is free.
    std::vector<int> owner(c.bytes * 8, -1);
    bool overflow = false;
    for (uint32_t i = 0; i < info->count; ++i) {
      const vx_param_infotype* l = nullptr;
      ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_TRACE, i, &l, VX_INDEX_SEARCH), VX_OK);
      // Trace descriptors reuse two general fields: groupbits holds the label's first bit in the
      // line, and defaultval its width in bits.
      const uint32_t pos = l->groupbits, width = l->defaultval;
      EXPECT_LE(std::strlen(l->longname), 11u) << l->longname;
      // The fixture's label() reads a single 32-bit word, so a label may not straddle two. One at
      // bit 28 of a word may be 4 bits wide (28 + 4 = 32), but not 5.
      EXPECT_LE(pos % 32 + width, 32u) << l->longname << " crosses a word";
      // This must be an ASSERT: pos and width index owner below, and a label past the line's end
      // would write outside the vector.
      ASSERT_LE(pos + width, c.bytes * 8) << l->longname;
      overflow |= std::string(l->longname) == "overflow";
      // Only gap_count may share AD32's bits.
      for (uint32_t b = pos; b < pos + width; ++b) {
        // The exemption holds for the later label of a pair only. gap_count must therefore come
        // after the label it shares bits with in the table; placed before it, the other label
        // would be reported.
        if (owner[b] >= 0 && l->propid != VX_SIG_gap_count)
          ADD_FAILURE() << l->longname << " overlaps bit " << b;
        owner[b] = static_cast<int>(l->propid);
      }
    }
    EXPECT_TRUE(overflow);
    VornXClose(h);
  }
}

TEST_F(cardapixDescriptor, ValueNamesConvertBothWays) {
  const int h = open_offline();
  const vx_param_infotype* cmd = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_RIBLK, VX_RIBLK_BUSCMD, &cmd, VX_ID_SEARCH), VX_OK);
  uint32_t v = 0;
  // The name is given in lower case while the value shows as MEM_READBLOCK style capitals:
  // matching ignores case.
  EXPECT_EQ(VornXParamString2Value(cmd->valuenames, "mem_readblock", &v), VX_OK);
  EXPECT_EQ(v, 14u);
  // Names must match in full. "mem_read" begins more than one command's name, and taking the first
  // of them would silently pick a command.
  EXPECT_NE(VornXParamString2Value(cmd->valuenames, "mem_read", &v), VX_OK);

  struct Case {
    uint32_t value, size;
    vx_errtype rc;
    const char* text;
  };
  // MEM_WRITE has 9 characters and needs 10 bytes with its terminator. Size 10 just fits, while
  // size 9 fails and leaves an empty string instead of a cut name. Value 20 has no name and also
  // leaves the buffer empty.
  const Case cases[] = {
      {7, 16, VX_OK, "MEM_WRITE"},
      {7, 10, VX_OK, "MEM_WRITE"},
      {7, 9, VX_ERR_BUFFER_TOO_SMALL, ""},
      {20, 16, VX_ERR_NAME_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    char buf[32];
    // The fill makes any byte written past the stated size visible in the loop below, even where
    // the text itself is right.
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(VornXParamValue2String(cmd->valuenames, c.value, buf, c.size), c.rc);
    EXPECT_STREQ(buf, c.text);
    for (uint32_t i = c.size; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 'Z') << "wrote past size";
  }
}

// The requester's commands go by their names and by the spellings the
// command language gives them; a value shows by its first name.
TEST_F(cardapixDescriptor, RequesterCommandsTakeBothSpellings) {
  const int h = open_offline();
  const vx_param_infotype* cmd = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_RIBLK, VX_RIBLK_BUSCMD, &cmd, VX_ID_SEARCH), VX_OK);
  struct Case {
    const char* name;
    uint32_t value;
    const char* shown;
  };
  const Case cases[] = {
      {"MemReadBlock", 14, "MEM_READBLOCK"},
      {"memwriteblock", 15, "MEM_WRITEBLOCK"},
      {"MemReadDWord", 6, "MEM_READDWORD"},
      {"MemWrite", 7, "MEM_WRITE"},
      {"AliasMemReadBlock", 8, "ALIAS_MEM_READBLOCK"},
      {"AliasMemWriteBlock", 9, "ALIAS_MEM_WRITEBLOCK"},
      {"IoRead", 2, "IO_READ"},
      {"IoWrite", 3, "IO_WRITE"},
      {"ConfigRead", 10, "CONFIG_READ"},
      {"ConfigWrite", 11, "CONFIG_WRITE"},
      {"IntAck", 0, "INTACK"},
      {"DevIdMsg", 5, "DEVID_MSG"},
      {"Dac", 13, "DAC"},
      {"Split", 12, "SPLIT"},
      {"MEM_READBLOCK", 14, "MEM_READBLOCK"},
  };
  for (const Case& c : cases) {
    // 99 is not among the expected values, so a lookup that answers VX_OK without storing anything
    // still fails the next check.
    uint32_t v = 99;
    EXPECT_EQ(VornXParamString2Value(cmd->valuenames, c.name, &v), VX_OK) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
    char buf[32] = {};
    EXPECT_EQ(VornXParamValue2String(cmd->valuenames, c.value, buf, sizeof buf), VX_OK);
    EXPECT_STREQ(buf, c.shown) << c.name;
  }
  uint32_t v = 0;
  // A shortened form of the second spelling is refused too, as it could mean MemReadBlock or
  // MemReadDWord.
  EXPECT_NE(VornXParamString2Value(cmd->valuenames, "MemRead", &v), VX_OK);
  // Lists of the names show each value once, by its first name.
  char list[VX_VALUELIST_SIZE];
  // Both bounds are values and both are included, so 6 to 8 gives three names.
  ASSERT_EQ(VornXParamValueListGet(cmd, 6, 8, ",", list), VX_OK);
  EXPECT_STREQ(list, "MEM_READDWORD,MEM_WRITE,ALIAS_MEM_READBLOCK");
  ASSERT_EQ(VornXParamValueListGet(cmd, 0, 0xFFFFFFFFu, ",", list), VX_OK);
  EXPECT_EQ(std::string(list).find("MemReadBlock"), std::string::npos) << list;
  // 15 separators mean 16 entries. If the second spellings were listed as well, the count would be
  // higher.
  EXPECT_EQ(std::count(list, list + std::strlen(list), ','), 15) << list;
  // The trace signal of the command keeps the one spelling.
  const vx_param_infotype* sig = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_TRACE_SIGNALS, VX_SIG_xact_cmd, &sig, VX_ID_SEARCH),
            VX_OK);
  // The signal's descriptor has its own list of names, so a spelling added for the requester does
  // not reach trace expressions by way of this table.
  EXPECT_NE(VornXParamString2Value(sig->valuenames, "MemReadBlock", &v), VX_OK);
}

// Decoder sizes go by their exponents as names, 0 by "OFF" as well.
TEST_F(cardapixDescriptor, DecoderSizesAreNamedByTheirNumbers) {
  const int h = open_offline();
  const vx_param_infotype* size = nullptr;
  ASSERT_EQ(VornXTDecoderInfo(h, VX_DEC_BAR0, VX_DECP_SIZE, &size), VX_OK);
  struct Case {
    const char* name;
    uint32_t value;
    const char* shown;
  };
  // "OFF" and "0" both give 0, yet 0 is shown as "OFF" because that is its first name. The other
  // sizes read back as they were written.
  const Case cases[] = {{"OFF", 0, "OFF"}, {"0", 0, "OFF"}, {"12", 12, "12"},
                        {"64", 64, "64"},  {"1", 1, "1"},   {"off", 0, "OFF"}};
  for (const Case& c : cases) {
    uint32_t v = 99;
    EXPECT_EQ(VornXParamString2Value(size->valuenames, c.name, &v), VX_OK) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
    char buf[16] = {};
    EXPECT_EQ(VornXParamValue2String(size->valuenames, c.value, buf, sizeof buf), VX_OK);
    EXPECT_STREQ(buf, c.shown) << c.name;
  }
  uint32_t v = 0;
  EXPECT_NE(VornXParamString2Value(size->valuenames, "65", &v), VX_OK);
  char list[VX_VALUELIST_SIZE];
  // 0 has two names but fills one place in the list, under the first of them.
  ASSERT_EQ(VornXParamValueListGet(size, 0, 3, ";", list), VX_OK);
  EXPECT_STREQ(list, "OFF;1;2;3");
}

TEST_F(cardapixDescriptor, ValueListStaysInsideItsBuffer) {
  const int h = open_offline();
  const vx_param_infotype* speed = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_CTBEH, VX_CTBEH_DECSPEED, &speed, VX_ID_SEARCH), VX_OK);
  // The 16 bytes beyond the documented list size act as a guard area that the last loop examines.
  char buf[VX_VALUELIST_SIZE + 16];
  // An upper bound of 0xFFFFFFFF is cut to the parameter's own maximum, so a caller can ask for
  // the whole range without knowing it.
  ASSERT_EQ(VornXParamValueListGet(speed, 0, 0xFFFFFFFFu, ";", buf), VX_OK);
  EXPECT_STREQ(buf, "A;B;C");
  ASSERT_EQ(VornXParamValueListGet(speed, 1, 2, ",", buf), VX_OK);
  EXPECT_STREQ(buf, "B,C");

  const vx_param_infotype* latency = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_CTBEH, VX_CTBEH_SPLITLATENCY, &latency, VX_ID_SEARCH),
            VX_OK);
  // The lower bound is cut as well: the list starts at 3 although 0 was asked for.
  ASSERT_EQ(VornXParamValueListGet(latency, 0, 0xFFFFFFFFu, ",", buf), VX_OK);
  EXPECT_STREQ(buf, "3,4,5,6,7,8");

  const vx_param_infotype* addr = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_RIBLK, VX_RIBLK_BUSADDR_LO, &addr, VX_ID_SEARCH), VX_OK);
  std::memset(buf, 'Z', sizeof buf);
  // An address has far too many values for the buffer. The call fails, but what it leaves is still
  // a terminated string inside the limit that does not end in a separator.
  EXPECT_EQ(VornXParamValueListGet(addr, 0, 0xFFFFFFFFu, ",", buf), VX_ERR_BUFFER_TOO_SMALL);
  const size_t len = std::strlen(buf);
  EXPECT_LT(len, VX_VALUELIST_SIZE);
  EXPECT_NE(buf[len - 1], ',');
  for (size_t i = VX_VALUELIST_SIZE; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 'Z');
}

// The search and the range check also work on tables a caller fills through VornXAddParam, without
// any of the card's own groups.
TEST_F(cardapixDescriptor, CallerBuiltTablesSearchAndRangeCheck) {
  const int h = open_offline();
  vx_param_infotype table[2]{};
  ASSERT_EQ(
      VornXAddParam(table, 0, "Gen", "gen", "zqt.gen", 0, 10, 1, nullptr, 0x800, 5, nullptr, 3, 0),
      VX_OK);
  ASSERT_EQ(VornXAddParam(table, 1, "Rep", "rep", "zqt.rep", 1, 4, 2, nullptr, 0, 9, nullptr, 0, 0),
            VX_OK);
  const vx_param_infotype* out = nullptr;
  // Here ids and places differ: id 9 sits at index 1. The search therefore has to compare ids and
  // may not use the id as an index.
  ASSERT_EQ(VornXParamSearch(table, 2, 9, VX_ID_SEARCH, &out), VX_OK);
  EXPECT_EQ(out, &table[1]);
  EXPECT_EQ(VornXParamSearch(table, 2, 7, VX_ID_SEARCH, &out), VX_ERR_PARAM_NOT_FOUND);
  // The table has two entries, so index 2 is the first past its end.
  EXPECT_EQ(VornXParamSearch(table, 2, 2, VX_INDEX_SEARCH, &out), VX_ERR_PARAM_NOT_FOUND);

  // The second entry allows 1 to 4, both included, so 0 and 5 are the nearest values outside. The
  // first element spells out std::pair because the type of the braced ones is taken from it.
  for (auto [value, rc] :
       {std::pair{0u, VX_ERR_RANGE}, {1u, VX_OK}, {4u, VX_OK}, {5u, VX_ERR_RANGE}}) {
    EXPECT_EQ(VornXParamRangeCheck(h, &table[1], value), rc) << value;
  }
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_RANGE);
}

}  // namespace
