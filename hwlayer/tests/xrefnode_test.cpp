#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "hwlayer/xrefnode.h"

namespace {

TEST(XrefNode, UnnamedNodesAreNamedAfterTheirAddress) {
  XrefNode a, b;
  const std::regex form("@[0-9a-f]{8,}");
  EXPECT_TRUE(std::regex_match(a.name(), form)) << a.name();
  EXPECT_STRNE(a.name(), b.name());
  XrefNode named("Capture.Storage");
  EXPECT_STREQ(named.name(), "Capture.Storage");
  EXPECT_EQ(named.change_stamp(), 0);
  EXPECT_EQ(named.dependency_count(), 0);
  EXPECT_EQ(named.dependency(0), nullptr);
}

TEST(XrefNode, StampsFollowTheGlobalCounter) {
  XrefNode a, b;
  a.stamp();
  b.stamp();
  EXPECT_EQ(b.change_stamp(), a.change_stamp() + 1);
  EXPECT_EQ(XrefNode::change_counter(), b.change_stamp());
  a.stamp();
  EXPECT_GT(a.change_stamp(), b.change_stamp());
}

TEST(XrefNode, PropertyCarriesKeyAndIsStampedAtOnce) {
  XrefProperty p("PCIBus.BusSpeed", "66");
  EXPECT_STREQ(p.name(), "PCIBus.BusSpeed");
  EXPECT_STREQ(p.key(), "PCIBus.BusSpeed");
  EXPECT_STREQ(p.value(), "66");
  EXPECT_GT(p.change_stamp(), 0);
  const int before = p.change_stamp();
  p.set_value(nullptr);
  EXPECT_EQ(p.value(), nullptr);
  EXPECT_GT(p.change_stamp(), before);
}

TEST(XrefNode, BaseProgramAndRefreshDoNothing) {
  XrefProperty p("K", "V");
  const int before = p.change_stamp();
  p.refresh();
  EXPECT_EQ(p.change_stamp(), before);
  ErrorClass e = p.program();
  EXPECT_EQ(e.Error(), 0);
  EXPECT_EQ(e == VX_OK, 1);
}

}  // namespace
