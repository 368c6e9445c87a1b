// Reads a file of hexadecimal byte values, the form the interpreter's hex
// dump writes (" 01 02 ..." lines of up to 16 values), for an input-file
// parameter of the command language.
#pragma once

#include <vector>

enum class HexFile { kRead, kCannotOpen, kEmpty };

// The blanks of the first line give the number of values taken from each
// line; tokens are split at ':', blanks and line ends and read as hex, their
// low 8 bits stored. Every value the file holds is kept, whatever its size.
HexFile load_hex_file(const char* name, std::vector<char>& bytes);
