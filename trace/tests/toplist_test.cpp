/*
 * Checks a list of fixed size that keeps the entries with the largest value4, in falling order.
 * Insert ranks an entry by that value and drops the smallest when the list is full. Unused places
 * stay marked as free behind the used ones, so a reader walks the list up to the first free place.
 */
#include "trace/toplist.h"

#include <gtest/gtest.h>

#include <vector>

#include "trace/tests/perf_fixture.h"

namespace {

// Keys of the used entries, in list order.
std::vector<int> Keys(TopList& list, int size) {
  std::vector<int> keys;
  const top_n_type* e = list.GiveList();
  for (int i = 0; i < size && e[i].used; ++i) keys.push_back(e[i].key);
  return keys;
}

void Insert(TopList& list, int key, uint64_t value4) {
  // The first three values follow from the key, so a mixed-up entry shows; value4 alone decides
  // the rank.
  list.Insert(key, Z(key * 10), Z(key * 100), Z(key * 1000), Z(value4));
}

TEST(TopList, ANewListIsFree) {
  TopList list(4);
  const top_n_type* e = list.GiveList();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[i].used, 0);
    EXPECT_EQ(U(e[i].value4), 0u);
  }
}

TEST(TopList, KeepsTheLargestFirstAndDropsTheSmallest) {
  TopList list(3);
  Insert(list, 5, 5);
  Insert(list, 9, 9);
  Insert(list, 7, 7);
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{9, 7, 5}));
  Insert(list, 6, 6);
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{9, 7, 6}));
  Insert(list, 1, 1);
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{9, 7, 6}));
  Insert(list, 10, 10);
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{10, 9, 7}));
}

TEST(TopList, EntriesCarryTheirKeyAndAllFourValues) {
  TopList list(3);
  Insert(list, 2, 20);
  Insert(list, 3, 30);
  const top_n_type* e = list.GiveList();
  EXPECT_EQ(e[0].key, 3);
  EXPECT_EQ(U(e[0].value1), 30u);
  EXPECT_EQ(U(e[0].value2), 300u);
  EXPECT_EQ(U(e[0].value3), 3000u);
  EXPECT_EQ(U(e[0].value4), 30u);
  EXPECT_EQ(e[1].key, 2);
  EXPECT_EQ(U(e[1].value3), 2000u);
  EXPECT_EQ(e[2].used, 0);
}

TEST(TopList, EqualValuesKeepTheirOrderOfInsertion) {
  TopList list(3);
  Insert(list, 1, 5);
  Insert(list, 2, 5);
  // Only a larger value passes an entry, so 8 goes to the front while the two fives stay as
  // inserted.
  Insert(list, 3, 8);
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{3, 1, 2}));
  Insert(list, 4, 5);  // equal to the last of a full list
  EXPECT_EQ(Keys(list, 3), (std::vector<int>{3, 1, 2}));
}

TEST(TopList, ComparesAllSixtyFourBits) {
  TopList list(2);
  list.Insert(1, Z(0), Z(0), Z(0), Z(0xFFFFFFFFu));
  // Its low 32 bits are all zero, so a comparison of just those would rank it last.
  list.Insert(2, Z(0), Z(0), Z(0), Z(0x100000000ull));
  EXPECT_EQ(Keys(list, 2), (std::vector<int>{2, 1}));
}

TEST(TopList, AnEmptyListDropsEverything) {
  TopList none(0);
  Insert(none, 1, 1);
  TopList negative(-3);
  Insert(negative, 1, 1);
  SUCCEED();
}

}  // namespace
