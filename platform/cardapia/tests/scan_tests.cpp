// The port scan and the model list.
#include <string>
#include <vector>

#include "platform/cardapia/tests/fixture.h"

namespace {

using PortScan = ClassicCardTest;

TEST_F(PortScan, RecordsThePlacedCardsInPortOrder) {
  // Starts at 7, so the zero checked below must have been written by the scan.
  uint32_t count = 7;
  TestcardPortInfo* records = nullptr;
  ASSERT_EQ(VornPortScan(&count, &records), B_OK);
  EXPECT_EQ(count, 0u) << "nothing placed, nothing found";

  cardasim_figures second;
  second.hw = B_HW_T4483A;
  second.serial = "INVALID";
  cardasim_figures unknown;
  // An unidentified card is still recorded, with its model and serial, but its family comes out as
  // B_FAMILY_NONE.
  unknown.identified = false;
  // Placed as PCI, RS232, Fast Host but expected as RS232, Fast Host, PCI, so the records follow
  // the port and not the order of placing.
  cardasim_place_card(B_PORT_PCI, 0x0218, second);
  cardasim_place_card(B_PORT_RS232, 1, cardasim_figures{});
  cardasim_place_card(B_PORT_FASTHIF, 0, unknown);
  ASSERT_EQ(VornPortScan(&count, &records), B_OK);
  // An assertion that ends the test, because the loop below indexes the three expected rows by
  // count.
  ASSERT_EQ(count, 3u);
  struct Row {
    std::string model, serial, portname;
    b_porttype port;
    uint32_t portnum, family, devid;
  };
  const std::vector<Row> expected = {
      {"T4472B", "SIMC000001", "RS232", B_PORT_RS232, 1, B_FAMILY_CLASSIC, 0},
      {"T4472B", "SIMC000001", "Fast Host", B_PORT_FASTHIF, 0, B_FAMILY_NONE, 0},
      {"T4483A", "INVALID", "PCI", B_PORT_PCI, 0x0218, B_FAMILY_SECOND, 0x0218},
  };
  for (uint32_t i = 0; i < count; ++i) {
    const TestcardPortInfo& d = records[i];
    const Row& r = expected[i];
    EXPECT_EQ(d.model, r.model) << i;
    EXPECT_STREQ(d.model2, d.model) << i;
    EXPECT_EQ(d.serial, r.serial) << i;
    EXPECT_EQ(d.portname, r.portname) << i;
    EXPECT_EQ(d.port, r.port) << i;
    EXPECT_EQ(d.portnum, r.portnum) << i;
    EXPECT_EQ(d.family, r.family) << i;
    // Only the PCI record has a device ID, equal to its port number 0x0218; the other two give 0.
    EXPECT_EQ(d.devid, r.devid) << i;
  }
}

TEST_F(PortScan, AQuickPingAsksOnePort) {
  cardasim_figures card;
  card.hw = B_HW_T4483A;
  card.serial = "SIMC000042";
  cardasim_place_card(B_PORT_PCI, 0x0218, card);
  // Logging must be on before the pings for the call count checked below to mean something.
  cardasim_log_enable(true);
  TestcardPortInfo d{};
  ASSERT_EQ(VornPortPingQuick(B_PORT_PCI, 0x0218, &d), B_OK);
  EXPECT_STREQ(d.model, "T4483A");
  EXPECT_STREQ(d.serial, "SIMC000042");
  EXPECT_EQ(d.devid, 0x0218u);
  EXPECT_EQ(VornPortPingQuick(B_PORT_PCI, 0x0210, &d), B_ERR_NO_CARD);
  // Port type and number must both match: 0x0218 exists on PCI, but not on RS232.
  EXPECT_EQ(VornPortPingQuick(B_PORT_RS232, 0x0218, &d), B_ERR_NO_CARD);
  EXPECT_EQ(VornPortPingQuick(B_PORT_PCI, 0x0218, nullptr), B_ERR_NULL_POINTER);
  // The ping reaches its port without a logged full scan.
  EXPECT_EQ(cardasim_calls("VornPortScan"), 0);
  // The fault hits the call that succeeded above with the same arguments, so the error can only be
  // the injected one.
  cardasim_fault("VornPortPingQuick", B_ERR_CONNECTION_LOST);
  EXPECT_EQ(VornPortPingQuick(B_PORT_PCI, 0x0218, &d), B_ERR_CONNECTION_LOST);
}

TEST_F(PortScan, ListsTheModelsAndRefusesBadArguments) {
  uint32_t count = 0;
  ASSERT_EQ(VornGetCardTypeCount(&count), B_OK);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < count; ++i) {
    v_param_stringlisttype entry{};
    ASSERT_EQ(VornGetCardTypeAtIndex(&entry, i), B_OK);
    names.push_back(entry.name);
    if (names.back() == "T4474A") {
      // Ties a name to its value, so a list whose names and values had slipped against each other
      // would fail.
      EXPECT_EQ(entry.value, B_HW_T4474A);
    }
  }
  EXPECT_EQ(names.size(), 13u);
  EXPECT_EQ(names.front(), "T4471A");
  EXPECT_EQ(names.back(), "T4483A_DEEP");
  v_param_stringlisttype entry{};
  // The index starts at 0, so count itself is the first one out of range.
  EXPECT_EQ(VornGetCardTypeAtIndex(&entry, count), B_ERR_RANGE);
  EXPECT_EQ(VornGetCardTypeAtIndex(nullptr, 0), B_ERR_NULL_POINTER);
  EXPECT_EQ(VornGetCardTypeCount(nullptr), B_ERR_NULL_POINTER);
  EXPECT_EQ(VornPortScan(&count, nullptr), B_ERR_NULL_POINTER);
  cardasim_fault("VornPortScan", B_ERR_NO_CARD);
  TestcardPortInfo* records = nullptr;
  EXPECT_EQ(VornPortScan(&count, &records), B_ERR_NO_CARD);
}

}  // namespace
