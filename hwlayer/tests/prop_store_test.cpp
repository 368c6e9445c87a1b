/*
 * Exercises the property store through its public calls: text values under case-sensitive keys,
 * with a default table answering for keys that have no entry. Each test builds its own stores, so
 * entries, flags and file names never pass from one test to the next. Two tests write a file in
 * the test temp directory and delete it at the end. The name and number parsers are static calls,
 * driven by a table of cases and no store.
 */
#include <gtest/gtest.h>

#include <string>

#include "hwlayer/prop.h"

namespace {

// The table is handed over without a length, so the all-null row marks its end.
const prop_default_t kDefaults[] = {
    {"TestcardConfig.HostIF.Port", "OFFLINE", 2},
    {"Capture.Enabled", "TRUE", 0},
    {"PCIBus.BusSpeed", "33", 1},
    {nullptr, nullptr, 0},
};

// The empty name sits before the null one: it is a real entry with value 7, and only the null name
// ends the list.
const vx_param_stringlisttype kNames[] = {
    {"Disabled", 0}, {"Enabled", 1}, {"Auto", 2}, {"", 7}, {nullptr, 0}};

TEST(PropStore, SetGetAndDefaults) {
  Prop p;
  p.set_prop_default(kDefaults);
  EXPECT_STREQ(p.get("PCIBus.BusSpeed"), "33");
  // With 1 as second argument the default is not consulted, and no entry has been set yet.
  EXPECT_EQ(p._get("PCIBus.BusSpeed", 1), nullptr);
  EXPECT_EQ(p.get("pcibus.busspeed"), nullptr) << "keys are case-sensitive";
  EXPECT_EQ(p.modified(), 0);

  EXPECT_EQ(p.set("PCIBus.BusSpeed", "66"), 0);
  EXPECT_STREQ(p.get("PCIBus.BusSpeed"), "66");
  EXPECT_STREQ(p.get_default("PCIBus.BusSpeed"), "33");
  EXPECT_EQ(p.modified(), 1);

  p.set("Empty", nullptr);
  EXPECT_STREQ(p.get("Empty"), "") << "a null value stands for the empty text";
  EXPECT_EQ(p.get("Absent"), nullptr);
  EXPECT_EQ(p.get_default("Absent"), nullptr);
}

TEST(PropStore, SettingTheSameTextChangesNothing) {
  Prop p;
  p.set("A", "1");
  XrefProperty* a = p.giveprop("A");
  const int stamp = a->change_stamp();
  p.write(nullptr);  // no file name: only clears the modified flag
  EXPECT_EQ(p.modified(), 0);

  p.set("A", "1");
  EXPECT_EQ(p.modified(), 0);
  // An equal text must leave the stamp alone, or the nodes depending on this setting would be
  // programmed again for nothing.
  EXPECT_EQ(a->change_stamp(), stamp);

  p.set("A", "2");
  EXPECT_EQ(p.modified(), 1);
  EXPECT_GT(a->change_stamp(), stamp);
}

TEST(PropStore, EntriesKeepInsertionOrderAndGrowByChunks) {
  Prop p;
  for (int i = 0; i < 70; ++i) p.set(("K" + std::to_string(i)).c_str(), std::to_string(i).c_str());
  ASSERT_EQ(p.count(), 70);
  // Index i must still hold key Ki, so growing may neither reorder nor lose entries.
  for (int i = 0; i < 70; ++i) EXPECT_STREQ(p.entry(i)->key(), ("K" + std::to_string(i)).c_str());
  EXPECT_STREQ(p.get("K69"), "69");

  // Null means success here; an error text comes back only once the key is gone.
  EXPECT_EQ(p.remove("K1"), nullptr);
  EXPECT_STREQ(p.entry(1)->key(), "K2") << "removal closes the gap";
  EXPECT_STREQ(p.remove("K1"), "Property not found. Could not delete.");
  EXPECT_EQ(p.count(), 69);
}

TEST(PropStore, GivepropAppendsDefaultsWithoutMarkingModified) {
  Prop p;
  p.set_prop_default(kDefaults);
  // A key known only to the default table becomes a real entry when asked for, hence the count of
  // 1. Asking again must answer the same node, since graph nodes keep plain pointers to their
  // dependencies.
  XrefProperty* port = p.giveprop("TestcardConfig.HostIF.Port");
  ASSERT_NE(port, nullptr);
  EXPECT_STREQ(port->value(), "OFFLINE");
  EXPECT_STREQ(port->key(), "TestcardConfig.HostIF.Port");
  EXPECT_EQ(p.count(), 1);
  EXPECT_EQ(p.modified(), 0);
  EXPECT_EQ(p.giveprop("TestcardConfig.HostIF.Port"), port);
  EXPECT_EQ(p.giveprop("Nowhere"), nullptr);
  EXPECT_EQ(p.count(), 1);
}

TEST(PropStore, RemoveAllKeepsFlagsAndDefaults) {
  const std::string path = ::testing::TempDir() + "remove_all.ini";
  Prop p;
  p.set_prop_default(kDefaults);
  // The write gives the store its file name. Writeback is off again before the last set, so that
  // change stays unsaved and remove_all meets both a name and a raised modified flag.
  p.writeback(1);
  p.write(path.c_str());
  p.set("A", "1");
  p.writeback(0);
  p.set("A", "2");
  p.remove_all();
  EXPECT_EQ(p.count(), 0);
  EXPECT_EQ(p.filename(), nullptr);
  EXPECT_EQ(p.modified(), 1);
  EXPECT_STREQ(p.get("PCIBus.BusSpeed"), "33");
  std::remove(path.c_str());
}

TEST(PropStore, IsTrue) {
  Prop p;
  p.set_prop_default(kDefaults);
  // The true words are tried in mixed case; a leading blank is enough to make TRUE false.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"y", 1},     {"Yes", 1}, {"TRUE", 1}, {"true", 1}, {"1", 1},
               {"FALSE", 0}, {"on", 0},  {"0", 0},    {"", 0},     {" TRUE", 0}};
  for (const auto& c : cases) {
    p.set("B", c.value);
    EXPECT_EQ(p.is_true("B"), c.expected) << c.value;
  }
  EXPECT_EQ(p.is_true("Absent"), 0);
  EXPECT_EQ(p.is_true("Capture.Enabled"), 1) << "falls back to the default";
}

