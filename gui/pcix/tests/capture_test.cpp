/*
 * Drives the capture window through a scripted kit and checks what it reads on opening, what a
 * press shows or hides, and what OK writes in which order. Each test queues its actions with
 * Within before opening the window, because the call that opens it returns only after it is
 * closed. The kit's transcript of requests is then compared, or searched for calls that must be
 * missing. The last test replaces the scripted answers by the simulated card and checks the
 * trigger that the analyzer start builds from the stored settings.
 */
#include "gui/pcix/pcix_capture.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/windows/pattedit_win.h"
#include "platform/cardapix/cardsim.h"

namespace {

// clang-format off
const std::vector<SignalRow> kBus = {{"FRAME", 0, 0, 1, 1, ""}, {"IRDY", 0, 0, 1, 1, ""}};
// Each table has its own signal name, so a pattern such as proterr=1 or TRDY=1 shows which table
// it belongs to.
const std::vector<SignalRow> kObs = {{"proterr", 0, 0, 1, 1, ""}};
const std::vector<SignalRow> kStorage = {{"TRDY", 0, 0, 1, 1, ""}};

// Every request the window makes on opening, in order: the trigger page with its two patterns in
// the middle, then the storage page, the signal tables and the title. The whole list is compared,
// so an added, dropped or moved read fails the test.
const Texts kReads = {
    "GetVrnProp(property=\"Capture.Trigger\")",
    "GetVrnProp(property=\"Capture.Trigger.PreHistory\")",
    "GetVrnProp(property=\"Capture.Trigger.AnyErrorOccured.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.BusPattern.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.NotBusPattern.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.BusCmd.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.BusAddr.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.InitiatorID.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.ObsPattern.Enabled\")",
    "GetVrnProp(property=\"Capture.Trigger.NotObsPattern.Enabled\")",
    "pattern_get(0)",
    "pattern_get(9)",
    "GetVrnProp(property=\"Capture.Trigger.ErrANDORBus.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.Bus0ANDOREvent.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.BusCmdANDORBusAddr.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.BusAddrANDORMasterID.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.MasterIDANDORTermination.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.BusCmd.ID\")",
    "GetVrnProp(property=\"Capture.Trigger.BusAddrLo\")",
    "GetVrnProp(property=\"Capture.Trigger.BusAddrHI\")",
    "GetVrnProp(property=\"Capture.Trigger.InitiatorID\")",
    "GetVrnProp(property=\"Capture.Storage\")",
    "GetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\")",
    "GetVrnProp(property=\"Capture.Storage.SuppressWait.Enabled\")",
    "GetVrnProp(property=\"Capture.Storage.NotPattSQ.Enabled\")",
    "GetVrnProp(property=\"Capture.Storage.Patterns\")",
    "signal_table(1)",
    "signal_table(8)",
    "signal_table(2)",
    "GetIniProp(property=\"TestcardConfig.HostIF.Port\")",  // the title
};
// clang-format on

class CaptureTest : public PcixWindowTest {
 protected:
  // The tests add their own patterns and properties after this and before they open the window,
  // which reads them while opening.
  void SetUp() override {
    PcixWindowTest::SetUp();
    kit.signalTables[kBusSignals] = kBus;
    kit.signalTables[kObserverSignals] = kObs;
    kit.signalTables[kStorageSignals] = kStorage;
    Frame();
  }
};

TEST_F(CaptureTest, WithoutSettingsTheWindowOpensAtItsDefaults) {
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButImmediate"));
    for (const char* box : {"CButAnyErrorOcc", "CButPattBus0", "CButNotPattBus", "CButBusCmd",
                            "CButBusAddr", "CButInitiatorID", "CButPattObs", "CButNotPattObs"}) {
      // With the immediate trigger chosen the conditions mean nothing, so their boxes are both
      // unchecked and disabled.
      EXPECT_FALSE(Checked(w, box)) << box;
      EXPECT_FALSE(Enabled(w, box)) << box;
    }
    for (const char* dependent : {"CBoxErrANDORBus", "STEdBus0", "CBoxBusCmd", "STEdBusAdressLo",
                                  "STEdInitiatorID", "STEdObs", "CButNotPattSQ"})
      EXPECT_FALSE(Shown(w, dependent)) << dependent;
    EXPECT_EQ(TextOf(w, "TAreaPercentage"), "50%");
    EXPECT_EQ(static_cast<NDCBox*>(w->GetNamedWgt("CBoxBusCmd"))->QueryCurrentId(), 19);
    EXPECT_EQ(static_cast<NDCBox*>(w->GetNamedWgt("CBoxErrANDORBus"))->QueryCurrentId(), 0);
    EXPECT_EQ(TextOf(w, "STEdBusAdressLo"), "0");
    EXPECT_EQ(TextOf(w, "STEdInitiatorID"), "0");
    EXPECT_TRUE(Checked(w, "RButAll"));
    EXPECT_FALSE(Enabled(w, "PanelSelected"));
    EXPECT_FALSE(Checked(w, "CButSupIdle"));
    // An unset pattern is displayed as TRUE, yet OK sends it as an empty string, as the test of
    // refused patterns shows.
    EXPECT_EQ(TextOf(w, "STEdBus0"), "TRUE");
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(CaptureWinCapture::Run<PcixCapture>(), nullptr);
  // The transcript holds the reads of the opening and nothing more, so Cancel has written nothing.
  EXPECT_EQ(kit.Transcript(), kReads);
}

TEST_F(CaptureTest, OkWritesEverySettingInOrderAndReopeningShowsIt) {
  // These two constants are the pattern numbers 0 and 9 in the calls expected below; the storage
  // pattern goes out as number 6.
  kit.patterns[VX_PATT_BUS0] = "FRAME=0";
  kit.patterns[VX_PATT_OBS3] = "proterr=1";
  kit.props["Capture.Storage.Patterns"] = "TRDY=1";
  kit.props["Capture.Storage.NotPattSQ.Enabled"] = "TRUE";
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_EQ(TextOf(w, "STEdBus0"), "FRAME=0");
    EXPECT_EQ(TextOf(w, "STEdObs"), "proterr=1");
    EXPECT_EQ(TextOf(w, "STEdPattern"), "TRDY=1");
    // The pattern trigger has to be chosen first, because the condition boxes are disabled under
    // the immediate one.
    h.Press(w, "RButPattern");
    h.Press(w, "CButPattBus0");
    EXPECT_TRUE(Shown(w, "STEdBus0"));
    EXPECT_TRUE(Shown(w, "CBoxBus0ANDOREvent"));
    h.Press(w, "CButNotPattBus");
    EXPECT_EQ(TextOf(w, "CButNotPattBus"), "!");
    h.Press(w, "CButBusCmd");
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxBusCmd"))->SetCurrentId(17);
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxBus0ANDOREvent"))->SetCurrentId(1);
    // The address is entered while its own box stays unchecked. OK must write the value all the
    // same, next to Enabled set to FALSE, so that it is not lost.
    w->GetNamedWgt("STEdBusAdressLo")->SetText("1000");
    // The slider position is the percentage itself: 30 is displayed as 30% and written to
    // PreHistory as 30.
    static_cast<NDSlider*>(w->GetNamedWgt("SlidrTriggerpoint"))->SetPos(30);
    EXPECT_EQ(TextOf(w, "TAreaPercentage"), "30%");
    // The panel with the suppress boxes is disabled while everything is stored, so this choice
    // must come before the next press.
    h.Press(w, "RButSelected");
    h.Press(w, "CButSupIdle");
    h.SavePng(w, PngPath("capture.WinCapture"));
    static_cast<NDNBook*>(w->GetNamedWgt("NBookCapture"))->ActivatePage(1);
    h.SavePng(w, PngPath("capture.WinCapture.storage"));
    // Drops the reads made on opening, so the list below holds only what OK sends.
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  // OK sends both trigger patterns before any property, then the trigger settings, then the
  // storage settings. The storage pattern goes to the card before its text is kept as a property.
  // Settings nobody touched are written as well, such as the initiator ID of 0.
  CaptureWinCapture::Run<PcixCapture>();
  // clang-format off
  EXPECT_EQ(kit.Transcript(), (Texts{
      "pattern_set(0,\"FRAME=0\")",
      "pattern_set(9,\"proterr=1\")",
      "SetVrnProp(property=\"Capture.Trigger\",value=\"Pattern\")",
      "SetVrnProp(property=\"Capture.Trigger.PreHistory\",value=\"30\")",
      "SetVrnProp(property=\"Capture.Trigger.AnyErrorOccured.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Trigger.BusPattern.Enabled\",value=\"TRUE\")",
      "SetVrnProp(property=\"Capture.Trigger.NotBusPattern.Enabled\",value=\"TRUE\")",
      "SetVrnProp(property=\"Capture.Trigger.BusCmd.Enabled\",value=\"TRUE\")",
      "SetVrnProp(property=\"Capture.Trigger.BusAddr.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Trigger.InitiatorID.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Trigger.ObsPattern.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Trigger.NotObsPattern.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Trigger.ErrANDORBus.ID\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.Bus0ANDOREvent.ID\",value=\"1\")",
      "SetVrnProp(property=\"Capture.Trigger.BusCmdANDORBusAddr.ID\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.BusAddrANDORMasterID.ID\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.MasterIDANDORTermination.ID\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.BusCmd.ID\",value=\"17\")",
      "SetVrnProp(property=\"Capture.Trigger.BusAddrLo\",value=\"1000\")",
      "SetVrnProp(property=\"Capture.Trigger.BusAddrHI\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.InitiatorID\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Storage\",value=\"Selected\")",
      "SetVrnProp(property=\"Capture.Storage.SuppressWait.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\",value=\"TRUE\")",
      "SetVrnProp(property=\"Capture.Storage.NotPattSQ.Enabled\",value=\"TRUE\")",
      "pattern_set(6,\"TRDY=1\")",
      "SetVrnProp(property=\"Capture.Storage.Patterns\",value=\"TRDY=1\")",
  }));
  // clang-format on

  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    // The window is opened a second time on the values the kit kept from OK, so these checks cover
    // the way back from property to widget.
    EXPECT_TRUE(Checked(w, "RButPattern"));
    EXPECT_TRUE(Enabled(w, "CButPattBus0"));
    EXPECT_TRUE(Checked(w, "CButPattBus0"));
    EXPECT_TRUE(Checked(w, "CButNotPattBus"));
    EXPECT_EQ(TextOf(w, "CButNotPattBus"), "!");
    EXPECT_TRUE(Shown(w, "CBoxBusCmd"));
    EXPECT_EQ(static_cast<NDCBox*>(w->GetNamedWgt("CBoxBusCmd"))->QueryCurrentId(), 17);
    // The box for the address was left unchecked, so the field is hidden, but its text has been
    // loaded again.
    EXPECT_FALSE(Shown(w, "STEdBusAdressLo"));
    EXPECT_EQ(TextOf(w, "STEdBusAdressLo"), "1000");
    EXPECT_EQ(TextOf(w, "TAreaPercentage"), "30%");
    EXPECT_TRUE(Checked(w, "RButSelected"));
    EXPECT_TRUE(Checked(w, "CButSupIdle"));
    EXPECT_TRUE(Checked(w, "CButNotPattSQ"));
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<PcixCapture>();
}

TEST_F(CaptureTest, AnEditedPatternReachesTheCardOnlyThroughOk) {
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    // The inner actions wait for the pattern editor, which opens when PButEditBus0 is pressed
    // further down. They must be queued before that press.
    Within(PatteditWinPattEdit::kFullName, [&](NDWin* editor) {
      EXPECT_EQ(editor->QueryText().rfind("Pattern Editor[Trigger]", 0), 0u);
      h.Press(editor, "PButOK");
    });
    kit.signalTables[kBusSignals][0].name = "FRAME";
    h.Press(w, "PButEditBus0");
    h.Press(w, "PButCancel");
  });
  // This still comes before the window opens: the actions above are only queued and run inside the
  // next call.
  kit.patterns[VX_PATT_BUS0] = "FRAME=0";
  CaptureWinCapture::Run<PcixCapture>();
  // The editor was left with OK but the capture window with Cancel, so no pattern may have been
  // sent.
  for (const std::string& t : kit.Transcript()) EXPECT_EQ(t.find("pattern_set"), std::string::npos);
}

