/*
 * Checks that the property settings of a card can be written, read back, defaulted, programmed and
 * reloaded. A table of adapters gives each unit the same call shape, so two tests run one body
 * over the whole table, while probe() takes the property and the values to use from the library's
 * own parameter info. The remaining tests call the library directly for what that shape cannot
 * express: particular defaults, copying a line, calls that span several units, and two cards side
 * by side. Every test opens its own offline card and works on the settings behind that handle.
 */
#include <functional>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixSettings = CardTest;

// One unit's calls, reduced to a common shape over (line, prop).
struct Unit {
  const char* name;
  vx_paramtype group;
  // Arguments are handle, line, property and value. Units without lines ignore the line, so
  // callers can pass one to any unit.
  std::function<vx_errtype(int, uint32_t, uint32_t, uint32_t)> set;
  std::function<vx_errtype(int, uint32_t, uint32_t, uint32_t*)> get;
  // Resets the whole unit. For units with lines the table binds MemInit here;
  // VornXRIBlockDefaultSet, for one, resets a single line.
  std::function<vx_errtype(int)> defaults;
  std::function<vx_errtype(int)> prog;
  // Units with lines need a second argument on Read, so the table wraps those calls in a lambda
  // that passes 0.
  std::function<vx_errtype(int)> read;
};

// Turns the plain property number into the enum a unit's call expects. No check is made, which
// lets a test pass an id such as 999 that names no property.
template <class E>
E as(uint32_t p) {
  return static_cast<E>(p);
}

const Unit kUnits[] = {
    {"Board", VX_PARAM_BOARD,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXBoardSet(h, as<vx_boardtype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXBoardGet(h, as<vx_boardtype>(p), v);
     },
     VornXBoardDefaultSet, VornXBoardProg, VornXBoardRead},
    {"ExerciserGen", VX_PARAM_EGEN,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXExerciserGenSet(h, as<vx_egentype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXExerciserGenGet(h, as<vx_egentype>(p), v);
     },
     VornXExerciserGenDefaultSet, VornXExerciserGenProg, VornXExerciserGenRead},
    {"RIGen", VX_PARAM_RIGEN,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXRIGenSet(h, as<vx_rigentype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXRIGenGet(h, as<vx_rigentype>(p), v);
     },
     VornXRIGenDefaultSet, VornXRIGenProg, VornXRIGenRead},
    {"RIBlock", VX_PARAM_RIBLK,
     [](int h, uint32_t l, uint32_t p, uint32_t v) {
       return VornXRIBlockSet(h, l, as<vx_riblktype>(p), v);
     },
     [](int h, uint32_t l, uint32_t p, uint32_t* v) {
       return VornXRIBlockGet(h, l, as<vx_riblktype>(p), v);
     },
     VornXRIBlockMemInit, VornXRIBlockProg, [](int h) { return VornXRIBlockRead(h, 0); }},
    {"RIBeh", VX_PARAM_RIBEH,
     [](int h, uint32_t l, uint32_t p, uint32_t v) {
       return VornXRIBehSet(h, l, as<vx_ribehtype>(p), v);
     },
     [](int h, uint32_t l, uint32_t p, uint32_t* v) {
       return VornXRIBehGet(h, l, as<vx_ribehtype>(p), v);
     },
     VornXRIBehMemInit, VornXRIBehProg, [](int h) { return VornXRIBehRead(h, 0); }},
    {"CTGen", VX_PARAM_CTGEN,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXCTGenSet(h, as<vx_ctgentype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXCTGenGet(h, as<vx_ctgentype>(p), v);
     },
     VornXCTGenDefaultSet, VornXCTGenProg, VornXCTGenRead},
    {"CTBeh", VX_PARAM_CTBEH,
     [](int h, uint32_t l, uint32_t p, uint32_t v) {
       return VornXCTBehSet(h, l, as<vx_ctbehtype>(p), v);
     },
     [](int h, uint32_t l, uint32_t p, uint32_t* v) {
       return VornXCTBehGet(h, l, as<vx_ctbehtype>(p), v);
     },
     VornXCTBehMemInit, VornXCTBehProg, [](int h) { return VornXCTBehRead(h, 0); }},
    {"CIGen", VX_PARAM_CIGEN,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXCIGenSet(h, as<vx_cigentype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXCIGenGet(h, as<vx_cigentype>(p), v);
     },
     VornXCIGenDefaultSet, VornXCIGenProg, VornXCIGenRead},
    {"CIBeh", VX_PARAM_CIBEH,
     [](int h, uint32_t l, uint32_t p, uint32_t v) {
       return VornXCIBehSet(h, l, as<vx_cibehtype>(p), v);
     },
     [](int h, uint32_t l, uint32_t p, uint32_t* v) {
       return VornXCIBehGet(h, l, as<vx_cibehtype>(p), v);
     },
     VornXCIBehMemInit, VornXCIBehProg, [](int h) { return VornXCIBehRead(h, 0); }},
    {"RTGen", VX_PARAM_RTGEN,
     [](int h, uint32_t, uint32_t p, uint32_t v) {
       return VornXRTGenSet(h, as<vx_rtgentype>(p), v);
     },
     [](int h, uint32_t, uint32_t p, uint32_t* v) {
       return VornXRTGenGet(h, as<vx_rtgentype>(p), v);
     },
     VornXRTGenDefaultSet, VornXRTGenProg, VornXRTGenRead},
    {"RTBeh", VX_PARAM_RTBEH,
     [](int h, uint32_t l, uint32_t p, uint32_t v) {
       return VornXRTBehSet(h, l, as<vx_rtbehtype>(p), v);
     },
     [](int h, uint32_t l, uint32_t p, uint32_t* v) {
       return VornXRTBehGet(h, l, as<vx_rtbehtype>(p), v);
     },
     VornXRTBehMemInit, VornXRTBehProg, [](int h) { return VornXRTBehRead(h, 0); }},
};

