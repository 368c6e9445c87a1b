// The registered tables, their defaults, setters and information getters.
#include "permute/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "permute/engine.h"
#include "permute/tests/fixture.h"

namespace {

// Checks the registered parameter tables through the public calls: names and order, limits,
// defaults, then the setters, list setters and default setters that work on them. PropertiesTest
// builds on ZqtTest, so its tests start with an open card and an initialised context, and its
// helpers turn one information call into a pointer or a list of names. Tests that depend on the
// logic version use OldLogicTest, which opens its own cards because the version must be set before
// VornXZqtInit. The result tables are built directly, without a card.
class PropertiesTest : public ZqtTest {
 protected:
  // The expectation inside doesn't stop the test, so a refused group comes back as null and the
  // caller has to check before using it.
  const vx_generic_infotype* info(int group) {
    const vx_generic_infotype* i = nullptr;
    EXPECT_EQ(VornXZqtGenInfoGet(h, group, &i), VX_OK) << group;
    return i;
  }
  // Looks up by id, not by place. The two differ in the generic group, where id 3 sits at place 4.
  const vx_param_infotype* param(int group, uint32_t id) {
    const vx_param_infotype* p = nullptr;
    EXPECT_EQ(VornXZqtParamInfoGet(h, group, id, &p, VX_ID_SEARCH), VX_OK) << group << "/" << id;
    return p;
  }
  // Long names of a table in place order.
  std::vector<std::string> names(int group) {
    const vx_generic_infotype* i = info(group);
    std::vector<std::string> out;
    // Guards against the null that info() returns for a refused group; the result is then an empty
    // list.
    for (uint32_t place = 0; i && place < i->count; ++place) {
      const vx_param_infotype* p = nullptr;
      // Searching by index gives the parameters in the order the table holds them, which is also
      // the order of the report lines.
      EXPECT_EQ(VornXZqtParamInfoGet(h, group, place, &p, VX_INDEX_SEARCH), VX_OK);
      out.push_back(p->longname);
    }
    return out;
  }
};

// Pins the name, size and parameter order of each permutation group. The groups that hold value
// lists have size 256, the groups with one value per parameter have size 0.
TEST_F(PropertiesTest, TablesOfEveryGroup) {
  using Names = std::vector<std::string>;
  const struct {
    int group;
    const char* name;
    uint32_t depth;
    Names params;
  } cases[] = {
      {VX_PARAM_ZQT_GEN,
       "Generic Properties",
       0,
       {"Use RI Blk", "Use RI Beh", "Use RT Beh", "Use CI Beh", "Use CT Beh", "Algorithm", "Preset",
        "Level", "Bus Speed", "Bus Width", "Seed", "Xfer clocks", "ADB Limitation"}},
      {VX_PARAM_ZQT_REPORT, "Report Properties", 0, {"Cardapi", "Contents"}},
      {VX_PARAM_ZQT_RIBLK,
       "Requester Initiator Block Variation",
       256,
       {"Bus Cmd", "Byte Enables", "Alignment", "Number of Bytes", "Relaxed Ordering", "No Snoop"}},
      {VX_PARAM_ZQT_RIBLKPERM,
       "Requester Initiator Block",
       0,
       {"Direction", "Bus Address Lo", "Bus Address Hi", "Internal Address", "Resource",
        "Block Size", "Fill Gaps", "First Perm", "Start Offset", "Size Limit", "Tuples"}},
      {VX_PARAM_ZQT_RIBEH,
       "Requester Initiator Behavior Variation",
       256,
       {"Queue", "Tag", "Byte Count", "Disconnect", "Delay", "Steps", "REQ64", "Release Request",
        "Skip"}},
      {VX_PARAM_ZQT_RIBEHPERM, "Requester Initiator Behavior Perm", 0, {"First Perm", "Tuples"}},
      {VX_PARAM_ZQT_RTBEH,
       "Requester Target Behavior Variation",
       256,
       {"Decode Speed", "ACK64", "Initial Response", "Latency", "Subsequent Response",
        "Subsequent Phase"}},
      {VX_PARAM_ZQT_RTBEHPERM, "Requester Target Behavior", 0, {"First Perm", "Tuples"}},
      {VX_PARAM_ZQT_CIBEH,
       "Completer Initiator Behavior Variation",
       256,
       {"Queue", "Address Bit 7", "Address Bit 30", "Address Bit 31", "Attribute Bit 24",
        "Attribute Bit 25", "Attribute Bit 26", "Attribute Bit 27", "Attribute Bit 28",
        "Error Message", "Partition", "Conditional Start", "Delay", "Steps", "REQ64",
        "Release Request"}},
      {VX_PARAM_ZQT_CIBEHPERM, "Completer Initiator Behavior", 0, {"First Perm", "Tuples"}},
      {VX_PARAM_ZQT_CTBEH,
       "Completer Target Behavior Variation",
       256,
       {"Decode Speed", "ACK64", "Initial Response", "Latency", "Subsequent Response",
        "Subsequent Phase", "Split Latency", "Split Enable"}},
      {VX_PARAM_ZQT_CTBEHPERM, "Completer Target Behavior", 0, {"First Perm", "Tuples"}},
  };
  for (const auto& c : cases) {
    const vx_generic_infotype* i = info(c.group);
    // Has to be the fatal form, because the next lines read through the pointer.
    ASSERT_NE(i, nullptr);
    EXPECT_STREQ(i->name, c.name);
    EXPECT_EQ(i->size, c.depth) << c.name;
    // The count is compared on its own, since names() reads just as many places as the table
    // claims to have.
    EXPECT_EQ(i->count, c.params.size()) << c.name;
    EXPECT_EQ(names(c.group), c.params) << c.name;
  }
}

// Samples descriptors by id and compares their names, limits, default and flags. A default need
// not lie inside its own limits: Size Limit allows 1 to 256 and starts at 0.
TEST_F(PropertiesTest, OwnDescriptors) {
  const struct {
    int group;
    uint32_t id;
    const char* shortname;
    const char* definename;
    uint32_t min, max, def, flags;
  } cases[] = {
      {VX_PARAM_ZQT_GEN, 3, "usectbeh", "VXZQT_GEN_USE_CTBEH", 0, 1, 1, 0},
      {VX_PARAM_ZQT_GEN, 4, "usecibeh", "VXZQT_GEN_USE_CIBEH", 0, 1, 1, 0},
      {VX_PARAM_ZQT_GEN, 8, "busspeed", "VXZQT_GEN_BUSSPEED", 0, 0xFFFFFFFF, 66000000, 0},
      {VX_PARAM_ZQT_GEN, 9, "buswidth", "VXZQT_GEN_BUSWIDTH", 32, 64, 64, 8},
      {VX_PARAM_ZQT_GEN, 12, "adblimitation", "VXZQT_GEN_ADBLIMITATION", 0, 1, 0, 0},
      {VX_PARAM_ZQT_REPORT, 1, "contents", "VXZQT_REPORT_CONTENTS", 0, 0xFFFFFFFF, 0, 0},
      {VX_PARAM_ZQT_RIBLKPERM, 8, "startoffset", "VXZQT_RIBLKPERM_STARTOFFSET", 0, 255, 0, 0},
      {VX_PARAM_ZQT_RIBLKPERM, 9, "sizelimit", "VXZQT_RIBLKPERM_SIZELIMIT", 1, 256, 0, 0},
      {VX_PARAM_ZQT_RIBLKPERM, 10, "tuples", "VXZQT_RIBLKPERM_TUPLES", 0, 3, 3, 0},
      {VX_PARAM_ZQT_RIBLK, 2, "Cmd", "VXZQT_RIBLK_BUSCMD", 0, 0xC3CC, 14, 0x400},
      {VX_PARAM_ZQT_RIBLK, 0, "Align", "VXZQT_RIBLK_ALIGN", 0, 127, 0, 0},
      {VX_PARAM_ZQT_CTBEHPERM, 0, "firstperm", "VXZQT_BEHPERM_FIRSTPERM", 1, 0xFFFFFFFF, 1, 0},
  };
  for (const auto& c : cases) {
    const vx_param_infotype* p = param(c.group, c.id);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->shortname, c.shortname);
    EXPECT_STREQ(p->definename, c.definename);
    EXPECT_EQ(p->min, c.min) << c.definename;
    EXPECT_EQ(p->max, c.max) << c.definename;
    EXPECT_EQ(p->defaultval, c.def) << c.definename;
    EXPECT_EQ(p->flags, c.flags) << c.definename;
    // The descriptor must carry the id it was found by, or searches by id and by place would
    // disagree about it.
    EXPECT_EQ(p->propid, c.id);
  }
  // The bus command names come from the card.
  EXPECT_STREQ(param(VX_PARAM_ZQT_RIBLK, 2)->valuenames[14].name, "MEM_READBLOCK");
}

