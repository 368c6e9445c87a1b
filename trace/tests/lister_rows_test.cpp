/*
 * Tests the storage and text side of the listers from single fields up to whole tables. A
 * Fld_Array collects the text fields of one row and joins them into quoted or plain lines; a
 * Lister_Table holds such rows, reads line numbers and keys out of their fields and lays out
 * display lines from column flags and widths. The row_text functions write numbers and formatted
 * text without printf, so they are compared with what the C library produces for the same values.
 * Much of the checking concerns absent fields, full buffers and full tables.
 */
#include "trace/lister_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trace/row_text.h"

namespace {

// Makes a null result comparable: building a std::string from a null pointer is undefined, and
// "(null)" keeps an absent field apart from an empty one.
std::string str(const char* s) { return s ? s : "(null)"; }

TEST(FldArray, AppendAndAddErrorJoinFields) {
  Fld_Array row(3);
  EXPECT_EQ(row.untouched(), -1);
  row.append("A", 0);
  row.append("", 0);
  row.append(nullptr, 0);
  row.append("B", 0);
  EXPECT_EQ(str(row.show_field(0)), "A B");
  row.add_error("PERR", 1);
  row.add_error("PERR", 1);
  row.add_error("SERR", 1);
  row.add_error("ERR", 1);  // a substring of what is there already
  EXPECT_EQ(str(row.show_field(1)), "PERR+SERR");
  // Without an argument the result is -1 while no field is set and 0 once one is. With an argument
  // it is 1 for a field that is not set and 0 for one that is.
  EXPECT_EQ(row.untouched(), 0);
  EXPECT_EQ(row.untouched(2), 1);
  EXPECT_EQ(row.untouched(0), 0);
  row.insert(copy_text("new"), 0);
  EXPECT_EQ(str(row.show_field(0)), "new");
  row.append("x", 7);  // beyond the row: nothing
  EXPECT_EQ(row.show_field(7), nullptr);
}

TEST(FldArray, CommaAndBlankSeparatedLines) {
  Fld_Array row(3);
  row.append("12:", 0);
  row.append("Memory Write", 2);
  // The length leaves out the terminating null. Here it is 5 + 1 + 2 + 1 + 14 = 23, with quotes
  // and commas counted and the absent field written as a pair of quotes.
  EXPECT_EQ(row.excel_length(), std::strlen("\"12:\",\"\",\"Memory Write\""));
  EXPECT_EQ(str(row.print()), "\"12:\",\"\",\"Memory Write\"");
  // The plain form skips the absent field entirely and puts a blank behind each text, the last one
  // included.
  EXPECT_EQ(str(row.print_pure()), "12: Memory Write ");

  std::vector<char> buf(row.excel_length() + 1);
  // The size passed to print() does not count the terminating null either, so the buffer needs one
  // byte more than the number given. One character too few yields null, not a shortened line.
  EXPECT_EQ(row.print(buf.data(), row.excel_length() - 1), nullptr);
  EXPECT_EQ(str(row.print(buf.data(), row.excel_length())), "\"12:\",\"\",\"Memory Write\"");

  Fld_Array empty(2);
  EXPECT_EQ(str(empty.print()), "\"\",\"\"");
  EXPECT_EQ(str(empty.print_pure()), "");
  // A row without fields has no line at all, which differs from the empty text of a row whose
  // fields are absent.
  Fld_Array none(0);
  EXPECT_EQ(none.print(), nullptr);
  EXPECT_EQ(none.print_pure(), nullptr);

  Fld_Array copy(row);
  EXPECT_EQ(str(copy.show_field(1)), "") << "an absent field copies as an empty text";
  EXPECT_EQ(str(copy.show_field(2)), "Memory Write");
}

TEST(FldArray, AClearedRowIsANewRow) {
  Fld_Array row(3);
  // Enough rounds to run past any room the first texts got.
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    row.clear();
    EXPECT_EQ(row.untouched(), -1);
    EXPECT_EQ(row.show_field(0), nullptr);
    EXPECT_EQ(row.excel_length(), std::strlen("\"\",\"\",\"\""));
    row.append("first", 0);
    for (int i = 0; i < round; ++i) row.append("more", 0);
    // "first" has 5 characters and each " more" adds 5, so round 3 gives 20. The stored length
    // must start afresh after clear().
    EXPECT_EQ(row.field_length(0), 5 + 5 * static_cast<unsigned>(round));
    // Inserting null takes a field back to absent. It is done both before and after an append, and
    // untouched(1) must still report the field as not set.
    row.insert(nullptr, 1);  // absent again
    row.append("B", 1);
    row.insert(nullptr, 1);
    row.insert(copy_text(""), 2);
    row.append("C", 2);  // after an empty text: no blank
    EXPECT_EQ(str(row.show_field(1)), "(null)");
    EXPECT_EQ(str(row.show_field(2)), "C");
    EXPECT_EQ(row.untouched(1), 1);
  }
  const Fld_Array copy(row);
  EXPECT_EQ(str(copy.show_field(1)), "");
  EXPECT_EQ(copy.field_length(0), row.field_length(0));
  EXPECT_EQ(str(row.print_pure()).substr(0, 11), "first more ");
}

