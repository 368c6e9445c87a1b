/*
 * Checks the trigger sequencer's table first as a plain grid source, then inside its modal window
 * against a recording kit, and last over the card stack. A window test sets up what the card
 * holds, leaves a callback with Within, and only then calls Run, which opens the window and lets
 * the callback read cells and press buttons. The callback has to close the window with OK or
 * Cancel, and Run then reports 1 or 0. What reached the card is judged from the kit's transcript,
 * or from the simulator's log and a read through the session.
 */
#include <QtCore/Qt>

#include "gui/pcix/pcix_signal_model.h"
#include "gui/pcix/pcix_trigseq.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "platform/cardapix/cardsim.h"

namespace {

constexpr const char* kFirstEmpty = "Error: First cell may not be empty !";
constexpr const char* kRowNotFilled =
    "Error: Make sure that each used row is completely filled,\ni.e. that the first empty cell is "
    "in the first column";
constexpr const char* kCellsBehind =
    "Error: Make sure that there are only empty cells\nafter the first empty cell";

// Gives the two state fields "0" and the conditions "1". A count below kFields leaves the rest of
// the line empty, which is how a partly filled row is made.
void FillLine(PcixTrigSeqSource& s, int line, int fields = PcixTrigSeqSource::kFields) {
  for (int f = 0; f < fields; ++f) s.Cell(line, f) = f < 2 ? "0" : "1";
}

TEST(TrigSeqSourceTest, TheTableMustBeFilledLineByLineFromTheTop) {
  // A refused table has no line count and a message. An accepted one leaves the message empty,
  // because UsedLines writes to it only when it refuses.
  struct Case {
    const char* name;
    std::function<void(PcixTrigSeqSource&)> fill;
    std::optional<int> used;
    const char* message;
  };
  const Case cases[] = {
      {"empty", [](PcixTrigSeqSource&) {}, std::nullopt, kFirstEmpty},
      {"line 2 with three cells",
       [](PcixTrigSeqSource& s) {
         FillLine(s, 0);
         // Cells 9 to 11 are filled, so the first empty cell is 12. As 12 % 9 is 3, it is not in
         // the first column.
         FillLine(s, 1, 3);
       },
       std::nullopt, kRowNotFilled},
      {"empty line 2 before line 3",
       [](PcixTrigSeqSource& s) {
         FillLine(s, 0);
         // The first empty cell is 9, which is in the first column and passes that check, but cell
         // 18 behind it holds text.
         FillLine(s, 2);
       },
       std::nullopt, kCellsBehind},
      {"two lines", [](PcixTrigSeqSource& s) { FillLine(s, 0), FillLine(s, 1); }, 2, ""},
      {"every line",
       [](PcixTrigSeqSource& s) {
         // With no empty cell the search ends at 576, the size of the table, and 576 / 9 gives 64
         // lines.
         for (int l = 0; l < PcixTrigSeqSource::kLines; ++l) FillLine(s, l);
       },
       64, ""},
  };
  for (const Case& c : cases) {
    PcixTrigSeqSource source;
    c.fill(source);
    std::string message;
    EXPECT_EQ(source.UsedLines(&message), c.used) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST(TrigSeqSourceTest, EditsGoStraightIntoTheCellsBehindTheTitles) {
  PcixTrigSeqSource s;
  std::optional<std::string> t;
  s.GetLabels(0, t, 1);
  EXPECT_EQ(t, "Line");
  // Index 0 is the corner, so column title 6 is the sixth field, counted from one.
  s.GetLabels(6, t, 1);
  EXPECT_EQ(t, "FBA Load Cond.");
  s.GetLabels(12, t, 0);
  EXPECT_EQ(t, "12");
  GridTextChange change{"pt1", 0};
  // Grid positions count from one because of the title row and column, so row 2, column 3 is
  // Cell(1, 2).
  s.SetParams(2, 3, change);
  EXPECT_EQ(s.Cell(1, 2), "pt1");
  GridParams p;
  s.GetParams(2, 1, p);
  EXPECT_EQ(p.maxLength, 1);
}

class TrigSeqTest : public PcixWindowTest {
 protected:
  void SetUp() override {
    PcixWindowTest::SetUp();
    // Each signal table gets A and B, the names that the pattern in TwoLines refers to.
    for (long kind : {kBusSignals, kObserverSignals, kErrorSignals})
      kit.signalTables[kind] = {{"A", 0, 0, 1, 1, ""}, {"B", 0, 0, 1, 1, ""}};
    Frame();
  }
  // The cast is unchecked, so pass only a window that was opened under
  // TrigseqWinTrigSeq::kFullName.
  static TrigseqWinTrigSeq* Win(NDWin* w) { return static_cast<TrigseqWinTrigSeq*>(w); }
  // A card table of two lines.
  void TwoLines() {
    kit.sequencerLines = 2;
    kit.transitions[{VX_TRIGTRAN_NEXTSTATE, 0}] = 1;
    kit.transitions[{VX_TRIGTRAN_STATE, 1}] = 1;
    // Every condition needs some text, since one empty cell within the two lines would make OK
    // refuse the table. The loop runs before "bus0" is set, or it would overwrite it.
    for (vx_trigcondtype c : PcixTrigSeqSource::kConditions)
      for (uint32_t l = 0; l < 2; ++l) kit.conditions[{c, l}] = "0";
    kit.conditions[{VX_TRIGCOND_TRIG, 0}] = "bus0";
    kit.counters[VX_TRIGGEN_FBA] = 5;
    kit.patterns[VX_PATT_ERR0] = "A=1|B=0";
  }
  TrigSeqContext context{"TriggerSequencer.", 1, 0, 0};
};

// Follows a table from the card into the cells and back. Field 3 is the second condition,
// VX_TRIGCOND_TRIG, so "bus0" has to appear in Cell(0, 3).
TEST_F(TrigSeqTest, OkProgramsATwoLineTableInOrder) {
  TwoLines();
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_EQ(Win(w)->Source().Cell(0, 3), "bus0");
    EXPECT_EQ(Win(w)->Source().Cell(1, 0), "1");
    EXPECT_EQ(Win(w)->Source().Cell(2, 0), "");
    EXPECT_EQ(TextOf(w, "STEdFBA"), "5");
    EXPECT_EQ(TextOf(w, "STEdPattErr0"), "A=1 || B=0");
    EXPECT_EQ(TextOf(w, "STEdPattBus0"), "TRUE");
    h.SavePng(w, PngPath("trigseq.WinTrigSeq"));
    // Drops the calls made while loading, so that the comparison below sees only what OK sends.
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context), 1);
  // clang-format off
  EXPECT_EQ(kit.Transcript(), (Texts{
      "trigseq_control(3,0,0,0,0)",
      "trigseq_control(8,0,0,0,0,0)", "trigseq_control(8,0,1,0,0,1)",
      "trigseq_control(6,0,0,0,0,\"0\")", "trigseq_control(6,0,0,1,0,\"bus0\")",
      "trigseq_control(6,0,0,2,0,\"0\")", "trigseq_control(6,0,0,4,0,\"0\")",
      "trigseq_control(6,0,0,3,0,\"0\")", "trigseq_control(6,0,0,6,0,\"0\")",
      "trigseq_control(6,0,0,5,0,\"0\")",
      "trigseq_control(8,0,0,0,1,1)", "trigseq_control(8,0,1,0,1,0)",
      "trigseq_control(6,0,0,0,1,\"0\")", "trigseq_control(6,0,0,1,1,\"0\")",
      "trigseq_control(6,0,0,2,1,\"0\")", "trigseq_control(6,0,0,4,1,\"0\")",
      "trigseq_control(6,0,0,3,1,\"0\")", "trigseq_control(6,0,0,6,1,\"0\")",
      "trigseq_control(6,0,0,5,1,\"0\")",
      "trigseq_control(2,0,0,0,0,5)", "trigseq_control(2,1,0,0,0,0)",
      "pattern_set(0,\"\")", "pattern_set(1,\"\")", "pattern_set(6,\"\")", "pattern_set(7,\"\")",
      "pattern_set(8,\"\")", "pattern_set(9,\"\")", "pattern_set(12,\"A=1|B=0\")",
      "SetVrnProp(property=\"Capture.Trigger.PreHistory\",value=\"50\")",
      "trigseq_control(9,0,0,0,0)",
  }));
  // clang-format on
}

TEST_F(TrigSeqTest, ABadlyFilledTableIsRefusedBeforeAnythingIsSent) {
  TwoLines();
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    // Cell 14 becomes the first empty one, and 14 % 9 is 5, so row 2 counts as incomplete.
    Win(w)->Source().Cell(1, 5).clear();
    kit.ClearTranscript();
    // The answer is prepared before the press that raises the alert.
    h.AnswerAlert("each used row", 1);
    h.Press(w, "PButOK");
    // Even the reset that starts a write must be missing, as the table is checked before it.
    EXPECT_TRUE(kit.Transcript().empty());
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context), 0);
  EXPECT_EQ(h.Alerts(), (Texts{kRowNotFilled}));
}

