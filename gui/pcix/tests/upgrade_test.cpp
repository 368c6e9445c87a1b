/*
 * Drives the dialog that asks for the kind and number of the port to update, and checks which
 * numbers each kind accepts. The fixture's Run opens the dialog modally, gives it to the test's
 * callback and returns 1 for an accepted choice or 0 for a cancelled one, with the choice in kind
 * and number. Values seen in the dialog are copied to locals and checked after Run, when the
 * dialog has closed.
 */
#include <QWidget>

#include "gui/pcix/pcix_upgrade.h"
#include "gui/pcix/tests/modal_fixture.h"
#include "platform/ndtk/ndlbox.h"

namespace {

class PcixUpgradeTest : public PcixModalTest {
 protected:
  // A refused number raises an alert and leaves the dialog open, so Run cancels it for the
  // callback. Alerts add up over a whole test, so the count from before the callback is compared,
  // not whether there are any. A callback that raises no alert must close the dialog itself.
  int Run(std::function<void(NDWin*)> look) {
    WhenOpen("upgrade.WinUpdate", [this, look](NDWin* w) {
      const size_t alerts = h.Alerts().size();
      look(w);
      if (h.Alerts().size() > alerts) h.Press(w, "PButCancel");
    });
    return UpgradeWinUpdate::Run(PcixUpdatePorts(), &kind, &number);
  }
  void Number(NDWin* w, const std::string& text) {
    // The field opens with a number in it, so it is emptied before the new text is typed.
    w->GetNamedWgt("STEdPortNum")->SetText("");
    h.Type(w, "STEdPortNum", text);
  }
  std::string kind;
  long number = 0;
};

// USB 0 at first, the only choice without the hidden features; 0x80 is 128, 256 and -1 are
// refused.
TEST_F(PcixUpgradeTest, UsbFirst) {
  std::string start, tip, label;
  // Starts as true so that the check below fails if the callback never runs.
  bool others = true;
  EXPECT_EQ(Run([&](NDWin* w) {
              start = w->GetNamedWgt("STEdPortNum")->QueryText();
              tip = w->GetNamedWgt("STEdPortNum")->QtWidget()->toolTip().toStdString();
              label = w->GetNamedWgt("TAreaPortNum")->QueryText();
              others = w->GetNamedWgt("RButRS232")->IsEnabled() ||
                       w->GetNamedWgt("RButFHIF")->IsEnabled() ||
                       w->GetNamedWgt("RButPCI")->IsEnabled();
              h.SavePng(w, PngPath("upgrade.WinUpdate"));
              Number(w, "0x80");
              h.Press(w, "PButUpdate");
            }),
            1);
  EXPECT_EQ(start, "0");
  EXPECT_EQ(tip,
            "Set USB portnum to 0 (up to 127) for T4481\nand to 128 (up to 255) for T4475 cards");
  EXPECT_EQ(label, "USB: ");
  EXPECT_FALSE(others);
  EXPECT_EQ(kind, "USB");
  EXPECT_EQ(number, 128);
  for (const char* bad : {"256", "-1"}) {
    EXPECT_EQ(Run([&](NDWin* w) {
                Number(w, bad);
                h.Press(w, "PButUpdate");
              }),
              0)
        << bad;
  }
  // There are exactly two alerts, one for each bad number, so "0x80" raised none.
  EXPECT_EQ(
      h.Alerts(),
      Texts(2, "Invalid Portnumber.\nValid USB values are 0-127 for T4481 and 128-255 for T4475"));
}

// With the hidden features: COM 33 refused and 32 taken, FHIF 5 refused; PCI shows its
// hexadecimal hint and the Browse button, and another kind hides them again.
TEST_F(PcixUpgradeTest, OtherKindsWithHiddenFeatures) {
  // Without this the RS232, FHIF and PCI buttons stay disabled, as the first test checks.
  TheFrame->hiddenFeatures = 1;
  // The numbers sit at the limits: 33 is one above the last COM port, 32 is that port, and 5 is
  // one above the last card number.
  const struct {
    const char* button;
    const char* text;
    bool accepted;
  } kCases[] = {{"RButRS232", "33", false}, {"RButRS232", "32", true}, {"RButFHIF", "5", false}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Run([&](NDWin* w) {
                h.Press(w, c.button);
                Number(w, c.text);
                h.Press(w, "PButUpdate");
              }),
              c.accepted ? 1 : 0)
        << c.button << " " << c.text;
  }
  EXPECT_EQ(h.Alerts(), (Texts{"Invalid Portnumber.\nValid COM values are between 1 and 32",
                               "Invalid Portnumber.\nValid card numbers are between 0 and 4"}));
  bool pciShows = false, backHides = false;
  std::string pciLabel;
  // Two alerts are already recorded here. This callback adds none, so Run does not press Cancel a
  // second time.
  Run([&](NDWin* w) {
    h.Press(w, "RButPCI");
    pciShows = w->GetNamedWgt("TAreaHex")->IsVisible() && w->GetNamedWgt("PButBrowse")->IsVisible();
    pciLabel = w->GetNamedWgt("TAreaPortNum")->QueryText();
    h.SavePng(w, PngPath("upgrade.WinUpdate-pci"));
    h.Press(w, "RButParallel");
    backHides =
        !w->GetNamedWgt("TAreaHex")->IsVisible() && !w->GetNamedWgt("PButBrowse")->IsVisible();
    h.Press(w, "PButCancel");
  });
  EXPECT_TRUE(pciShows);
  EXPECT_EQ(pciLabel, "Bios No: ");
  EXPECT_TRUE(backHides);

