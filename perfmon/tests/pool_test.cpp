// The card pool: offline default card, online scan, selection, mode switch.
#include "perfmon/tests/fixture.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

class PoolTest : public PerfTest {};

TEST_F(PoolTest, OfflineWithoutCardSectionsHoldsOneDefaultCardSelectedAndOpen) {
  // The file has a pool section but none for a card, so the default card cannot come from the
  // file.
  std::ofstream("nocards.qsm") << "# Marvole Ratemon GUI Settings File\n[Pool Pool]\n";
  Pool().FileLoad("nocards.qsm", true);
  ASSERT_EQ(Pool().Count(), 1);
  EXPECT_EQ(Pool().GetSelectedIndex(), 0);
  EXPECT_STREQ(Selected().GetPropA(pCardModel), kDefaultModel);
  EXPECT_TRUE(VornXIsOpen(Selected().Handle()));
}

// A card added offline, as the card selection adds it, is a card of its own: its own session
// and serial number, on the model's offline number as the first one.
TEST_F(PoolTest, ACardAddedOfflineHasItsOwnSessionAndSerialNumber) {
  Pool().FileLoad(nullptr, true);
  ASSERT_EQ(Pool().Count(), 1);
  // The card stays owned here through Default, Init and InsertObject, so an exception in any of
  // them deletes it. It is released only once the pool holds it; without the release it would be
  // deleted while still in the pool.
  std::unique_ptr<TVKTestCard> card(TVKTestCard::New(&Pool(), kDefaultModel));
  card->Default();
  card->Init();
  // Count is read before the insertion and is still 1, which is the new card's number, as numbers
  // start at 0.
  card->SetCardNumber(Pool().Count());
  Pool().InsertObject(card.get());
  TVKTestCard* added = card.release();
  ASSERT_EQ(Pool().Count(), 2);
  EXPECT_NE(static_cast<TVKPCIXCard*>(added)->Handle(), Selected().Handle());
  EXPECT_STRNE(added->GetPropA(pCardSerialnumber), Selected().GetPropA(pCardSerialnumber));
  EXPECT_STREQ(added->GetPropA(pConnectionPortnum), Selected().GetPropA(pConnectionPortnum));
}

TEST_F(PoolTest, OnlineCardsAreNumberedAndTakeTheirSectionsTheFirstSelectedAndOpen) {
  Place(1, "SERIAL-A");
  Place(2, "SERIAL-B");
  // The sections stand in the opposite order to the ports. They have to be matched by port and
  // port number: portnum 1 brings ID "first" and type 3 to the card at index 0, portnum 2 brings
  // type 8 to the one at index 1.
  std::ofstream("two.qsm") << "# Marvole Ratemon GUI Settings File\n"
                           << "[Testcard second]\nconnection.port = \"USB\"\n"
                           << "connection.portnum = 2\nmeasuretype.seqa1 = 8\n"
                           << "[Testcard first]\nconnection.port = \"USB\"\n"
                           << "connection.portnum = 1\nmeasuretype.seqa1 = 3\n";
  Pool().FileLoad("two.qsm", false);
  ASSERT_EQ(Pool().Count(), 2);
  TVKTestCard* first = Pool().At(0);
  TVKTestCard* second = Pool().At(1);
  EXPECT_EQ(first->GetCardNumber(), 0);
  EXPECT_EQ(second->GetCardNumber(), 1);
  EXPECT_STREQ(second->GetPropA(pCardNum), "#001");
  EXPECT_EQ(first->GetID(), "first");
  EXPECT_STREQ(first->GetPropA(pMeasureTypeSeqA1), "3") << "measurement settings from the file";
  EXPECT_STREQ(first->GetPropA(pCardSerialnumber), "SERIAL-A") << "identity from the card";
  EXPECT_STREQ(second->GetPropA(pMeasureTypeSeqA1), "8");
  EXPECT_EQ(Pool().GetSelected(), first);
  // Only the selected card holds a session; the other is known from the scan but stays closed.
  EXPECT_TRUE(VornXIsOpen(static_cast<TVKPCIXCard*>(first)->Handle()));
  EXPECT_FALSE(VornXIsOpen(static_cast<TVKPCIXCard*>(second)->Handle()));

  // Selecting closes the card selected before and opens the new one, so the two sessions swap.
  Pool().Select(1);
  EXPECT_FALSE(VornXIsOpen(static_cast<TVKPCIXCard*>(first)->Handle()));
  EXPECT_TRUE(VornXIsOpen(static_cast<TVKPCIXCard*>(second)->Handle()));
}

