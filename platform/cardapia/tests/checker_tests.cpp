// The timing checker and the hot swap control of the simulated classic cards.
#include <string>
#include <utility>
#include <vector>

#include "platform/cardapia/tests/fixture.h"

namespace {

using cardapiaChecker = ClassicCardTest;

// Collects name and number of the checker's signals in index order. Index and number differ: on a
// 64-bit card index 6 holds number 8. A null name becomes an empty string, because std::string
// must not be built from a null pointer.
std::vector<std::pair<std::string, uint32_t>> signals(int h) {
  uint32_t count = 0;
  EXPECT_EQ(VornTimCheckSignalCountGet(h, &count), B_OK);
  std::vector<std::pair<std::string, uint32_t>> out;
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = nullptr;
    uint32_t number = 0;
    EXPECT_EQ(VornTimCheckSignalGet(h, i, &name, &number), B_OK);
    out.emplace_back(name ? name : "", number);
  }
  return out;
}

int32_t prop(int h, b_tcproptype p) {
  // Signed, because a hold time may be negative. The start value -1 is not expected by any test
  // here, so a failed read cannot pass as a result.
  int32_t v = -1;
  EXPECT_EQ(VornTimCheckPropGet(h, p, &v), B_OK);
  return v;
}

uint32_t status(int h, b_tcstattype which) {
  // Starts at a nonzero value, so a failed call cannot look like a clear status.
  uint32_t v = 0xDEAD;
  EXPECT_EQ(VornTimCheckStatusGet(h, which, &v), B_OK);
  return v;
}

TEST_F(cardapiaChecker, SignalsFollowTheBusWidth) {
  const auto wide = signals(open_offline(B_HW_T4472B));
  const auto narrow = signals(open_offline(B_HW_T4471B));
  ASSERT_EQ(narrow.size(), 14u);
  ASSERT_EQ(wide.size(), 22u);
  EXPECT_EQ(wide.front(), (std::pair<std::string, uint32_t>{"AD0_7", 0}));
  EXPECT_EQ(wide[6], (std::pair<std::string, uint32_t>{"FRAME", 8}));
  EXPECT_EQ(wide.back(), (std::pair<std::string, uint32_t>{"ACK64", 71}));
  // A 32-bit card offers just the signals numbered below 32, which is why number 64 is refused
  // further down.
  for (const auto& [name, number] : narrow) EXPECT_LT(number, 32u) << name;

  const int h = open_offline(B_HW_T4471B);
  const char* name = nullptr;
  uint32_t number = 0;
  // The list has 14 signals, so index 14 is one past the end.
  EXPECT_EQ(VornTimCheckSignalGet(h, 14, &name, &number), B_ERR_RANGE);
  EXPECT_EQ(VornTimCheckSignalGet(h, 0, nullptr, &number), B_ERR_NULL_POINTER);
  EXPECT_EQ(VornTimCheckMaskSet(h, 64, 1), B_ERR_RANGE) << "a 64-bit signal on a 32-bit card";
}

TEST_F(cardapiaChecker, MasksAreKeptPerSignalNumber) {
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(VornTimCheckMaskSet(h, 70, 1), B_OK);
  // Set and cleared again, so the loop below sees one signal left masked, one unmasked by hand and
  // one never touched.
  ASSERT_EQ(VornTimCheckMaskSet(h, 9, 1), B_OK);
  ASSERT_EQ(VornTimCheckMaskSet(h, 9, 0), B_OK);
  for (const auto& [signal, masked] :
       std::vector<std::pair<uint32_t, uint32_t>>{{70, 1}, {9, 0}, {0, 0}}) {
    // Neither 0 nor 1, so a call that writes nothing is noticed.
    uint32_t v = 7;
    EXPECT_EQ(VornTimCheckMaskGet(h, signal, &v), B_OK);
    EXPECT_EQ(v, masked) << signal;
  }
  uint32_t v = 0;
  EXPECT_EQ(VornTimCheckMaskGet(h, 6, &v), B_ERR_RANGE) << "no signal has number 6";
  // A mask is 0 or 1; other values are refused and not treated as set.
  EXPECT_EQ(VornTimCheckMaskSet(h, 9, 2), B_ERR_RANGE);
  EXPECT_EQ(VornLastErrorGet(h), B_ERR_RANGE);
}

