/*
 * Runs HwUpdate against a temporary folder of short image files and a simulated card that
 * remembers what was written to it. Mode 1 writes the images, while modes 0 and 2 only check which
 * ones the card needs. The outcome shows in the error text, the count, the listing, the printed
 * progress and the library log. Because an update changes the card, the order of the calls within
 * a test matters: a check after an update compares against the images just written.
 */
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hwlayer/tests/hwclass_fixture.h"

namespace {

// The order counts: entries 4 to 10 are the seven images of the T4481A, and the listing is
// expected to name them in this sequence.
const char* const kImages[] = {"core_hex.mot",   "bios_hex.mot",      "xilinx75.mot",
                               "deep_hex.mot",   "xilinx81.mot",      "core_hex2x.mot",
                               "bios_hex2x.mot", "orvelFailSafe.rbf", "orvelPCI.rbf",
                               "orvelPCIX.rbf",  "orvelPCIX2.rbf"};

// The print callback is a plain function without access to the test object, so its lines go to a
// static list. That list outlives a test and is emptied in SetUp.
std::vector<std::string>& printed() {
  static std::vector<std::string> lines;
  return lines;
}

void record_print(char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[256];
  // A line is cut at 255 characters, and the progress lines that contain the folder path have to
  // stay below that.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  printed().push_back(text);
}

class HwclassFirmware : public HwclassTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the simulator, so it has to run before the card is placed and the log
    // is turned on.
    HwclassTest::SetUp();
    printed().clear();
    callbacks_.host_cb7 = record_print;
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("hwfw" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    for (const char* name : kImages) write(name, std::string("image ") + name);
    // The images are found as "<dir>/.\<name>": the directory ends in '/'.
    directory_ = dir_.string() + "/";
    cardsim_place_card(VX_PORT_PCI_CONF, 1, cardsim_figures{VX_HW_T4481A});
    cardsim_log_enable(true);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    HwclassTest::TearDown();
  }
  void write(const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call reads it. An existing file is replaced.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
  std::string directory_;
  // Starts at -1, so a count of 0 shows that HwUpdate stored it.
  int count_ = -1;
  const char* text_ = nullptr;
};

TEST_F(HwclassFirmware, OfflineChecksAreRefusedWithTheBoardHeader) {
  host_.set("TestcardConfig.TestCard.MainBoard", "T4475A");
  host_.set("TestcardConfig.HostIF.Port", "OFFLINE");
  // With the number 0, the board in the header comes from the MainBoard setting.
  ErrorClass err = hw_.HwUpdate(VX_PORT_OFFLINE, 0, directory_.c_str(), 0, &count_, &text_);
  EXPECT_STREQ(err.ErrStr(), "Cannot check in Offline/Demo mode. Sorry.");
  EXPECT_STREQ(text_, "Hardware: T4475A\nUpdate needed from:\n");
  EXPECT_EQ(count_, 0);
  // A number other than 0 names the board itself: 0x73006 gives T4481A although the setting still
  // says T4475A.
  err = hw_.HwUpdate(VX_PORT_OFFLINE, 0x73006, directory_.c_str(), 1, &count_, &text_);
  EXPECT_STREQ(err.ErrStr(), "Cannot update in Offline/Demo mode. Sorry.");
  EXPECT_STREQ(text_, "Hardware: T4481A\nUpdating from:\n");
  EXPECT_EQ(calls("VornXHardwareCheck"), 0);
  EXPECT_EQ(hw_.state(), HW_CLOSED);
}

TEST_F(HwclassFirmware, BadModeAndDirectoryTouchNothing) {
  ErrorClass err = hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 3, &count_, &text_);
  EXPECT_STREQ(err.ErrStr(), "ERROR: Invalid value for parameter UpdateMode");
  EXPECT_TRUE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, nullptr, 2, &count_, &text_).Error());
  // Both arguments are checked before anything is opened, so the library sees no call at all.
  EXPECT_TRUE(cardsim_log().empty());
}

