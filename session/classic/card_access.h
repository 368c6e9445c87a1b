// How the classic session reaches the units the hardware layer has no group for: the classic
// card library's own calls on the open card, their failures in the session's error form.
#pragma once

#include "hwlayer/classic/classic_binding.h"
#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardapia.h"

// The handle of the card, opened when it is not yet.
inline ErrorClass reach_card(Hwclass& hw, int* handle) {
  const char* product = nullptr;
  ErrorClass err = hw.BoardInfo(VX_VERSION_PRODUCT, &product);
  *handle = hw.handle();
  return err;
}

// A classic card library answer, with the card's own text when it failed.
inline ErrorClass card_answer(int handle, b_errtype code) {
  ErrorClass err(handle);
  err = as_vx(code);
  return err.unbound();
}

// call(handle) on the open card.
template <class Call>
ErrorClass on_card(Hwclass& hw, Call call) {
  int h = 0;
  ErrorClass err = reach_card(hw, &h);
  if (err.Error()) return err;
  return card_answer(h, call(h));
}