// Fetches the same parameter twice, from the card's group and from the permutation group, and
// compares the two descriptors field by field.
TEST_F(PropertiesTest, CardDescriptorsAreCopiedWithTheirNewIds) {
  const vx_param_infotype* card = nullptr;
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_RIBLK, VX_RIBLK_RESOURCE, &card, VX_ID_SEARCH), VX_OK);
  // Id 4 is Resource in the permutation block group; the card knows the same parameter as
  // VX_RIBLK_RESOURCE in its own group.
  const vx_param_infotype* copy = param(VX_PARAM_ZQT_RIBLKPERM, 4);
  EXPECT_STREQ(copy->longname, card->longname);
  // Compares addresses, not contents: both descriptors must point to one table of value names,
  // which therefore has to outlive the copy.
  EXPECT_EQ(copy->valuenames, card->valuenames);
  EXPECT_EQ(copy->max, card->max);
  ASSERT_EQ(VornXParamInfoGet(h, VX_PARAM_CIBEH, VX_CIBEH_DELAY, &card, VX_ID_SEARCH), VX_OK);
  copy = param(VX_PARAM_ZQT_CIBEH, VX_CIBEH_DELAY);
  EXPECT_STREQ(copy->definename, card->definename);
  // The group bits must come over unchanged, because they are what ties a list to its groups in
  // the permutation.
  EXPECT_EQ(copy->groupbits, card->groupbits);
  EXPECT_EQ(copy->flags, card->flags);
  // Not offered for permutation (no variable flag): not registered.
  const vx_param_infotype* none = nullptr;
  EXPECT_EQ(VornXZqtParamInfoGet(h, VX_PARAM_ZQT_RIBEH, VX_RIBEH_REPEAT, &none, VX_ID_SEARCH),
            VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
  // A null output pointer is accepted here, so the call can serve as a plain test of whether a
  // parameter exists. VornXZqtGenInfoGet refuses null instead.
  EXPECT_EQ(VornXZqtParamInfoGet(h, VX_PARAM_ZQT_RIBEH, VX_RIBEH_SKIP, nullptr, VX_ID_SEARCH),
            VX_OK);
}

