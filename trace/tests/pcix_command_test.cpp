/*
 * Checks two lookups on PCI-X codes: the kind of a bus command, and the observer code of a
 * termination, each with values outside the valid range.
 */
#include "trace/pcix_command.h"

#include <gtest/gtest.h>

namespace {

TEST(PcixCommandKind, ClassifiesEveryCommand) {
  const int expected[16] = {
      PCIX_KIND_DWORD, PCIX_KIND_DWORD, PCIX_KIND_DWORD, PCIX_KIND_DWORD,  // 0-3
      PCIX_KIND_OTHER, PCIX_KIND_OTHER, PCIX_KIND_DWORD, PCIX_KIND_BURST,  // 4-7
      PCIX_KIND_BURST, PCIX_KIND_BURST, PCIX_KIND_DWORD, PCIX_KIND_DWORD,  // 8-11
      PCIX_KIND_BURST, PCIX_KIND_OTHER, PCIX_KIND_BURST, PCIX_KIND_BURST,  // 12-15
  };
  for (int command = 0; command < 16; ++command) {
    EXPECT_EQ(pcix_command_kind(command), expected[command]) << command;
  }
  // Commands have 4 bits, so -1 and 16 are the nearest values outside the table.
  EXPECT_EQ(pcix_command_kind(-1), PCIX_KIND_OTHER);
  EXPECT_EQ(pcix_command_kind(16), PCIX_KIND_OTHER);
}

TEST(PcixObserverTerm, IsTheTerminationMinusOneForRealTerminations) {
  const struct {
    int termination;
    int code;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3},
               {5, 4},  {6, 5}, {7, 6}, {8, 7}, {9, 0}, {100, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(pcix_observer_term(static_cast<p_term_type>(c.termination)), c.code) << c.termination;
  }
}

}  // namespace
