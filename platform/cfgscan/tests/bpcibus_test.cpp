/*
 * Runs scans over simulated devices and checks the printed tree, the index of the bus behind each
 * bridge and the refusal to start without card or bus. Each test places its own devices, so no
 * state passes between them.
 */
#include "platform/cfgscan/bpcibus.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/cfgscan/cfgscansim.h"
#include "service/berr.h"

namespace {

std::string Printed(const BPCIBus& bus) {
  std::ostringstream text;
  bus.Print(text);
  return text.str();
}

TEST(BPCIBus, ScansFunctionsAndFollowsBridges) {
  BPCISimSpace space;
  space.Place(0x0018, 0x7734F0E9, 0x06800001, 0x00);          // bus 0 device 3
  // Header 0x81 is bridge type 1 plus the multi-function bit, without which function 1 below would
  // not be probed.
  space.Place(0x0020, 0x00011234, 0x06040000, 0x81, 0x0200);  // device 4: bridge to bus 2, multi
  space.Place(0x0021, 0x00021234, 0x02000000, 0x80);          // device 4 function 1
  space.Place(0x0208, 0x1111AAAA, 0x03000000, 0x00);          // bus 2 device 1
  BPCIBus bus(-1, true, nullptr);
  bus.SetBusNr(0);
  bus.AssignTestCard(&space);
  bus.ScanBus();
  // Bus 2 is printed directly after its bridge, and so between functions 0 and 1 of device 4.
  EXPECT_EQ(Printed(bus),
            "PCI Bus 0: 3 device(s)\n"
            "  Bus 0 Device 3 Function 0: Vendor f0e9 Device 7734 Class 068000 Header 00\n"
            "  Bus 0 Device 4 Function 0: Vendor 1234 Device 0001 Class 060400 Header 81\n"
            "PCI Bus 2: 1 device(s)\n"
            "  Bus 2 Device 1 Function 0: Vendor aaaa Device 1111 Class 030000 Header 00\n"
            "  Bus 0 Device 4 Function 1: Vendor 1234 Device 0002 Class 020000 Header 80\n");
  BPCIBus one(0, false, nullptr);
  one.AssignTestCard(&space);
  one.ScanBus();
  EXPECT_EQ(one.Devices().size(), 3u) << "without all the bridge is not followed";
}

TEST(BPCIBus, BridgesBackwardsOrInCirclesAreNotFollowed) {
  BPCISimSpace space;
  space.Place(0x0100, 0x00011234, 0x06040000, 0x01, 0x0100);  // bus 1 bridge naming bus 1
  space.Place(0x0108, 0x00011234, 0x06040000, 0x01, 0x0000);  // naming bus 0
  space.Place(0x0110, 0x00011234, 0x06040000, 0x01, 0x0300);  // to bus 3
  // Bus 3 is not above itself, so the descent ends here.
  space.Place(0x0300, 0x00011234, 0x06040000, 0x01, 0x0300);  // bus 3 back to itself
  BPCIBus bus(1, true, nullptr);
  bus.AssignTestCard(&space);
  bus.ScanBus();
  // All three bridges are recorded, but only the third is followed, which makes its bus child 0.
  ASSERT_EQ(bus.Devices().size(), 3u);
  EXPECT_EQ(bus.Devices()[0].behind, -1);
  EXPECT_EQ(bus.Devices()[1].behind, -1);
  EXPECT_EQ(bus.Devices()[2].behind, 0);
  EXPECT_EQ(space.LastBus(), 1) << "the card's own bus, also behind a bridge";
  EXPECT_NE(Printed(bus).find("PCI Bus 3: 1 device(s)\n  Bus 3 Device 0"), std::string::npos);
}

TEST(BPCIBus, RefusesAScanWithoutCardOrBus) {
  BPCISimSpace space;
  BPCIBus noCard(0, true, nullptr);
  EXPECT_THROW(noCard.ScanBus(), BErr);
  BPCIBus noBus(-1, true, nullptr);
  noBus.AssignTestCard(&space);
  EXPECT_THROW(noBus.ScanBus(), BErr);
  // Both refusals come before the first configuration read.
  EXPECT_EQ(space.Accesses(), 0);
}

}  // namespace
