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
};
