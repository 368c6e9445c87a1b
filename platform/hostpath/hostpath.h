// Host file names: the card stack writes names in the original system's
// style ("dir\file.txt") as well as in ours. Every file the system opens
// itself goes through HostPath, which accepts both separators.
#pragma once

#include <string>

// The name as this machine's file system wants it: backslashes become '/'.
// A null name gives the empty text.
std::string HostPath(const char* name);
