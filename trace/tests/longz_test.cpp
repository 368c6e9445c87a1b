/*
 * Checks LongZ, an unsigned 64-bit number handled as two 32-bit halves, against the built-in
 * uint64_t. make and value_of translate between the two forms, and kValues supplies operands on
 * the edges where carries, borrows and digit counts change. The printing tests also pin down that
 * the returned text belongs to the object and is overwritten by its next print.
 */
#include "trace/longz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t value_of(const LongZ& v) { return (uint64_t{v.msw()} << 32) | v.lsw(); }

LongZ make(uint64_t v) { return LongZ(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)); }

// Values around the 16-bit group and 32-bit half boundaries, powers of ten and
// a few irregular ones.
const std::vector<uint64_t> kValues = {
    0u,
    1u,
    9u,
    10u,
    65535u,
    65536u,
    99999u,
    4294967295u,
    4294967296u,
    4294967297u,
    0x0000FFFF0000FFFFull,
    0x0001000000010000ull,
    281474976710655ull,
    281474976710656ull,
    999999999999999999ull,
    1000000000000000000ull,
    9999999999999999999ull,
    10000000000000000000ull,
    12345678901234567890ull,
    0x8000000000000000ull,
    0xDEADBEEFCAFEBABEull,
    18446744073709551615ull,
};

TEST(LongZPrint, DecimalMatchesReference) {
  for (const uint64_t v : kValues) {
    LongZ z = make(v);
    EXPECT_EQ(std::string(z.print()), std::to_string(v)) << "value " << v;
  }
}

TEST(LongZPrint, ConversionToTextPrints) {
  LongZ z(1u, 0u);
  EXPECT_STREQ(static_cast<char*>(z), "4294967296");
}

TEST(LongZPrint, HexIsSixteenDigitsHighWordFirst) {
  // The low half keeps its leading zeros: 1 and 0xABC become 00000001 followed by 00000abc.
  LongZ a(1u, 0xABCu);
  EXPECT_STREQ(a.print_hex(), "0000000100000abc");
  LongZ b(0xFFFFFFFFu, 0u);
  EXPECT_STREQ(b.print_hex(), "ffffffff00000000");
  LongZ zero;
  EXPECT_STREQ(zero.print_hex(), "0000000000000000");
}

TEST(LongZPrint, EachObjectKeepsItsOwnText) {
  LongZ a(1u);
  LongZ b(2u);
  const char* text_a = a.print();
  const char* text_b = b.print();
  EXPECT_STREQ(text_a, "1");
  EXPECT_STREQ(text_b, "2");

  // The same object printing again replaces its text in place.
  a += LongZ(10u);
  EXPECT_EQ(a.print(), text_a);
  EXPECT_STREQ(text_a, "11");
  // Decimal and hexadecimal text share one buffer, so a caller who still needs the decimal text
  // must copy it first. From here text_a reads as the hexadecimal form of 11.
  EXPECT_EQ(a.print_hex(), text_a);
  EXPECT_STREQ(text_b, "2");
}

TEST(LongZPrint, ShorterTextAfterLongerOneIsTerminated) {
  // This value fills the buffer with 20 digits, so a missing terminator after the 7 would let old
  // digits show through.
  LongZ z = make(18446744073709551615ull);
  z.print();
  z = LongZ(7u);
  EXPECT_STREQ(z.print(), "7");
}

TEST(LongZConstruct, HalvesAndWidening) {
  EXPECT_EQ(value_of(LongZ()), 0u);
  EXPECT_EQ(value_of(LongZ(5)), 5u);
  EXPECT_EQ(value_of(LongZ(5u)), 5u);
  EXPECT_EQ(value_of(LongZ(0x12345678u, 0x9ABCDEF0u)), 0x123456789ABCDEF0ull);
  // The signed form keeps the 32-bit pattern: no sign extension into msw.
  EXPECT_EQ(value_of(LongZ(-1)), 4294967295u);
  EXPECT_EQ(value_of(LongZ(INT32_MIN)), 0x80000000u);
}

