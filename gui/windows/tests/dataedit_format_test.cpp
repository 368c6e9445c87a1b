/*
 * Checks the conversion between a row's bytes and the text of its cell, without any window. A row
 * is DataWidth bytes split into items of ViewWidth bytes, and the eight-byte buffer starts at the
 * DWord that holds the row's address. Formatting and parsing are tested apart on fixed cases, then
 * together over the views that pass ValidViewParams. Column titles, address texts and the limits
 * on widths follow.
 */
#include "gui/windows/dataedit_format.h"

#include <gtest/gtest.h>

namespace {

DataViewParams Pci(uint16_t width) { return {1, 1, width, width}; }
// The row width is the product of the item width and the item count, so Data(2, 4, 1) is a row of
// 8 bytes holding four items of 2.
DataViewParams Data(uint16_t view, uint16_t perRow, int little) {
  return {0, little, static_cast<uint16_t>(view * perRow), view};
}

// The DWords 12345678 at 0 and 9abcdef0 at 4.
constexpr DataWordBytes kBytes{0x78, 0x56, 0x34, 0x12, 0xf0, 0xde, 0xbc, 0x9a};

TEST(DataCellTextTest, EachViewShowsTheRowsBytes) {
  struct Case {
    DataViewParams view;
    uint32_t address;
    const char* text;
  };
  // PCI views put the highest address on the left, data views the lowest. The little-endian switch
  // only orders the bytes inside an item: 78 56 reads 5678 with it and 7856 without, and one-byte
  // items look the same either way.
  const Case cases[] = {
      {Pci(4), 0, "1234_5678 \\h"},
      {Pci(8), 0, "9abc_def0_1234_5678 \\h"},
      {Data(1, 4, 1), 0, "78 56 34 12 \\h"},
      {Data(1, 4, 0), 0, "78 56 34 12 \\h"},
      {Data(2, 2, 1), 0, "5678 1234 \\h"},
      {Data(2, 2, 0), 0, "7856 3412 \\h"},
      {Data(8, 1, 1), 0, "9abcdef012345678 \\h"},
      {Data(4, 2, 1), 0, "12345678 9abcdef0 \\h"},
      // Rows narrower than a DWord show their part of it.
      {Data(1, 1, 1), 5, "56 \\h"},
      {Data(1, 2, 1), 2, "34 12 \\h"},
      {Data(2, 1, 1), 2, "1234 \\h"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataCellText(kBytes, c.address, c.view), c.text)
        << c.view.DataWidth << "/" << c.view.ViewWidth << " at " << c.address;
}

TEST(ParseDataCellTest, DigitsFillTheRowFromTheRight) {
  struct Case {
    const char* name;
    DataViewParams view;
    uint32_t address;
    const char* text;
    std::optional<DataWordBytes> bytes;  // nullopt: invalid, nothing changed
  };
  const DataWordBytes zero{};
  const Case cases[] = {
      {"short PCI text", Pci(4), 0, "abcd", DataWordBytes{0xcd, 0xab, 0, 0, 0, 0, 0, 0}},
      {"as shown", Pci(4), 0, "1234_5678 \\h", DataWordBytes{0x78, 0x56, 0x34, 0x12}},
      {"upper case and tabs", Pci(4), 0, "\tABCD_EF01", DataWordBytes{0x01, 0xef, 0xcd, 0xab}},
      {"64 bits", Pci(8), 0, "9abc_def0_1234_5678", kBytes},
      {"16-bit items, switch clear", Data(2, 2, 0), 0, "7856 3412",
       DataWordBytes{0x78, 0x56, 0x34, 0x12}},
      {"byte 1 of a DWord", Data(1, 1, 1), 5, "ff", DataWordBytes{0, 0xff, 0, 0}},
      {"nine digits in four bytes", Pci(4), 0, "123456789", std::nullopt},
      {"empty", Pci(4), 0, "", std::nullopt},
      {"no digit", Pci(4), 0, " \\h", std::nullopt},
      {"not a digit", Pci(4), 0, "12g4", std::nullopt},
      {"another view's delimiter", Data(2, 2, 1), 0, "12_34", std::nullopt},
  };
  for (const Case& c : cases) {
    // Starting from zeros makes a refused text visible: if the parser had touched the buffer
    // before failing, the comparison with zero below would fail.
    DataWordBytes bytes = zero;
    EXPECT_EQ(ParseDataCell(c.text, c.address, c.view, bytes), c.bytes.has_value()) << c.name;
    EXPECT_EQ(bytes, c.bytes.value_or(zero)) << c.name;
  }
}

// Every view reads back what it shows, and leaves the bytes outside its row alone.
TEST(ParseDataCellTest, TheShownTextGoesBackUnchanged) {
  for (int pci = 0; pci < 2; ++pci)
    for (uint16_t view : {1, 2, 4, 8})
      for (uint16_t perRow : {1, 2, 4, 8})
        for (int little = 0; little < 2; ++little) {
          DataViewParams p = pci ? Pci(view) : Data(view, perRow, little);
          // PCI views ignore perRow, so one pass for each width is enough, and they are tried at 4
          // and 8 bytes only.
          if (!ValidViewParams(p) || (pci && (view < 4 || perRow > 1))) continue;
          for (uint32_t a = 0; a < 8; a += p.DataWidth) {
            DataWordBytes bytes = kBytes;
            // Parsing into kBytes shows that the values agree, but would hide a write outside the
            // row. The second parse, into zeros, shows exactly which bytes were written.
            DataWordBytes other{};
            ASSERT_TRUE(ParseDataCell(DataCellText(kBytes, a, p), a, p, bytes));
            EXPECT_EQ(bytes, kBytes) << p.DataWidth << "/" << view << " at " << a;
            ASSERT_TRUE(ParseDataCell(DataCellText(kBytes, a, p), a, p, other));
            // The buffer begins at the row's DWord, so the row starts at the address modulo 4:
            // address 5 with one-byte rows is byte 1 of the buffer.
            const unsigned first = a & 3u;
            for (unsigned i = 0; i < 8; ++i) {
              const bool inRow = i >= first && i < first + p.DataWidth;
              EXPECT_EQ(other[i], inRow ? kBytes[i] : 0) << "byte " << i;
            }
          }
        }
}

TEST(DataColumnTitleTest, NamesTheWidthOfTheView) {
  struct Case {
    DataViewParams view;
    const char* title;
  };
  const Case cases[] = {
      {Pci(4), "Data AD[31:0]"},     {Pci(8), "Data AD[63:0]"},      {Data(1, 4, 1), "Data [4 B]"},
      {Data(2, 2, 1), "Data [2 W]"}, {Data(4, 2, 0), "Data [2 DW]"}, {Data(8, 1, 1), "Data [1 QW]"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataColumnTitle(c.view), c.title);
}

TEST(AddressTextTest, PaddedOrNotWithOrWithoutTheMark) {
  EXPECT_EQ(AddressText(0x1f4, false, true), "1f4\\h");
  EXPECT_EQ(AddressText(0x1f4, true, false), "000001f4");
  EXPECT_EQ(AddressText(0xfffffff8, true, true), "fffffff8\\h");
  EXPECT_EQ(AddressText(0, false, false), "0");
}

// The refused sets are a row of 3 bytes, an item wider than its row, a row of 16 bytes and an item
// of no width.
TEST(ValidViewParamsTest, RefusesWidthsNoViewHas) {
  EXPECT_TRUE(ValidViewParams(Data(2, 4, 1)));
  EXPECT_FALSE(ValidViewParams({0, 1, 3, 1}));
  EXPECT_FALSE(ValidViewParams({0, 1, 2, 4}));
  EXPECT_FALSE(ValidViewParams({0, 1, 16, 8}));
  EXPECT_FALSE(ValidViewParams({0, 1, 4, 0}));
}

}  // namespace
