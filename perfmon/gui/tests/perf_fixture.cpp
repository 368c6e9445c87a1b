/*
 * Builds the surroundings a program test needs and takes them down again. The constructor resets
 * the simulated card library and names the program file, Start makes the app if the test has not
 * and runs its InitInstance, and Stop ends it. The helpers place cards, collect messages and drawn
 * text, read profile values and save pictures. Whatever the start-up is to see has to be in place
 * before Start.
 */
#include "perfmon/gui/tests/perf_fixture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "perfmon/gui/perf_ids.h"
#include "platform/afx/afxprofile.h"

const vx_vertype* TestApp::LibraryVersion() const {
  return version ? &*version : CPerfApp::LibraryVersion();
}

PerfTest::PerfTest() {
  cardsim_reset();
  h.SetModuleFile(folder.Path("bin/perf"));
}

PerfTest::~PerfTest() {
  // The program goes first, while the cards it may still hold exist in the simulator.
  Stop();
  cardsim_reset();
}

bool PerfTest::Start(std::vector<std::string> args) {
  args.insert(args.begin(), "-nosplash");
  if (!app) app = std::make_unique<TestApp>();
  app->SetCommandLine(std::move(args));
  const bool started = app->InitInstance();
  h.Pump();
  return started;
}

void PerfTest::Stop() {
  if (!app) return;
  // Without a main window, as after a refused start, ExitInstance is skipped and the app is just
  // dropped.
  if (app->m_pMainWnd) app->ExitInstance();
  app.reset();
  h.Pump();
}

CPerfDoc* PerfTest::Doc() const {
  return dynamic_cast<CPerfDoc*>(app->GetFirstDocTemplate()->GetDocument());
}

void PerfTest::Place(vx_porttype port, uint32_t portnum, const char* serial, vx_hwtype hw) {
  cardsim_figures figures;
  figures.hw = hw;
  figures.serial = serial;
  cardsim_place_card(port, portnum, figures);
}

std::vector<std::string> PerfTest::TakeMessages() {
  std::vector<std::string> texts;
  const auto& all = h.Messages();
  // The harness keeps its list and only the counter moves: with 3 messages and 1 already seen, the
  // last 2 are returned.
  for (; messagesSeen_ < all.size(); ++messagesSeen_) texts.push_back(all[messagesSeen_].text);
  return texts;
}

std::string PerfTest::PngPath(const std::string& name) const {
  return std::string(PERF_PNG_DIR) + "/" + name + ".png";
}

bool PerfTest::SaveScreen(const std::string& name, const std::vector<QWidget*>& windows) const {
  QImage screen(1280, 1024, QImage::Format_RGB32);
  screen.fill(QColor(0, 128, 128));
  QPainter painter(&screen);
  for (QWidget* w : windows) {
    if (!w) return false;
    painter.drawPixmap(w->window()->geometry().topLeft(), w->window()->grab());
  }
  // The painter has to let go of the image before it is saved.
  painter.end();
  return screen.save(QString::fromStdString(PngPath(name)), "PNG");
}

std::string PerfTest::Profile(const char* entry) const {
  const AfxProfile profile(folder.Path("profile") + "/" + perfgui::kRegistryKey + "/" +
                           perfgui::kAppName + ".ini");
  return profile.GetString(perfgui::kSettings, entry, "");
}

void PerfTest::Retype(CWnd& wnd, unsigned id, const std::string& text) {
  wnd.SetDlgItemText(id, "");
  h.Type(wnd, id, text);
}

std::vector<std::string> PerfTest::TakeDrawing() {
  std::vector<std::string> lines;
  lines.swap(h.Drawing());
  return lines;
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The two conditions are nested because a compiler without __has_feature could not parse the call
// in a single one.
#define PERF_THREAD_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(PERF_THREAD_CHECKED)
// Qt is not built for the thread checker: its image and painting work on its own pool threads
// synchronises through locks the checker cannot see. What Qt and the image libraries it calls
// do inside themselves is left unchecked; the program's own code still is.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libpng16.so.16\n";
}
#endif
