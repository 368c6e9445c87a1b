/*
 * Queues the moves of a mouse press and hands them out one per call, running Qt's event loop while
 * the queue is empty. The program shares one track, so a new press drops unread steps.
 */
#include "platform/ndtk/ndmouse.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <deque>

#include "platform/ndtk/ndwgt.h"

namespace {

struct Step {
  int x, y;
  bool down;
};

struct Track {
  const QObject* obj = nullptr;
  bool down = false;
  Step last{0, 0, false};
  std::deque<Step> steps;  // each move is seen once, however fast the events came
};

Track& Current() {
  static Track track;
  return track;
}

}  // namespace

void NDMouseTrackBegin(const QObject* obj) { Current() = Track{obj, true, {0, 0, true}, {}}; }

void NDMouseTrackStep(const QObject* obj, int x, int y, bool down) {
  Track& t = Current();
  if (obj != t.obj || !t.down) return;
  t.down = down;
  t.steps.push_back({x, y, down});
}

bool NDWgt::MouseTrackDown(int& x, int& y) {
  Track& t = Current();
  while (t.steps.empty() && t.down) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Once the release has been read, further calls repeat it and return false without waiting.
  if (!t.steps.empty()) {
    t.last = t.steps.front();
    t.steps.pop_front();
  }
  x = t.last.x;
  y = t.last.y;
  return t.last.down;
}
