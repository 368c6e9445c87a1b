// Analyzer generics and the program/run modes of the analyzer, the
// performance unit and the exerciser.
#include "platform/cardapix/src/kept.h"

using namespace cardapix;

namespace {

// The valid properties are 0 and 1.
constexpr uint32_t kAnalyzerGens = 2;
// The unit names split Card::kept between its users: dropping "agen" entries leaves the modes
// under "progmode" alone.
constexpr const char* kAgen = "agen";
constexpr const char* kModes = "progmode";
// The number of the unit is its key under kModes, which keeps the three modes independent.
enum Unit : uint32_t { kAnalyzer, kPerf, kExerciser };

// Only mode is stored; softforce is passed on as an argument of the call and does not change the
// outcome.
vx_errtype set_mode(const char* fn, int h, Unit unit, uint32_t mode, uint32_t softforce) {
  return store(fn, h, kModes, unit, mode, softforce);
}

// The first mode is the address to fill, the last one the logged argument. The fallback 0 makes a
// unit whose mode was never set answer as in run mode.
vx_errtype get_mode(const char* fn, int h, Unit unit, uint32_t* mode) {
  return fetch(fn, h, kModes, unit, mode, 0, mode);
}

}  // namespace

vx_errtype VornXAnalyzerGenSet(int h, uint32_t prop, uint32_t value) {
  return on_card(
      "VornXAnalyzerGenSet", h,
      [&](Card& c) {
        if (prop >= kAnalyzerGens) return c.fail(VX_ERR_BAD_ARGUMENT, "No analyzer property");
        c.kept[{kAgen, prop}] = value;
        return VX_OK;
      },
      prop, value);
}

vx_errtype VornXAnalyzerGenGet(int h, uint32_t prop, uint32_t* value) {
  // fetch knows no range of keys, so the property is checked first. A wrong property together with
  // a null address therefore reports the property.
  if (prop >= kAnalyzerGens)
    return on_card(
        "VornXAnalyzerGenGet", h,
        [](Card& c) { return c.fail(VX_ERR_BAD_ARGUMENT, "No analyzer property"); }, prop, value);
  return fetch("VornXAnalyzerGenGet", h, kAgen, prop, value, 0, prop, value);
}

// Drops the stored values instead of writing defaults; each Get then answers its fallback, 0.
vx_errtype VornXAnalyzerGenDefaultSet(int h) {
  return forget("VornXAnalyzerGenDefaultSet", h, kAgen);
}
// A value set is readable at once, so programming and reading the generics have nothing to move.
vx_errtype VornXAnalyzerGenProg(int h) { return accept("VornXAnalyzerGenProg", h); }
vx_errtype VornXAnalyzerGenRead(int h) { return accept("VornXAnalyzerGenRead", h); }

// Program mode is kept as 1 and run mode as 0, so the kept value is directly the answer of the
// IsInProgMode calls.
vx_errtype VornXAnalyzerProgMode(int h, uint32_t softforce) {
  return set_mode("VornXAnalyzerProgMode", h, kAnalyzer, 1, softforce);
}
vx_errtype VornXAnalyzerRunMode(int h, uint32_t softforce) {
  return set_mode("VornXAnalyzerRunMode", h, kAnalyzer, 0, softforce);
}
vx_errtype VornXAnalyzerIsInProgMode(int h, uint32_t* mode) {
  return get_mode("VornXAnalyzerIsInProgMode", h, kAnalyzer, mode);
}
vx_errtype VornXPerfProgMode(int h, uint32_t softforce) {
  return set_mode("VornXPerfProgMode", h, kPerf, 1, softforce);
}
vx_errtype VornXPerfRunMode(int h, uint32_t softforce) {
  return set_mode("VornXPerfRunMode", h, kPerf, 0, softforce);
}
vx_errtype VornXPerfIsInProgMode(int h, uint32_t* mode) {
  return get_mode("VornXPerfIsInProgMode", h, kPerf, mode);
}
vx_errtype VornXExerciserProgMode(int h, uint32_t softforce) {
  return set_mode("VornXExerciserProgMode", h, kExerciser, 1, softforce);
}
vx_errtype VornXExerciserRunMode(int h, uint32_t softforce) {
  return set_mode("VornXExerciserRunMode", h, kExerciser, 0, softforce);
}
vx_errtype VornXExerciserIsInProgMode(int h, uint32_t* mode) {
  return get_mode("VornXExerciserIsInProgMode", h, kExerciser, mode);
}
