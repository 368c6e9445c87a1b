/*
 * Turns the bytes of one memory row into cell text and edited text back into bytes. Both
 * directions find a byte through FirstByte and BytePlace, so a text that is shown and parsed again
 * lands on the same bytes. They expect parameters that pass ValidViewParams, since the place
 * arithmetic divides by ViewWidth.
 */
#include "gui/windows/dataedit_format.h"

#include <cctype>
#include <cstdio>

namespace {

bool Width(uint16_t w) { return w == 1 || w == 2 || w == 4 || w == 8; }

// The place of item byte k inside the row: swapped inside each item when the switch is set.
unsigned BytePlace(unsigned k, const DataViewParams& p) {
  // With ViewWidth 4 and the switch set, k = 0 gives 3 and k = 5 gives 4 + (3 - 1) = 6.
  const unsigned vw = p.ViewWidth;
  return p.IsLittleEndian ? (k / vw) * vw + (vw - 1 - k % vw) : k;
}

// The row's first byte inside its DWord (pair), on an item boundary.
unsigned FirstByte(uint32_t address, const DataViewParams& p) {
  // Address 6 with ViewWidth 2 gives (2 / 2) * 2 = 2, the upper half of the DWord at 4.
  return ((address & 3u) / p.ViewWidth) * p.ViewWidth;
}

const char* WidthMark(uint16_t w) {
  switch (w) {
    case 1:
      return " B]";
    case 2:
      return " W]";
    case 4:
      return " DW]";
    case 8:
      return " QW]";
  }
  return "";
}

}  // namespace

bool ValidViewParams(const DataViewParams& p) {
  return Width(p.DataWidth) && Width(p.ViewWidth) && p.DataWidth % p.ViewWidth == 0;
}

char ViewDelimiter(const DataViewParams& p) { return p.IsPciView ? '_' : ' '; }
uint16_t ViewGroupSize(const DataViewParams& p) { return p.IsPciView ? 2 : 0; }

std::string DataCellText(const DataWordBytes& bytes, uint32_t address, const DataViewParams& p) {
  const unsigned n = p.DataWidth / p.ViewWidth;
  const unsigned s = FirstByte(address, p);
  const unsigned group = ViewGroupSize(p) ? ViewGroupSize(p) : p.ViewWidth;
  const bool delimit = n > 1 || ViewGroupSize(p) != 0;
  std::string text;
  // Bytes 78 56 34 12 with both widths 4 and little endian set read "12345678"; ViewWidth 2 gives
  // "5678 1234", and PCI view "1234_5678".
  for (unsigned i = s; i < s + n * p.ViewWidth; ++i) {
    if (delimit && i % group == 0 && !text.empty()) text += ViewDelimiter(p);
    char pair[3];
    std::snprintf(pair, sizeof pair, "%.2x", bytes[BytePlace(i, p)]);
    text += pair;
  }
  return text + kDataCellSuffix;
}

bool ParseDataCell(const std::string& text, uint32_t address, const DataViewParams& p,
                   DataWordBytes& bytes) {
  const unsigned m = 2u * p.DataWidth;
  std::string digits(m, '0');
  unsigned used = 0;
  // Digits fill from the right, so a short entry is padded with zeros on the left: "12" in a
  // four-byte row means 00000012. The suffix and delimiters are skipped wherever they stand.
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const char c = *it;
    if (c == ' ' || c == '\t' || c == '\\' || c == 'h' || c == ViewDelimiter(p)) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c)) || used == m) return false;
    digits[m - 1 - used++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (used == 0) return false;
  const unsigned s = FirstByte(address, p);
  // Nothing is stored until the whole text has passed, which keeps bytes unchanged on failure.
  for (unsigned k = 0; k < m / 2; ++k)
    bytes[s + BytePlace(k, p)] =
        static_cast<uint8_t>(std::stoul(digits.substr(2 * k, 2), nullptr, 16));
  return true;
}

std::string DataColumnTitle(const DataViewParams& p) {
  std::string title = "Data ";
  if (p.IsPciView) {
    if (p.DataWidth == 4) title += "AD[31:0]";
    if (p.DataWidth == 8) title += "AD[63:0]";
    return title;
  }
  const unsigned n = p.ViewWidth ? p.DataWidth / p.ViewWidth : 0;
  if (n == 1 || n == 2 || n == 4 || n == 8) title += "[" + std::to_string(n);
  return title + WidthMark(p.ViewWidth);
}

std::string AddressText(uint32_t value, bool zeroPad, bool suffix) {
  char text[12];
  std::snprintf(text, sizeof text, zeroPad ? "%08x" : "%x", value);
  return std::string(text) + (suffix ? "\\h" : "");
}
