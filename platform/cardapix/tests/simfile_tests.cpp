/*
 * Checks the loader for text files that describe simulated cards. Each test passes a path to
 * cardsim_load_file and compares the returned warning text, which is empty on success; the first
 * two then open or scan ports to see which cards were placed.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixSimFile = CardTest;

std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  // The temporary stream is closed at the end of this statement, so the text is written out before
  // the loader opens the path. An existing file of that name is replaced.
  std::ofstream(path) << text;
  return path;
}

TEST_F(cardapixSimFile, PlacesCardsAndOfflineFigures) {
  std::string path = WriteFile("sim_ok.txt",
                               "# demo cards\r\n"
                               "offline speed=100000000 width=32\r\n"
                               "\n"
                               "card port=USB number=0 type=T4475B speed=133000000 serial=SIM42\n"
                               "  card port=PCI_CONF number=3 type=T4481A\n");
  // The Windows line ends, comment, blank line and indented card line must pass without a warning.
  EXPECT_EQ(cardsim_load_file(path), "");

  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_USB, 0), VX_OK);
  vx_hwtype hw = VX_HW_NONE;
  EXPECT_EQ(VornXGetHWFromHandle(h, &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4475B);
  EXPECT_EQ(status(h, VX_STAT_BUSSPEED), 133000000u);
  EXPECT_EQ(status(h, VX_STAT_BUSWIDTH), 32u);  // from the offline line before it
  VornXClose(h);

  ASSERT_EQ(VornXOpen(&h, VX_PORT_PCI_CONF, 3), VX_OK);
  EXPECT_EQ(VornXGetHWFromHandle(h, &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4481A);
  VornXClose(h);

  ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, VX_HW_T4475A), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_BUSSPEED), 100000000u);
  VornXClose(h);
}

TEST_F(cardapixSimFile, BadLinesAreSkippedWithTheirReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"board port=USB type=T4475A", "a line starts with \"card\" or \"offline\""},
      {"card port=USB", "a card line needs port= and type="},
      {"card type=T4475A", "a card line needs port= and type="},
      {"card port=SCSI type=T4475A", "bad value for port: \"SCSI\""},
      {"card port=USB type=T9999", "bad value for type: \"T9999\""},
      {"card port=USB type=T4475A width=48", "bad value for width: \"48\""},
      {"card port=USB type=T4475A speed=99999999999", "bad value for speed: \"99999999999\""},
      {"card port=USB type=T4475A speed=-1", "bad value for speed: \"-1\""},
      {"card port=USB type=T4475A colour=red", "unknown key \"colour\""},
      {"card port=USB type=T4475A number", "expected key=value, found \"number\""},
  };
  for (const Case& c : cases) {
    std::string path = WriteFile("sim_bad.txt", std::string(c.line) + "\n");
    EXPECT_EQ(cardsim_load_file(path),
              "CARDAPIX_SIM: " + path + " line 1 skipped: " + c.reason + "\n")
        << c.line;
    uint32_t count = 0;
    vx_device_data* records = nullptr;
    ASSERT_EQ(VornXPortScan(&count, &records), VX_OK);
    EXPECT_EQ(count, 0u) << c.line;
  }
}

TEST_F(cardapixSimFile, MissingFilePlacesNothing) {
  // A missing file, a directory and an endless device must give the same message; reading the last
  // one to its end would never return.
  for (const std::string& path : {testing::TempDir() + "no_such_sim_file.txt", testing::TempDir(),
                                  std::string("/dev/zero")}) {
    EXPECT_EQ(cardsim_load_file(path),
              "CARDAPIX_SIM: cannot read " + path + "; no simulated cards placed\n");
  }
}

}  // namespace
