/*
 * Checks the exact texts of the firmware date label, the hex dump and the trace listing. The dump
 * takes its destination from a command, so the test parses a real command string and walks its
 * list. The trace lines are built by hand from the word count and gap bit position that the card
 * library reports.
 */
#include "cmdlang/answer_format.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "cmdlang/tests/interpreter_fixture.h"

namespace {

using AnswerFormatTest = InterpreterTest;

TEST(FirmwareDateLabelTest, LabelCalendarTextAndEmptyLine) {
  // The expected text is the epoch in UTC, so the time zone is fixed first; a local zone could
  // shift the hour or even the day.
  setenv("TZ", "UTC", 1);
  tzset();
  const uint32_t date = 0;
  const std::string calendar = "Thu Jan  1 00:00:00 1970\n\n";
  const struct {
    int kind;
    const char* label;
  } cases[] = {{1, "DBI      Date:  "},
               {7, "Chain    Date:  "},
               {11, "Perf Chain Date: "},
               {0, "Unknown  Date:  "},
               {12, "Unknown  Date:  "}};
  // Kinds 0 and 12 lie just outside the known labels and must fall back to "Unknown".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(firmware_date_label(&date, c.kind), c.label + calendar);
  }
  EXPECT_STREQ(firmware_date_label(nullptr, 1), "DBI      Date:  invalid date\n\n");
}

TEST_F(AnswerFormatTest, HexDumpToTextOrFile) {
  std::vector<unsigned char> bytes(20000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  CommandParser parser;
  CommandList* list = nullptr;
  const std::string file = path("d.txt");
  ASSERT_EQ(
      parser.cmd_parse(
          ("x; x data>\"" + file + "\"; x data=1; x data>\"" + path("no/dir.txt") + "\"").c_str(),
          &list),
      nullptr);
  // The four commands stand for no data parameter, a writable file, a number instead of a file,
  // and a file in a missing directory. They belong to the list, so it is cleared only at the end.
  const Command* text = list->head;
  EXPECT_STREQ(interp_->intelhexdump(bytes.data(), 0, text), "");
  EXPECT_EQ(std::string(interp_->intelhexdump(bytes.data(), 17, text)),
            " 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n 10\n");
  // Three characters per byte plus a line end per 16 bytes. Text stops at 16384 bytes, giving 1024
  // line ends; the file below gets all 20000, giving 1250.
  EXPECT_EQ(std::string(interp_->intelhexdump(bytes.data(), 20000, text)).size(),
            16384u * 3 + 1024);
  EXPECT_STREQ(interp_->intelhexdump(bytes.data(), 20000, text->next), "File correctly written.");
  EXPECT_EQ(read_file("d.txt").size(), 20000u * 3 + 1250);
  EXPECT_STREQ(interp_->intelhexdump(bytes.data(), 1, text->next->next),
               "FATAL ERROR: Something went wrong with the data and or file.");
  EXPECT_STREQ(interp_->intelhexdump(bytes.data(), 1, text->next->next->next),
               "FATAL ERROR: Could not open file.");
  list->Clear();
}

TEST_F(AnswerFormatTest, TraceListing) {
  StringInt direct(VX_PORT_OFFLINE, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(direct.datalist(nullptr, 0),
               "Logic Analyzer Data: 0 lines displayed\nGap Lines Interleaved with Data: NO\n");
  uint32_t bytes = 0;
  ASSERT_EQ(VornXTraceBytePerLineGet(direct.card_handle(), &bytes), VX_OK);
  const uint32_t words = bytes / 4;
  ASSERT_GE(words, 1u);
  uint32_t gap = 0, length = 0;
  ASSERT_EQ(VornXTraceBitPosGet(direct.card_handle(), 50, &gap, &length), VX_OK);
  // Line 0 all low (every active-low letter shown), line 1 all high except
  // the gap bit.
  std::vector<uint32_t> lines(2 * words, 0);
  for (uint32_t w = 0; w < words; ++w) lines[words + w] = 0xffffffff;
  // Bit positions count across the words of a line: position 37 would be bit 5 of word 1.
  lines[words + gap / 32] &= ~(1u << (gap % 32));
  const std::string listing = direct.datalist(lines.data(), 2);
  EXPECT_NE(listing.find("\t FITDS LRGsp \n"), std::string::npos);
  EXPECT_NE(listing.find("\t " + std::string(11, ' ') + "E\n"), std::string::npos);
  EXPECT_EQ(listing.find("Gap of"), std::string::npos);
  lines[words + gap / 32] |= 1u << (gap % 32);
  EXPECT_NE(std::string(direct.datalist(lines.data(), 2)).find("YES\n"), std::string::npos);
}

}  // namespace
