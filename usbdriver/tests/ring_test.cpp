/*
 * Exercises an 8-byte ring: writes are stored whole or refused with 0, reads return at most what
 * is held, data survives the wrap at the end, and a ring of zero capacity accepts nothing.
 */
#include "usbdriver/ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Shrinks the result to the count the ring returns, so a refused read compares as an empty vector.
Bytes read(Ring& ring, size_t length) {
  Bytes out(length);
  out.resize(ring.read(out.data(), length));
  return out;
}

TEST(Ring, WritesWholeBlocksOrNothing) {
  Ring ring;
  ASSERT_TRUE(ring.allocate(8, 0));
  const Bytes five = {1, 2, 3, 4, 5};
  EXPECT_EQ(ring.write(five.data(), 5), 5u);
  EXPECT_EQ(ring.write(five.data(), 4), 0u) << "3 bytes free";
  EXPECT_EQ(ring.fill(), 5u);
  EXPECT_EQ(ring.write(five.data(), 3), 3u);
  EXPECT_EQ(read(ring, 8), (Bytes{1, 2, 3, 4, 5, 1, 2, 3}));
}

TEST(Ring, WrapsAroundItsEndBothWays) {
  Ring ring;
  ASSERT_TRUE(ring.allocate(8, 0));
  const Bytes a = {1, 2, 3, 4, 5, 6}, b = {7, 8, 9, 10, 11};
  ASSERT_EQ(ring.write(a.data(), 6), 6u);
  EXPECT_EQ(read(ring, 4), (Bytes{1, 2, 3, 4}));
  ASSERT_EQ(ring.write(b.data(), 5), 5u) << "two bytes at the end, three at the base";
  // 6 written, 4 read and 5 more written leave 7 of the 8 bytes in use.
  EXPECT_EQ(ring.fill(), 7u);
  EXPECT_EQ(read(ring, 3), (Bytes{5, 6, 7}));
  EXPECT_EQ(read(ring, 8), (Bytes{8, 9, 10, 11})) << "no more than it holds";
  EXPECT_EQ(ring.fill(), 0u);
}

TEST(Ring, RefusesReadsItCannotServe) {
  Ring ring;
  ASSERT_TRUE(ring.allocate(8, 0));
  EXPECT_TRUE(read(ring, 4).empty()) << "empty";
  const Bytes a = {1, 2};
  ring.write(a.data(), 2);
  EXPECT_TRUE(read(ring, 9).empty()) << "longer than the ring";
  // The refused read must not consume anything, so both bytes are still held.
  EXPECT_EQ(ring.fill(), 2u);

  Ring none;
  ASSERT_TRUE(none.allocate(0, 0));
  EXPECT_EQ(none.write(a.data(), 0), 0u);
  EXPECT_EQ(none.write(a.data(), 1), 0u);
  EXPECT_TRUE(read(none, 0).empty());
}

}  // namespace