  // The BIOS number is hexadecimal, with or without its "0x".
  for (const char* text : {"1F", "0x1F"}) {
    // Both spellings give 1 * 16 + 15 = 31. The number is kept between runs, so the result 1 is
    // needed to show that the second spelling was accepted too.
    EXPECT_EQ(Run([&](NDWin* w) {
                h.Press(w, "RButPCI");
                Number(w, text);
                h.Press(w, "PButUpdate");
              }),
              1);
    EXPECT_EQ(kind, "PCI");
    EXPECT_EQ(number, 31) << text;
  }
}

// Browse offers the PCI cards with the typed one preselected; the chosen slot's number, without
// its "0x", goes into the field and is the BIOS number.
TEST_F(PcixUpgradeTest, BrowseChoosesTheCard) {
  TheFrame->hiddenFeatures = 1;
  // The first value of each card is the number that Browse puts into the field.
  cardsim_pci_devices_set({{0x0010, 0x8086, 0x1229}, {0x0120, 0x10b5, 0x9054}});
  bool preselected = false;
  std::string field;
  EXPECT_EQ(Run([&](NDWin* w) {
              h.Press(w, "RButPCI");
              Number(w, "0120");
              // The look at the selection window is arranged first, because the press on Browse
              // opens that window and the field is read right after it.
              LookWhenShown(h, "portsel.WinPortSel", [&](NDWin* sel) {
                auto* list = static_cast<NDLBox*>(sel->GetNamedWgt("LBoxPortSel"));
                list->GoCell(2, 1);
                preselected = list->IsCellSelected();
                // The typed card in row 2 is deselected and row 1 taken, so the result cannot come
                // from the preselection.
                list->UnselectAll();
                list->GoCell(1, 1);
                list->SetCellSelected(true);
                h.Press(sel, "PButOK");
              });
              h.Press(w, "PButBrowse");
              field = w->GetNamedWgt("STEdPortNum")->QueryText();
              h.Press(w, "PButUpdate");
            }),
            1);
  EXPECT_TRUE(preselected);
  EXPECT_EQ(field, "0010");
  EXPECT_EQ(kind, "PCI");
  // The field's "0010" is read as hexadecimal and gives 16.
  EXPECT_EQ(number, 0x10);
}

}  // namespace