// A null second text marks input that must be refused and left in the field as typed. Accepted
// input is rewritten in decimal, so "010" is read as octal and becomes 8.
TEST_F(TrigSeqTest, CountersTakeRadixSuffixesAndCPrefixes) {
  const std::pair<const char*, const char*> cases[] = {{"ff\\h", "255"}, {"0x10", "16"},
                                                       {"010", "8"},     {"12", "12"},
                                                       {"abc", nullptr}, {"", nullptr}};
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    for (const auto& [typed, shown] : cases) {
      w->GetNamedWgt("STEdFBA")->SetText(typed);
      if (!shown) h.AnswerAlert("Invalid value for FBA", 1);
      h.Key(w, "STEdFBA", Qt::Key_Return);
      EXPECT_EQ(TextOf(w, "STEdFBA"), shown ? shown : typed) << typed;
    }
    // Cancel does not check the counters, so the empty text of the last case does not keep the
    // window open.
    h.Press(w, "PButCancel");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
  EXPECT_EQ(h.Alerts(), (Texts{"Invalid value for FBA", "Invalid value for FBA"}));
}

TEST_F(TrigSeqTest, AStateWithoutDigitsIsState0) {
  TwoLines();
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    Win(w)->Source().Cell(1, 0) = "a";
    h.Press(w, "PButOK");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
  // The kit held 1 here before, so 0 proves that the cell was sent and not skipped.
  EXPECT_EQ((kit.transitions[{VX_TRIGTRAN_STATE, 1}]), 0u);
}