TEST_F(PropertiesTest, InfoGettersRefuseWhatNamesNoGroup) {
  EXPECT_EQ(VornXZqtGenInfoGet(h, VX_PARAM_ZQT_GEN, nullptr), VX_ERR_NO_OUTPUT_POINTER);
  // The returned code is also kept as the handle's last error.
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_NO_OUTPUT_POINTER);
  const vx_generic_infotype* i = nullptr;
  for (int group : {33, 46, 1000}) {
    EXPECT_EQ(VornXZqtGenInfoGet(h, group, &i), VX_ERR_UNKNOWN_GROUP) << group;
    // Null output is allowed in this call, so the code can only be about the group.
    EXPECT_EQ(VornXZqtParamInfoGet(h, group, 0, nullptr, VX_ID_SEARCH), VX_ERR_UNKNOWN_GROUP);
  }
  EXPECT_EQ(VornXZqtGenInfoGet(h, 9, &i), VX_ERR_UNKNOWN_GROUP);  // the card's answer
  // The generic ids run from 0 to 12, which makes 13 the first one past the end.
  EXPECT_EQ(VornXZqtParamInfoGet(h, VX_PARAM_ZQT_GEN, 13, nullptr, VX_ID_SEARCH),
            VX_ERR_PARAM_NOT_FOUND);
}

