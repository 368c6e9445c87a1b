/*
 * Fills in the event details that notify handlers read, pumps Qt's event queue and holds the one
 * dispatch procedure of the program, null until set.
 */
#include "platform/ndtk/ndevent.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
NDEvent::DispatchProc dispatchProc = nullptr;
}

void NDEvent::SetMouse(int button, int x, int y) {
  button_ = button;
  x_ = x;
  y_ = y;
}

void NDEvent::SetKey(char ascii, int key, int modifiers) {
  ascii_ = ascii;
  key_ = key;
  modifiers_ = modifiers;
}

void NDEvent::ProcessPending() { QCoreApplication::processEvents(); }

// The null receiver means every object; input and timers stay queued.
void NDEvent::ProcessInval() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

NDEvent::DispatchProc NDEvent::GetDispatchProc() { return dispatchProc; }

void NDEvent::SetDispatchProc(DispatchProc proc) { dispatchProc = proc; }
