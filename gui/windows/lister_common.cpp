/*
 * Helpers for reading a sample number typed by the user and for asking for a text export file.
 */
#include "gui/windows/lister_common.h"

#include <cerrno>
#include <cstdlib>

#include "gui/shell/appframe.h"

bool ParseSampleNumber(const std::string& text, long* value) {
  const char* s = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  // Trailing characters fail, as in "12a", and *value stays unchanged.
  if (*end != '\0' || errno == ERANGE) return false;
  *value = v;
  return true;
}

bool SelectExportFile(std::string* path, const char* startFolder) {
  FileChoice choice;
  choice.prompt = "Export";
  choice.pattern = "*.txt";
  choice.patternLabel = "Text Files (*.txt)";
  choice.extension = ".txt";
  choice.startFolder = startFolder ? startFolder : TheFrame->folders.text.c_str();
  choice.checkWritable = true;
  return TheFrame->SelectFile(choice, &TheFrame->folders.text, path) != 0;
}
