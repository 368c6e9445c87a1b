/*
 * Drives the firmware port window through its real widgets: a callback presses and types while the
 * modal window runs, and the test then checks the result, the alerts and the kind and number
 * handed back. The fixture's Run wraps one opening of the window, so a test only supplies what
 * happens inside it. The last test calls the number parser directly, without a window.
 */
#include "gui/shell/upgrade_win.h"

#include <functional>

#include "gui/shell/testing/modal.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

class UpgradeWinTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The window reads TheFrame, so the frame has to exist before Run; no interpreter is asked
    // for, as these tests script no answers.
    Frame(false);
  }
  // Runs the shared window; look types and presses inside it, and Cancel ends a refused try.
  int Run(std::function<void(NDWin*)> look) {
    // Registered before the window opens, because the Run call below returns only once the modal
    // window has ended. A refused Update leaves the window open, so a new alert is the sign that
    // Cancel must be pressed; without it the modal run would not end.
    WhenModal(h, "upgrade.WinUpdate", [this, look](NDWin* w) {
      const size_t alerts = h.Alerts().size();
      look(w);
      if (h.Alerts().size() > alerts) h.Press(w, "PButCancel");
    });
    return UpgradeWinUpdate::Run(UpgradeWinUpdate::SharedPorts(), &kind, &number);
  }
  void Number(NDWin* w, const std::string& text) {
    // The field opens with the initial number in it, so it is emptied first; an empty text then
    // really tests the empty field.
    w->GetNamedWgt("STEdPortNum")->SetText("");
    h.Type(w, "STEdPortNum", text);
  }
  std::string kind;
  long number = 0;
};

// Port numbers are hexadecimal: the 10 typed for a COM port is sixteen and refused; an empty
// field is refused for every kind with its message.
TEST_F(UpgradeWinTest, NumbersAreCheckedForTheirKind) {
  const struct {
    const char* button;
    const char* text;
    bool accepted;
    const char* message;
  } kCases[] = {
      {"RButRS232", "10", false, "Invalid Portnumber.\nValid COM values are between 1 and 4"},
      {"RButRS232", "4", true, nullptr},
      {"RButRS232", "", false, "Invalid Portnumber.\nValid COM values are between 1 and 4"},
      {"RButParallel", "3", false, "Invalid Portnumber.\nValid LPT values are 1 and 2"},
      {"RButParallel", "", false, "Invalid Portnumber.\nValid LPT values are 1 and 2"},
      {"RButFHIF", "0", true, nullptr},
      {"RButFHIF", "", false, "Invalid Portnumber.\nValid card numbers are between 0 and 4"},
      {"RButPCI", "1F", true, nullptr},
      {"RButPCI", "0", true, nullptr},
      {"RButPCI", "", false, "Invalid Bios No.\nValid values start from 0\\h"},
  };
  // Must be set before the window opens: its init disables every kind but the initial one when
  // this is off.
  TheFrame->hiddenFeatures = 1;
  for (const auto& c : kCases) {
    const size_t alerts = h.Alerts().size();
    const int result = Run([&](NDWin* w) {
      h.Press(w, c.button);
      Number(w, c.text);
      h.Press(w, "PButUpdate");
    });
    const std::string label = std::string(c.button) + " '" + c.text + "'";
    EXPECT_EQ(result, c.accepted ? 1 : 0) << label;
    // Alerts add up over the cases, so the count is compared with the one taken before this run.
    // It is an ASSERT because the next check reads the last alert.
    ASSERT_EQ(h.Alerts().size(), alerts + (c.message ? 1 : 0)) << label;
    if (c.message) {
      EXPECT_EQ(h.Alerts().back(), c.message) << label;
    }
  }
  // The loop checks only result and message; this run checks the values handed back, 1F being 1 *
  // 16 + 15 = 31.
  Run([&](NDWin* w) {
    h.Press(w, "RButPCI");
    Number(w, "1F");
    h.Press(w, "PButUpdate");
  });
  EXPECT_EQ(kind, "PCI");
  EXPECT_EQ(number, 31);
}

// Without the hidden features only RS232 can be chosen; the field starts at 1.
TEST_F(UpgradeWinTest, OnlyRs232WithoutHiddenFeatures) {
  std::string start;
  // Starts as true so that the check below fails if the callback never ran.
  bool others = true;
  EXPECT_EQ(Run([&](NDWin* w) {
              start = w->GetNamedWgt("STEdPortNum")->QueryText();
              others = w->GetNamedWgt("RButParallel")->IsEnabled() ||
                       w->GetNamedWgt("RButFHIF")->IsEnabled() ||
                       w->GetNamedWgt("RButPCI")->IsEnabled();
              h.SavePng(w, PngPath("upgrade.WinUpdate-shared"));
              h.Press(w, "PButUpdate");
            }),
            1);
  EXPECT_EQ(start, "1");
  EXPECT_FALSE(others);
  EXPECT_EQ(kind, "RS232");
  EXPECT_EQ(number, 1);
}

// Base 0 follows the C prefixes, so "010" is octal 8 and "0x80" is 128, while base 16 reads "10"
// as 16. Leading blanks are skipped. The last text is refused whether long has 32 bits (ERANGE) or
// 64 (above INT_MAX).
TEST(PortNumberTest, BasesAndRefusals) {
  const struct {
    const char* text;
    int base;
    long number;
  } kCases[] = {
      {"10", 16, 16}, {"1F", 16, 31}, {"0x80", 0, 128}, {"010", 0, 8}, {"255", 0, 255},
      {"", 0, -1},    {"zz", 0, -1},  {"-1", 0, -1},    {" 7", 0, 7},  {"99999999999", 0, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(PortNumberOf(c.text, c.base), c.number) << c.text;
}

}  // namespace
