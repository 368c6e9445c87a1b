// Test support: looking at a modal window from inside its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwin.h"

// Runs look on the open window of that full name once its modal loop runs. A message box that
// the window's init shows lets events through before the loop, so the look waits, event pass
// by event pass, for the window to be shown.
inline void LookWhenShown(ndtest::Harness& h, const std::string& fullName,
                          std::function<void(NDWin*)> look, int passes = 1000) {
  h.Post([&h, fullName, look, passes] {
    NDWin* found = nullptr;
    for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i)
      if (w->QueryFullName() == fullName && !w->IsTerminated()) found = w;
    if (found && found->IsVisible()) return look(found);
    if (passes == 0) return ADD_FAILURE() << fullName << " never shown";
    LookWhenShown(h, fullName, look, passes - 1);
  });
}

inline void WhenModal(ndtest::Harness& h, const std::string& fullName,
                      std::function<void(NDWin*)> look) {
  h.Pump();  // the last window of that name gone
  LookWhenShown(h, fullName, std::move(look));
}
