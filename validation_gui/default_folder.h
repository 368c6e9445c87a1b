// The program's default folders, beside its own folder, by file extension.
#pragma once

#include <string>

// The folder of the extension's row ("chm": ../manuals, "tkv": ../data, "txt" and "wfm":
// ../reports, "exe", "dll" and "dat": the program's own). The full path when the folder
// exists, else the program's folder and the pattern as they are. False, and folder unchanged,
// for an extension without a row (compared exactly).
bool FindDefaultFolder(const std::string& extension, std::string& folder);
// The folder of the extension, or "" without a row.
std::string DefaultFolder(const std::string& extension);