// The row numbers printf would give, written without it.
TEST(RowText, NumbersAsPrintfWritesThem) {
  // The row_text writers return the end of what they wrote, and the text is taken from that range,
  // so no terminating null is needed.
  const auto text = [](char* begin, char* end) { return std::string(begin, end); };
  char b[40], expected[40];
  for (const uint64_t v : {uint64_t{0}, uint64_t{9}, uint64_t{0xabc}, uint64_t{0xFFFFFFFF},
                           uint64_t{0x123456789ABCDEF0}, ~uint64_t{0}}) {
    SCOPED_TRACE(v);
    std::snprintf(expected, sizeof expected, "%08lx", static_cast<unsigned long>(v & 0xFFFFFFFF));
    EXPECT_EQ(text(b, row_text::hex(b, v & 0xFFFFFFFF, 8)), expected);
    std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(v));
    EXPECT_EQ(text(b, row_text::hex(b, v, 16)), expected);
    std::snprintf(expected, sizeof expected, "%10llu", static_cast<unsigned long long>(v));
    // The width is a minimum: the largest value has 20 digits and must not be cut to 10.
    EXPECT_EQ(text(b, row_text::unsigned_number(b, v, 10)), expected);
  }
  // INT64_MIN is the hard case, because its magnitude does not fit in int64_t and plain negation
  // would overflow. 123456 and the longer values exceed the width of 5 and must still appear in
  // full.
  for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{12345}, int64_t{-12345}, int64_t{123456},
                          int64_t{-4000000000}, INT64_MIN, INT64_MAX}) {
    SCOPED_TRACE(v);
    std::snprintf(expected, sizeof expected, "%5lld", static_cast<long long>(v));
    EXPECT_EQ(text(b, row_text::signed_number(b, v, 5)), expected);
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(v));
    EXPECT_EQ(text(b, row_text::signed_number(b, v)), expected);
  }
}

// The # filling means that the text ends where format() puts its null and not at a zero byte the
// vector already held. The return value must be the length after cutting, whereas vsnprintf
// returns the length the uncut text would have.
std::string Formatted(size_t room, const char* format, ...) {
  std::vector<char> out(room + 1, '#');
  va_list args;
  va_start(args, format);
  const int n = row_text::format(out.data(), room, format, args);
  va_end(args);
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(out.data())) << format;
  return out.data();
}

std::string Printed(size_t room, const char* format, ...) {
  std::vector<char> out(room + 1, '#');
  va_list args;
  va_start(args, format);
  std::vsnprintf(out.data(), room, format, args);
  va_end(args);
  return out.data();
}

