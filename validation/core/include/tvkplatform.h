// The processor and operating-system lines of the static report.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "service/bstring.h"

// What the lines are made of, in the terms of the report's texts.
struct TVKPlatformFacts {
  int architecture;  // 0 intel, 1 MIPS, 2 Alpha, 3 Power PC, else unknown
  int level;
  int processors;
  int platform;  // 0 Win32s, 1 Windows 9x, 2 NT kind, else none
  int major;
  int minor;
  int build;
  BString servicePack;
};

// The facts of this machine: an x86 processor counts as intel with its
// family as level; Linux counts as the NT kind with its kernel release as
// version and its name and version text in place of the service pack.
TVKPlatformFacts TVKPlatformFactsOfThisSystem();
// "Processor Type:", "Number of Processors:" and "Operating System:" lines.
void TVKPlatformInfo(std::ostream& os, const TVKPlatformFacts& facts);
void TVKPlatformInfo(std::ostream& os);
