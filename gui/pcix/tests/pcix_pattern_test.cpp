/*
 * Checks how PattSignalSource turns pattern text into signal values and back into a pattern and
 * its display form, over a small table of signals. RoundTrip parses and rebuilds in one step for
 * the plain tests; the last test needs a frame, because the constructor's signal list depends on
 * the debug output window.
 */
#include <gtest/gtest.h>

#include "gui/pcix/pcix_signal_model.h"
#include "gui/pcix/tests/pcix_fixture.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

namespace {

// clang-format off
const std::vector<SignalRow> kSignals = {
    {"A",        0, 0, 1,  1, ""},
    {"B",        0, 0, 1,  1, ""},
    {"E",        1, 0, 3,  2, "N0;N1;N2;N3"},
    {"AD64_3",   2, 0, 0, 32, ""},
    {"m_marker", 2, 0, 0,  4, ""},
};
// clang-format on

PatternTexts RoundTrip(long kind, const std::string& text, PattSignalSource** kept = nullptr) {
  // Static so that the pointer handed out through kept outlives the call; the next RoundTrip
  // destroys that source. Any complaint from the parser fails the test.
  static std::unique_ptr<PattSignalSource> source;
  source = std::make_unique<PattSignalSource>(kPcixSignalModel, kind, kSignals);
  source->ParsePattern(text, [](const std::string&) { ADD_FAILURE(); });
  if (kept) *kept = source.get();
  return source->BuildPattern();
}

TEST(PcixPatternTest, ErrorSignalsAreOredAndReadBack) {
  PattSignalSource* source = nullptr;
  const PatternTexts t = RoundTrip(kErrorSignals, "A=1|B=0", &source);
  EXPECT_EQ(t.pattern, "A=1|B=0");
  EXPECT_EQ(t.display, "A=1 || B=0");
  EXPECT_EQ(source->Value(0), "1");
  EXPECT_EQ(source->Value(1), "0");
  // Any other kind ANDs them.
  EXPECT_EQ(RoundTrip(kBusSignals, "A=1|B=0").display, "A=1 && B=0");
}

// Alternatives for one signal are put in brackets in the pattern and shown by their names, 2 as
// N2. A bus value of x digits alone is the default and drops out; one fixed digit keeps it.
TEST(PcixPatternTest, SeveralValuesAndBusDefaults) {
  EXPECT_EQ(RoundTrip(kBusSignals, "E=2|E=3").display, "E=N2 || N3");
  EXPECT_EQ(RoundTrip(kBusSignals, "E=2|E=3").pattern, "(E=2|E=3)");
  EXPECT_EQ(RoundTrip(kBusSignals, "AD64_3=xxxxxxxx\\h&A=0").pattern, "A=0");
  EXPECT_EQ(RoundTrip(kBusSignals, "AD64_3=1234xxxx\\h").pattern, "AD64_3=1234xxxx\\h");
}

// The signal list goes to the debug output window only while it is open, never to standard error.
TEST_F(PcixTest, OpeningListsTheSignalsAsDebugOutputAndNamesUnknownBusSignals) {
  Frame();
  testing::internal::CaptureStderr();
  PattSignalSource closed(kPcixSignalModel, kBusSignals, kSignals);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("Signals["), std::string::npos) << err;
  EXPECT_NE(err.find("ERROR: unknown signal: m_marker\n"), std::string::npos);
  // The unknown signal gets no value, while the 32-bit bus defaults to 32 / 4 = 8 hex digits of x.
  EXPECT_EQ(closed.Value(4), "");
  EXPECT_EQ(closed.Value(3), "xxxxxxxx\\h");

  NDWin* debug = TheFrame->Handle(WinKind::DebugOutput)->PopUp();
  ASSERT_NE(debug, nullptr);
  PattSignalSource open(kPcixSignalModel, kBusSignals, kSignals);
  const std::string shown = debug->GetNamedWgt("MTEdReport")->QueryText();
  EXPECT_NE(shown.find("Signals[0]: A Type: 0 Min/Max: 0/1 Bits: 1\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Signals[3]: AD64_3 Type: 2 Min/Max: 0/0 Bits: 32\n"), std::string::npos);
}

}  // namespace