TEST_F(CaptureTest, RefusedPatternsKeepTheWindowOpen) {
  kit.props["Capture.Storage.Patterns"] = "TRDY=1";
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    kit.ClearTranscript();
    // The text ends after the pattern number, so the failure applies whatever pattern is sent. The
    // answer to the alert is prepared before the press that raises it.
    kit.FailCall("pattern_set(0,", "ERROR: bad bus pattern");
    h.AnswerAlert("ERROR: bad bus pattern", 1);
    h.Press(w, "PButOK");
    // The refusal of the bus pattern stops OK at once: not even the observer pattern follows.
    EXPECT_EQ(kit.Transcript(), (Texts{"pattern_set(0,\"\")"}));  // no setting written
    // The first failure is used up, so this second OK passes the trigger page and is stopped at
    // the storage pattern.
    kit.FailCall("pattern_set(6,", "ERROR: bad storage pattern");
    h.AnswerAlert("ERROR: bad storage pattern", 1);
    h.Press(w, "PButOK");
    // The refused call is the last request, so the property with the pattern's text was not
    // written after it.
    EXPECT_EQ(kit.Transcript().back(), "pattern_set(6,\"TRDY=1\")");
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<PcixCapture>();
  EXPECT_EQ(h.Alerts(), (Texts{"ERROR: bad bus pattern", "ERROR: bad storage pattern"}));
  // The storage pattern keeps its earlier text. The trigger settings written by the second OK
  // remain, although the window was then left with Cancel.
  EXPECT_EQ(kit.props["Capture.Storage.Patterns"], "TRDY=1");
  EXPECT_EQ(kit.props["Capture.Trigger"], "Immediate");  // the trigger page went through
}