TEST_F(cardapiaChecker, ErrorsAccumulateByNumberUntilCleared) {
  const int h = open_offline(B_HW_T4472B);
  // Each register covers 32 signal numbers. Number 71 is 2 * 32 + 7 and lands in register 2 as bit
  // 7, while 8 and 10 land in register 0 under their own numbers.
  ASSERT_EQ(cardasim_tc_error(h, 71), B_OK);
  ASSERT_EQ(cardasim_tc_error(h, 8), B_OK);
  ASSERT_EQ(cardasim_tc_error(h, 10), B_OK);
  // No signal has number 40. It would belong to register 1, which must therefore stay 0.
  EXPECT_EQ(cardasim_tc_error(h, 40), B_ERR_RANGE);
  EXPECT_EQ(status(h, B_TC_ACCUERR0), (1u << 8) | (1u << 10));
  EXPECT_EQ(status(h, B_TC_ACCUERR1), 0u);
  EXPECT_EQ(status(h, B_TC_ACCUERR2), 1u << 7);
  EXPECT_EQ(status(h, B_TC_ACCUERR3), 0u);
  // Timing errors leave the condition alone; it tells whether the check is possible, not what it
  // found.
  EXPECT_EQ(status(h, B_TC_CONDITION), 0u);
  ASSERT_EQ(VornTimCheckStatusClear(h), B_OK);
  // Combined with OR, so a bit left over in either register fails the check.
  EXPECT_EQ(status(h, B_TC_ACCUERR0) | status(h, B_TC_ACCUERR2), 0u);
  uint32_t v = 0;
  EXPECT_EQ(VornTimCheckStatusGet(h, static_cast<b_tcstattype>(5), &v), B_ERR_BAD_ARGUMENT);
}

TEST_F(cardapiaChecker, TimesFollowTheBusUnlessSetByHand) {
  const int slow = open_offline(B_HW_T4472B);
  // Takes the figures of the same model and changes nothing but the bus speed, so a difference in
  // the times below comes from the speed alone.
  cardasim_figures fast = cardasim_model_figures(cardasim_offline_word(B_HW_T4472B));
  fast.bus_speed_hz = 66666666;
  cardasim_place_card(B_PORT_PCI, 0x0210, fast);
  int h = B_NO_HANDLE;
  ASSERT_EQ(VornOpenAdv(&h, B_PORT_PCI, 0x0210, nullptr, 1), B_OK);
  EXPECT_EQ(prop(slow, B_TC_SETUP), 7000);
  EXPECT_EQ(prop(h, B_TC_SETUP), 3000);
  EXPECT_EQ(prop(h, B_TC_HOLD), 0);
  EXPECT_EQ(prop(h, B_TC_AUTO), 1);

  // Accepted and stored although automatic times are on. The value takes effect once B_TC_AUTO is
  // set to 0.
  ASSERT_EQ(VornTimCheckPropSet(h, B_TC_SETUP, 2500), B_OK);
  ASSERT_EQ(VornTimCheckPropSet(h, B_TC_HOLD, -200), B_OK);
  EXPECT_EQ(prop(h, B_TC_SETUP), 3000) << "automatic times win";
  ASSERT_EQ(VornTimCheckPropSet(h, B_TC_AUTO, 0), B_OK);
  EXPECT_EQ(prop(h, B_TC_SETUP), 2500);
  EXPECT_EQ(prop(h, B_TC_HOLD), -200);
  // A known property with a bad value gives a range error; an unknown property gives a bad
  // argument.
  EXPECT_EQ(VornTimCheckPropSet(h, B_TC_AUTO, 2), B_ERR_RANGE);
  EXPECT_EQ(VornTimCheckPropSet(h, static_cast<b_tcproptype>(3), 0), B_ERR_BAD_ARGUMENT);
}

TEST_F(cardapiaChecker, ChangedBusSpeedMakesTheCheckImpossibleUntilTheDefaults) {
  const int h = open_offline(B_HW_T4472B);
  // The mask and the automatic mode are moved away from their defaults first, so that their return
  // can be seen after VornTimCheckDefaultSet.
  ASSERT_EQ(VornTimCheckMaskSet(h, 8, 1), B_OK);
  ASSERT_EQ(VornTimCheckPropSet(h, B_TC_AUTO, 0), B_OK);
  cardasim_figures fig = cardasim_model_figures(cardasim_offline_word(B_HW_T4472B));
  fig.bus_speed_hz = 66666666;
  // Changes the speed of a card that is already open. The checker was set up for the old speed and
  // reports the check as impossible.
  ASSERT_EQ(cardasim_figures_set(h, fig), B_OK);
  EXPECT_EQ(status(h, B_TC_CONDITION), B_TC_IMPOSSIBLE);

  ASSERT_EQ(VornTimCheckDefaultSet(h), B_OK);
  // Setting the defaults adopts the current speed, which ends the condition.
  EXPECT_EQ(status(h, B_TC_CONDITION), 0u);
  EXPECT_EQ(prop(h, B_TC_AUTO), 1);
  EXPECT_EQ(prop(h, B_TC_SETUP), 3000) << "the standard time of the new speed";
  uint32_t masked = 1;
  EXPECT_EQ(VornTimCheckMaskGet(h, 8, &masked), B_OK);
  EXPECT_EQ(masked, 0u);

  // A missing calibration is a second, separate cause of the same condition, here without a speed
  // change.
  ASSERT_EQ(cardasim_tc_uncalibrated(h, true), B_OK);
  EXPECT_EQ(status(h, B_TC_CONDITION), B_TC_IMPOSSIBLE);
}