// Both arrays are indexed by id, not by place: generic[9] is the bus width 64 and block[10] is
// Tuples with 3. A new parameter needs its default added at its id and the loop bound raised.
TEST_F(PropertiesTest, DefaultsAfterInit) {
  const uint32_t generic[] = {1, 1, 1, 1, 1, 0, 0, 0, 66000000, 64, 0, 0, 0};
  for (uint32_t id = 0; id < 13; ++id) EXPECT_EQ(gen(id), generic[id]) << id;
  const uint32_t block[] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 3};
  for (uint32_t id = 0; id < 11; ++id) {
    // Starts from a value that is no default, so a getter that reports success without writing
    // can't pass for a 0.
    uint32_t v = 0xDEAD;
    EXPECT_EQ(VornXZqtRIBlkPermGet(h, id, &v), VX_OK);
    EXPECT_EQ(v, block[id]) << id;
  }
  uint32_t v = 0xDEAD;
  EXPECT_EQ(VornXZqtCTBehPermGet(h, VXZQT_BEHPERM_TUPLES, &v), VX_OK);
  EXPECT_EQ(v, 3u);
  EXPECT_EQ(VornXZqtReportGet(h, VXZQT_REPORT_CONTENTS, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  // List getters write a value's name where it has one and the decimal number otherwise, hence a
  // command name here and a plain 4 for the number of bytes.
  EXPECT_EQ(list(VornXZqtRIBlkListGet, VXZQT_RIBLK_BUSCMD), "MEM_READBLOCK");
  EXPECT_EQ(list(VornXZqtRIBlkListGet, VXZQT_RIBLK_NUMBYTES), "4");
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_BYTECOUNT), "4096");
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_TAG), "AUTO");
  EXPECT_EQ(list(VornXZqtCTBehListGet, VX_CTBEH_DECSPEED), "B");
}

// Tries values on both sides of the limits. Bus Width allows 32 to 64, so 16 and 65 are refused
// and the value read afterwards must be the one from before the call.
TEST_F(PropertiesTest, SettersCheckIdAndRangeAndKeepTheOldValue) {
  EXPECT_EQ(VornXZqtGenSet(h, VXZQT_GEN_BUSWIDTH, 16), VX_ERR_RANGE);
  EXPECT_EQ(gen(VXZQT_GEN_BUSWIDTH), 64u);
  EXPECT_EQ(VornXZqtGenSet(h, VXZQT_GEN_BUSWIDTH, 32), VX_OK);
  // Repeated after a successful change to 32, to show that a refusal keeps the last accepted value
  // and doesn't go back to the default 64.
  EXPECT_EQ(VornXZqtGenSet(h, VXZQT_GEN_BUSWIDTH, 65), VX_ERR_RANGE);
  EXPECT_EQ(gen(VXZQT_GEN_BUSWIDTH), 32u);
  EXPECT_EQ(VornXZqtGenSet(h, 13, 0), VX_ERR_PARAM_NOT_FOUND);
  uint32_t v = 0;
  EXPECT_EQ(VornXZqtGenGet(h, 13, &v), VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXZqtGenGet(h, 0, nullptr), VX_ERR_NO_OUTPUT_POINTER);
  // Id 3 is Use CT Beh at place 4.
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_CTBEH, 0), VX_OK);
  // Place 3 belongs to Use CI Beh. Had the setter taken the id 3 as a place, this value would now
  // be 0.
  EXPECT_EQ(gen(VXZQT_GEN_USE_CIBEH), 1u);
  const vx_param_infotype* p = nullptr;
  ASSERT_EQ(VornXZqtParamInfoGet(h, VX_PARAM_ZQT_GEN, 4, &p, VX_INDEX_SEARCH), VX_OK);
  EXPECT_STREQ(p->longname, "Use CT Beh");
  EXPECT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_TUPLES, 4), VX_ERR_RANGE);
  EXPECT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_STARTOFFSET, 256), VX_ERR_RANGE);
  // Limits are inclusive: 256 is accepted as the maximum of Size Limit, while the same number is
  // refused for Start Offset, which ends at 255.
  EXPECT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_SIZELIMIT, 256), VX_OK);
  EXPECT_EQ(VornXZqtRIBehPermSet(h, VXZQT_BEHPERM_FIRSTPERM, 0), VX_ERR_RANGE);
  // A behaviour permutation table has only the ids 0 and 1, so 2 is unknown.
  EXPECT_EQ(VornXZqtRIBehPermSet(h, 2, 0), VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXZqtReportSet(h, VXZQT_REPORT_CARDAPI, 2), VX_ERR_RANGE);
}

