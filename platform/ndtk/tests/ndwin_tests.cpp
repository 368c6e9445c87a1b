/*
 * Drives the widget toolkit through a test harness: most tests build a SampleWin, feed it presses,
 * keys, menu choices and simulated time, and compare the window's log with the expected lines.
 * Modal loops and nested pumps block the test, so their input is posted before they start. Alerts
 * and file dialogs likewise take answers queued beforehand. Windows are made with new and not
 * deleted by the tests; a terminated one is deleted at the next pump, so its log must be read
 * before that.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndds.h"
#include "platform/ndtk/ndfilew.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/tests/sample.h"

namespace {

using Log = std::vector<std::string>;

// googletest builds a fresh fixture for each test and calls SetUp after the constructor, so the
// arrow class is registered with the harness already in place and before the test body makes a
// window.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestArrow(); }
  ndtest::Harness h{SampleLayouts()};
};

TEST_F(WinTest, HandlersRunInOrderFromOpenToClose) {
  auto* w = new SampleWin;
  w->Show();
  h.Press(w, "PButRun");
  h.Type(w, "PButRun", "x");
  // OnRun started alarm 4 with 2000 ms. After 1999 ms the last line must still be the key press
  // ('x' is 120); the one further millisecond makes the alarm due.
  h.Advance(1999);
  EXPECT_EQ(w->log.back(), "key 120 0") << "alarm fired early";
  h.Advance(1);
  h.ChooseMenu(w, 101);
  // Copied before Close, which adds "terminate" to the log.
  const Log seen = w->log;
  h.Close(w);
  EXPECT_EQ(seen, (Log{"init", "show", "run", "key 120 0", "alarm 4", "menu 101"}));
  EXPECT_EQ(w->log.back(), "terminate");
  // The closed window has left the top-level list although the object still exists until the pump
  // below.
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), nullptr);
  h.Pump();  // deletes the window
}

TEST_F(WinTest, TerminateHandlerDecidesWhetherTheWindowCloses) {
  struct Keeper : SampleWin {
    // SampleWin's constructor has already set OnTerminate, which closes the window through DefNfy.
    // This handler takes its place and does not call DefNfy, so the window stays open.
    Keeper() {
      SetWgtNfyHandler(this, NDNfy::WinTerminate,
                       [this](NDWgt*, NDEvent*) { log.push_back("kept"); });
    }
  };
  auto* w = new Keeper;
  w->Show();
  h.Close(w);
  EXPECT_EQ(w->log.back(), "kept");
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), w);
}

TEST_F(WinTest, AlarmsFireOnceInDueThenStartOrder) {
  auto* w = new SampleWin;
  struct Case {
    std::vector<std::pair<int, int>> alarms;  // data, ms
    int advance;
    Log fired;
  };
  // In the second case alarms 2 and 3 are both due at 10 ms and fire in start order, before alarm
  // 1 at 30 ms. In the third, only alarm 2 is due by 20 ms; alarm 1 comes with the longer advance
  // below.
  const Case cases[] = {
      {{{1, 0}}, 0, {"alarm 1"}},
      {{{1, 30}, {2, 10}, {3, 10}}, 30, {"alarm 2", "alarm 3", "alarm 1"}},
      {{{1, 30}, {2, 10}}, 20, {"alarm 2"}},
  };
  for (const Case& c : cases) {
    w->StopAllAlarms();
    w->log.clear();
    for (auto [data, ms] : c.alarms) w->StartAlarm(data, ms);
    h.Advance(c.advance);
    EXPECT_EQ(w->log, c.fired);
    // Lets the alarms still waiting fire and gives any repeat time to show up: the log must end
    // with one line per alarm started.
    h.Advance(1000);
    EXPECT_EQ(w->log.size(), c.alarms.size()) << "each alarm fires exactly once";
  }
}

TEST_F(WinTest, AlarmStartedInAHandlerFiresAfterItReturns) {
  auto* w = new SampleWin;
  // Replaces OnRun for this window, so neither "run" nor its 2000 ms alarm gets into the log.
  w->SetWgtNfyHandler(w->GetNamedWgt("PButRun"), NDNfy::Pressed, [w](NDWgt*, NDEvent*) {
    // Due at once, yet delivered only by later event processing, so "handler end" is logged first.
    w->StartAlarm(7, 0);
    w->log.push_back("handler end");
  });
  h.Press(w, "PButRun");
  h.Pump();
  EXPECT_EQ(w->log, (Log{"handler end", "alarm 7"}));
}

TEST_F(WinTest, StoppedAndTerminatedWindowsGetNoAlarms) {
  auto* stopped = new SampleWin;
  auto* ended = new SampleWin;
  stopped->StartAlarm(1, 10);
  stopped->StopAllAlarms();
  ended->StartAlarm(2, 10);
  // The window goes with its alarm still outstanding. Advancing past 10 ms must not deliver that
  // alarm to the deleted object, and only the log of the stopped window can be read afterwards.
  ended->Terminate();
  h.Pump();  // ended is deleted here
  h.Advance(100);
  EXPECT_TRUE(stopped->log.empty());
}

TEST_F(WinTest, NestedPumpInsideAHandlerDeliversLaterInput) {
  auto* w = new SampleWin;
  w->pumpOnRun = true;
  w->Show();
  // Must be posted before the run button is pressed: OnRun does not return until cancel has been
  // seen, and its loop is what delivers this press.
  h.Post([&] { h.Press(w, "PButCancel"); });
  h.Press(w, "PButRun");
  EXPECT_EQ(w->log, (Log{"init", "show", "run", "cancel", "run saw cancel"}));
}

TEST_F(WinTest, ModalLoopReturnsTheValueGivenToModalReturn) {
  auto* w = new SampleWin;
  int result = 0;
  w->SetWgtNfyHandler(w->GetNamedWgt("PanelA.PButOK"), NDNfy::Pressed,
                      [&](NDWgt*, NDEvent*) { w->ModalReturn(&result); });
  // ModalProcess blocks, so the press that ends it has to be waiting already.
  h.Post([&] { h.Press(w, "PanelA.PButOK"); });
  // The address of result serves only as a recognisable pointer; its content is not used. The log
  // shows that ModalProcess also initialises and shows the window, as no Show is called here.
  EXPECT_EQ(w->ModalProcess(), &result);
  EXPECT_EQ(w->log, (Log{"init", "show"}));
}

TEST_F(WinTest, KeysReachTheWidgetOrTheWindowOnce) {
  auto* w = new SampleWin;
  w->Show();
  struct Case {
    int qtKey;
    bool shift;
    std::string logged;
  };
  // The logged numbers are the character code and then the key code. Keys without a character give
  // 0 first, a plain A gives 97 ('a') and key 0, and Shift turns F1 from 51 into 62.
  const Case cases[] = {
      {Qt::Key_Up, false, "key 0 21"},    {Qt::Key_Return, false, "key 0 8"},
      {Qt::Key_F1, false, "key 0 51"},    {Qt::Key_F1, true, "key 0 62"},
      {Qt::Key_Escape, false, "key 0 3"}, {Qt::Key_Home, false, "key 0 20"},
      {Qt::Key_A, false, "key 97 0"},
  };
  for (const Case& c : cases) {
    w->log.clear();
    h.Key(w, "STEdName", c.qtKey, c.shift);
    // One line exactly: the key is neither lost nor reported a second time on its way between
    // widget and window.
    ASSERT_EQ(w->log.size(), 1u) << testing::PrintToString(w->log);
    EXPECT_EQ(w->log[0], c.logged) << c.qtKey;
  }
  // 'x' is marked handled by the window, so the edit never sees it; 'y' is not.
  w->GetNamedWgt("STEdName")->SetText("");
  h.Type(w, "STEdName", "xy");
  EXPECT_EQ(w->GetNamedWgt("STEdName")->QueryText(), "y");
}

TEST_F(WinTest, NamedWidgetsHaveTheirKindAndScopedNames) {
  auto* w = new SampleWin;
  struct Case {
    std::string name;
    NDWgtKind kind;
    std::string fullName;
  };
  // A lookup name may carry a panel prefix, but the full name leaves the panel out:
  // "PanelTop.STEdName" is found as "sample.Win.STEdName".
  const Case cases[] = {
      {"PButRun", NDWgtKind::PBut, "sample.Win.PButRun"},
      {"PanelTop.STEdName", NDWgtKind::STEd, "sample.Win.STEdName"},
      {"TAreaStatus", NDWgtKind::TArea, "sample.Win.TAreaStatus"},
      {"CButOption", NDWgtKind::CBut, "sample.Win.CButOption"},
      {"ArrowA", NDWgtKind::Custom, "sample.Win.ArrowA"},
      {"LBoxCells", NDWgtKind::LBox, "sample.Win.LBoxCells"},
      {"PanelB.PButOK", NDWgtKind::PBut, "sample.Win.PButOK"},
  };
  for (const Case& c : cases) {
    NDWgt* wgt = w->GetNamedWgt(c.name);
    ASSERT_NE(wgt, nullptr) << c.name;
    EXPECT_EQ(wgt->Kind(), c.kind) << c.name;
    EXPECT_EQ(wgt->QueryFullName(), c.fullName);
  }
  // Both panels hold a PButOK, so only the prefix tells them apart. It also limits the search:
  // STEdName exists in the window but not under PanelA.
  EXPECT_NE(w->GetNamedWgt("PanelA.PButOK"), w->GetNamedWgt("PanelB.PButOK"));
  EXPECT_EQ(w->GetNamedWgt("PanelA.PButOK")->QueryText(), "OK A");
  EXPECT_EQ(w->GetNamedWgt("PanelA.STEdName"), nullptr);
  EXPECT_EQ(w->GetNamedWgt("Missing"), nullptr);
  EXPECT_EQ(w->QueryFullName(), "sample.Win");
  EXPECT_EQ(w->GetNamedWgt("ArrowA")->QueryAttr("Direction"), "NE");
  EXPECT_EQ(w->GetNamedWgt("ArrowA")->QueryAttr("Thick"), "2");
  // Colour is not among the attributes registered for Arrow; asking for it gives an empty string.
  EXPECT_EQ(w->GetNamedWgt("ArrowA")->QueryAttr("Colour"), "");
}

TEST_F(WinTest, MissingLayoutThrows) {
  // Outside a handler the exception reaches the caller; the next test covers the same failure
  // inside one.
  EXPECT_THROW(NDWin("sample", "NoSuchWin", NULL), std::runtime_error);
}

// A handler that opens a window without a layout: the window does not open, an alert names the
// file, and the program goes on (the next event is handled as before).
TEST_F(WinTest, MissingLayoutOfAWindowOpenedByAHandlerIsAnAlert) {
  auto* w = new SampleWin;
  w->Show();
  w->SetWgtNfyHandler(w->GetNamedWgt("PButRun"), NDNfy::Pressed, [w](NDWgt*, NDEvent*) {
    // The constructor throws after this line, so neither Show nor the "opened" line is reached.
    w->log.push_back("opening");
    (new NDWin("sample", "NoSuchWin", nullptr))->Show();
    w->log.push_back("opened");
  });
  // The second press shows that the first failure left the handler and the event loop working:
  // there are two alerts and two "opening" lines.
  for (int press = 0; press < 2; ++press) h.Press(w, "PButRun");
  EXPECT_EQ(h.Alerts(), (Log{"layout not found: sample.NoSuchWin.ui",
                             "layout not found: sample.NoSuchWin.ui"}));
  EXPECT_EQ(h.AlertTitles(), (Log{"Error", "Error"}));
  EXPECT_EQ(w->log, (Log{"init", "show", "opening", "opening"}));
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), w);
  EXPECT_EQ(NDWin::GetNthTopLevelWin(1), nullptr);
  h.ChooseMenu(w, 101);
  EXPECT_EQ(w->log.back(), "menu 101");
}

TEST_F(WinTest, TopLevelWindowsEnumerateInCreationOrder) {
  auto* a = new SampleWin;
  auto* b = new SampleWin;
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), a);
  EXPECT_EQ(NDWin::GetNthTopLevelWin(1), b);
  EXPECT_EQ(NDWin::GetNthTopLevelWin(2), nullptr);
  // Takes effect on the list without a pump, so the second window moves up to index 0 at once.
  a->Terminate();
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), b);
}

TEST_F(WinTest, MenusByLabelAndId) {
  auto* w = new SampleWin;
  NDMBar* bar = w->QueryMBar();
  ASSERT_NE(bar, nullptr);
  NDMnu* polling = bar->FindByLabel("&File")->FindByLabel("&Options")->FindByLabel("&Auto Polling");
  ASSERT_NE(polling, nullptr);
  EXPECT_EQ(polling, bar->FindById(121));
  EXPECT_EQ(bar->FindByLabel("File"), nullptr) << "labels keep their '&'";
  polling->SetChecked(true);
  EXPECT_TRUE(bar->FindById(121)->IsChecked());
  // Choosing a disabled item must have no effect, which is why only "menu 121" is logged below.
  bar->FindById(106)->SetEnabled(false);
  h.ChooseMenu(w, 106);
  h.ChooseMenu(w, 121);
  EXPECT_EQ(w->log, (Log{"menu 121"}));
  EXPECT_TRUE(bar->FindById(121)->IsChecked()) << "the program sets the checks, not the choice";
}

TEST_F(WinTest, AlertsAnsweredByScript) {
  struct Case {
    std::vector<std::string> labels;
    std::string text;
    int answer;
  };
  // Answers are button ids, not positions: the first button has id 2, the second 1 and the third
  // 3. Answer 3 is therefore Cancel, and 2 is Save or the lone OK.
  const Case cases[] = {
      {{"Save", "Exit", "Cancel"}, "Your vrn properties have changed.", 3},
      {{"Save", "Exit", "Cancel"}, "Your vrn properties have changed.", 2},
      {{"OK"}, "Connection OK", 2},
  };
  for (const Case& c : cases) {
    // The scripted answer is tied to the first ten characters of the text, such as "Connection".
    h.AnswerAlert(c.text.substr(0, 10), c.answer);
    EXPECT_EQ(NDAlrtW(NDAlrtWInfo{c.labels}).Process(c.text), c.answer);
  }
  EXPECT_EQ(NDAlrtW::IdOfButton(0), 2);
  EXPECT_EQ(NDAlrtW::IdOfButton(1), 1);
  EXPECT_EQ(NDAlrtW::IdOfButton(2), 3);
  EXPECT_TRUE(h.Unanswered().empty());
  // Without a scripted answer the result is 0, which is none of the ids checked above, and the
  // text is recorded as unanswered.
  EXPECT_EQ(NDAlrtW(NDAlrtWInfo{{"OK"}}).Process("nobody expects this"), 0);
  EXPECT_EQ(h.Unanswered(), (Log{"nobody expects this"}));
}

TEST_F(WinTest, FileDialogsAnsweredByScript) {
  h.AnswerFile("/tmp/run.vrn");
  // An empty optional stands for the user cancelling. Answers are used up in the order they were
  // queued.
  h.AnswerFile(std::nullopt);
  NDFileW dlg;
  dlg.AddFilter("*.vrn", "Settings Files (*.vrn)");
  dlg.SetMode(NDFileW::Save);
  dlg.SetPrompt("Save settings");
  ASSERT_NE(dlg.ProcessGetResult(), nullptr);
  EXPECT_STREQ(dlg.ProcessGetResult(), nullptr) << "second answer cancels";
  NDFileW again;
  EXPECT_EQ(again.ProcessGetResult(), nullptr) << "no answer left cancels";
  // The request that found no answer is recorded as well.
  ASSERT_EQ(h.FileRequests().size(), 3u);
  EXPECT_EQ(h.FileRequests()[0].mode, 2);
  EXPECT_EQ(h.FileRequests()[0].prompt, "Save settings");
  EXPECT_EQ(h.FileRequests()[0].filters[0].first, "*.vrn");
  // The directory of the one chosen file, /tmp/run.vrn; the two cancelled dialogs leave it alone.
  EXPECT_EQ(NDFileW::QueryCurDir(), "/tmp");
}

TEST_F(WinTest, DataSourceValueShownByEveryView) {
  auto* w = new SampleWin;
  NDVarDs ds;
  ds.RegisterView(w->GetNamedWgt("STEdName"));
  ds.RegisterView(w->GetNamedWgt("TAreaStatus"));
  ds.SetValue("Offline");
  EXPECT_EQ(w->GetNamedWgt("STEdName")->QueryText(), "Offline");
  EXPECT_EQ(w->GetNamedWgt("TAreaStatus")->QueryText(), "Offline");
  // An unregistered view keeps the text it last showed and misses later values.
  ds.UnregisterView(w->GetNamedWgt("TAreaStatus"));
  ds.SetValue("Online");
  EXPECT_EQ(w->GetNamedWgt("TAreaStatus")->QueryText(), "Offline");
}

TEST_F(WinTest, ResourceStringsAndLists) {
  EXPECT_EQ(NDRes::QueryString("sample", "Prompt"), "> ");
  EXPECT_EQ(NDRes::QueryString("sample", "TwoLines"), "first\nsecond");
  EXPECT_EQ(NDRes::QueryString("sample", "Missing"), "");
  EXPECT_EQ(NDRes::QueryStringList("sample", "StrLStatus"), (Log{"idle", "running"}));
  EXPECT_TRUE(NDRLib::LoadLibFile("sample.dat"));
  EXPECT_FALSE(NDRLib::LoadLibFile("absent.dat"));
  EXPECT_EQ(NDColor::Res("sample", "BgColor"), NDColor::Rgb(0xc0, 0xc0, 0xff));
}

}  // namespace