TEST_F(TrigSeqTest, LinesTheCardDoesNotHaveOpenEmpty) {
  kit.sequencerLines = 16;
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_EQ(Win(w)->Source().Cell(15, 0), "0");
    EXPECT_EQ(Win(w)->Source().Cell(16, 0), "");
    h.Press(w, "PButCancel");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
}

TEST_F(TrigSeqTest, TheCardsLineCountBoundsTheLoad) {
  kit.sequencerLines = 100;
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_EQ(Win(w)->Source().Cell(63, 8), "");  // read from the card: all 64 lines
    EXPECT_EQ(Win(w)->Source().Cell(63, 0), "0");
    h.Press(w, "PButCancel");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
  // The last argument is the line. Of the 100 lines reported, 63 is the last one read and 64 is
  // never asked for.
  EXPECT_EQ(
      std::count(kit.Transcript().begin(), kit.Transcript().end(), "trigseq_control(7,0,0,0,63)"),
      1);
  EXPECT_EQ(
      std::count(kit.Transcript().begin(), kit.Transcript().end(), "trigseq_control(7,0,0,0,64)"),
      0);
}

TEST_F(TrigSeqTest, ClearResetsTheCardAtOnceAndCancelDoesNotUndoIt) {
  TwoLines();
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    kit.ClearTranscript();
    h.Press(w, "PButClear");
    EXPECT_EQ(Win(w)->Source().Cell(0, 3), "");
    EXPECT_EQ(TextOf(w, "STEdFBA"), "0");
    h.Press(w, "PButCancel");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
  ASSERT_GE(kit.Transcript().size(), 2u);
  // Only the first two calls are compared, the table reset and the counter reset, because the
  // reload adds its reads after them.
  EXPECT_EQ(kit.Transcript()[0], "trigseq_control(3,0,0,0,0)");
  EXPECT_EQ(kit.Transcript()[1], "trigseq_control(0,0,0,0,0)");
  EXPECT_EQ((kit.conditions[{VX_TRIGCOND_TRIG, 0}]), "");
}

// The failing pattern_defset must be the only call, which shows that neither the reset nor the
// reload ran after it.
TEST_F(TrigSeqTest, ARefusedDefaultSetChangesNothing) {
  TwoLines();
  kit.FailCall("pattern_defset", "ERROR: no defaults");
  h.AnswerAlert("ERROR: no defaults", 1);
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    kit.ClearTranscript();
    h.Press(w, "PButExample1");
    EXPECT_EQ(kit.Transcript(), (Texts{"pattern_defset()"}));
    EXPECT_EQ(Win(w)->Source().Cell(0, 3), "bus0");
    h.Press(w, "PButCancel");
  });
  TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context);
}

}  // namespace

namespace {

// Over the card stack: what the card holds opens, and OK programs it back unchanged.
class TrigSeqOnCardTest : public PcixWindowTest {
 protected:
  TrigSeqOnCardTest() : PcixWindowTest(true) {}
};

TEST_F(TrigSeqOnCardTest, TheCardsTableGoesBackOnOk) {
  Frame();
  TrigSeqContext context{"TriggerSequencer.", 1, 0, 0};
  std::string first;
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    auto* win = static_cast<TrigseqWinTrigSeq*>(w);
    first = win->Source().Cell(0, 2);
    win->Source().Cell(0, 3) = "bus0";
    // Logging starts after the window has loaded, just before the press under test.
    cardsim_log_enable(true);
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(TrigseqWinTrigSeq::Run<PcixTrigSeq>(&context), 1);
  // The streamed text is evaluated only when the check fails, so Alerts()[0] is not touched on an
  // empty list.
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts()[0];
  const std::vector<std::string> log = cardsim_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "VornXTrigProg(1)"), log.end()) << log.size();
  std::string text;
  uint32_t none = 0;
  // Asks the session and not the window, so the text must have reached the card. A null result
  // means no error.
  EXPECT_EQ(TheCardSession().trigseq_control(TRIGSEQ_COND_GET, VX_TRIGGEN_FBA, VX_TRIGTRAN_STATE,
                                             VX_TRIGCOND_TRIG, 0, &text, &none),
            nullptr);
  EXPECT_EQ(text, "bus0");
  EXPECT_FALSE(first.empty());
}

}  // namespace
