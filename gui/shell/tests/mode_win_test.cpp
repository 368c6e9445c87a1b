/*
 * Opens the mode notebook on a frame with scripted session answers and checks what its pages show
 * and which commands it sends. A test scripts the answers first, then registers a callback for the
 * modal window, then opens it; Open returns once the callback has pressed a button, so the
 * callback has to be registered before that call. The callback copies widget states into locals,
 * which are compared after the window is gone. The hot swap tests replace the card's control call
 * by a subclass with static data.
 */
#include "gui/shell/mode_win.h"

#include <functional>

#include "gui/shell/testing/modal.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// Bits 0 to 8 are set. Tests mask out one bit to take a unit away, such as 0x1ff & ~(1u << 2) =
// 0x1fb.
constexpr uint32_t kAllUnits = 0x1ff;  // analyzer, exerciser, performance, ... and bit 8

class ModeWinTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    AppFrame& f = Frame(false);
    f.hw.capabilities = kAllUnits;
    rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", "USB", std::nullopt, true);
  }
  void Standard() { Answer("GetTriggerMode()", "Standard"); }
  void Answer(const std::string& command, const std::string& answer) {
    rec.Answer(command, answer, std::nullopt, true);
  }
  // Looks at the open notebook once its modal loop runs, then presses button.
  void WhenOpen(std::function<void(NDWin*)> look, const char* button = "PButCancel") {
    // The callback holds copies of look and button, because WhenOpen has returned by the time the
    // modal loop runs it.
    WhenModal(h, "mode.WinMode", [this, look, button](NDWin* w) {
      look(w);
      h.Press(w, button);
    });
  }
  // Keeps the property writes and the hardware reset in the sequence they were sent and drops the
  // questions, so a test can compare the effect of the window without listing what it asked.
  Texts Written() const {
    Texts out;
    for (const std::string& t : rec.Texts())
      if (t.starts_with("SetVrnProp") || t == "reset_new_hw()") out.push_back(t);
    return out;
  }
};

// The cast is unchecked, so name has to belong to a button widget of this window.
bool Selected(NDWin* w, const char* name) {
  return static_cast<NDButton*>(w->GetNamedWgt(name))->QueryValue();
}

