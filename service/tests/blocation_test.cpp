/*
 * Checks that a location packed into 16 bits and its text form agree in both directions, and how
 * incomplete texts are read. Bus speed and width ride along: reading a text leaves them alone and
 * equality passes over them. The last tests cover FormatWithUnit, directly and through
 * BusSpeedStr.
 */
#include "service/blocation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const BLocation& l) { return std::string(static_cast<const BString>(l)); }

TEST(BLocation, PackedAddressAndTextForms) {
  // The high byte is the bus, the next five bits the device, the low three the function: 0x18 is
  // 00011 000, so device 3, function 0.
  const BLocation packed(static_cast<uint16_t>(0x0218));
  EXPECT_TRUE(packed.IsValid());
  EXPECT_EQ(packed.Bus(), 2);
  EXPECT_EQ(packed.Device(), 3);
  EXPECT_EQ(packed.Function(), 0);
  EXPECT_EQ(Text(packed), "Bus 2 Device 3 Function 0");
  EXPECT_EQ(Text(BLocation(static_cast<uint16_t>(0xFFFF))), "Bus 255 Device 31 Function 7");

  EXPECT_EQ(Text(BLocation(false)), "Unknown");
  EXPECT_EQ(Text(BLocation()), "Unknown");
  EXPECT_EQ(Text(BLocation(true)), "Bus <unknown> Device 0 Function 0");
}

TEST(BLocation, TextFormReadsBack) {
  const BLocation packed(static_cast<uint16_t>(0x0218));
  const BLocation read(static_cast<const BString>(packed));
  EXPECT_TRUE(read.IsValid());
  EXPECT_TRUE(read == packed);
  EXPECT_EQ(Text(read), "Bus 2 Device 3 Function 0");
}

// Fields that a text does not reach keep their starting values: "Bus 7 Dev 1" stops at the
// unexpected word and leaves device 4, function 5. A bus that cannot be read becomes -1, yet "Slot
// 7" still goes on to the device.
TEST(BLocation, ReadingTheTextForm) {
  struct Case {
    const char* text;
    bool valid;
    int bus, device, function;
  };
  // Each reading starts from a location that is valid, bus 9, device 4, function 5.
  // clang-format off
  const Case cases[] = {
      {"bus 7 device 1 function 2",          true, 7,  1, 2},
      {"Bus 7 Device 1",                     true, 7,  1, 0},
      {"  BUS   7   DEVICE 300 Function 9",  true, 7,  44, 9},  // low 8 bits
      {"Unknown",                            true, -1, 4, 5},
      {"Bus <unknown> Device 3 Function 1",  true, -1, 4, 5},
      {"Slot 7 Device 1 Function 2",         true, -1, 1, 2},
      {"Bus 7 Dev 1",                        true, 7,  4, 5},
      {"",                                   true, -1, 4, 5},
      {"Bus ThisWordIsLongerThanEleven 1",   true, -1, 4, 5},
  };
  // clang-format on
  for (const Case& c : cases) {
    BLocation l(static_cast<uint16_t>(9 << 8 | 4 << 3 | 5));
    l.SetBusSpeed(66e6);
    l.SetBusWidth(64);
    l = BString(c.text);
    EXPECT_EQ(l.IsValid(), c.valid) << c.text;
    EXPECT_EQ(l.Bus(), c.bus) << c.text;
    EXPECT_EQ(l.Device(), c.device) << c.text;
    EXPECT_EQ(l.Function(), c.function) << c.text;
    EXPECT_EQ(l.BusSpeed(), 66e6) << c.text;
    EXPECT_EQ(l.BusWidth(), 64) << c.text;
  }
  const BLocation fresh{BString("Bus <unknown> Device 3 Function 1")};
  EXPECT_FALSE(fresh.IsValid()) << "a fresh location stays invalid when the text stops early";
}

TEST(BLocation, EqualityIgnoresSpeedAndWidth) {
  BLocation a(static_cast<uint16_t>(0x0218));
  BLocation b(BString("Bus 2 Device 3 Function 0"));
  a.SetBusSpeed(133333333);
  a.SetBusWidth(64);
  EXPECT_TRUE(a == b);
  // 0x0219 differs from 0x0218 in the function alone, 1 against 0.
  EXPECT_FALSE(a == BLocation(static_cast<uint16_t>(0x0219)));
}

TEST(BLocation, BusSpeedWithAFrequencyUnit) {
  struct Case {
    double hz;
    const char* text;
  };
  // Five significant digits: 133333333 / 1e6 gives 133.33. Negative values scale by their
  // magnitude, and 1e16 stays in THz as 10000.
  const Case cases[] = {
      {133333333, "133.33 MHz"}, {66666666, "66.667 MHz"}, {999, "999 Hz"},     {0, "0 Hz"},
      {1e16, "10000 THz"},       {1000, "1 kHz"},          {-2500, "-2.5 kHz"},
  };
  for (const Case& c : cases) {
    BLocation l(true);
    l.SetBusSpeed(c.hz);
    EXPECT_STREQ(l.BusSpeedStr(), c.text) << c.hz;
  }
}

TEST(FormatWithUnit, CountsAndCutsToTheBuffer) {
  char buf[64];
  EXPECT_EQ(FormatWithUnit(buf, sizeof buf, 133333333, BFrequencyUnits), 10);
  EXPECT_STREQ(buf, "133.33 MHz");

  // The entry with the null name ends the table.
  const BUnit single[] = {{"B", 1024}, {nullptr, 0}};
  FormatWithUnit(buf, sizeof buf, 5000, single);
  EXPECT_STREQ(buf, "5000 B") << "a table of one unit never scales";

  char small[5];
  // The count is what was stored, without the zero, unlike snprintf, which would report the full
  // 10.
  EXPECT_EQ(FormatWithUnit(small, sizeof small, 133333333, BFrequencyUnits), 4);
  EXPECT_STREQ(small, "133.");
}

}  // namespace
