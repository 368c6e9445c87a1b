// The fixture of vorn2's card-window tests: the kit over vorn2's layouts, and over the classic
// card stack when a test asks for it.
#pragma once

#include "gui/windows/testing/card_window_test.h"
#include "platform/cardapia/cardasim.h"

class ClassicWindowTest : public CardWindowTest {
 protected:
  explicit ClassicWindowTest(bool cardStack = false)
      : CardWindowTest({VORN_CLASSIC_LAYOUTS}, cardStack) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    cardasim_reset();
  }
};
