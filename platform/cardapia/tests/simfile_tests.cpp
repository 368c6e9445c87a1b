// The simulated-cards file: its cards answer on their ports with the figures
// the lines give; lines that do not read are reported and skipped.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cardapia/src/simfile.h"
#include "platform/cardapia/tests/fixture.h"

namespace {

// Each test hands place() the text of a cards file and then opens the cards through the ordinary
// calls, so parsing and placing are checked together.
class SimFile : public ClassicCardTest {
 protected:
  // The report of placing the cards of a file with that text.
  std::string place(const std::string& text) {
    // The process ID keeps test programs running at the same time apart. Calls within one process
    // share the name, which works because each call removes its file before it returns.
    const auto path = std::filesystem::temp_directory_path() /
                      ("cardapia_sim_" + std::to_string(getpid()) + ".sim");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is read.
    std::ofstream(path) << text;
    // Held while the shared state is in use and released on return, so the card calls a test makes
    // afterwards run without it.
    std::lock_guard guard(cardapia::lock());
    const std::string report = cardapia::place_file_cards(cardapia::state(), path.string());
    std::filesystem::remove(path);
    return report;
  }
  static uint32_t info(int h, b_sinfotype which) {
    uint32_t v = 0;
    EXPECT_EQ(VornSystemInfoGet(h, which, &v), B_OK);
    return v;
  }
};

TEST_F(SimFile, CardsOpenOnTheirPortsWithTheirFigures) {
  // The text mixes a comment, a CRLF ending, leading blanks, an empty line, keys in different
  // orders and both decimal and hexadecimal numbers. An empty report means that all of it was
  // accepted.
  const std::string report = place(
      "# two cards\n"
      "card port=RS232 number=1 type=T4472B speed=66666666 serial=SIMC000002\r\n"
      "  card type=T4483A port=PCI number=0x0210 width=32 cpci=4 geo=9\n"
      "\n");
  EXPECT_EQ(report, "");
  int serial = B_NO_HANDLE, pci = B_NO_HANDLE;
  ASSERT_EQ(VornOpenAdv(&serial, B_PORT_RS232, 1, nullptr, 1), B_OK);
  ASSERT_EQ(VornOpenAdv(&pci, B_PORT_PCI, 0x0210, nullptr, 1), B_OK);
  EXPECT_EQ(info(serial, B_SINFO_BUSSPEED), 66666666u);
  EXPECT_EQ(info(serial, B_SINFO_BUSWIDTH), 64u) << "the model's width";
  const char* text = nullptr;
  ASSERT_EQ(VornVersionGet(serial, B_VER_SERIAL, &text), B_OK);
  EXPECT_STREQ(text, "SIMC000002");
  b_hwtype hw = B_HW_NONE;
  ASSERT_EQ(VornGetHWFromHandle(pci, &hw), B_OK);
  EXPECT_EQ(hw, B_HW_T4483A);
  // Here the line gives width=32 itself; the first card's line gives none and falls back to its
  // model.
  EXPECT_EQ(info(pci, B_SINFO_BUSWIDTH), 32u);
  EXPECT_EQ(info(pci, B_SINFO_GEOADDR), 9u);
  uint32_t mode = 0;
  ASSERT_EQ(VornCPCIPropGet(pci, B_CPCI_MODE, &mode), B_OK);
  EXPECT_EQ(mode, 4u);
}

TEST_F(SimFile, LinesThatDoNotReadAreReportedAndSkipped) {
  // clang-format off
  const struct {
    // The values fail in different ways: 012x has a trailing letter, 99999999999 does not fit 32
    // bits (at most 4294967295), and 48 and 6 are proper numbers that their keys do not accept.
    const char* line;
    const char* why;
  } cases[] = {
      {"cards port=RS232 type=T4472B",          "a line starts with \"card\""},
      {"card port=RS232 type=T9999",            "unknown type \"T9999\""},
      {"card port=USB type=T4472B",             "bad value for port: \"USB\""},
      {"card port=RS232 type=T4472B width=48",  "bad value for width: \"48\""},
      {"card port=RS232 type=T4472B number=012x", "bad value for number: \"012x\""},
      {"card port=RS232 type=T4472B speed=99999999999", "bad value for speed: \"99999999999\""},
      {"card port=RS232 type=T4472B cpci=6",    "bad value for cpci: \"6\""},
      {"card port=RS232 type=T4472B colour=red", "unknown key \"colour\""},
      {"card port=RS232 type=T4472B serial",    "expected key=value, found \"serial\""},
      {"card type=T4472B",                      "a card line needs port= and type="},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A good line follows each bad one, to show that a bad line costs only itself and not the rest
    // of the file.
    const std::string report = place(std::string(c.line) + "\ncard port=FASTHIF type=T4473A\n");
    EXPECT_NE(report.find(" line 1 skipped: " + std::string(c.why) + "\n"), std::string::npos)
        << c.line << "\n"
        << report;
    EXPECT_EQ(report.find("line 2"), std::string::npos) << "the good line is kept";
  }
  int h = B_NO_HANDLE;
  // The good line has no number=, so its card is at number 0.
  EXPECT_EQ(VornOpenAdv(&h, B_PORT_FASTHIF, 0, nullptr, 1), B_OK);
  // Most bad lines name RS232, yet none of them left a card there.
  EXPECT_EQ(VornOpenAdv(&h, B_PORT_RS232, 0, nullptr, 1), B_ERR_NO_CARD);
  std::lock_guard guard(cardapia::lock());
  // Called directly because place() would first create the file. An unreadable file gives a report
  // of its own and places nothing.
  EXPECT_EQ(cardapia::place_file_cards(cardapia::state(), "/nonexistent/cards.sim"),
            "CARDAPIA_SIM: cannot read /nonexistent/cards.sim; no simulated cards placed\n");
}

}  // namespace
