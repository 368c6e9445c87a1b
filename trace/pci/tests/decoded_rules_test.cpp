/*
 * Checks the protocol rules that the listings report, from both sides: generated traces must break
 * none, and a trace broken on purpose must show its rule at the right line. The second test works
 * from a table of cases, each naming a base script and the signal patches that break it. A case is
 * scripted, patched and analysed, then read through the bus-cycle listing and, for most rules,
 * through the transaction listing too. Line numbers in the table depend on the scripts, so a
 * change to a script moves them.
 */
#include "trace/pci/tests/decoded_fixture.h"

namespace {

class DecodedRules : public DecodedTest {};

// Prints the found rules for failure messages, one line of text per trace line, such as "5: 3 32".
std::string show(const std::map<uint32_t, std::set<int>>& found) {
  std::string s;
  for (const auto& [line, numbers] : found) {
    s += std::to_string(line) + ":";
    for (int n : numbers) s += " " + std::to_string(n);
    s += "\n";
  }
  return s;
}

TEST_F(DecodedRules, GeneratedTracesBreakNoRule) {
  for (const char* board : {"T4471B", "T4472B", "T4483A", "T4472A"}) {
    SCOPED_TRACE(board);
    open(board);
    for (uint32_t seed : {5u, 6u}) {
      for (bool performance : {false, true}) {
        ASSERT_EQ(cardasim_trace_generate(handle(), 4096, 100, seed, performance), B_OK);
        analyzer(performance ? 8 : 0);
        std::map<uint32_t, std::set<int>> found;
        // Chunks that start inside transactions.
        for (uint32_t first = 0; first < lines(); first += 1000) {
          // Both listings write into one map, and a later result for a line replaces an earlier
          // one. That is enough here, since any entry at all fails the test.
          for (auto& [line, n] : rules(bus_cycles(first, 1000), first)) found[line] = n;
          for (auto& [line, n] : rules(transactions(first, 1000), first)) found[line] = n;
        }
        EXPECT_TRUE(found.empty())
            << seed << (performance ? " performance\n" : "\n") << show(found);
      }
    }
    // The analyzer works on the open card, so it goes before the card is closed and the next board
    // is opened.
    la_.reset();
    hw_.CloseVorn();
  }
}

struct Patch {
  uint32_t line;
  b_sigkind kind;
  uint32_t value;
};

// The scripts of the rule cases, by name.
std::vector<cardasim_step> rule_script(const std::string& name) {
  cardasim_step x = xact(6, 3, 0x1000);
  if (name == "base") {
    // 2 read, 3 turnaround, 4-6 data; 9 wide write, 10-12 data; 15 I/O
    // read, 16 wait, 17 data.
    cardasim_step w = xact(7, 3, 0x1000);
    w.transaction.wide = true;
    return {idle(2), x, idle(1), w, idle(1), xact(2, 1, 0x2001)};
  }
  if (name == "dual") {
    // 2 and 3 address, 4 decode wait, 5 data.
    x = xact(6, 1, 0x100001000ull);
    x.transaction.decode = 2;
    x.transaction.wide = true;
    return {idle(2), x, idle(1)};
  }
  if (name == "waits") {
    // 2 address, 3 turnaround, 4 and 5 waits, 6 data; 20 waits: 3 to 23.
    x.transaction.waits = name == "waits" ? 2 : 20;
  }
  if (name == "long waits") x.transaction.waits = 20;
  if (name == "master waits") {
    // 2 address, 3 data, 4-13 master waits, 14 data.
    x = xact(7, 2, 0x1000);
    x.transaction.master_waits = 10;
  }
  if (name == "special") x = xact(1, 1, 0);
  if (name == "reserved") x = xact(4, 1, 0x1000);
  if (name == "odd burst") x = xact(6, 3, 0x1001);
  if (name == "invalidate") x = xact(15, 4, 0x1000);
  // The address 1004 is not at the start of a cache line, unlike the 1000 of the script above.
  if (name == "unaligned invalidate") x = xact(15, 4, 0x1004);
  if (name == "interrupt") {
    cardasim_step i;
    i.kind = cardasim_step::interrupt;
    i.lines = 1;
    // 0 address, 1 turnaround, 2 data; INTA# from line 3.
    return {xact(6, 1, 0x1000), i, idle(4)};
  }
  return {idle(2), x, idle(2)};
}

TEST_F(DecodedRules, EachBrokenRuleIsShownAtItsLine) {
  // The line is where the rule must show, and the earliest line where it may. Cases without
  // patches break their rule by the script alone.
  struct Case {
    int rule;
    const char* script;
    uint32_t line;
    std::vector<Patch> patches;
  };
  // A line out of sync before the first idle line lets every machine start.
  const Patch sync{0, B_SIG_BSTATE, 0};
  // clang-format off
  const Case cases[] = {
      {0,  "base", 5,   {{4, B_SIG_STOP, 0}}},
      {1,  "base", 7,   {{7, B_SIG_FRAME, 0}}},
      {2,  "base", 2,   {{2, B_SIG_IRDY, 0}}},
      {3,  "base", 5,   {{5, B_SIG_FRAME, 1}, {5, B_SIG_IRDY, 1}}},
      {4,  "base", 7,   {{7, B_SIG_IRDY, 0}}},
      {5,  "base", 1,   {{1, B_SIG_IRDY, 0}}},
      {52, "dual", 3,   {{3, B_SIG_IRDY, 0}}},
      {6,  "base", 4,   {sync, {4, B_SIG_IRDY, 1}}},
      {7,  "special", 3, {}},
      {8,  "base", 8,   {sync, {8, B_SIG_DEVSEL, 0}}},
      {9,  "base", 5,   {sync, {5, B_SIG_DEVSEL, 1}}},
      {10, "base", 7,   {sync, {7, B_SIG_DEVSEL, 0}}},
      {11, "base", 4,   {{4, B_SIG_DEVSEL, 1}}},
      {12, "base", 3,   {{3, B_SIG_TRDY, 0}}},
      {13, "base", 5,   {{4, B_SIG_IRDY, 1}, {5, B_SIG_TRDY, 1}}},
      {14, "base", 3,   {{3, B_SIG_STOP, 0}, {3, B_SIG_DEVSEL, 1}}},
      {15, "base", 4,   {{3, B_SIG_STOP, 0}}},
      {16, "base", 4,   {{3, B_SIG_STOP, 0}, {4, B_SIG_STOP, 0}}},
      {17, "base", 1,   {sync, {1, B_SIG_LOCK, 0}}},
      {18, "dual", 3,   {sync, {3, B_SIG_LOCK, 0}}},
      {19, "dual", 4,   {sync, {3, B_SIG_LOCK, 0}, {4, B_SIG_LOCK, 0}, {4, B_SIG_FRAME, 1},
                         {4, B_SIG_IRDY, 1}}},
      {20, "base", 5,   {{4, B_SIG_SBO, 0}, {5, B_SIG_SDONE, 0}}},
      {21, "base", 4,   {{4, B_SIG_SBO, 0}}},
      {22, "base", 4,   {{4, B_SIG_PERR, 0}}},
      {23, "base", 2,   {{2, B_SIG_AD32, 0x1004}}},
      {24, "base", 6,   {{5, B_SIG_CBE3_0, 1}, {6, B_SIG_PROTERR, 1}}},
      {25, "base", 13,  {{13, B_SIG_REQ64, 0}}},
      {26, "base", 13,  {{13, B_SIG_ACK64, 0}}},
      {27, "base", 16,  {{16, B_SIG_NO64, 0}}},
      {28, "base", 4,   {{4, B_SIG_ACK64, 0}}},
      {32, "base", 4,   {{4, B_SIG_CBE3_0, 1}}},
      {33, "base", 9,   {{9, B_SIG_AD64, 1}}},
      {34, "base", 12,  {{11, B_SIG_CBE7_4, 1}, {12, B_SIG_PROTERR, 1}}},
      {35, "base", 10,  {{10, B_SIG_CBE7_4, 1}}},
      {36, "base", 4,   {{3, B_SIG_FRAME, 1}, {3, B_SIG_DEVSEL, 1}, {4, B_SIG_IRDY, 1},
                         {4, B_SIG_DEVSEL, 1}}},
      {37, "base", 16,  {{16, B_SIG_CBE3_0, 0xE}}},
      {38, "dual", 3,   {{3, B_SIG_AD32, 0}}},
      {39, "reserved", 2, {}},
      {40, "dual", 3,   {{3, B_SIG_CBE3_0, 13}}},
      {41, "waits", 5,  {{5, B_SIG_CBE3_0, 5}}},
      {42, "interrupt", 5, {{5, B_SIG_INTA, 1}}},
      {43, "odd burst", 5, {}},
      {46, "dual", 3,   {{3, B_SIG_AD64, 7}}},
      {47, "dual", 3,   {{3, B_SIG_CBE7_4, 7}}},
      {48, "invalidate", 3, {{3, B_SIG_BURST, 2}}},
      {49, "unaligned invalidate", 2, {}},
      {50, "long waits", 18, {}},
      {51, "master waits", 12, {}},
  };
  // clang-format on
  open("T4472B");
  for (const Case& c : cases) {
    SCOPED_TRACE("rule " + std::to_string(c.rule) + " in " + c.script);
    script(rule_script(c.script));
    // The patches go onto the trace just scripted and before the analyzer reads it; the next
    // case's script replaces the trace, so nothing carries over.
    for (const Patch& p : c.patches)
      ASSERT_EQ(cardasim_trace_patch(handle(), p.line, p.kind, p.value), B_OK);
    analyzer();
    const auto found = rules(bus_cycles(0, lines()));
    EXPECT_TRUE(found.count(c.line) && found.at(c.line).count(c.rule)) << show(found);
    // A broken rule may show again on later lines, and a patch may break other rules as well. What
    // must not happen is that the tested rule shows too early.
    for (const auto& [line, numbers] : found)
      EXPECT_TRUE(line >= c.line || !numbers.count(c.rule)) << "before its line at " << line;
    // In the transaction listing, in the row that covers the line. Rule 5
    // breaks before the first row; a transaction row resynchronises at its
    // address phase, after which M4 and M11 (rules 6, 18, 19) do not start.
    if (c.rule == 5 || c.rule == 6 || c.rule == 18 || c.rule == 19) continue;
    const auto rows = transactions(0, lines());
    uint32_t covering = c.line;
    while (covering > 0 && rows[covering].empty()) --covering;
    const auto in_rows = rules(rows);
    EXPECT_TRUE(in_rows.count(covering) && in_rows.at(covering).count(c.rule))
        << "row " << covering << "\n"
        << show(in_rows);
  }
}

}  // namespace
