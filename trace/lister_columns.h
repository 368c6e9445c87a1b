// Text form of a lister column layout (settings "bus_cycle_columns" and
// "transaction_columns"): one entry per column in field order, separated by
// ",". An entry is "x" (hidden), or an optional "p<position>[o]." and a
// width, with "f" for a fixed width. Each entry gives flags (kColumnShown,
// kColumnUnplaced, kColumnMarked, kColumnFixed), a position and a width.
#pragma once

#include <string>

// Reads the layout into the first `capacity` columns of the arrays; columns
// the text does not reach, and entries beyond the arrays, are left alone.
void str2column(const char* layout, int* flags, int* positions, int* widths, int capacity);

// The layout text of count columns; a column whose flags are exactly 16 ends it.
std::string column2str(const int* flags, const int* positions, const int* widths, int count);
