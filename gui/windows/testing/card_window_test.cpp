/*
 * Ties the kit, the toolkit harness and the application frame together for one test. SetUp resets
 * the simulated card, Frame() builds the frame on the kit's channel, and TearDown ends it. Steps
 * for a modal window are queued with Within before the window is opened, since the opening call
 * does not return until the window closes.
 */
#include "gui/windows/testing/card_window_test.h"

#include <QWidget>

#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

std::vector<std::string> Folders(std::vector<std::string> program) {
  program.push_back(VORN_WINDOWS_LAYOUTS);
  program.push_back(VORN_WIDGETS_LAYOUTS);
  program.push_back(VORN_SHELL_LAYOUTS);
  return program;
}

}  // namespace

// The variant starts out on the unused recorder; Frame() puts the kit's factory in its place.
CardWindowTest::CardWindowTest(std::vector<std::string> programLayouts, bool cardStack)
    : kit(cardStack), h(Folders(std::move(programLayouts))), variant(TestVariant(unused)) {}

void CardWindowTest::SetUp() {
  cardsim_reset();
  dir = TestDir();
}

void CardWindowTest::TearDown() { scope_.reset(); }

AppFrame& CardWindowTest::Frame() {
  // The factory has to be in the variant before the frame is built over it.
  variant.makeChannel = kit.Factory();
  scope_ = std::make_unique<FrameScope>(variant, TestOptions(dir));
  TheFrame->CreateInterpreter();
  // Drops what was sent while the interpreter was made, so that a test's expected transcript
  // starts with its own window.
  kit.ClearTranscript();
  return *TheFrame;
}

void CardWindowTest::Within(const std::string& fullName, std::function<void(NDWin*)> steps) {
  WithinShown(fullName, std::move(steps), kShowPasses);
}

// A window that shows an alert while it opens is found before its modal loop runs: the steps
// wait for it to show.
void CardWindowTest::WithinShown(const std::string& fullName, std::function<void(NDWin*)> steps,
                                 int passes) {
  // Each try posts itself again with one pass less, which lets the event loop go on in between.
  h.Post([this, fullName, steps = std::move(steps), passes]() mutable {
    NDWin* win = AppFrame::FindTopLevelWin(fullName);
    // Once the passes are used up, the steps run even on a window that is still hidden.
    if (win && !win->QtWidget()->isVisible() && passes > 0)
      return WithinShown(fullName, std::move(steps), passes - 1);
    if (!win) {
      ADD_FAILURE() << fullName << " is not open";
      // Ends the modal loop that waits for these steps, so that the test ends.
      NDWin* last = nullptr;
      for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i) last = w;
      if (last) last->ModalReturn(nullptr);
      return;
    }
    steps(win);
  });
}

std::string CardWindowTest::TextOf(NDWin* win, const std::string& name) {
  NDWgt* w = win->GetNamedWgt(name);
  // The marker names the missing widget, so a failed comparison shows the cause.
  return w ? w->QueryText() : "<no widget " + name + ">";
}

bool CardWindowTest::Shown(NDWin* win, const std::string& name) {
  NDWgt* w = win->GetNamedWgt(name);
  EXPECT_NE(w, nullptr) << name;
  return w && !w->QtWidget()->isHidden();
}

bool CardWindowTest::Enabled(NDWin* win, const std::string& name) {
  NDWgt* w = win->GetNamedWgt(name);
  EXPECT_NE(w, nullptr) << name;
  return w && w->IsEnabled();
}

bool CardWindowTest::Checked(NDWin* win, const std::string& name) {
  // The cast gives null both for a missing widget and for one that is not a button; either fails
  // the test.
  auto* b = dynamic_cast<NDButton*>(win->GetNamedWgt(name));
  EXPECT_NE(b, nullptr) << name;
  return b && b->QueryValue();
}
