/*
 * Checks the version comparison against matching and differing host versions, the text form of
 * versions, and the lines written about the platform. The platform facts are passed in as plain
 * values, so the wording for many systems can be checked on one machine. Only the end of the last
 * test asks the running system for its own facts.
 */
#include "validation/tvkapi/tvkapi.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "validation/core/include/tvkplatform.h"
#include "validation/core/include/tvkversion.h"

namespace {

TEST(TvkAPIVersionCheck, ComparesTheHostsVersionAndTheLinkedLibraries) {
  BErr errors;
  EXPECT_TRUE(TvkAPIVersionCheck(errors, 3, 0, 2, 4));
  EXPECT_FALSE(errors);

  BErr mismatch;
  EXPECT_FALSE(TvkAPIVersionCheck(mismatch, 3, 0, 2, 5));
  EXPECT_EQ(mismatch(), BErr::es_FATAL);
  EXPECT_EQ(std::string(mismatch.GetErrorText()),
            "Fatal Error: TvkAPI DLL version mismatch. Expected version is 3.0.2.5, current "
            "version is 3.0.2.4");

  // The -1 is stored as the byte 255 and must turn back into -1 in the message.
  BErr old;
  EXPECT_FALSE(TvkAPIVersionCheck(old, 2, -1, 0, 0));
  EXPECT_NE(std::string(old.GetErrorText()).find("Expected version is 2.-1.0.0"), std::string::npos)
      << "bytes print signed";
}

// The versions print as the static report and "version.tvk" show them.
TEST(TVKVersionText, TheMinorNumberHasTwoDigits) {
  // Only the second number is padded: 0 becomes 00 and 7 becomes 07, while 123 stays as it is.
  EXPECT_STREQ(kTVKLibraryVersionText.data(), "3.00.2.4");
  EXPECT_STREQ(kTVKHostVersionText.data(), "3.00.2.5");
  EXPECT_STREQ(TVKVersionText({10, 7, 0, 255}).data(), "10.07.0.255");
  EXPECT_STREQ(TVKVersionText({255, 123, 99, 10}).data(), "255.123.99.10");
}

TEST(TVKPlatformInfo, Lines) {
  struct Case {
    TVKPlatformFacts facts;
    const char* system;
  };
  // The fourth fact picks the family: 2 for the NT line, 1 for 95 and 98, 0 for Win32s; 7 is
  // unknown and leaves the name empty. Only the low 16 bits of the build count, so 0x10017 prints
  // as 0x17 = 23.
  const Case cases[] = {
      {{0, 6, 2, 2, 5, 0, 2195, "Service Pack 3"},
       "MS Windows 2000 5.0 Service Pack 3 (Build 2195)"},
      {{0, 6, 2, 2, 5, 1, 2600, "SP1"}, "MS Windows 2000 5.1 SP1 (Build 2600)"},
      {{0, 6, 2, 2, 6, 0, 0x10017, "x"}, "6.0 x (Build 23)"},
      {{0, 6, 2, 2, 4, 0, 1381, "SP6"}, "MS Windows NT 4.0 SP6 (Build 1381)"},
      {{0, 6, 2, 1, 4, 0, 0, ""}, "Microsoft Windows 95 "},
      {{0, 6, 2, 1, 4, 10, 0, ""}, "Microsoft Windows 98 "},
      {{0, 6, 2, 0, 3, 1, 0, ""}, "Microsoft Win32s "},
      {{0, 6, 2, 7, 3, 1, 0, ""}, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    TVKPlatformInfo(os, c.facts);
    EXPECT_EQ(os.str(), std::string("Processor Type:\t\tintel 6\nNumber of Processors:\t2\n"
                                    "Operating System:\t\t") +
                            c.system + "\n");
  }
  std::ostringstream unknown;
  TVKPlatformInfo(unknown, {9, 1, 1, 7, 0, 0, 0, ""});
  EXPECT_EQ(unknown.str().rfind("Processor Type:\t\tUnknown 1\n", 0), 0u);

  const TVKPlatformFacts here = TVKPlatformFactsOfThisSystem();
  EXPECT_GE(here.processors, 1);
  EXPECT_EQ(here.platform, 2);
}

}  // namespace