TEST_F(HwclassFirmware, UpdateWritesTheListedImagesAndACheckThenFindsThemCurrent) {
  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 2, &count_, &text_).Error());
  EXPECT_EQ(count_, 7);
  std::string expected = "Hardware: T4481A\nUpdate needed from:\n";
  // The listing gives each file as the folder, then ".\" and the name, one per line, for indices 4
  // to 10.
  for (int i = 4; i < 11; ++i) expected += directory_ + ".\\" + kImages[i] + "\n";
  EXPECT_EQ(text_, expected);
  EXPECT_EQ(hw_.state(), HW_OFFLINE);  // opened again from the settings

  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 1, &count_, &text_).Error());
  EXPECT_EQ(count_, 7);
  ASSERT_FALSE(printed().empty());
  // Progress begins with #0, names the file being written on a line starting with $, and reaches
  // #100 on the last line but one.
  EXPECT_EQ(printed().front(), "#0");
  EXPECT_EQ(printed()[1], "$Writing " + directory_ + ".\\xilinx81.mot");
  EXPECT_EQ(printed()[printed().size() - 2], "#100");

  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 2, &count_, &text_).Error());
  EXPECT_EQ(count_, 0);
  EXPECT_STREQ(text_, "Hardware: T4481A\nUpdate needed from:\n --NONE--\n");
  // A changed file needs an update again.
  write("orvelPCI.rbf", "newer");
  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 2, &count_, &text_).Error());
  EXPECT_EQ(count_, 1);
}

TEST_F(HwclassFirmware, UpdateAllTakesTheBoardsImageSetWithoutAskingTheCard) {
  host_.set("HWUpdate.All", "true");
  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 1, &count_, &text_).Error());
  EXPECT_EQ(count_, 7);
  // With update-all the images follow from the board type alone, so the card is not asked what it
  // holds.
  EXPECT_EQ(calls("VornXHardwareCheck"), 0);
  EXPECT_EQ(calls("VornXHardwareUpdate"), 1);
  const std::string listed = text_;
  EXPECT_EQ(listed.find("core_hex.mot"), std::string::npos);
  EXPECT_NE(listed.find("orvelPCIX2.rbf"), std::string::npos);

  cardsim_place_card(VX_PORT_USB, 2, cardsim_figures{VX_HW_T4475A});
  // Update-all is still set, so this check also lists the board's whole set, four images for a
  // T4475A.
  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_USB, 2, directory_.c_str(), 2, &count_, &text_).Error());
  EXPECT_EQ(count_, 4);
  EXPECT_EQ(std::string(text_).find("xilinx81"), std::string::npos);
}

TEST_F(HwclassFirmware, AFolderInPlaceOfAnImageGivesTheSameError) {
  std::filesystem::remove(dir_ / "orvelPCIX.rbf");
  // The name still exists but cannot be read as a file, so finding the name is not enough for the
  // update to go ahead.
  std::filesystem::create_directory(dir_ / "orvelPCIX.rbf");
  host_.set("HWUpdate.All", "TRUE");
  ErrorClass err = hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 1, &count_, &text_);
  EXPECT_TRUE(err.Error());
}

// The error names the image and its folder; a check, which writes nothing, does not say so.
TEST_F(HwclassFirmware, AMissingImageGivesAClearErrorAndChangesNothing) {
  std::filesystem::remove(dir_ / "orvelPCIX.rbf");
  ErrorClass err = hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 2, &count_, &text_);
  EXPECT_EQ(std::string(err.ErrStr()),
            "Cannot read the firmware image file orvelPCIX.rbf in the folder " + directory_ + ".");
  // The same missing file in update mode adds that nothing was written, and the log below confirms
  // it.
  err = hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 1, &count_, &text_);
  EXPECT_EQ(std::string(err.ErrStr()),
            "Cannot read the firmware image file orvelPCIX.rbf in the "
            "folder " +
                directory_ + "; nothing was written.");
  EXPECT_EQ(calls("VornXHardwareUpdate"), 0);
  EXPECT_EQ(hw_.state(), HW_CLOSED);
  // With the update-all setting the update itself finds the file missing.
  host_.set("HWUpdate.All", "TRUE");
  err = hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 1, &count_, &text_);
  EXPECT_TRUE(err.Error());
  // Not even #0 was printed, so the missing file is noticed before the progress starts.
  EXPECT_TRUE(printed().empty());
  // With update-all on, the count would be 7 whatever the card holds. Only with it off does the 7
  // below come from comparing with the card.
  host_.set("HWUpdate.All", "FALSE");
  write("orvelPCIX.rbf", "back");
  ASSERT_FALSE(hw_.HwUpdate(VX_PORT_PCI_CONF, 1, directory_.c_str(), 2, &count_, &text_).Error());
  EXPECT_EQ(count_, 7);  // nothing was written before
}

TEST_F(HwclassFirmware, ANoCardPortIsReportedAndLeavesTheConnectionClosed) {
  // No card is placed at USB 7, so the open fails. HwUpdate reports that and does not go on to the
  // hardware check or to offline mode.
  ErrorClass err = hw_.HwUpdate(VX_PORT_USB, 7, directory_.c_str(), 2, &count_, &text_);
  EXPECT_TRUE(err.Error());
  EXPECT_EQ(hw_.state(), HW_CLOSED);
  EXPECT_EQ(calls("VornXHardwareCheck"), 0);
}

}  // namespace