// The listers' texts as vsnprintf writes them, cut to the room like it.
TEST(RowText, FormatsAsVsnprintf) {
// The arguments are expanded twice, once for each function, so they must have no side effects.
#define SAME(room, ...) EXPECT_EQ(Formatted(room, __VA_ARGS__), Printed(room, __VA_ARGS__))
  for (const int v : {0, 7, -7, 42, 12345, -12345, 123456, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(v);
    SAME(64, "%5d:", v);
    SAME(64, "%d|%i|%-6d|%06d", v, v, v, v);
    SAME(64, "%08x %x %02x %03x %1x %X %-3x|", v, v, v, v, v, v, v);
    SAME(64, "%u %10u", v, v);
    SAME(64, "%5ld: %08lx %10lu %02lx %1lx", static_cast<long>(v), static_cast<unsigned long>(v),
         static_cast<unsigned long>(v), static_cast<unsigned long>(v),
         static_cast<unsigned long>(v));
    // The product goes past 32 bits, which would expose an ll argument read as an int. The shift
    // is done on an unsigned value, where a negative v is well defined.
    SAME(64, "%lld %llx", static_cast<long long>(v) * 100000,
         static_cast<unsigned long long>(v) << 20);
  }
  SAME(64, "%s %s Compl = (%x,%x,%x)", "RT", "  ", 1, 2, 3);
  SAME(64, "[%5s|%-5s|%s]", "ab", "ab", "");
  SAME(64, "%c%c 100%% \\d", 'o', 'k');
  SAME(64, "    WAIT = %d\\d  ", 3);
  SAME(64, "%6.1fns %.3s %+d %#x", 12.25, "abcdef", 5, 255);  // left to vsnprintf
  SAME(8, "%s", "longer than the room");
  // Room for 8 leaves 7 characters and the null, so the cut falls inside the first number:
  // "deadbee".
  SAME(8, "%08x%08x", 0xdeadbeefu, 0x1u);
  // Room for 1 holds nothing but the null, so the result is an empty text.
  SAME(1, "%d", 5);
  // The cut falls inside the padding: "ab" and three of the four blanks before the 1 remain.
  SAME(6, "ab%5dcd", 1);
#undef SAME
}

// A null entry in fields leaves that field absent. flags and widths need an entry for each field,
// since format_row gets them as bare pointers.
struct FormatCase {
  const char* name;
  std::vector<const char*> fields;
  std::vector<int> flags, widths;
  std::string line;
};

class FormatRow : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatRow, BuildsTheDisplayLine) {
  const FormatCase& c = GetParam();
  Lister_Table table(1);
  auto* row = new Fld_Array(static_cast<int>(c.fields.size()));
  for (size_t i = 0; i < c.fields.size(); ++i)
    if (c.fields[i]) row->append(c.fields[i], static_cast<int>(i));
  ASSERT_EQ(table.push_row(row), -1);
  EXPECT_EQ(str(table.format_row(0, c.flags.data(), c.widths.data())), c.line);
}

