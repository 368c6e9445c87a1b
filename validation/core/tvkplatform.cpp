/*
 * Collects facts about the processor and operating system and prints them as a short report.
 * Gathering and printing are separate: the overload with facts prints whatever it is given without
 * asking the system, and the one without joins the two steps.
 */
#include "validation/core/include/tvkplatform.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "validation/core/include/tvkpolicy.h"

namespace {

constexpr char kSource[] = "tvkplatf";

// The processor family of /proc/cpuinfo; 0 when it does not tell.
int CpuFamily() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line)) {
    int family = 0;
    // A blank in the format matches any run of white space, so the tab before the colon fits as
    // well. The first processor's line decides.
    if (std::sscanf(line.c_str(), "cpu family : %d", &family) == 1) return family;
  }
  return 0;
}

}  // namespace

TVKPlatformFacts TVKPlatformFactsOfThisSystem() {
  TVKPlatformFacts facts{};
  utsname name{};
  if (::uname(&name) != 0) {
    throw TVKAssertion(kSource, "(\"Error retrieving OS version info\", V_FALSE)", __LINE__);
  }
  const std::string machine = name.machine;
  // Accepts x86_64 and four-letter names such as i386 or i686, where the second character is free.
  const bool x86 = machine == "x86_64" ||
                   (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0);
  // 0 selects "intel " in kArchitectures; -1 lies outside it and prints as "Unknown ".
  facts.architecture = x86 ? 0 : -1;
  facts.level = x86 ? CpuFamily() : 0;
  facts.processors = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
  facts.platform = 2;
  // Reads only the leading numbers: "6.8.0-45-generic" gives 6, 8 and 0. Parts that are not there
  // keep their initial value.
  std::sscanf(name.release, "%d.%d.%d", &facts.major, &facts.minor, &facts.build);
  facts.servicePack = (std::string(name.sysname) + " " + name.version).c_str();
  return facts;
}

void TVKPlatformInfo(std::ostream& os, const TVKPlatformFacts& facts) {
  static const char* const kArchitectures[] = {"intel ", "MIPS ", "Alpha ", "Power PC "};
  // Guards the array access below; the 4 must follow the number of names in kArchitectures.
  const bool known = facts.architecture >= 0 && facts.architecture < 4;
  os << "Processor Type:\t\t" << (known ? kArchitectures[facts.architecture] : "Unknown ")
     << facts.level << '\n';
  os << "Number of Processors:\t" << facts.processors << '\n';
  os << "Operating System:\t\t";
  switch (facts.platform) {
    case 0:
      os << "Microsoft Win32s ";
      break;
    case 1:
      // Version 4.0 prints as Windows 95, 4.10 and later as Windows 98.
      os << (facts.major > 4 || (facts.major == 4 && facts.minor != 0) ? "Microsoft Windows 98 "
                                                                       : "Microsoft Windows 95 ");
      break;
    case 2: {
      if (facts.major <= 4) os << "MS Windows NT ";
      if (facts.major == 5) os << "MS Windows 2000 ";
      BString text;
      // Only the low 16 bits of the build number are shown, so 0x040A0866 prints as 2150.
      text.Format("%d.%d %s (Build %d)", facts.major, facts.minor,
                  static_cast<const char*>(facts.servicePack), facts.build & 0xFFFF);
      os << text;
      break;
    }
    default:
      break;
  }
  os << '\n';
}

void TVKPlatformInfo(std::ostream& os) { TVKPlatformInfo(os, TVKPlatformFactsOfThisSystem()); }