TEST(PropStore, NumbersAreStoredAsHex) {
  Prop p;
  p._set("N", 255u);
  EXPECT_STREQ(p.get("N"), "ff\\h");
  // A literal 0 is an int, so it must reach the number form and not be taken for a null text.
  p._set("N", 0);
  EXPECT_STREQ(p.get("N"), "0\\h");
  p._set("N", -1);
  EXPECT_STREQ(p.get("N"), "ffffffff\\h") << "32-bit pattern of a negative int";
  p._set("T", "text");
  EXPECT_STREQ(p.get("T"), "text");
}

TEST(PropStore, CopiesAreDeep) {
  Prop a;
  a.set_prop_default(kDefaults);
  a.set("X", "1");
  Prop b(a);
  b.set("X", "2");
  b.set("Y", "3");
  EXPECT_STREQ(a.get("X"), "1");
  EXPECT_EQ(a.get("Y"), nullptr);
  EXPECT_STREQ(b.get("PCIBus.BusSpeed"), "33") << "the default table is shared";
  Prop c;
  c = b;
  // Emptying the source after the assignment shows that c holds entries of its own.
  b.remove_all();
  EXPECT_STREQ(c.get("X"), "2");
  EXPECT_STREQ(c.get("Y"), "3");
}

TEST(PropStore, Str2valReadsNamesAndNumbers) {
  const struct {
    const vx_param_stringlisttype* list;
    const char* text;
    uint32_t value;
    bool ok;
  } cases[] = {
      {kNames, "ena", 1, true},  // prefix, any case
      {kNames, "AUTO", 2, true},
      {kNames, "", 7, true},  // empty text matches only the empty name
      {nullptr, "ff\\h", 255, true},
      {nullptr, "ff/h", 255, true},
      {nullptr, "101/b", 5, true},
      {nullptr, "101\\b", 5, true},
      {nullptr, "0x1F", 31, true},
      {nullptr, "017", 15, true},  // leading zero: octal
      {nullptr, "42", 42, true},
      {kNames, "12", 12, true},  // no name matches: a number
      {nullptr, "xyz", 0, false},
      {kNames, "xyz", 0, false},
      {nullptr, "", 0, false},
  };
  for (const auto& c : cases) {
    // Starting at 99 proves that a failed lookup also writes its output: the failing cases expect
    // 0.
    uint32_t v = 99;
    const char* err = Prop::str2val(c.list, c.text, v);
    if (c.ok) {
      EXPECT_EQ(err, nullptr) << c.text;
    } else {
      EXPECT_STREQ(err, "Prop::str2val: String Not Found") << c.text;
    }
    EXPECT_EQ(v, c.value) << c.text;
  }
  uint32_t v = 5;
  // Null text counts as 0 without an error, unlike empty text, which fails when no name matches
  // it.
  EXPECT_EQ(Prop::str2val(nullptr, nullptr, v), nullptr);
  EXPECT_EQ(v, 0u);
}

TEST(PropStore, Val2str) {
  EXPECT_STREQ(Prop::val2str(kNames, 1), "Enabled");
  EXPECT_EQ(Prop::val2str(kNames, 9), nullptr);
  EXPECT_EQ(Prop::val2str(nullptr, 1), nullptr);
}

TEST(PropStore, WritebackSavesOnEverySet) {
  const std::string path = ::testing::TempDir() + "writeback.ini";
  Prop p;
  p.write(path.c_str());
  p.writeback(1);
  EXPECT_EQ(p.set("A", "1"), 0);
  // A second store reads the file, so the value can only have come from disk.
  Prop q;
  ASSERT_EQ(q.read(path.c_str()), 0);
  EXPECT_STREQ(q.get("A"), "1");
  std::remove(path.c_str());
}

}  // namespace
