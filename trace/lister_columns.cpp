/*
 * Converts a column layout between its text form and parallel arrays of flags, positions and
 * widths. The reader walks the text once, gathering one entry and storing it at a comma or at the
 * end; the writer builds the text back from the arrays. A hidden column is written as a bare "x",
 * so its position and width are lost in a round trip.
 */
#include "trace/lister_columns.h"

#include <cctype>
#include <climits>

#include "trace/lister_rows.h"

namespace {

// Entries after the 40th "," run into the last one.
constexpr int kMaxCommas = 40;

struct Entry {
  int flags = kColumnUnplaced;
  int position = 0;
  int width = 0;
};

// A decimal number read whole, kept within int.
int number(const char*& p) {
  // Once the value reaches INT_MAX, further digits are skipped but not added, so v cannot overflow
  // and p still ends after the whole number.
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (v < INT_MAX) v = v * 10 + (*p - '0');
    ++p;
  }
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

// "p3.12f,x" gives the first column flags 0x9, position 3 and width 12, and the second flags 0x2
// with zeros.
void str2column(const char* layout, int* flags, int* positions, int* widths, int capacity) {
  if (!layout || !*layout) return;
  Entry e;
  int slot = 0, commas = 0;
  bool to_width = true;
  auto keep = [&] {
    if (slot < capacity) {
      flags[slot] = e.flags;
      positions[slot] = e.position;
      widths[slot] = e.width;
    }
    ++slot;
  };
  const char* p = layout;
  while (*p) {
    const char c = *p;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      e.flags |= kColumnShown;
      (to_width ? e.width : e.position) = number(p);
      continue;
    }
    ++p;
    switch (c) {
      case ',':
        if (++commas > kMaxCommas) break;
        keep();
        e = Entry();
        to_width = true;
        break;
      case '.':
        to_width = true;
        break;
      case 'f':
        e.flags |= kColumnFixed;
        break;
      case 'o':
        e.flags |= kColumnMarked;
        break;
      case 'p':
        e.flags &= ~kColumnUnplaced;
        to_width = false;
        break;
      case 'x':
        break;
      default:
        e.flags |= kColumnShown;
        break;
    }
  }
  // A closing comma must not add one more blank entry, which would overwrite the next column.
  if (p[-1] != ',') keep();
}

std::string column2str(const int* flags, const int* positions, const int* widths, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int f = flags[i];
    if (f & kColumnShown) {
      if (!(f & kColumnUnplaced)) {
        text += "p" + std::to_string(positions[i]);
        if (f & kColumnMarked) text += "o";
        text += ".";
      }
      text += std::to_string(widths[i]);
      if (f & kColumnFixed) text += "f";
    } else {
      if (f == 16) break;
      text += "x";
    }
    text += ",";
  }
  return text;
}