// Moves a value away from its default in seven tables, then resets them step by step and checks
// after each step what has changed and what has stayed.
TEST_F(PropertiesTest, DefaultSettersTouchTheirOwnTablesOnly) {
  ASSERT_EQ(VornXZqtRIBehPermSet(h, VXZQT_BEHPERM_TUPLES, 1), VX_OK);
  ASSERT_EQ(VornXZqtRTBehPermSet(h, VXZQT_BEHPERM_TUPLES, 1), VX_OK);
  ASSERT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_DELAY, "1,2"), VX_OK);
  ASSERT_EQ(VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_BLOCKSIZE, 50), VX_OK);
  ASSERT_EQ(VornXZqtRIBlkListSet(h, VXZQT_RIBLK_ALIGN, "1,2"), VX_OK);
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_SEED, 3), VX_OK);
  ASSERT_EQ(VornXZqtReportSet(h, VXZQT_REPORT_CONTENTS, 3), VX_OK);
  uint32_t v = 0;

  ASSERT_EQ(VornXZqtRIBehPermDefaultSet(h), VX_OK);
  // The comma operator runs the getter first and then yields v. The extra parentheses keep the
  // macro from taking the comma as an argument separator.
  EXPECT_EQ((VornXZqtRIBehPermGet(h, VXZQT_BEHPERM_TUPLES, &v), v), 3u);
  EXPECT_EQ((VornXZqtRTBehPermGet(h, VXZQT_BEHPERM_TUPLES, &v), v), 1u);
  // The permutation settings and the variation lists of a part are separate tables, so resetting
  // the settings leaves the list alone.
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_DELAY), "1,2");

  // A part's DefaultSet takes the RI block group along, nothing else.
  ASSERT_EQ(VornXZqtCTDefaultSet(h), VX_OK);
  EXPECT_EQ((VornXZqtRIBlkPermGet(h, VXZQT_RIBLKPERM_BLOCKSIZE, &v), v), 1u);
  EXPECT_EQ(list(VornXZqtRIBlkListGet, VXZQT_RIBLK_ALIGN), "0");
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_DELAY), "1,2");
  EXPECT_EQ((VornXZqtRTBehPermGet(h, VXZQT_BEHPERM_TUPLES, &v), v), 1u);

  // The reset of a whole part covers its lists too, so the delay list that survived the two
  // earlier resets goes back to 0.
  ASSERT_EQ(VornXZqtRIDefaultSet(h), VX_OK);
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_DELAY), "0");
  ASSERT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_DELAY, "5"), VX_OK);
  ASSERT_EQ(VornXZqtRIBehListDefaultSet(h, VX_RIBEH_DELAY), VX_OK);
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_DELAY), "0");
  EXPECT_EQ(VornXZqtRIBehListDefaultSet(h, VX_RIBEH_REPEAT), VX_ERR_PARAM_NOT_FOUND);

  // The generic table has its own reset; the seed is still 3 after the part resets above.
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 3u);
  ASSERT_EQ(VornXZqtGenDefaultSet(h), VX_OK);
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 0u);
  // Resetting the generic group must not reach the report settings.
  EXPECT_EQ((VornXZqtReportGet(h, VXZQT_REPORT_CONTENTS, &v), v), 3u);
  ASSERT_EQ(VornXZqtReportDefaultSet(h), VX_OK);
  EXPECT_EQ((VornXZqtReportGet(h, VXZQT_REPORT_CONTENTS, &v), v), 0u);
}

