// The data memory editor's cell texts, without the card: how one table row shows the bytes of
// the DWords it covers, how an edited text goes back into those bytes, and the address texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The view parameters; also the view dialog's in/out record.
struct DataViewParams {
  int IsPciView = 0;       // PCI bus order when set, typed items otherwise
  int IsLittleEndian = 1;  // items shown most significant byte first
  uint16_t DataWidth = 4;  // bytes per table row: 1, 2, 4 or 8
  uint16_t ViewWidth = 4;  // bytes per item; DataWidth is a multiple of it
};

// Widths 1, 2, 4 or 8 with DataWidth a multiple of ViewWidth.
bool ValidViewParams(const DataViewParams& p);
// The item delimiter and group size of a view: '_' and 2 in PCI view, ' ' and 0 (one item)
// otherwise.
char ViewDelimiter(const DataViewParams& p);
uint16_t ViewGroupSize(const DataViewParams& p);

// The one or two DWords of a row: byte k is bits 8k to 8k+7 of the DWord at the lower address.
using DataWordBytes = std::array<uint8_t, 8>;

// Appended to every data cell text.
constexpr const char* kDataCellSuffix = " \\h";

// The data text of the row at address, whose DWord (pair) is in bytes.
std::string DataCellText(const DataWordBytes& bytes, uint32_t address, const DataViewParams& p);
// Puts the edited text of the row at address into bytes (the bytes the row does not cover keep
// their values); false, with bytes unchanged, for a text that is not the row's hex digits.
bool ParseDataCell(const std::string& text, uint32_t address, const DataViewParams& p,
                   DataWordBytes& bytes);

// "Data " and the width of the data column: "AD[31:0]", "AD[63:0]" in PCI view, "[4 B]",
// "[2 DW]" and so on in data view.
std::string DataColumnTitle(const DataViewParams& p);
// value in lower-case hex: left-aligned, or in eight digits filled with "0"; with suffix "\h".
std::string AddressText(uint32_t value, bool zeroPad, bool suffix);
