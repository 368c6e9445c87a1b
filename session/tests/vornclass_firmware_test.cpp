/*
 * Checks firmware checking, updating and pinging over a temporary directory of image files and a
 * simulated card on PCI port 1. The fixture writes the images and a settings file first, because a
 * session reads its port and home directory from that file when it opens. Results reach the caller
 * as a returned error text, as an answer text, or as a message recorded in questions().
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "session/tests/session_fixture.h"

namespace {

class SessionFirmware : public SessionTest {
 protected:
  // The base set-up runs first because it provides dir_. The card is placed before a test opens
  // its session, so the configured port is already occupied by then.
  void SetUp() override {
    SessionTest::SetUp();
    // The images are found under "<HomeDirectory>\..\hw\".
    std::filesystem::create_directories(dir_ / "bin");
    // HomeDirectory names bin, so hw has to be its sibling for the "..\hw" step to reach it.
    std::filesystem::create_directories(dir_ / "hw");
    for (const char* name : {"core_hex.mot", "bios_hex.mot", "xilinx75.mot", "deep_hex.mot"}) {
      // The stream is a temporary, so each file is flushed and closed at the end of this
      // statement.
      std::ofstream(dir_ / "hw" / name) << "image " << name;
    }
    cardsim_place_card(VX_PORT_PCI_CONF, 1, cardsim_figures{});
    ini_ = write_ini("host.ini",
                     "TestcardConfig.HostIF.Port = PCI\nTestcardConfig.HostIF.PortNumber = 1\n"
                     "HomeDirectory = " +
                         (dir_ / "bin").string() + "\n");
  }
  std::string ini_;
};

TEST_F(SessionFirmware, BadPortsAreRefusedBeforeAnyCardAccess) {
  auto s = open(ini_.c_str());
  cardsim_log_enable(true);
  const char* text = nullptr;
  for (const char* port : {"OFFLINE", "COM9", ""}) {
    EXPECT_STREQ(s->CheckHw(port, 1, &text), "Invalid or offline Port specified.") << port;
    EXPECT_STREQ(s->HwUpdate(port, 1, &text), "Invalid or offline Port specified.") << port;
    EXPECT_STREQ(s->PingPort(port, 1, 0, &text), "Invalid or offline Port specified.") << port;
  }
  EXPECT_STREQ(s->CheckHw(nullptr, 1, &text), "Invalid or offline Port specified.");
  // An empty log proves that the port name is rejected before a card call is made.
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_TRUE(questions().empty());
}

TEST_F(SessionFirmware, UpdateTellsTheHostWhatItDid) {
  auto s = open(ini_.c_str());
  const char* text = nullptr;
  EXPECT_EQ(s->CheckHw("PCI", 1, &text), nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("core_hex.mot"), std::string::npos) << text;
  EXPECT_TRUE(questions().empty());

  EXPECT_EQ(s->HwCheck(&text), nullptr);
  EXPECT_EQ(s->HwUpdate("PCI", 1, &text), nullptr);
  // The port name also works in lower case, and this second update finds nothing left to do.
  EXPECT_EQ(s->HwUpdate("pci", 1, &text), nullptr);
  EXPECT_EQ(s->HwCheck(&text), nullptr);
  // The two HwCheck and two HwUpdate calls leave one message each; CheckHw reports through its
  // text alone.
  ASSERT_EQ(questions().size(), 4u);
  EXPECT_EQ(questions()[0], "Board checked:\nAn update is necessary");
  EXPECT_EQ(questions()[1], "Board successfully updated");
  EXPECT_EQ(questions()[2], "Board is up to date.\nNo update done");
  EXPECT_EQ(questions()[3], "Board checked:\nNo update necessary");
}

TEST_F(SessionFirmware, FailedUpdateShowsNothing) {
  // With one image gone, both update and check must fail without a message.
  std::filesystem::remove(dir_ / "hw" / "bios_hex.mot");
  auto s = open(ini_.c_str());
  const char* text = nullptr;
  EXPECT_NE(s->HwUpdate("PCI", 1, &text), nullptr);
  EXPECT_NE(s->HwCheck(&text), nullptr);
  EXPECT_TRUE(questions().empty());
}

TEST_F(SessionFirmware, OfflineCheckIsRefusedByTheCardConnection) {
  auto s = open();
  const char* text = nullptr;
  EXPECT_STREQ(s->HwCheck(&text), "Cannot check in Offline/Demo mode. Sorry.");
  EXPECT_TRUE(questions().empty());
}

TEST_F(SessionFirmware, PingNamesTheBoard) {
  auto s = open(ini_.c_str());
  const char* text = nullptr;
  EXPECT_EQ(s->PingPort("PCI", 1, 0, &text), nullptr);
  EXPECT_STREQ(text, "T4475A board found.");
  // No card was placed on USB 3. The call still answers null, and the failure is told in the text.
  EXPECT_EQ(s->PingPort("USB", 3, 0, &text), nullptr);
  EXPECT_EQ(std::string(text).rfind("Ping Error: ", 0), 0u) << text;
}

}  // namespace