// Last line of the unit's memory (0 for generics) and a legal non-default
// value of its last property.
struct Probe {
  uint32_t line, prop, def, other, max;
};

Probe probe(int h, const Unit& u) {
  const vx_generic_infotype* info = nullptr;
  // EXPECT is used because the ASSERT macros return without a value and so only compile in void
  // functions.
  EXPECT_EQ(VornXGenInfoGet(h, u.group, &info), VX_OK);
  const vx_param_infotype* d = nullptr;
  EXPECT_EQ(VornXParamInfoGet(h, u.group, info->count - 1, &d, VX_INDEX_SEARCH), VX_OK);
  // Picks the far end of the range, so the value is legal yet differs from the default as long as
  // min and max differ: with a range of 0 to 1, a default of 0 gives 1 and a default of 1 gives 0.
  const uint32_t other = d->defaultval == d->max ? d->min : d->max;
  return {info->size - 1, d->propid, d->defaultval, other, d->max};
}

TEST_F(cardapixSettings, SetGetDefaultProgRead) {
  const int h = open_offline();
  for (const Unit& u : kUnits) {
    SCOPED_TRACE(u.name);
    const Probe p = probe(h, u);
    uint32_t v = 0;
    ASSERT_EQ(u.get(h, p.line, p.prop, &v), VX_OK);
    EXPECT_EQ(v, p.def);
    ASSERT_EQ(u.set(h, p.line, p.prop, p.other), VX_OK);
    ASSERT_EQ(u.get(h, p.line, p.prop, &v), VX_OK);
    EXPECT_EQ(v, p.other);

    // The card gets the value at Prog; Read brings it back over a reset copy.
    ASSERT_EQ(u.prog(h), VX_OK);
    // Without this reset the old value would still be in place, and a Read that did nothing would
    // pass.
    ASSERT_EQ(u.defaults(h), VX_OK);
    ASSERT_EQ(u.get(h, p.line, p.prop, &v), VX_OK);
    EXPECT_EQ(v, p.def);
    ASSERT_EQ(u.read(h), VX_OK);
    ASSERT_EQ(u.get(h, p.line, p.prop, &v), VX_OK);
    EXPECT_EQ(v, p.other);
  }
}

TEST_F(cardapixSettings, RefusedValuesChangeNothing) {
  const int h = open_offline();
  for (const Unit& u : kUnits) {
    SCOPED_TRACE(u.name);
    const Probe p = probe(h, u);
    uint32_t v = 0;
    // A property that takes the full 32-bit range has no value above its maximum: max + 1 would
    // wrap to 0.
    if (p.max != 0xFFFFFFFFu) {
      EXPECT_EQ(u.set(h, p.line, p.prop, p.max + 1), VX_ERR_RANGE);
      EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_RANGE);
      EXPECT_NE(std::string(VornXLastErrorStringGet(h)).find(std::to_string(p.max + 1)),
                std::string::npos);
    }
    if (p.line > 0) {  // a memory: the line after the last one does not exist
      EXPECT_EQ(u.set(h, p.line + 1, p.prop, p.other), VX_ERR_BAD_ARGUMENT);
    }
    EXPECT_EQ(u.set(h, p.line, 999, p.other), VX_ERR_PARAM_NOT_FOUND);
    EXPECT_EQ(u.get(h, p.line, p.prop, nullptr), VX_ERR_NULL_POINTER);
    ASSERT_EQ(u.get(h, p.line, p.prop, &v), VX_OK);
    EXPECT_EQ(v, p.def);
  }
}