TEST(LongZConstruct, FromFourCharacters) {
  // Each pair of characters makes one half, the first shifted up by 8 bits: 1 and 2 give 0x0102.
  EXPECT_EQ(value_of(LongZ('\x01', '\x02', '\x03', '\x04')), 0x0000010200000304ull);
  // Characters widen as signed: a negative low character fills its half.
  EXPECT_EQ(value_of(LongZ('\x00', '\xFF', '\x00', '\x01')), 0xFFFFFFFF00000001ull);
  // -128 shifted up by 8 bits gives 0xFFFF8000 in the high half, whereas 0x7F is positive and
  // leaves the upper bits of its half clear.
  EXPECT_EQ(value_of(LongZ('\x80', '\x00', '\x7F', '\x00')), 0xFFFF800000007F00ull);
}

TEST(LongZConvert, ToDoubleTreatsHalvesUnsigned) {
  EXPECT_DOUBLE_EQ(static_cast<double>(LongZ(1u, 0u)), 4294967296.0);
  // Both halves have their top bit set, so a signed reading of either one would give a different,
  // smaller result.
  EXPECT_DOUBLE_EQ(static_cast<double>(LongZ(0x80000000u, 0x80000000u)),
                   2147483648.0 * 4294967296.0 + 2147483648.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(LongZ(0u, 0xFFFFFFFFu)), 4294967295.0);
}

TEST(LongZArithmetic, AddCarriesFromLowHalf) {
  LongZ z(4294967295u);
  z += LongZ(1u);
  EXPECT_EQ(z.msw(), 1u);
  EXPECT_EQ(z.lsw(), 0u);

  // With both halves full, the carry out of the high half is dropped and the value wraps to 0, as
  // uint64_t does.
  LongZ top(0xFFFFFFFFu, 0xFFFFFFFFu);
  ++top;
  EXPECT_EQ(value_of(top), 0u);
}

TEST(LongZArithmetic, PostfixIncrementReturnsOldValue) {
  LongZ z(5u);
  const LongZ old = z++;
  EXPECT_EQ(old.lsw(), 5u);
  EXPECT_EQ(z.lsw(), 6u);
  EXPECT_EQ(value_of(++z), 7u);
}

TEST(LongZArithmetic, SubtractBorrowsFromHighHalf) {
  EXPECT_EQ(value_of(LongZ() - LongZ(1u)), 0xFFFFFFFFFFFFFFFFull);
  // The low half goes from 0 to 0xFFFFFFFF and takes 1 from the high half, which becomes 0.
  EXPECT_EQ(value_of(LongZ(1u, 0u) - LongZ(1u)), 0x00000000FFFFFFFFull);
}

TEST(LongZArithmetic, SumDifferenceAndOrMatchReference) {
  // Every ordered pair is tried, so each difference is also taken the way round that goes below
  // zero. uint64_t wraps modulo 2^64 by definition, which makes it a valid reference there too.
  for (const uint64_t a : kValues) {
    for (const uint64_t b : kValues) {
      const LongZ za = make(a);
      const LongZ zb = make(b);
      EXPECT_EQ(value_of(za + zb), a + b) << a << " + " << b;
      EXPECT_EQ(value_of(za - zb), a - b) << a << " - " << b;
      EXPECT_EQ(value_of(za | zb), a | b) << a << " | " << b;
      LongZ sum = make(a);
      sum += zb;
      EXPECT_EQ(value_of(sum), a + b) << a << " += " << b;
    }
  }
}

TEST(LongZCompare, UnsignedOrderMatchesReference) {
  for (const uint64_t a : kValues) {
    for (const uint64_t b : kValues) {
      const LongZ za = make(a);
      const LongZ zb = make(b);
      EXPECT_EQ(za == zb, a == b) << a << " == " << b;
      EXPECT_EQ(za != zb, a != b) << a << " != " << b;
      EXPECT_EQ(za < zb, a < b) << a << " < " << b;
      EXPECT_EQ(za <= zb, a <= b) << a << " <= " << b;
      EXPECT_EQ(za > zb, a > b) << a << " > " << b;
      EXPECT_EQ(za >= zb, a >= b) << a << " >= " << b;
    }
  }
}

TEST(LongZCompare, TopBitsCountAsLarge) {
  // The first line would fail if the high halves were compared as signed. In the second they are
  // equal, so the low halves decide, also unsigned. In the third the high half outweighs a full
  // low half.
  EXPECT_TRUE(LongZ(0x80000000u, 0u) > LongZ(1u, 0u));
  EXPECT_TRUE(LongZ(1u, 0x80000000u) > LongZ(1u, 1u));
  EXPECT_TRUE(LongZ(0u, 0xFFFFFFFFu) < LongZ(1u, 0u));
}

}  // namespace