TEST_F(PoolTest, ScanRecordsOfModelsPerfDoesNotDriveAreSkipped) {
  // The scan finds both cards, but this model is not one perf drives. The card on USB 2 becomes
  // the only one in the pool and is selected.
  Place(1, "SERIAL-A", VX_HW_T4475A);
  Place(2, "SERIAL-B", VX_HW_T4481B);
  Pool().FileLoad(nullptr, false);
  ASSERT_EQ(Pool().Count(), 1);
  EXPECT_STREQ(Selected().GetPropA(pCardSerialnumber), "SERIAL-B");
}

TEST_F(PoolTest, SwitchingOnlineWithoutCardsLeavesNoSelectionAndBackOfflineMakesTheDefault) {
  Pool().FileLoad(nullptr, true);
  // No card was placed, so the scan succeeds and finds nothing. That is a valid online state with
  // an empty pool, not an error.
  Pool().OfflineMode(false);
  EXPECT_FALSE(Pool().IsOfflineMode());
  EXPECT_EQ(Pool().Count(), 0);
  EXPECT_EQ(Pool().GetSelected(), nullptr);
  Pool().OfflineMode(true);
  EXPECT_EQ(Pool().Count(), 1);
  EXPECT_NE(Pool().GetSelected(), nullptr);
}

TEST_F(PoolTest, AFailedSwitchRestoresTheModeAndNamesTheCause) {
  Pool().FileLoad(nullptr, true);
  // Here the scan itself fails, unlike a scan that finds nothing: the switch is undone and the
  // cause follows the general sentence in the message.
  cardsim_fault("VornXPortScan", VX_ERR_NO_CARD);
  const std::string error = ErrorOf([&] { Pool().OfflineMode(false); });
  EXPECT_EQ(error.rfind("Unable to switch to Online mode:\n", 0), 0u) << error;
  EXPECT_TRUE(Pool().IsOfflineMode());
}

TEST_F(PoolTest, RemovingTheSelectedCardClosesItAndSelectsOneStillThere) {
  Place(1, "SERIAL-A");
  Place(2, "SERIAL-B");
  Pool().FileLoad(nullptr, false);
  Pool().Select(1);
  auto* removed = static_cast<TVKPCIXCard*>(Pool().At(1));
  // The expected log line is built before the removal, because the card and its handle cannot be
  // asked afterwards.
  const std::string close = "VornXClose(" + std::to_string(removed->Handle()) + ")";
  cardsim_log_enable(true);
  Pool().RemoveAt(1);
  // The first close logged must be that of the removed card. If none was logged, at(0) throws and
  // the test fails cleanly.
  EXPECT_EQ(Calls("VornXClose(").at(0), close);
  ASSERT_EQ(Pool().Count(), 1);
  EXPECT_EQ(Pool().GetSelectedIndex(), 0);
  EXPECT_TRUE(VornXIsOpen(Selected().Handle()));
  // Removing the last card leaves nothing to select, so the index goes to -1 and the pointer to
  // null.
  Pool().RemoveAt(0);
  EXPECT_EQ(Pool().GetSelected(), nullptr);
  EXPECT_EQ(Pool().GetSelectedIndex(), -1);
}

TEST_F(PoolTest, StaticReportNamesEachCardByItsID) {
  std::ostringstream empty;
  // Nothing has been loaded yet, so the pool is still empty and the report is a single sentence.
  Pool().StaticReport(empty);
  EXPECT_EQ(empty.str(), "No Testcard found\n");
  Pool().FileLoad(nullptr, true);
  std::ostringstream report;
  Pool().StaticReport(report);
  EXPECT_EQ(report.str().rfind("Number of Testcards :\t1\n\n*** Testcard 1 #0 ***\n", 0), 0u)
      << report.str();
  EXPECT_NE(report.str().find("use Performance:\t\tTrue\n"), std::string::npos) << report.str();
}

TEST_F(PoolTest, ProgressGoesToTheInstalledCallback) {
  // Static so that the callback can reach it without a capture. It outlives the test body, so it
  // is cleared in case the test is run more than once in one process.
  static std::vector<std::pair<int, std::string>> calls;
  calls.clear();
  Pool().FileLoad(nullptr, true);
  EXPECT_FALSE(Selected().ProgressStart("Saving")) << "no callback: no display";
  Pool().SetProgressCallback([](int percent, const char* text) {
    // A call may come without a text, and a std::string must not be built from a null pointer.
    calls.emplace_back(percent, text ? text : "");
    return true;
  });
  EXPECT_TRUE(Selected().ProgressStart("Saving"));
  EXPECT_TRUE(Selected().ProgressStep(42));
  EXPECT_TRUE(Selected().ProgressEnd());
  // The start reports 0 with its text, a step its percentage without one, and the end reports -1.
  const std::vector<std::pair<int, std::string>> expected = {{0, "Saving"}, {42, ""}, {-1, ""}};
  EXPECT_EQ(calls, expected);
}

}  // namespace
