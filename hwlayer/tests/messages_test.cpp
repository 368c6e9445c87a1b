/*
 * Pins the user-visible message texts character by character, so a changed blank or placeholder
 * shows up as a failure.
 */
#include "hwlayer/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, TextsAreExact) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The range message is a format string: %s takes a string and each %lx an unsigned long, so
  // changing it changes what callers must pass.
  const Case cases[] = {
      {msg_abort, "Abort"},
      {msg_ok, "Ok"},
      {msg_retry, "Retry"},
      {msg_empty_seq_program, "Warning: Empty sequencer program"},
      {msg_par_out_of_range, "Parameter %s out of range (must be 0x%lx ... 0x%lx)"},
      {msg_no_columns_to_adjust,
       "The lister is empty. Use \"Upload from Analyzer\" in the logic analyzer window to "
       "acquire data"},
      {msg_unexpected_eof, "Unterminated comment"},
      {msg_xaction_block_not_completed,
       "The current transaction block is not yet completely executed. Do you want to stop the "
       "exerciser anyway? "},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.text, c.expected);
}

}  // namespace
