// What the two listers share: their tool bar buttons and the go-to field; and the text export
// file dialog, which other windows take too.
#pragma once

#include <string>

// A tool bar button and the button type it stands for.
struct ListerTool {
  const char* name;
  int type;
};
// The button types of the listers' tool bars.
enum ListerToolType {
  kToolStart = 1,
  kToolStop = 2,
  kToolStopTrace = 3,
  kToolTrigger = 10,
  kToolXref = 11,
  kToolPrint = 13,
  kToolSearch = 14,
};

// "ERROR: Invalid format ..." for text that is not a decimal integer (empty text is 0).
bool ParseSampleNumber(const std::string& text, long* value);
constexpr const char* kSampleFormatError =
    "ERROR: Invalid format for sample number.\nPlease enter an integer value";
constexpr const char* kGoToTip =
    "Insert a sample number and press return.\nThe lister will scroll to the given samplenumber.";
// The longest search text.
constexpr int kSearchTextMax = 99;
constexpr const char* kEmptyListerExport = "ERROR: Cannot export:\nEmpty Lister";
constexpr const char* kExportOpenError = "ERROR:Cannot open  file for writing";
constexpr const char* kExportWriteError = "ERROR: The export file could not be written completely.";
// The message of a search without hit.
inline std::string PatternNotFound(const std::string& text) {
  return "Pattern \"" + text + "\" not found\n";
}
// The frame's file dialog of a text export, starting in startFolder (null: the text folder);
// false for Cancel.
bool SelectExportFile(std::string* path, const char* startFolder = nullptr);
