/*
 * Feeds presses, drags, pointer positions, resizes, tooltip requests and key events to a sample
 * window and checks what the toolkit makes of them. The window tests share a fixture whose window
 * is already shown; handlers write into that window's log, which the tests then compare with the
 * expected entries. The key test needs no window and converts Qt key events directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/tests/sample.h"

namespace {

using Log = std::vector<std::string>;

// Registers the arrow class before building the window, and shows the window so that it can take
// input. Its log is not empty when a test starts: it already holds "init" and "show".
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestArrow();
    win = new SampleWin;
    win->Show();
  }
  // The handler captures the name by value, because it runs long after this call has returned. The
  // logged coordinates are relative to the widget itself.
  void LogPresses(const std::string& name) {
    win->SetWgtNfyHandler(win->GetNamedWgt(name), NDNfy::MouseDown,
                          [this, name](NDWgt*, NDEvent* e) {
                            win->log.push_back(name + " " + std::to_string(e->MouseX()) + "," +
                                               std::to_string(e->MouseY()));
                          });
  }
  ndtest::Harness h{SampleLayouts()};
  SampleWin* win = nullptr;
};

TEST_F(InputTest, PressReachesOnlyTheWidgetUnderThePointer) {
  LogPresses("PanelTop");
  LogPresses("TAreaStatus");  // a label: Qt passes its presses on to the panel
  LogPresses("MTEdNote");     // its presses arrive on the viewport
  struct Case {
    std::string name;
    int x, y;
    Log logged;
  };
  const Case cases[] = {
      {"TAreaStatus", 3, 4, {"TAreaStatus 3,4"}},
      {"PanelTop", 190, 125, {"PanelTop 190,125"}},
      {"CButOption", 5, 5, {}},
      {"MTEdNote", 10, 10, {"MTEdNote 10,10"}},
  };
  // Comparing the whole log catches a press that also reaches a parent: the click on TAreaStatus
  // must leave one entry, not a second one from PanelTop. CButOption has no handler, and its press
  // must not turn up at the panel either.
  for (const Case& c : cases) {
    win->log.clear();
    h.Click(win, c.name, c.x, c.y);
    EXPECT_EQ(win->log, c.logged) << c.name;
  }
}

TEST_F(InputTest, PressHandlerTracksMovesUntilRelease) {
  Log steps;
  win->SetWgtNfyHandler(
      win->GetNamedWgt("PanelIndicator"), NDNfy::MouseDown, [&](NDWgt* w, NDEvent*) {
        int x = 0, y = 0;
        bool down = true;
        while (down) {
          // Each call delivers the next pointer position and returns false at the release, whose
          // position is still recorded by the line below.
          down = w->MouseTrackDown(x, y);
          steps.push_back(std::to_string(x) + "," + std::to_string(y) + (down ? " down" : " up"));
        }
        win->log.push_back("tracked");
      });
  win->SetWgtNfyHandler(win->GetNamedWgt("PanelIndicator"), NDNfy::MouseUp,
                        [&](NDWgt*, NDEvent*) { win->log.push_back("up"); });
  // The first point is the press and the last the release, so the loop sees three steps. 120,-30
  // lies outside the panel and is still reported, relative to it.
  h.Drag(win, "PanelIndicator", {{1, 1}, {5, 2}, {120, -30}, {12, 3}});
  EXPECT_EQ(steps, (Log{"5,2 down", "120,-30 down", "12,3 up"}));
  EXPECT_EQ(win->log, (Log{"init", "show", "up", "tracked"}))
      << "the release notifies while the handler tracks";
}

TEST_F(InputTest, WidgetUnderMouseIsTheInnermostOne) {
  struct Case {
    std::string pointAt;
    std::string found;
  };
  const Case cases[] = {{"PButRun", "PButRun"},
                        {"PanelA.PButOK", "PButOK"},
                        {"LBoxCells", "LBoxCells"},
                        {"PanelTop", "PanelTop"}};
  // The path "PanelA.PButOK" picks the button to point at, while Name() gives only its own part,
  // "PButOK".
  for (const Case& c : cases) {
    h.PointAt(win, c.pointAt, 2, 2);
    NDWgt* under = NDWin::WgtUnderMouse();
    ASSERT_NE(under, nullptr) << c.pointAt;
    EXPECT_EQ(under->Name(), c.found);
  }
  // Far away from the window no widget is found, and the result is null.
  QCursor::setPos(-500, -500);
  EXPECT_EQ(NDWin::WgtUnderMouse(), nullptr);
}

TEST_F(InputTest, ResizeFlagsFollowTheParent) {
  struct Case {
    std::string name;
    int flags;
    int dx, dy, dw, dh;  // change of the box when the window grows by 40 x 30
  };
  const Case cases[] = {
      {"LBoxCells", 51, 0, 0, 40, 30}, {"PanelA", 54, 40, 0, 0, 30},
      {"PanelB", 85, 0, 0, 0, 0},      {"MTEdNote", 99, 0, 30, 40, 0},
      {"ArrowA", 101, 0, 30, 0, 0},    {"PanelIndicator", 102, 40, 30, 0, 0},
  };
  std::vector<NDBox> before;
  // The flags are set and the boxes read before the window grows; entry i of the list belongs to
  // case i. For MTEdNote, flags 99 mean 30 lower and 40 wider.
  for (const Case& c : cases) {
    win->GetNamedWgt(c.name)->SetResizeFlags(c.flags);
    before.push_back(win->GetNamedWgt(c.name)->QueryBox());
  }
  const QSize size = win->QtWidget()->size();
  win->QtWidget()->resize(size + QSize(40, 30));
  // Lets pending events run, so that the children have their new boxes before they are compared.
  h.Pump();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const NDBox b = before[i];
    EXPECT_EQ(win->GetNamedWgt(c.name)->QueryBox(),
              (NDBox{b.x + c.dx, b.y + c.dy, b.w + c.dw, b.h + c.dh}))
        << c.name;
  }
}

TEST_F(InputTest, ToolTipsCanBeSwitchedOffPerWindow) {
  NDWgt* run = win->GetNamedWgt("PButRun");
  run->SetHelpStr("Starts the run");
  // Sends the tooltip event straight to the widget, so there is no hover delay to wait for. The
  // result is the text on show, or an empty string when no tip is visible.
  auto ask = [&] {
    QToolTip::hideText();
    QHelpEvent ev(QEvent::ToolTip, QPoint(5, 5), run->QtWidget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(run->QtWidget(), &ev);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  EXPECT_EQ(ask(), "Starts the run");
  win->SetToolTipsEnabled(false);
  // The text is changed while tips are off. It must not appear now, but it has to be kept, since
  // the same text is expected once they are on again.
  run->SetHelpStr("Second");
  EXPECT_NE(ask(), "Second");
  win->SetToolTipsEnabled(true);
  EXPECT_EQ(ask(), "Second");
  QToolTip::hideText();
}

class KeyTest : public ::testing::Test {
 protected:
  ndtest::Harness h{SampleLayouts()};  // key bindings need the application
};

TEST_F(KeyTest, KeyCodesAndCopyPasteLists) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int code;
    bool copy, paste;
  };
  const Case cases[] = {
      {Qt::Key_PageUp, Qt::ControlModifier, NDKey::CtrlPageUp, false, false},
      {Qt::Key_PageDown, Qt::ControlModifier, NDKey::CtrlPageDown, false, false},
      {Qt::Key_PageDown, Qt::NoModifier, NDKey::PageDown, false, false},
      {Qt::Key_C, Qt::ControlModifier, NDKey::Break, true, false},
      {Qt::Key_Insert, Qt::ControlModifier, NDKey::Insert, true, false},
      {Qt::Key_V, Qt::ControlModifier, 0, false, true},
      {Qt::Key_Insert, Qt::ShiftModifier, NDKey::Insert, false, true},
      {Qt::Key_Insert, Qt::NoModifier, NDKey::Insert, false, false},
      {Qt::Key_V, Qt::NoModifier, 0, false, false},
  };
  // The key code alone does not decide the lists: Insert gives the same code three times, yet
  // copies with Ctrl, pastes with Shift and does neither alone. Ctrl+V has code 0 and still counts
  // as paste, so the conversion must carry the modifiers and the key along.
  for (const Case& c : cases) {
    const QKeyEvent ke(QEvent::KeyPress, c.key, c.mods);
    NDEvent nd(NDEvent::KeyEventType);
    NDKeyFromQt(ke, nd);
    EXPECT_EQ(nd.KbUserGetKey(), c.code) << c.key << " " << int(c.mods);
    EXPECT_EQ(nd.KbMatchesKeyList(NDEvent::CopyKeys), c.copy) << c.key << " " << int(c.mods);
    EXPECT_EQ(nd.KbMatchesKeyList(NDEvent::PasteKeys), c.paste) << c.key << " " << int(c.mods);
  }
}

}  // namespace