// Sends list texts through the public setters and checks that parser errors arrive at the handle
// with their position and text.
TEST_F(PropertiesTest, ListSettersGoThroughTheParser) {
  EXPECT_EQ(VornXZqtCIBehListSet(h, VX_CIBEH_QUEUE, "next,3*auto,dwait"), VX_OK);
  EXPECT_EQ(list(VornXZqtCIBehListGet, VX_CIBEH_QUEUE), "NEXT,3*AUTO,DWAIT");
  EXPECT_EQ(VornXZqtCIBehListSet(h, VX_CIBEH_QUEUE, "next,,auto"), VX_ERR_LIST_SYNTAX);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_LIST_SYNTAX);
  int p[5] = {};
  ASSERT_EQ(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]), VX_OK);
  // The position counts the characters up to and including the refused one: the second comma is
  // the sixth character of the text.
  EXPECT_EQ(p[0], 6);
  EXPECT_NE(std::string(VornXLastErrorStringGet(h)).find("next,,auto"), std::string::npos);
  EXPECT_EQ(list(VornXZqtCIBehListGet, VX_CIBEH_QUEUE), "NEXT,3*AUTO,DWAIT");
  // The text is well formed, but 0 lies below the range of Queue, so the code differs from the
  // syntax errors above.
  EXPECT_EQ(VornXZqtCIBehListSet(h, VX_CIBEH_QUEUE, "0"), VX_ERR_RANGE);
  EXPECT_EQ(VornXZqtCIBehListSet(h, VX_CIBEH_REPEAT, "1"), VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXZqtCIBehListGet(h, VX_CIBEH_QUEUE, nullptr), VX_ERR_NO_TEXT_OUTPUT);
  // With an unknown id and a null output together, the id is reported, so it is checked before the
  // output pointer.
  EXPECT_EQ(VornXZqtCIBehListGet(h, VX_CIBEH_REPEAT, nullptr), VX_ERR_PARAM_NOT_FOUND);
  EXPECT_EQ(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, "0xFFFFFFFF,2*5/h"), VX_OK);
  // The getter writes decimal whatever base was read, and keeps equal neighbours together as a
  // repeat.
  EXPECT_EQ(list(VornXZqtRTBehListGet, VX_RTBEH_LATENCY), "4294967295,2*5");
}

// Commands 2 and 3 are the I/O ones and can't share a list with memory commands, in either order.
// A text that doesn't parse reports its syntax error instead, as 2,,6 shows.
TEST_F(PropertiesTest, BusCommandsAreAllIoOrNone) {
  const struct {
    const char* text;
    vx_errtype code;
    const char* after;
  } cases[] = {
      {"2,6", VX_ERR_MIXED_IO, "MEM_READBLOCK"},
      {"7,3", VX_ERR_MIXED_IO, "MEM_READBLOCK"},
      {"2,3", VX_OK, "IO_READ,IO_WRITE"},
      {"6,7,14", VX_OK, "MEM_READDWORD,MEM_WRITE,MEM_READBLOCK"},
      {"3", VX_OK, "IO_WRITE"},
      {"2,,6", VX_ERR_LIST_SYNTAX, "MEM_READBLOCK"},
  };
  for (const auto& c : cases) {
    // Puts the default back before each case, so a refused text must leave MEM_READBLOCK and not
    // the list of the case before.
    ASSERT_EQ(VornXZqtRIBlkListDefaultSet(h, VXZQT_RIBLK_BUSCMD), VX_OK);
    EXPECT_EQ(VornXZqtRIBlkListSet(h, VXZQT_RIBLK_BUSCMD, c.text), c.code) << c.text;
    EXPECT_EQ(list(VornXZqtRIBlkListGet, VXZQT_RIBLK_BUSCMD), c.after) << c.text;
  }
  // Other lists take any value in range.
  EXPECT_EQ(VornXZqtRIBlkListSet(h, VXZQT_RIBLK_ALIGN, "2,6"), VX_OK);
}

// Opens no card by itself and leaves h to the tests, because they have to change the simulated
// card between opening it and calling VornXZqtInit.
class OldLogicTest : public ::testing::Test {
 protected:
  void TearDown() override {
    VornXZqtDelete(h);
    cardsim_reset();
  }
  int h = VX_NO_HANDLE;
};

