/*
 * Runs the card driver's two call wrappers, Wrapped and Logged, against the simulated library on
 * an offline card. Faults planted in the simulator decide how a call ends. The tests then read the
 * outcome from the trace stream, the debug stream, the library's call log, the card's recorded
 * errors and its status, and check that the handle's lock is free again. The last test needs no
 * card: it takes and gives back numbers from PcixOfflineNumbers, whose holds outlive a single call
 * and so must be balanced.
 */
#include <sstream>
#include <vector>

#include "validation/pcix/tests/pcixfixture.h"

namespace {

using CardCall = PcixTest;

TEST_F(CardCall, ASuccessfulCallIsTracedOnOneLine) {
  TestPcixCard& card = Offline();
  std::ostringstream trace;
  card.m_trace = &trace;
  card.Wrapped(2825, "VornXBoardRead(m_handle)", [](int h) { return VornXBoardRead(h); });
  EXPECT_EQ(trace.str(), "2825: VornXBoardRead(m_handle) success.\n");
  EXPECT_TRUE(card.LockIsFree());
}

TEST_F(CardCall, ALostSessionIsReopenedAndTheCallMadeAgain) {
  TestPcixCard& card = Offline();
  std::ostringstream trace;
  card.m_trace = &trace;
  std::ostringstream& debug = Debug();
  // The fault hits the first read only, so the call made after the reopen succeeds.
  cardsim_fault("VornXBoardRead", VX_ERR_SESSION_LOST_2);
  cardsim_log_clear();
  EXPECT_EQ(ErrorOf([&] {
              card.Wrapped(2825, "VornXBoardRead(m_handle)",
                           [](int h) { return VornXBoardRead(h); });
            }),
            "no error");
  EXPECT_EQ(Calls("VornXReopen").size(), 1u);
  EXPECT_EQ(Calls("VornXBoardRead").size(), 2u) << "one retry";
  // The text is written before the call and the "success." ending after it, so a call that needed
  // a retry leaves its trace line without ending or newline.
  EXPECT_EQ(trace.str(), "2825: VornXBoardRead(m_handle)") << "no success on the retry";
  EXPECT_FALSE(card.GetErr());
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
  EXPECT_TRUE(card.LockIsFree());
  EXPECT_NE(debug.str().find("### Re-Opening card on handle " + std::to_string(card.Handle())),
            std::string::npos)
      << debug.str();
}

TEST_F(CardCall, AFailureIsRecordedOnTheCardAndEveryErrorThrown) {
  TestPcixCard& card = Offline();
  // A session that cannot be reopened, and a plain failure: no retry either way.
  for (const bool lost : {true, false}) {
    // Both rounds use the same card, so the second failure meets a card already in error and must
    // add to the recorded errors, not replace them.
    cardsim_fault("VornXBoardRead", lost ? VX_ERR_SESSION_LOST : VX_ERR_RANGE);
    if (lost) cardsim_fault("VornXReopen", VX_ERR_NO_CARD);
    cardsim_log_clear();
    const std::string thrown = ErrorOf([&] {
      card.Wrapped(2825, "VornXBoardRead(m_handle)", [](int h) { return VornXBoardRead(h); });
    });
    EXPECT_EQ(Calls("VornXBoardRead").size(), 1u);
    EXPECT_EQ(Calls("VornXReopen").size(), lost ? 1u : 0u);
    // Searching backwards from position 0 makes this a starts-with test; the library's own error
    // text follows the prefix and is left open.
    EXPECT_EQ(thrown.rfind("Card Error: VornXBoardRead(m_handle) (pcixcard, line 2825): ", 0), 0u)
        << thrown;
    EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
    EXPECT_TRUE(card.LockIsFree());
  }
  // Two error texts joined by one newline: a count of 0 would mean that the second failure had
  // overwritten the first.
  const std::string collected = std::string(card.GetErr().GetErrorText());
  EXPECT_EQ(std::count(collected.begin(), collected.end(), '\n'), 1) << "both errors kept\n"
                                                                     << collected;
}

TEST_F(CardCall, AFailureTheLibraryDidNotRecordCountsAsSuccess) {
  TestPcixCard& card = Offline();
  std::ostringstream& debug = Debug();
  // Wrapped goes by the library's last error, not by the returned code alone. The lambda never
  // enters the library, so the VX_OK set here is still in place when VX_ERR_RANGE comes back: the
  // failure reaches the debug stream but is neither recorded nor thrown.
  VornXLastErrorSet(card.Handle(), VX_OK);
  card.Wrapped(7, "Faulty(m_handle)", [](int) { return VX_ERR_RANGE; });
  EXPECT_FALSE(card.GetErr());
  EXPECT_NE(debug.str().find("Faulty(m_handle) (pcixcard, line 7): "), std::string::npos);
}

TEST_F(CardCall, ALoggedCallOnlyWritesItsFailure) {
  TestPcixCard& card = Offline();
  std::ostringstream& debug = Debug();
  bool heldDuring = false;
  EXPECT_TRUE(card.Logged(12, "VornXBoardRead(m_handle)", [&](int h) {
    // Asked from inside the call, because the lock is held only while the call runs.
    heldDuring = card.LockHeld();
    return VornXBoardRead(h);
  }));
  EXPECT_TRUE(heldDuring);
  cardsim_fault("VornXBoardRead", VX_ERR_RANGE);
  EXPECT_FALSE(
      card.Logged(12, "VornXBoardRead(m_handle)", [](int h) { return VornXBoardRead(h); }));
  EXPECT_NE(debug.str().find("VornXBoardRead(m_handle) (pcixcard, line 12): "), std::string::npos);
  EXPECT_FALSE(card.GetErr()) << "nothing recorded";
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
  EXPECT_TRUE(card.LockIsFree());
}

}  // namespace

// With every place of a row held the row's own number is shared; giving one
// back keeps it held for the others.
TEST(PcixOfflineNumbers, ARowWithEveryPlaceTakenSharesItsOwnNumber) {
  constexpr uint32_t kRow = 0x73004;
  std::vector<uint32_t> held;
  for (uint32_t place = 0; place < PcixOfflineNumbers::kPlaces; ++place) {
    held.push_back(PcixOfflineNumbers::Hold(kRow));
    // Places are handed out in ascending order, and place 0 is the plain row number, since 0
    // shifted adds nothing.
    ASSERT_EQ(held.back(), kRow + (place << PcixOfflineNumbers::kPlaceShift));
    EXPECT_EQ(PcixOfflineNumbers::RowOf(held.back()), kRow);
  }
  EXPECT_EQ(PcixOfflineNumbers::Hold(kRow), kRow) << "shared";
  // The row's number had two holds, from place 0 and from the shared call; this gives back one of
  // them.
  PcixOfflineNumbers::Release(kRow);
  EXPECT_EQ(PcixOfflineNumbers::Hold(kRow), kRow) << "still held by the first";
  PcixOfflineNumbers::Release(kRow);
  PcixOfflineNumbers::Release(held[5]);
  // Place 5 is now the only free one. Had the releases above freed the row's own number, the
  // lowest place would have been handed out instead.
  EXPECT_EQ(PcixOfflineNumbers::Hold(kRow), held[5]);
  // One release for each place, including the fifth, which was taken again just above.
  for (uint32_t number : held) PcixOfflineNumbers::Release(number);
  EXPECT_EQ(PcixOfflineNumbers::Hold(kRow), kRow);
  // The numbers are kept outside this test, so the last hold is given back too.
  PcixOfflineNumbers::Release(kRow);
}
