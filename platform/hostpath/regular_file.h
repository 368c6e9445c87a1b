// Opening outside files for reading. A folder fails only once it is read,
// and a device may never end, so only a regular file is opened.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/hostpath/hostpath.h"

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

// The file of that host name opened with the mode ("r" or "rb"), or null when
// it cannot be opened or is not a regular file.
inline FileHandle OpenRegularFile(const char* name, const char* mode) {
  FileHandle file(std::fopen(HostPath(name).c_str(), mode), &std::fclose);
  struct stat st {};
  if (file && (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))) file.reset();
  return file;
}

// The whole regular file, or false when it cannot be opened or read.
inline bool ReadRegularFile(const char* name, std::string& text) {
  FileHandle file = OpenRegularFile(name, "rb");
  if (!file) return false;
  text.clear();
  char block[8192];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) text.append(block, got);
  return !std::ferror(file.get());
}
