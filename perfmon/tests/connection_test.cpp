// The PCI-X card's connection: ports, opening, identity and resource locks.
#include "perfmon/tests/fixture.h"
#include "validation/core/include/tvklist.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

// Builds a scan record by hand, and snprintf cuts the serial to the size of its field. No card is
// placed by it, so each test decides separately whether the port it names has a card to open.
vx_device_data Record(vx_porttype port, uint32_t portnum, const char* serial) {
  vx_device_data d{};
  d.model = "T4475A_DEEP";
  std::snprintf(d.serial, sizeof(d.serial), "%s", serial);
  d.port = port;
  d.portnum = portnum;
  d.model2 = d.model;
  d.hwcode = VX_HW_T4475A_DEEP;
  return d;
}

class Connection : public PerfTest {};

TEST_F(Connection, AUnitLockedByAnotherConnectionIsGivenUpWithThePortThatHoldsIt) {
  TVKPCIXCard& card = OnlineCard();
  // The lock goes through the card's own handle but in the name of the offline port, so PrepareRun
  // meets a holder that is not this connection.
  ASSERT_EQ(cardsim_resource_lock(card.Handle(), VX_RES_PERFORMANCE, 1, VX_PORT_OFFLINE), VX_OK);
  EXPECT_EQ(ErrorOf([&] { card.PrepareRun(); }),
            "Card Error: Couldn't use PERFORMANCE. It is locked by port Offline");
  // The refusal is thrown and also clears the use flag, so the card no longer counts the unit as
  // its own to use.
  EXPECT_FALSE(card.IsUsed(TVKTestCard::u_PERFORMANCE));

  // Closing the card gives back only what this connection locked.
  card.CloseCard();
  int again = VX_NO_HANDLE;
  // CloseCard has ended the first session, so the lock has to be read through a new one on USB 1,
  // where OnlineCard placed the card.
  ASSERT_EQ(VornXOpen(&again, VX_PORT_USB, 1), VX_OK);
  uint32_t count = 0;
  vx_porttype holder = VX_PORT_UNKNOWN;
  ASSERT_EQ(VornXResourceIsLocked(again, VX_RES_PERFORMANCE, &count, &holder), VX_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(holder, VX_PORT_OFFLINE);
}

TEST_F(Connection, ALockRefusedAfterTheQueryIsGivenUpTooAndOtherLockErrorsAreCardErrors) {
  TVKPCIXCard& card = OnlineCard();
  // The query still finds the unit free and only the lock call itself fails, as if another
  // connection came in between. No holder is known then, and the message ends after "port".
  cardsim_fault("VornXResourceLock", VX_ERR_RESOURCE_LOCKED);
  EXPECT_EQ(ErrorOf([&] { card.PrepareRun(); }),
            "Card Error: Couldn't use PERFORMANCE. It is locked by port ");
  // Any other lock error takes the general path: its text carries a source line number, so only
  // the part in front of it is compared, and the card goes to the error state.
  cardsim_fault("VornXResourceLock", VX_ERR_BAD_ARGUMENT);
  const std::string error = ErrorOf([&] { card.PrepareRun(); });
  EXPECT_EQ(error.rfind("Card Error: err (pcixcard, line ", 0), 0u) << error;
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
}

TEST_F(Connection, TheLocksOfARunAreTakenOnceAndGivenBackOnClose) {
  OnlineCard();
  TVKPCIXCard& card = StartSelected();
  card.Stop();
  // StartSelected has already prepared once. A second lock by the same connection would raise the
  // count to 2, so the 1 expected below shows that held units are skipped.
  card.PrepareRun();  // this connection holds the lock already
  // The handle is copied before CloseCard so that the ended session can still be asked about.
  const int handle = card.Handle();
  uint32_t count = 0;
  vx_porttype holder = VX_PORT_UNKNOWN;
  ASSERT_EQ(VornXResourceIsLocked(handle, VX_RES_PERFORMANCE, &count, &holder), VX_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(holder, VX_PORT_CURRENT);
  card.CloseCard();
  EXPECT_FALSE(VornXIsOpen(handle));
  int again = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&again, VX_PORT_USB, 1), VX_OK);
  ASSERT_EQ(VornXResourceIsLocked(again, VX_RES_PERFORMANCE, &count, &holder), VX_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(Connection, AMissingWantedPortFallsBackToTheFastHostAndRewritesTheSetting) {
  Place(1, "SERIAL-A", VX_HW_T4475A_DEEP, VX_PORT_USB);
  // The same serial number sits on USB and on the fast host port, and nothing sits on RS232, the
  // port asked for below.
  Place(1, "SERIAL-A", VX_HW_T4475A_DEEP, VX_PORT_FASTHIF);
  TVKList cards(&Pool(), T_TESTCARD);
  auto* card = new TVKPCIXCard(&Pool(), Record(VX_PORT_USB, 1, "SERIAL-A"));
  card->GetPropA(pConnectionPort) = "RS232";
  cards.Insert(card, true);
  // This record equals the one already listed, so the list keeps the first object and card stays
  // valid. The fast host port still becomes one that card can open.
  cards.Insert(new TVKPCIXCard(&Pool(), Record(VX_PORT_FASTHIF, 1, "SERIAL-A")), true);
  ASSERT_EQ(cards.Count(), 1) << "the same card on two ports is one object";
  card->OpenCard();
  EXPECT_STREQ(card->GetPropA(pConnectionPort), "Fast Host");
  vx_porttype port = VX_PORT_UNKNOWN;
  ASSERT_EQ(VornXGetPortFromHandle(card->Handle(), &port), VX_OK);
  EXPECT_EQ(port, VX_PORT_FASTHIF);
}

TEST_F(Connection, APortOutsideThePreferenceWithoutTheWantedOneIsAnIllegalPort) {
  // The constructor itself throws, before any OpenCard, and the message names the wanted port
  // RS232, not the parallel port of the record.
  EXPECT_EQ(ErrorOf([&] { TVKPCIXCard card(&Pool(), Record(VX_PORT_PARALLEL, 1, "INVALID")); }),
            "Card not found: Illegal port specified: RS232");
}

TEST_F(Connection, ARecordWithoutSerialNumberIsOpenedToReadIt) {
  Place(1, "SERIAL-REAL");
  // The serial text "invalid" counts as no serial number: the constructor opens the card to read
  // the real one and leaves the session open, without a call of Init.
  TVKPCIXCard card(&Pool(), Record(VX_PORT_USB, 1, "invalid"));
  EXPECT_TRUE(VornXIsOpen(card.Handle()));
  EXPECT_STREQ(card.GetPropA(pCardSerialnumber), "SERIAL-REAL");
  EXPECT_STREQ(card.GetPropA(pCardLocation),
               static_cast<const char*>(BString(static_cast<const BString>(card.GetLocation()))));
}

TEST_F(Connection, ACardThatDoesNotOpenIsExcludedAndItsRunTellsWhy) {
  TVKPCIXCard card(&Pool(), Record(VX_PORT_USB, 5, "NOWHERE"));
  // Nothing is placed on USB 5, so the open fails. Init does not throw; it keeps the error in the
  // card, and PrepareRun throws that same text later without changing the excluded state.
  card.Init();
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  const std::string error = ErrorOf([&] { card.PrepareRun(); });
  EXPECT_EQ(error, static_cast<const char*>(card.GetErr().GetErrorText()));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  EXPECT_EQ(card.Ping(), "Testcard not connected");
}

TEST_F(Connection, ModelsAreFoundIgnoringCaseAndUnknownOnesAreRefused) {
  Pool().FileLoad(nullptr, true);
  TVKPCIXCard card(&Pool(), "t4481a");
  EXPECT_EQ(card.Device().hwcode, static_cast<uint32_t>(VX_HW_T4481A));
  card.Init();
  vx_hwtype hw = VX_HW_NONE;
  ASSERT_EQ(VornXGetHWFromHandle(card.Handle(), &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4481A);
  EXPECT_EQ(card.Ping(), "Card is offline");
  // The whole model name has to match: T4475A is only the beginning of T4475A_DEEP and is refused.
  EXPECT_EQ(ErrorOf([&] { TVKPCIXCard unknown(&Pool(), "T4475A"); }),
            "Card not found: Model not found: T4475A");
}

TEST_F(Connection, CardsAreEqualByTheirSerialTextButNeverOnTheOfflinePort) {
  const TVKPCIXCard a(&Pool(), Record(VX_PORT_USB, 1, "Serial"));
  const TVKPCIXCard b(&Pool(), Record(VX_PORT_FASTHIF, 1, "SERIAL"));
  const TVKPCIXCard c(&Pool(), Record(VX_PORT_FASTHIF, 2, "Serial"));
  const TVKPCIXCard byModel(&Pool(), "T4475A_DEEP");
  // Only the serial text decides: a and b differ in letter case alone and are unequal, while a and
  // c are equal despite another port and port number. A card made from a model name is on the
  // offline port and is not even equal to itself, so == cannot find it in a list.
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a == byModel);
  EXPECT_FALSE(byModel == byModel);
}

TEST_F(Connection, ALostSessionIsReopenedAndTheCallMadeOnceMore) {
  OnlineCard();
  TVKPCIXCard& card = StartSelected();
  // Logging starts after the run has begun, so the counts below cover the tick alone.
  cardsim_log_enable(true);
  // The fault strikes once: the first update fails, the session is reopened and the second update
  // succeeds, which makes two updates and one reopen.
  cardsim_fault("VornXPerfUpdate", VX_ERR_SESSION_LOST_2);
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_RUNNING);
  EXPECT_EQ(Calls("VornXReopen(").size(), 1u);
  EXPECT_EQ(Calls("VornXPerfUpdate(").size(), 2u);

  // With true the fault stays in place, so the repeated call fails too and the error reaches the
  // caller.
  cardsim_fault("VornXPerfUpdate", VX_ERR_SESSION_LOST_2, true);
  const std::string error = ErrorOf([&] { card.UpdateStatus(); });
  EXPECT_EQ(error.rfind("Card Error: VornXPerfUpdate(m_handle) (pcixcard, line ", 0), 0u) << error;
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  // With the fault gone an update could succeed again, so a status that is still st_ERROR shows
  // that a tick does not bring the card out of the error state.
  cardsim_fault_clear();
  cardsim_log_clear();
  EXPECT_EQ(card.UpdateStatus(), TVKBase::st_ERROR);
  EXPECT_TRUE(Calls("VornXPerf").empty()) << "in the error state the tick leaves the card alone";
}

}  // namespace
