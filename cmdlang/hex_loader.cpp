/*
 * Turns a text file of hexadecimal values into bytes, using the first line to decide how many
 * values each line may supply.
 */
#include "cmdlang/hex_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/hostpath/regular_file.h"

HexFile load_hex_file(const char* name, std::vector<char>& bytes) {
  // Emptied before opening, so a failed load leaves no old bytes.
  bytes.clear();
  FileHandle file = OpenRegularFile(name, "r");
  if (file == nullptr) return HexFile::kCannotOpen;
  // Lines are read in pieces of at most 1023 characters; each piece counts as a line.
  char line[1024];
  if (std::fgets(line, sizeof line, file.get()) == nullptr)
    return std::ferror(file.get()) ? HexFile::kCannotOpen : HexFile::kEmpty;
  // A first line " 01 02 03" has three blanks, so at most three values are taken per line and
  // anything after them is ignored; without blanks no bytes are stored.
  const auto per_line = std::count(line, line + std::strlen(line), ' ');
  do {
    char* rest = nullptr;
    long taken = 0;
    for (char* token = strtok_r(line, ": \r\n", &rest); token != nullptr && taken < per_line;
         token = strtok_r(nullptr, ": \r\n", &rest), ++taken)
      bytes.push_back(static_cast<char>(std::strtoul(token, nullptr, 16) & 0xFF));
  } while (std::fgets(line, sizeof line, file.get()) != nullptr);
  return HexFile::kRead;
}
