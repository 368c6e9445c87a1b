/*
 * Tests the settings graph: node names, change stamps, and the make-like update that programs
 * nodes whose dependencies are as new as they are. Stamps come from a counter shared by the whole
 * process, so the tests compare stamps with each other and expect no absolute value except 0 for a
 * node never stamped. The graph tests link small nodes that append their names to a shared log,
 * and the log then shows which nodes were programmed and in what order.
 */
#include "hwlayer/xrefnode.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(XrefNode, UnnamedNodesAreNamedAfterTheirAddress) {
  XrefNode a, b;
  // Short addresses are padded to eight digits and longer ones keep all of theirs: 0x1a2b gives
  // @00001a2b.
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
  // Exactly one apart, because nothing else takes a stamp between the two calls.
  EXPECT_EQ(b.change_stamp(), a.change_stamp() + 1);
  EXPECT_EQ(XrefNode::change_counter(), b.change_stamp());
  a.stamp();
  EXPECT_GT(a.change_stamp(), b.change_stamp());
}

TEST(XrefNode, PropertyCarriesKeyAndIsStampedAtOnce) {
  // The constructor goes through set_value, so a property has a stamp from the start, while a
  // plain node begins at 0.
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

namespace {

// Logs its programs; fails them while fail is set.
class LoggingNode : public XrefNode {
 public:
  LoggingNode(const char* name, std::string* log) : XrefNode(name), log_(log) {}
  ErrorClass program() override {
    *log_ += std::string(name()) + " ";
    // The name is logged before the outcome is decided, so a failed attempt shows in the log as
    // well.
    ErrorClass err;
    if (fail) err = "program failed";
    return err;
  }
  bool fail = false;

 private:
  // Not owned: the test's string must outlive the node.
  std::string* log_;
};

// Re-stamps itself on every look, like a card that keeps reporting resets.
class RestampingNode : public XrefNode {
 public:
  // A stamp taken here is seen by the update in progress, which compares the value refreshed_stamp
  // answers.
  void refresh() override { stamp(); }
};

TEST(XrefGraph, UpdateProgramsOnlyWhatIsOutOfDate) {
  std::string log;
  XrefProperty setting("Meas0.StdSetting", "PCI Utilization");
  LoggingNode seq("seq", &log), run("run", &log), lone("lone", &log);
  EXPECT_FALSE(seq.add_dependency(&setting).Error());
  EXPECT_FALSE(run.add_dependency(&seq).Error());

  // New nodes have stamp 0: everything on the path is programmed, in
  // dependency order; a node without dependencies never is.
  EXPECT_FALSE(run.update().Error());
  EXPECT_FALSE(lone.update().Error());
  EXPECT_EQ(log, "seq run ");
  // Dependencies are updated first and each success takes the next stamp: with setting at n, seq
  // gets n+1 and run n+2.
  EXPECT_GT(run.change_stamp(), seq.change_stamp());
  EXPECT_GT(seq.change_stamp(), setting.change_stamp());

  log.clear();
  EXPECT_FALSE(run.update().Error());
  EXPECT_EQ(log, "") << "nothing changed";

  log.clear();
  // With run back at 0, seq counts as newer and run is due; seq itself is still later than setting
  // and is left alone.
  run.clear_stamp();
  EXPECT_FALSE(run.update().Error());
  EXPECT_EQ(log, "run ");

  log.clear();
  // The new value stamps setting past seq, and the stamp seq then takes puts run out of date in
  // turn.
  setting.set_value("PCI Throughput");
  EXPECT_FALSE(run.update().Error());
  EXPECT_EQ(log, "seq run ");
}

TEST(XrefGraph, FailedProgramKeepsTheStampAndEndsTheUpdate) {
  std::string log;
  XrefProperty setting("K", "V");
  LoggingNode seq("seq", &log), run("run", &log);
  EXPECT_FALSE(seq.add_dependency(&setting).Error());
  EXPECT_FALSE(run.add_dependency(&seq).Error());
  seq.fail = true;
  // The error from seq returns before run is judged, so run is neither programmed nor stamped.
  ErrorClass err = run.update();
  EXPECT_STREQ(err.ErrStr(), "program failed");
  EXPECT_EQ(log, "seq ");
  // Only a successful program stamps a node; staying at 0 is what makes the next update try again.
  EXPECT_EQ(seq.change_stamp(), 0);
  EXPECT_EQ(run.change_stamp(), 0);

  log.clear();
  seq.fail = false;
  EXPECT_FALSE(run.update().Error());
  EXPECT_EQ(log, "seq run ") << "the failed node is tried again";
}

TEST(XrefGraph, ANewNodeRefreshesEveryDependencyBeforeItIsProgrammed) {
  std::string log;
  XrefProperty setting("K", "V");
  RestampingNode reset;
  LoggingNode seq("seq", &log);
  // The order matters: setting alone already makes seq due, so a loop that stopped at the first
  // newer dependency would never refresh reset.
  EXPECT_FALSE(seq.add_dependency(&setting).Error());
  EXPECT_FALSE(seq.add_dependency(&reset).Error());
  EXPECT_FALSE(seq.update().Error());
  EXPECT_GT(reset.change_stamp(), 0) << "the last dependency had its look too";
  EXPECT_GT(seq.change_stamp(), reset.change_stamp());
}

TEST(XrefGraph, RefreshCanForceReprogramming) {
  std::string log;
  RestampingNode reset;
  LoggingNode seq("seq", &log);
  EXPECT_FALSE(seq.add_dependency(&reset).Error());
  EXPECT_FALSE(seq.update().Error());
  // Each look moves reset past the stamp seq took last, so seq is due on both updates.
  EXPECT_FALSE(seq.update().Error());
  EXPECT_EQ(log, "seq seq ");
  const int before = reset.change_stamp();
  EXPECT_GT(reset.refreshed_stamp(), before);
}

TEST(XrefGraph, ThirtyThirdDependencyIsRefused) {
  XrefNode node("full");
  // One node more than the list holds, so the last one must be turned away.
  XrefNode deps[XrefNode::kMaxDependencies + 1];
  for (int i = 0; i < XrefNode::kMaxDependencies; ++i)
    EXPECT_FALSE(node.add_dependency(&deps[i]).Error()) << i;
  ErrorClass err = node.add_dependency(&deps[XrefNode::kMaxDependencies]);
  EXPECT_STREQ(err.ErrStr(), "The settings graph node full cannot take more dependencies.");
  EXPECT_EQ(node.dependency_count(), XrefNode::kMaxDependencies);
  EXPECT_EQ(node.dependency(XrefNode::kMaxDependencies - 1), &deps[XrefNode::kMaxDependencies - 1]);
}

TEST(XrefGraph, MissingNodeIsRefused) {
  XrefNode node("counter");
  ErrorClass err = node.add_dependency(nullptr);
  EXPECT_STREQ(err.ErrStr(), "The settings graph node counter cannot depend on a missing node.");
  EXPECT_EQ(node.dependency_count(), 0);
  // The refused null was not stored, so the update has nothing to follow.
  EXPECT_FALSE(node.update().Error());
}

TEST(XrefGraph, CycleEndsTheUpdateWithAnError) {
  std::string log;
  LoggingNode a("a", &log), b("b", &log), self("self", &log);
  EXPECT_FALSE(a.add_dependency(&b).Error());
  EXPECT_FALSE(b.add_dependency(&a).Error());
  EXPECT_FALSE(self.add_dependency(&self).Error());
  // The update goes from a to b and back to a, whose updating flag is still set. That error
  // travels out before any node is programmed, so the log stays empty.
  EXPECT_STREQ(a.update().ErrStr(), "The settings graph node a depends on itself.");
  EXPECT_STREQ(self.update().ErrStr(), "The settings graph node self depends on itself.");
  EXPECT_EQ(log, "");

  // Shared dependencies are no cycle.
  LoggingNode top("top", &log), left("left", &log), right("right", &log);
  // Both left and right reach setting, but its updating flag is cleared when the first visit
  // returns, so the second is not taken for a cycle.
  XrefProperty setting("K", "V");
  EXPECT_FALSE(left.add_dependency(&setting).Error());
  EXPECT_FALSE(right.add_dependency(&setting).Error());
  EXPECT_FALSE(top.add_dependency(&left).Error());
  EXPECT_FALSE(top.add_dependency(&right).Error());
  EXPECT_FALSE(top.update().Error());
  EXPECT_EQ(log, "left right top ");
}

}  // namespace
