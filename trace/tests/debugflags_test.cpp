/*
 * Checks how option names toggle bits of the global dbg_flag and where debug lines go. set_dbg
 * flips the bits of the option it finds, and debug_line prints only if its bit is set in the flag.
 * Output goes to the callback given to la_dll_init, or to standard error after a null one.
 */
#include "trace/debugflags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "trace/debug_line.h"

namespace {

// Saves and restores the global flag around each test, so that the test of its starting value
// holds in any order.
class SetDbg : public testing::Test {
 protected:
  void SetUp() override { saved_ = dbg_flag; }
  void TearDown() override { dbg_flag = saved_; }

 private:
  uint32_t saved_ = 0;
};

TEST_F(SetDbg, StartsWithTopBitOnly) { EXPECT_EQ(dbg_flag, 0x80000000u); }

// Global because the callback is a plain function pointer and cannot carry a target of its own.
std::vector<std::string> host_lines;
void host_text(const char* text) { host_lines.push_back(text); }

TEST_F(SetDbg, DebugLinesOfASetBitGoToTheHostTextCallback) {
  host_lines.clear();
  la_dll_init(host_text);
  dbg_flag = 0x8000;
  debug_line(0x8000, "calling invasm...");
  debug_line(0x200, "not this one");
  testing::internal::CaptureStderr();
  // Ends the redirection, which would otherwise outlast this test.
  la_dll_init(nullptr);
  debug_line(0x8000, "to standard error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to standard error\n");
  EXPECT_EQ(host_lines, std::vector<std::string>{"calling invasm...\n"});
}

// Case is ignored and the first name starting with the text wins: "la" toggles 0x8000, while "lab"
// fits only a later entry, 0x200.
TEST_F(SetDbg, PrefixPicksFirstOptionInTableOrder) {
  struct Case {
    const char* option;
    uint32_t bit;
  };
  const Case cases[] = {
      {"LA", 0x8000}, {"la", 0x8000},      {"l", 0x8000}, {"lab", 0x200},    {"LaB", 0x200},
      {"a", 0x100},   {"al", 0xFFFFFFFFu}, {"", 0x1},     {"set", 0x1},      {"s", 0x1},
      {"sh", 0x4},    {"c", 0x8},          {"cl", 0x20},  {"x", 0x400},      {"xr", 0x2000},
      {"f", 0x800},   {"fs", 0x1000},      {"P", 0x2},    {"mkmap", 0x4000}, {"h", 0x80},
      {"exec", 0x10}, {"op", 0x40},
  };
  for (const Case& c : cases) {
    dbg_flag = 0x80000000u;
    set_dbg(c.option);
    EXPECT_EQ(dbg_flag, 0x80000000u ^ c.bit) << "option '" << c.option << "'";
    // The bits are flipped, not set, so a second call restores the flag.
    set_dbg(c.option);
    EXPECT_EQ(dbg_flag, 0x80000000u) << "twice '" << c.option << "'";
  }
}

// The top bit flips too.
TEST_F(SetDbg, AllInvertsEveryBit) {
  dbg_flag = 0x80008001u;
  set_dbg("all");
  EXPECT_EQ(dbg_flag, 0x7FFF7FFEu);
}

TEST_F(SetDbg, NullActsAsEmpty) {
  dbg_flag = 0;
  set_dbg(nullptr);
  EXPECT_EQ(dbg_flag, 0x1u);
}

TEST_F(SetDbg, UnknownOptionIsReportedAndChangesNothing) {
  // Longer than any name it starts with, or starting none.
  for (const char* option : {"foo", "lax", "settings", "alls"}) {
    dbg_flag = 0x80000000u;
    testing::internal::CaptureStderr();
    set_dbg(option);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "unknown debug option: '" + std::string(option) + "'\n");
    EXPECT_EQ(dbg_flag, 0x80000000u) << option;
  }
}

}  // namespace