TEST_F(CaptureTest, AFailedPatternReadIsShownAndSkipsTheOther) {
  kit.patterns[VX_PATT_OBS3] = "proterr=1";
  kit.FailCall("pattern_get(0)", "ERROR: no bus pattern");
  h.AnswerAlert("ERROR: no bus pattern", 1);
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    // The kit holds proterr=1 for this pattern. TRUE in the field therefore shows that it was not
    // read after the first read had failed.
    EXPECT_EQ(TextOf(w, "STEdObs"), "TRUE");
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<PcixCapture>();
  const Texts& t = kit.Transcript();
  EXPECT_EQ(std::count(t.begin(), t.end(), "pattern_get(9)"), 0);
  EXPECT_EQ(h.Alerts(), (Texts{"ERROR: no bus pattern"}));
}

// Over the card stack: after OK, the analyzer start builds its trigger from what OK stored.
class CaptureOnCardTest : public PcixWindowTest {
 protected:
  CaptureOnCardTest() : PcixWindowTest(true) {}
};

TEST_F(CaptureOnCardTest, TheAnalyzerStartUsesTheStoredTrigger) {
  Frame();
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    h.Press(w, "RButPattern");
    h.Press(w, "CButBusCmd");
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxBusCmd"))->SetCurrentId(17);
    h.Press(w, "CButPattObs");
    h.Press(w, "CButNotPattObs");
    h.Press(w, "PButOK");
  });
  // Opens the window through the frame's own handle, where the tests above call Run directly.
  TheFrame->Handle(WinKind::Capture)->PopUp();
  // The log is switched on after the window has closed, so the lines searched below come from the
  // analyzer start.
  cardsim_log_enable(true);
  TheFrame->Send(0, "start_la()");
  // The error text is streamed only when the check fails, and then it is not null.
  ASSERT_EQ(CmdError, nullptr) << CmdError;
  std::string trigger = "<none>";
  for (const std::string& line : cardsim_log())
    if (line.rfind("VornXTrigCondSet(", 0) == 0 && line.find(", 0, 1, ") != std::string::npos)
      trigger = line.substr(line.find(", 0, 1, ") + 8);
  // The closing bracket belongs to the logged call, not to the condition.
  EXPECT_EQ(trigger, "\"1 &&obs1 ||!obs3\")");
}

}  // namespace