TEST_F(cardapiaChecker, CardsWithoutTheUnitsRefuseEveryCall) {
  const int h = open_offline(B_HW_T4471A);  // raw signals only: no checker
  uint32_t v = 0;
  int32_t t = 0;
  const char* name = nullptr;
  for (b_errtype rc :
       {VornTimCheckSignalCountGet(h, &v), VornTimCheckSignalGet(h, 0, &name, &v),
        VornTimCheckMaskSet(h, 0, 1), VornTimCheckMaskGet(h, 0, &v),
        VornTimCheckStatusGet(h, B_TC_CONDITION, &v), VornTimCheckStatusClear(h),
        VornTimCheckPropSet(h, B_TC_SETUP, 1), VornTimCheckPropGet(h, B_TC_HOLD, &t),
        VornTimCheckDefaultSet(h), VornCPCIPropGet(h, B_CPCI_INS, &v),
        VornCPCIPropSet(h, B_CPCI_INS, 1), VornSystemInfoGet(h, B_SINFO_GEOADDR, &v)})
    EXPECT_EQ(rc, B_ERR_NOT_OFFERED);
  EXPECT_EQ(VornLastErrorGet(h), B_ERR_NOT_OFFERED);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Only CompactPCI cards have a geographic address");
  // The handle is checked before the question of whether the card has the unit.
  EXPECT_EQ(VornTimCheckSignalCountGet(999, &v), B_ERR_INVALID_HANDLE);
}

TEST_F(cardapiaChecker, HotSwapBitsAndSignalsOfACompactCard) {
  cardasim_figures fig = cardasim_model_figures(cardasim_offline_word(B_HW_T4483A));
  // The mode and address are set before the card is placed, and the reads below must give them
  // back.
  fig.cpci_mode = 5;
  fig.geo_address = 12;
  cardasim_place_card(B_PORT_PCI, 0x0300, fig);
  int h = B_NO_HANDLE;
  ASSERT_EQ(VornOpenAdv(&h, B_PORT_PCI, 0x0300, nullptr, 1), B_OK);
  auto get = [&](b_cpcitype p) {
    uint32_t v = 99;
    EXPECT_EQ(VornCPCIPropGet(h, p, &v), B_OK);
    return v;
  };
  EXPECT_EQ(get(B_CPCI_MODE), 5u);
  EXPECT_EQ(get(B_CPCI_NEXTMODE), 5u);
  EXPECT_EQ(get(B_CPCI_INS), 0u);
  // These lines are active low: 0 means asserted and 1 deasserted.
  EXPECT_EQ(get(B_CPCI_BDSEL), 0u) << "asserted";
  EXPECT_EQ(get(B_CPCI_HEALTHY), 0u);
  EXPECT_EQ(get(B_CPCI_ENUM), 1u) << "deasserted";
  uint32_t geo = 0;
  EXPECT_EQ(VornSystemInfoGet(h, B_SINFO_GEOADDR, &geo), B_OK);
  EXPECT_EQ(geo, 12u);

  // Each bit is flipped from whatever it holds, so the loop works for bits that start at 0 and for
  // B_CPCI_ENUM, which starts at 1.
  for (b_cpcitype p : {B_CPCI_INS, B_CPCI_EXT, B_CPCI_LOO, B_CPCI_EIM, B_CPCI_ENUM}) {
    const uint32_t before = get(p);
    ASSERT_EQ(VornCPCIPropSet(h, p, before ^ 1), B_OK) << p;
    EXPECT_EQ(get(p), before ^ 1) << p;
  }
  ASSERT_EQ(VornCPCIPropSet(h, B_CPCI_NEXTMODE, 2), B_OK);
  EXPECT_EQ(get(B_CPCI_NEXTMODE), 2u);
  EXPECT_EQ(get(B_CPCI_MODE), 5u) << "the running mode changes at power-up only";
  // The running mode can be read but not written, so it is refused as a property and not because
  // of the value 1.
  EXPECT_EQ(VornCPCIPropSet(h, B_CPCI_MODE, 1), B_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornCPCIPropSet(h, B_CPCI_NEXTMODE, 6), B_ERR_RANGE);
  // The single bits take 0 or 1 only, unlike the mode, which accepts larger numbers.
  EXPECT_EQ(VornCPCIPropSet(h, B_CPCI_LOO, 2), B_ERR_RANGE);
  EXPECT_EQ(VornCPCIPropSet(h, static_cast<b_cpcitype>(9), 0), B_ERR_BAD_ARGUMENT);
}

}  // namespace