// Init derives two limits from the logic version, read as hexadecimal unless a suffix says
// otherwise: 1100000000/b is 0x300. In these cases 0x300 turns ADB Limitation on, and versions
// below 0x310 raise the smallest byte count from 1 to 33. So 2FF/h gets the higher byte count but
// not the limitation.
TEST_F(OldLogicTest, LogicVersionDecidesAdbLimitationAndByteCount) {
  const struct {
    uint32_t portnum;
    const char* logic;  // null: as the card answers
    uint32_t adb;
    uint32_t byte_count_min;
  } cases[] = {
      {0x73000u | VX_HW_T4475A, nullptr, 0, 1},  // 310\h
      {0x73000u | VX_HW_T4475A, "300\\h", 1, 33}, {0x73000u | VX_HW_T4475A, "300", 1, 33},
      {0x73000u | VX_HW_T4475A, "2FF/h", 0, 33},  {0x73000u | VX_HW_T4475A, "1100000000/b", 1, 33},
      {0x73000u | VX_HW_T4481A, nullptr, 0, 1},  // no Quandrel logic: 0x310
  };
  for (const auto& c : cases) {
    cardsim_reset();
    h = open_card(c.portnum);
    if (c.logic) {
      // Must come before VornXZqtInit, which reads the version while it sets up the tables.
      ASSERT_EQ(VornXVersionSet(h, VX_VERSION_QUANDREL, c.logic), VX_OK);
    }
    ASSERT_EQ(VornXZqtInit(h), VX_OK);
    uint32_t v = 9;
    EXPECT_EQ(VornXZqtGenGet(h, VXZQT_GEN_ADBLIMITATION, &v), VX_OK);
    EXPECT_EQ(v, c.adb) << c.logic;
    // Where the limitation is forced, its range shrinks to 1 alone, so it can't be switched off;
    // elsewhere both values are accepted.
    EXPECT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 0), c.adb ? VX_ERR_RANGE : VX_OK);
    EXPECT_EQ(VornXZqtGenSet(h, VXZQT_GEN_ADBLIMITATION, 1), VX_OK);
    const vx_param_infotype* p = nullptr;
    ASSERT_EQ(VornXZqtParamInfoGet(h, VX_PARAM_ZQT_RIBEH, VX_RIBEH_BYTECOUNT, &p, VX_ID_SEARCH),
              VX_OK);
    EXPECT_EQ(p->min, c.byte_count_min) << c.logic;
    EXPECT_EQ(p->defaultval, 4096u);
    // 32 is the largest byte count that a minimum of 33 still refuses.
    EXPECT_EQ(VornXZqtRIBehListSet(h, VX_RIBEH_BYTECOUNT, "32"),
              c.byte_count_min > 32 ? VX_ERR_RANGE : VX_OK);
    VornXZqtDelete(h);
  }
}

TEST_F(OldLogicTest, VersionReadFailureFailsInit) {
  cardsim_reset();
  h = open_card();
  // Armed after the card is open, so the fault strikes Init, which must pass the code on
  // unchanged.
  cardsim_fault("VornXVersionRead", VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXZqtInit(h), VX_ERR_BAD_ARGUMENT);
}

// Checks the tables that receive the results of a permutation. Their ids have gaps, so an id can't
// be used as an index into params.
TEST(ResultTables, NamesAndIds) {
  const struct {
    zqt::ZqtGroupIndex group;
    const char* name;
    std::vector<uint32_t> ids;
  } cases[] = {
      {zqt::kRIBlk, "Requester Initiator Block Result", {0, 1, 4, 5}},
      {zqt::kRI, "Requester Initiator Behavior Result", {0, 1, 2, 3, 6, 7}},
      {zqt::kRT, "Requester Target Behavior Result", {0, 1}},
      {zqt::kCI, "Completer Initiator Behavior Result", {0, 1}},
      {zqt::kCT, "Completer Target Behavior Result", {0, 1}},
  };
  for (const auto& c : cases) {
    zqt::ZqtSettings results{};
    ASSERT_EQ(zqt::result_table_build(c.group, results), VX_OK);
    EXPECT_STREQ(results.info.name, c.name);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < results.info.count; ++i) {
      ids.push_back(results.params[i].propid);
      EXPECT_EQ(results.params[i].max, 0xFFFFFFFFu);
    }
    EXPECT_EQ(ids, c.ids) << c.name;
    uint32_t v = 0;
    // Picks an id that is missing although the place may exist: the block table has a place 2 but
    // no id 2, and the RI table a place 4 but no id 4.
    EXPECT_EQ(zqt::settings_get(results, c.group == zqt::kRIBlk ? 2 : 4, &v),
              VX_ERR_PARAM_NOT_FOUND);
    // The caller owns what result_table_build filled and has to free it for each group.
    zqt::settings_free(results);
  }
}

}  // namespace