TEST_F(ModeWinTest, OkWritesEveryPageInOrder) {
  Answer("GetMaxTraceSize()", "256");
  Answer("GetVrnProp(property=\"Mode.Analyzer.TraceMem\")", "64");
  Answer("GetTriggerMode()", "Advanced");
  Answer("GetVrnProp(property=\"Mode.Target.AttrRestart.Enabled\")", "TRUE");
  Answer("GetVrnProp(property=\"Mode.Target.RunDownloadsFixedBits.Enabled\")", "TRUE");
  // The start values differ from the expected ones, so a callback that never ran fails the checks
  // below.
  int page = -1, sizes = 0, chosen = 0;
  bool cfgSpace = true, restart = false, sequence = false;
  WhenOpen(
      [&](NDWin* w) {
        page = static_cast<NDNBook*>(w->GetNamedWgt("NBookMode"))->QueryActivePage();
        auto* box = static_cast<NDCBox*>(w->GetNamedWgt("CBoxTraceMem"));
        sizes = box->QueryElementCount();
        chosen = box->QueryCurrentId();
        cfgSpace = Selected(w, "CButVrnCfgSpace");
        restart = Selected(w, "CButRestartAttr");
        sequence = Selected(w, "RButSequence");
        h.SavePng(w, PngPath("mode.WinMode"));
        // Drops the commands sent while the notebook opened, so that Written() holds just what OK
        // sends.
        rec.Clear();
      },
      "PButOk");
  EXPECT_EQ(ModeWinMode::Open(ModeWinMode::kAnalyzer), 1);
  EXPECT_EQ(page, 1);
  // Doubling from 2 gives 2, 4, 8, 16, 32, 64, 128 and 256, which makes eight entries.
  EXPECT_EQ(sizes, 8) << "2 K to 256 K";
  EXPECT_EQ(chosen, 64);
  // This check button shows the inverse of its property: a stored TRUE leaves it unselected, and
  // OK turns that back into TRUE in the list below.
  EXPECT_FALSE(cfgSpace) << "fixed bits are downloaded: \"TRUE\"";
  EXPECT_TRUE(restart);
  EXPECT_TRUE(sequence);
  // The comparison covers the sequence too: target page, analyzer page, then the reset after the
  // last property. The trigger mode is read as "Advanced" but written as "Sequencer".
  EXPECT_EQ(
      Written(),
      (Texts{"SetVrnProp(property=\"Mode.Target.AttrRestart.Enabled\",value=\"TRUE\")",
             "SetVrnProp(property=\"Mode.Target.RunDownloadsFixedBits.Enabled\",value=\"TRUE\")",
             "SetVrnProp(property=\"Mode.Analyzer.TraceMem\",value=\"64\")",
             "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Sequencer\")",
             "reset_new_hw()"}));
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// A stored size above what the card offers shows as its largest size, and is written so on OK.
TEST_F(ModeWinTest, AStoredSizeTheCardLacksShowsItsLargest) {
  Answer("GetMaxTraceSize()", "1024");
  Answer("GetVrnProp(property=\"Mode.Analyzer.TraceMem\")", "4096");
  Answer("GetTriggerMode()", "Standard");
  int chosen = 0;
  std::string shown;
  WhenOpen(
      [&](NDWin* w) {
        auto* box = static_cast<NDCBox*>(w->GetNamedWgt("CBoxTraceMem"));
        chosen = box->QueryCurrentId();
        shown = box->QueryText();
        rec.Clear();
      },
      "PButOk");
  EXPECT_EQ(ModeWinMode::Open(ModeWinMode::kAnalyzer), 1);
  // 4096 is not among the entries up to 1024, so the last one is chosen in its place.
  EXPECT_EQ(chosen, 1024);
  EXPECT_EQ(shown, "1024 K");
  const Texts written = Written();
  // Searches for the one write of interest, since OK writes other properties as well.
  EXPECT_NE(std::find(written.begin(), written.end(),
                      "SetVrnProp(property=\"Mode.Analyzer.TraceMem\",value=\"1024\")"),
            written.end());
}

// The largest trace size the card offers: 0 hides the list, 1 and 5000 are invalid, an error is
// shown; each leaves the list hidden and empty.
TEST_F(ModeWinTest, TraceSizeAnswers) {
  Standard();
  // A missing answer stands for a failing command, and a null alert means that no message may
  // appear.
  const struct {
    std::optional<std::string> answer;
    const char* alert;
  } kCases[] = {
      {"0", nullptr},
      {"1", "Trace Memory Size invalid !!"},
      {"5000", "Trace Memory Size invalid !!"},
      {std::nullopt, "no trace memory"},
  };
  for (const auto& c : kCases) {
    rec.Answer("GetMaxTraceSize()", c.answer,
               c.answer ? std::nullopt : std::optional<std::string>("no trace memory"));
    // Alerts add up over the rounds, so each round is measured against the count before it.
    const size_t alerts = h.Alerts().size();
    bool visible = true;
    int entries = -1;
    WhenOpen([&](NDWin* w) {
      visible = w->GetNamedWgt("CBoxTraceMem")->IsVisible();
      entries = static_cast<NDCBox*>(w->GetNamedWgt("CBoxTraceMem"))->QueryElementCount();
    });
    EXPECT_EQ(ModeWinMode::Open(ModeWinMode::kAnalyzer), 0) << "Cancel";
    const std::string label = c.answer.value_or("error");
    EXPECT_FALSE(visible) << label;
    EXPECT_EQ(entries, 0) << label;
    // Has to stop the test on a mismatch, because back() on an empty list is undefined.
    ASSERT_EQ(h.Alerts().size(), alerts + (c.alert ? 1 : 0)) << label;
    if (c.alert) {
      EXPECT_EQ(h.Alerts().back(), c.alert);
    }
  }
}

// A trigger mode answer the notebook does not know is warned about and shows Standard; without
// the performance option its button goes, and a selected Performance becomes Standard at once.
TEST_F(ModeWinTest, TriggerModes) {
  Answer("GetTriggerMode()", "None");
  bool simple = false;
  WhenOpen([&](NDWin* w) { simple = Selected(w, "RButSimple"); });
  ModeWinMode::Open(ModeWinMode::kAnalyzer);
  EXPECT_TRUE(simple);
  EXPECT_EQ(h.Alerts(),
            Texts{"Warning:\nWrong value for property TriggerMode!\nSetting standard trigger."});

  // Clearing the script also takes away the port answer from SetUp, so it is given again before
  // the next window opens.
  rec.ClearScript();
  rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", "USB", std::nullopt, true);
  Answer("GetTriggerMode()", "Performance");
  TheFrame->hw.capabilities = kAllUnits & ~(1u << 2);
  // Forgets the commands of the first window; the list checked below belongs to the second one
  // alone.
  rec.Clear();
  bool perforShown = true;
  int panelHeight = 0;
  WhenOpen([&](NDWin* w) {
    perforShown = w->GetNamedWgt("RButPerfor")->IsVisible();
    simple = Selected(w, "RButSimple");
    panelHeight = w->GetNamedWgt("PanelCapture")->QueryBox().h;
  });
  ModeWinMode::Open(ModeWinMode::kAnalyzer);
  EXPECT_FALSE(perforShown);
  EXPECT_TRUE(simple);
  // The panel gives up 20 of its 118 units of height when the Performance button is hidden, which
  // leaves 98.
  EXPECT_EQ(panelHeight, 118 - 20);
  // The window was left with Cancel, so this write comes from the replacement of the missing mode
  // while opening and not from OK.
  EXPECT_EQ(Written(),
            Texts{"SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Standard\")"});

  // Bit 8 decides on the whole capture panel, whereas bit 2 above took away just one button.
  TheFrame->hw.capabilities = kAllUnits & ~(1u << 8);
  bool panelShown = true;
  WhenOpen([&](NDWin* w) { panelShown = w->GetNamedWgt("PanelCapture")->IsVisible(); });
  ModeWinMode::Open(ModeWinMode::kAnalyzer);
  EXPECT_FALSE(panelShown) << "no performance trigger mode on this card";
}

// A disabled page is not opened: the CompactPCI page without meta flag 3 opens the analyzer
// page, or the target page when the analyzer page is disabled too.
TEST_F(ModeWinTest, OpensOnAnEnabledPage) {
  // Page 0 is the target page and page 1 the analyzer page. 0x2 lacks bit 0, so the analyzer page
  // is disabled as well. Both pairs need the same type for the braced list, hence the u suffix.
  for (const auto& [capabilities, expected] : {std::pair{kAllUnits, 1}, std::pair{0x2u, 0}}) {
    TheFrame->hw.capabilities = capabilities;
    int page = -1;
    WhenOpen([&](NDWin* w) {
      page = static_cast<NDNBook*>(w->GetNamedWgt("NBookMode"))->QueryActivePage();
    });
    ModeWinMode::Open(ModeWinMode::kCompactPci);
    EXPECT_EQ(page, expected) << capabilities;
  }
}

// The hot swap page over a session that answers the hot swap questions.
class HotSwapMode : public ModeWinMode {
 public:
  // Static, because Run creates the window itself: a test fills these in before the call and reads
  // set after it.
  static inline unsigned long preselected = 0, running = 0;
  static inline std::vector<unsigned long> set;
  // Gives 1 when the modal loop ends with a non-null result, as after OK. The pointer is reduced
  // to a number before Terminate, so nothing of it is needed once the window has ended.
  static int Run() {
    auto* w = new HotSwapMode;
    w->Init();
    const int result = w->ModalProcess() != nullptr;
    w->Terminate();
    return result;
  }

 private:
  // Question 6 asks for the preselected mode, 7 for the running one, and 1 sets a mode. Other
  // questions leave *value as the caller had it, and null is returned in each case.
  const char* CompactControl(unsigned long question, unsigned long* value) override {
    if (question == 6) *value = preselected;
    if (question == 7) *value = running;
    if (question == 1) set.push_back(*value);
    return nullptr;
  }
};

TEST_F(ModeWinTest, HotSwapPage) {
  Standard();
  // A CompactPCI card: OK reads the hardware facts again before it writes the hot swap mode.
  Answer("BHWMetaInfoBool(metainfo=3)", "1");
  TheFrame->ReadHwInfo();
  // The preselected mode picks the button and the running mode the text, independently of each
  // other. 9 is no known mode: the button falls to RButHigh and the text says Unknown.
  const struct {
    unsigned long preselected, running;
    const char* button;
    const char* current;
  } kCases[] = {
      {3, 4, "RButFull", "Current Hot Swap Mode: High Availability"},
      {5, 1, "RButStealth", "Current Hot Swap Mode: Non Hot Swap"},
      {9, 9, "RButHigh", "Current Hot Swap Mode: Unknown"},
  };
  for (const auto& c : kCases) {
    HotSwapMode::preselected = c.preselected;
    HotSwapMode::running = c.running;
    // The list outlives the window; without clearing it the second round would find {2, 2}.
    HotSwapMode::set.clear();
    bool pressed = false;
    std::string current, description;
    WhenModal(h, "mode.WinMode", [&](NDWin* w) {
      pressed = Selected(w, c.button);
      current = w->GetNamedWgt("TAreaChanges")->QueryText();
      // The help text follows the pressed button, so it is read after this press. It also makes OK
      // write the same mode in each round, whatever was preselected.
      h.Press(w, "RButBasic");
      description = w->GetNamedWgt("MTEdModeDescription")->QueryText();
      if (c.preselected == 3) h.SavePng(w, PngPath("mode.WinMode-hotswap"));
      h.Press(w, "PButOk");
    });
    EXPECT_EQ(HotSwapMode::Run(), 1);
    EXPECT_TRUE(pressed) << c.button;
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(description, NDRes::QueryString("mode", "StrRHelpOnBasicHotSwap"));
    // Basic is mode 2, and OK sets it exactly once.
    EXPECT_EQ(HotSwapMode::set, std::vector<unsigned long>{2});
  }
  // If the resource were missing, both sides of the description check would be empty and equal;
  // this rules that out.
  EXPECT_FALSE(NDRes::QueryString("mode", "StrRHelpOnBasicHotSwap").empty());
}

// A session without hot swap control says so; the page stays as far as it was filled.
TEST_F(ModeWinTest, HotSwapWithoutControl) {
  Standard();
  // Enables the CompactPCI page directly, without asking the card; otherwise Open would fall back
  // to another page.
  TheFrame->hw.meta[3] = 1;
  // Nothing to look at, but the callback still has to press Cancel to end the modal loop.
  WhenOpen([](NDWin*) {});
  ModeWinMode::Open(ModeWinMode::kCompactPci);
  EXPECT_EQ(h.Alerts(), Texts{"Hot swap control is not available for this card."});
}

}  // namespace