// In flags, 1 is a shown column and 9 a shown one of fixed width. A fixed column takes exactly its
// width, cutting or padding the text. A free one pads up to its width, but a longer text stays
// whole and gets a blank behind it.
INSTANTIATE_TEST_SUITE_P(
    Columns, FormatRow,
    ::testing::Values(FormatCase{"FixedCuts", {"ABCDEFG"}, {9}, {5}, "ABCDE"},
                      FormatCase{"FixedPads", {"AB"}, {9}, {5}, "AB   "},
                      FormatCase{"FreeTakesTextAndBlank", {"ABCDEFG"}, {1}, {5}, "ABCDEFG "},
                      FormatCase{"FreePadsToWidth", {"AB"}, {1}, {5}, "AB   "},
                      FormatCase{"EmptyColumnIsBlanks", {nullptr, "X"}, {1, 1}, {3, 0}, "   X "},
                      FormatCase{"HiddenColumnSkipped", {"A", "B"}, {0, 1}, {4, 0}, "B "},
                      FormatCase{"NegativeWidthIsZero", {"A"}, {9}, {-5}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatRow, LineNeverPassesItsBound) {
  const std::string long_text(600, 'a');
  Lister_Table table(1);
  auto* row = new Fld_Array(4);
  row->append(long_text.c_str(), 0);
  row->append(long_text.c_str(), 1);
  row->append("tail", 2);
  table.push_row(row);
  const int flags[4] = {1, 1, 1, 1};
  const int widths[4] = {0, 0, 0, 0};
  // The first text and its blank take 601 characters. A second 600 would pass the bound, so dots
  // replace it whole, and the short text in the next column is not added after them.
  EXPECT_EQ(str(table.format_row(0, flags, widths)), long_text + " ...");

  // Widths from a layout text are outside input: none of them may overrun.
  for (int width : {1019, 1020, 1021, 5000, 1 << 30}) {
    SCOPED_TRACE(width);
    // Two widths of 1 << 30 already add up to 2 to the power of 31, more than an int can hold, so
    // a plain int sum of the widths would overflow.
    const int w[4] = {width, width, width, width};
    for (int fixed : {1, 9}) {
      const int f[4] = {fixed, fixed, fixed, fixed};
      const std::string line = table.format_row(0, f, w);
      // The bound is 1020 characters of columns plus the three dots.
      EXPECT_LE(line.size(), 1023u);
      EXPECT_EQ(line.substr(line.size() - 3), "...");
    }
  }
  // Exactly at the limit the free column's blank does not fit.
  Lister_Table exact(1);
  auto* r2 = new Fld_Array(1);
  r2->append(std::string(1020, 'b').c_str(), 0);
  exact.push_row(r2);
  const std::string line = exact.format_row(0, flags, widths);
  EXPECT_EQ(line, std::string(1020, 'b') + "...");
}

TEST(ListerTable, StoresRowsWithLineNumbersAndKeys) {
  Lister_Table table(2);
  auto* a = new Fld_Array(2);
  a->append("  -12:", 0);
  a->append("1f4", 1);
  auto* b = new Fld_Array(2);
  b->append("zz", 1);
  // Rows may be set out of order. row_count() is one past the highest row set, so it is 2 already
  // and stays 2 when row 0 follows. A result of -1 means success and 0 refusal.
  EXPECT_EQ(table.set_row(1, b), -1);
  EXPECT_EQ(table.row_count(), 2);
  EXPECT_EQ(table.set_row(0, a), -1);
  EXPECT_EQ(table.row_count(), 2);
  // This row lives on the stack, so the table must not take ownership of a row it refuses. The
  // accepted rows come from new and are not deleted here.
  Fld_Array extra(1);
  EXPECT_EQ(table.set_row(2, &extra), 0);
  EXPECT_EQ(table.push_row(&extra), 0) << "full";

  // The number is read from the first field and returned unsigned, hence the cast to get -12 back.
  // A row without that field gives 0.
  EXPECT_EQ(static_cast<int32_t>(table.line_number(0)), -12);
  EXPECT_EQ(table.line_number(1), 0u);
  // Keys are read as hexadecimal: 1f4 is 500. A text such as "zz", with no hex digit to start
  // from, gives 0.
  table.parse_keys(1);
  EXPECT_EQ(table.key(0), 500);
  EXPECT_EQ(table.key(1), 0);

  // The result points at the match inside the field, so the text from there on is compared. A null
  // search text or an absent field gives null.
  EXPECT_EQ(str(table.find_in_field(0, 1, "f4")), "f4");
  EXPECT_EQ(table.find_in_field(0, 1, nullptr), nullptr);
  EXPECT_EQ(table.find_in_field(1, 0, "x"), nullptr);
  char buf[16] = "junk";
  // An absent field returns null but still empties the buffer, so the caller cannot mistake old
  // contents for the field.
  EXPECT_EQ(table.field_into(1, 0, buf), nullptr);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(str(table.field_into(0, 1, buf)), "1f4");
  // The copy belongs to the caller and must be released with delete[].
  char* copy = table.copy_field(0, 0);
  EXPECT_STREQ(copy, "  -12:");
  delete[] copy;
  table.append(1, "more", 1);
  EXPECT_EQ(str(table.csv_row(1)), "\"\",\"zz more\"");
  EXPECT_EQ(str(table.csv_row(0)), "\"  -12:\",\"1f4\"");

  Lister_Table one(1);
  auto* c = new Fld_Array(1);
  EXPECT_EQ(one.set_row(0, c), -1);
  EXPECT_EQ(one.set_row(1, &extra), 0);
}

}  // namespace
