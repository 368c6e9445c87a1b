/*
 * Checks that fresh records start out blank and that the indexable arrays holding them grow on
 * access. Indexing past the capacity enlarges an array in steps and keeps the records already
 * filled in. The places gained this way hold blank records until a caller writes to them.
 */
#include "trace/requester_completer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

TEST(RequesterCompleterRecords, StartEmpty) {
  requester_data_type r;
  EXPECT_STREQ(r.name, "");
  EXPECT_EQ(r.user_defined, 0);
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(r.id.bus + r.id.device + r.id.function + r.id.tag, 0);
  completer_data_type c;
  EXPECT_STREQ(c.name, "");
  EXPECT_TRUE(c.address == LongZ(0u));
  EXPECT_TRUE(c.size == LongZ(0u));
}

TEST(PartyArray, GrowsByItsStepAndKeepsTheRecords) {
  RequesterDataClass requesters(3);
  EXPECT_EQ(requesters.capacity(), 3u);
  EXPECT_EQ(requesters.step(), 3u);
  for (int i = 0; i < 3; ++i) {
    std::snprintf(requesters[i].name, kPartyNameSize, "Req_%d", i);
    requesters[i].id.bus = i + 10;
  }
  requesters[3].found = 1;
  EXPECT_EQ(requesters.capacity(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requesters[i].id.bus, i + 10);
    EXPECT_EQ(std::strncmp(requesters[i].name, "Req_", 4), 0);
  }
  EXPECT_EQ(requesters[3].found, 1);
  EXPECT_EQ(requesters[4].found, 0);
  EXPECT_EQ(requesters.capacity(), 6u);
}

TEST(PartyArray, AnIndexFarPastTheEndStillLandsInside) {
  CompleterDataClass completers(2);
  // The capacity starts at 2 and grows by 2, so this one access takes four steps (4, 6, 8, 10)
  // before index 9 fits.
  completers[9].space = COMPLETER_SPACE_IO;
  EXPECT_EQ(completers.capacity(), 10u);
  EXPECT_EQ(completers[9].space, COMPLETER_SPACE_IO);
}

TEST(PartyArray, AnEmptyArrayStillGrows) {
  CompleterDataClass completers(0);
  completers[0].space = COMPLETER_SPACE_ANY;
  EXPECT_EQ(completers.capacity(), 1u);
  EXPECT_EQ(completers[0].space, COMPLETER_SPACE_ANY);
}

}  // namespace