TEST_F(cardapixSettings, DefaultsCallersDependOn) {
  const int h = open_offline();
  // Starts at a value that is not expected below, so the first check fails if the call succeeds
  // without writing.
  uint32_t v = 99;
  EXPECT_EQ(VornXRIGenGet(h, VX_RIGEN_MENABLE, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(VornXCTGenGet(h, VX_CTGEN_NUMBEH, &v), VX_OK);
  // Only zero is ruled out here and below; the exact number may change without breaking the test.
  EXPECT_GT(v, 0u);
  EXPECT_EQ(VornXRTGenGet(h, VX_RTGEN_NUMBEH, &v), VX_OK);
  EXPECT_GT(v, 0u);
  EXPECT_EQ(VornXCTBehGet(h, 0, VX_CTBEH_DECSPEED, &v), VX_OK);
  EXPECT_NE(v, 0u);
  EXPECT_EQ(VornXRTBehGet(h, 0, VX_RTBEH_DECSPEED, &v), VX_OK);
  EXPECT_NE(v, 0u);
}

TEST_F(cardapixSettings, LinesDefaultAndCopyOnTheirOwn) {
  const int h = open_offline();
  ASSERT_EQ(VornXRIBlockSet(h, 3, VX_RIBLK_BUSCMD, 14), VX_OK);
  ASSERT_EQ(VornXRIBlockSet(h, 3, VX_RIBLK_NUMBYTES, 64), VX_OK);
  ASSERT_EQ(VornXRIBlockSet(h, 4, VX_RIBLK_BUSCMD, 6), VX_OK);
  ASSERT_EQ(VornXRIBlockSet(h, 9, VX_RIBLK_NUMBYTES, 8), VX_OK);
  ASSERT_EQ(VornXRIBlockCopyLine(h, 3, 9), VX_OK);
  uint32_t v = 0;
  EXPECT_EQ(VornXRIBlockGet(h, 9, VX_RIBLK_BUSCMD, &v), VX_OK);
  EXPECT_EQ(v, 14u);
  EXPECT_EQ(VornXRIBlockGet(h, 9, VX_RIBLK_NUMBYTES, &v), VX_OK);
  EXPECT_EQ(v, 64u);
  ASSERT_EQ(VornXRIBlockDefaultSet(h, 3), VX_OK);
  EXPECT_EQ(VornXRIBlockGet(h, 3, VX_RIBLK_BUSCMD, &v), VX_OK);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(VornXRIBlockGet(h, 4, VX_RIBLK_BUSCMD, &v), VX_OK);
  EXPECT_EQ(v, 6u);
  EXPECT_EQ(VornXRIBlockCopyLine(h, 3, 256), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXRIBlockDefaultSet(h, 256), VX_ERR_BAD_ARGUMENT);
}

TEST_F(cardapixSettings, WholeUnitCallsCoverTheirMemories) {
  const int h = open_offline();
  ASSERT_EQ(VornXRIGenSet(h, VX_RIGEN_MENABLE, 1), VX_OK);
  ASSERT_EQ(VornXCIBehSet(h, 2, VX_CIBEH_DELAY, 5), VX_OK);
  // One call programs both the RIGen and the CIBeh value set above; the next puts the copy back to
  // defaults, so the later reads show which unit each of them brings back.
  ASSERT_EQ(VornXExerciserProg(h), VX_OK);
  ASSERT_EQ(VornXExerciserDefaultSet(h), VX_OK);
  uint32_t v = 0;
  EXPECT_EQ(VornXCIBehGet(h, 2, VX_CIBEH_DELAY, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  // Brings back the RIGen value 1 but must leave CIBeh at its default; the delay of 5 returns only
  // with the VornXCIRead below.
  ASSERT_EQ(VornXRIRead(h, 0), VX_OK);
  EXPECT_EQ(VornXRIGenGet(h, VX_RIGEN_MENABLE, &v), VX_OK);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(VornXCIBehGet(h, 2, VX_CIBEH_DELAY, &v), VX_OK);
  EXPECT_EQ(v, 0u);
  ASSERT_EQ(VornXCIRead(h, 0), VX_OK);
  EXPECT_EQ(VornXCIBehGet(h, 2, VX_CIBEH_DELAY, &v), VX_OK);
  EXPECT_EQ(v, 5u);
}

TEST_F(cardapixSettings, CardsKeepTheirOwnSettings) {
  const int a = open_offline(VX_HW_T4475A);
  const int b = open_offline(VX_HW_T4481A);
  ASSERT_EQ(VornXBoardSet(a, VX_BOARD_DISPLAY, 1), VX_OK);
  uint32_t v = 0;
  EXPECT_EQ(VornXBoardGet(b, VX_BOARD_DISPLAY, &v), VX_OK);
  EXPECT_EQ(v, 2u);
}

}  // namespace
