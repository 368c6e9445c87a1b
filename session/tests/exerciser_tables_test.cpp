/*
 * Tests the session's table view of the exerciser memories on the simulated card. SetTableRows
 * gives a memory its rows, GetTableRowCols reports the shape, GetTableParam describes a column,
 * and SetTableData and GetTableData write and read one cell by value or by name. The calls answer
 * null on success and an error text otherwise. The last test follows an error from a failed table
 * call into the start and stop of the exerciser.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "session/tests/session_fixture.h"

namespace {

// The cast lets the tests pass plain numbers, including ones that name no memory.
vx_ememtype memory(int m) { return static_cast<vx_ememtype>(m); }

class ExerciserTables : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s_ = open();
  }
  std::unique_ptr<Vornclass> s_;
};

TEST_F(ExerciserTables, UnknownMemoryIsRefused) {
  // One number on each side of the known memories, so both ends of the check are covered.
  for (int m : {VX_EMEM_RTBEH + 1, -1}) {
    int32_t n = 0;
    char name[VRN_TABLE_NAME_SIZE];
    char text[VRN_TABLE_TEXT_SIZE];
    EXPECT_STREQ(s_->GetTableRowCols(memory(m), &n, &n), "Fatal ERROR: Memory unknown !");
    EXPECT_STREQ(s_->SetTableRows(memory(m), 1), "ERROR: Memory unknown !");
    EXPECT_STREQ(s_->GetTableParam(memory(m), 1, name, &n, &n, &n, nullptr),
                 "ERROR: Memory unknown !");
    EXPECT_STREQ(s_->GetTableData(memory(m), 1, 1, &n, text), "ERROR: Memory unknown !");
    EXPECT_STREQ(s_->SetTableData(memory(m), 1, 1, 0, nullptr), "ERROR: Memory unknown !");
  }
}

TEST_F(ExerciserTables, ShapeOfEachMemory) {
  const struct {
    int memory;
    int32_t columns;
  } cases[] = {
      {VX_EMEM_RIBLK, 14}, {VX_EMEM_RIBEH, 10}, {VX_EMEM_CTBEH, 9},
      {VX_EMEM_CIBEH, 17}, {VX_EMEM_RTBEH, 7},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(s_->SetTableRows(memory(c.memory), 3), nullptr) << c.memory;
    int32_t lines = 0, columns = 0;
    ASSERT_EQ(s_->GetTableRowCols(memory(c.memory), &lines, &columns), nullptr) << c.memory;
    EXPECT_EQ(lines, 3) << c.memory;
    EXPECT_EQ(columns, c.columns) << c.memory;
    // Both outputs are optional; null pointers are accepted.
    EXPECT_EQ(s_->GetTableRowCols(memory(c.memory), nullptr, nullptr), nullptr);
    // Columns count from 1; one past the last is the card's refusal.
    EXPECT_EQ(
        s_->GetTableParam(memory(c.memory), columns, nullptr, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_NE(s_->GetTableParam(memory(c.memory), columns + 1, nullptr, nullptr, nullptr, nullptr,
                                nullptr),
              nullptr);
  }
}

// Row 1 and column 1 are valid, so each call has one bad argument. 0 is below the first index, and
// INT32_MIN would overflow if 1 were taken from it before the check.
TEST_F(ExerciserTables, ExtremeRowsAndColumnsAreRefused) {
  ASSERT_EQ(s_->SetTableRows(memory(0), 2), nullptr);
  int32_t n = 0;
  char text[VRN_TABLE_TEXT_SIZE];
  for (int32_t i : {INT32_MIN, 0, INT32_MAX}) {
    EXPECT_NE(s_->GetTableParam(memory(0), i, nullptr, &n, &n, &n, nullptr), nullptr) << i;
    EXPECT_NE(s_->GetTableData(memory(0), 1, i, &n, text), nullptr) << i;
    EXPECT_NE(s_->GetTableData(memory(0), i, 1, &n, text), nullptr) << i;
    EXPECT_NE(s_->SetTableData(memory(0), 1, i, 0, nullptr), nullptr) << i;
    EXPECT_NE(s_->SetTableData(memory(0), i, 1, 0, nullptr), nullptr) << i;
  }
}

TEST_F(ExerciserTables, CellsByValueAndByName) {
  // Requester block memory, column 3 is the bus command (value names).
  ASSERT_EQ(s_->SetTableRows(memory(0), 2), nullptr);
  char name[VRN_TABLE_NAME_SIZE] = {};
  char values[VX_VALUELIST_SIZE] = {};
  int32_t kind = 0, minimum = -1, maximum = -1;
  ASSERT_EQ(s_->GetTableParam(memory(0), 3, name, &kind, &minimum, &maximum, values), nullptr);
  // Kind 6 comes with a list of value names separated by semicolons, the first of which belongs to
  // the minimum value.
  EXPECT_EQ(kind, 6);
  EXPECT_NE(std::string(values).find(';'), std::string::npos) << values;
  const std::string first_name = std::string(values).substr(0, std::string(values).find(';'));

  // By value in row 2, read back as value and name.
  ASSERT_EQ(s_->SetTableData(memory(0), 2, 3, static_cast<int32_t>(minimum), nullptr), nullptr);
  int32_t value = -1;
  // Preset so that a call which leaves the text alone would fail the comparison.
  char text[VRN_TABLE_TEXT_SIZE] = "x";
  ASSERT_EQ(s_->GetTableData(memory(0), 2, 3, &value, text), nullptr);
  EXPECT_EQ(value, minimum);
  EXPECT_EQ(text, first_name);

  // Every name of the column reads back whole, the longest bus command names too.
  size_t longest = 0;
  // Walks the list without changing it. For "A;BC" the names start at 0 and 2; after the last one,
  // at becomes 5, past the length of 4, and the loop ends.
  for (size_t at = 0, end = 0; at <= std::strlen(values); at = end + 1) {
    end = std::string(values).find(';', at);
    if (end == std::string::npos) end = std::strlen(values);
    const std::string each = std::string(values).substr(at, end - at);
    longest = std::max(longest, each.size());
    ASSERT_EQ(s_->SetTableData(memory(0), 2, 3, 0, each.c_str()), nullptr) << each;
    ASSERT_EQ(s_->GetTableData(memory(0), 2, 3, &value, text), nullptr) << each;
    EXPECT_EQ(text, each);
  }
  // Guards the test itself: without a name of at least 10 characters, the loop would prove nothing
  // about long ones.
  EXPECT_GE(longest, 10u) << values;

  // By name: the text wins over the value.
  ASSERT_EQ(s_->SetTableData(memory(0), 1, 3, 12345, first_name.c_str()), nullptr);
  ASSERT_EQ(s_->GetTableData(memory(0), 1, 3, &value, nullptr), nullptr);
  EXPECT_EQ(value, minimum);

  // A name the column does not know writes nothing.
  ASSERT_EQ(s_->SetTableData(memory(0), 1, 3, 0, nullptr), nullptr);
  ASSERT_EQ(s_->GetTableData(memory(0), 1, 3, &value, nullptr), nullptr);
  // The value is read from the card instead of assumed, so the check after the refused name
  // compares with what the cell really held.
  const int32_t before = value;
  EXPECT_NE(s_->SetTableData(memory(0), 1, 3, 0, "NO_SUCH_COMMAND"), nullptr);
  ASSERT_EQ(s_->GetTableData(memory(0), 1, 3, &value, nullptr), nullptr);
  EXPECT_EQ(value, before);

  // A number column: kind 2, and no text for its values.
  ASSERT_EQ(s_->GetTableParam(memory(0), 6, name, &kind, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(kind, 2);
  EXPECT_STREQ(name, "numbytes");
  ASSERT_EQ(s_->SetTableData(memory(0), 1, 6, 64, nullptr), nullptr);
  // text still holds a command name from the loop above, so the empty result shows that the call
  // clears it.
  ASSERT_EQ(s_->GetTableData(memory(0), 1, 6, &value, text), nullptr);
  EXPECT_EQ(value, 64);
  EXPECT_STREQ(text, "");
}

TEST_F(ExerciserTables, StartCheckAndCompilerError) {
  // The failed table call leaves an error pending. stop_exe reports it, and start_exe with command
  // 0 answers the same text, yet still clears the compiler error.
  cardsim_fault("VornXRIGenSet", VX_ERR_RANGE);
  ASSERT_NE(s_->SetTableRows(memory(0), 2), nullptr);
  const std::string pending = s_->stop_exe();
  s_->set_compiler_err("line 3: syntax");
  EXPECT_EQ(s_->start_exe(static_cast<ExerciserCommand>(0)), pending);
  const char* compiler = nullptr;
  EXPECT_EQ(s_->get_compiler_err(&compiler), nullptr);
  EXPECT_STREQ(compiler, "") << "every start clears it";
  // Command 3 is answered with null despite the earlier error, and stop_exe has nothing left to
  // report afterwards.
  EXPECT_EQ(s_->start_exe(static_cast<ExerciserCommand>(3)), nullptr);
  EXPECT_EQ(s_->stop_exe(), nullptr);
}

}  // namespace
