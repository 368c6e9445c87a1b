// The fixture of vornx's card-window tests: the kit over vornx's handles and layouts.
#pragma once

#include "gui/pcix/pcix_variant.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

class PcixWindowTest : public CardWindowTest {
 protected:
  explicit PcixWindowTest(bool cardStack = false) : CardWindowTest({VORN_PCIX_LAYOUTS}, cardStack) {
    variant = PcixVariant();
  }
  static bool Checked(NDWin* w, const char* name) {
    return static_cast<NDButton*>(w->GetNamedWgt(name))->QueryValue();
  }
  static bool Shown(NDWin* w, const char* name) { return w->GetNamedWgt(name)->IsVisible(); }
  static bool Enabled(NDWin* w, const char* name) { return w->GetNamedWgt(name)->IsEnabled(); }
};
