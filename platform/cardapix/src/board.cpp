// Board reset, initialisation, power-up data and the debug switch.
#include "platform/cardapix/src/settings.h"

namespace cardapix {

void board_reset(Card& c) {
  c.board_reset = true;
  c.status[VX_STAT_LASTRESET] = 1;
  // The card loses its programming, and the library copy follows it.
  c.lib = {};
  c.card = {};
  // A reset also ends the observer's record of violations.
  c.obs_errors.clear();
  c.obs_violations.clear();
  c.status.erase(VX_STAT_OBS_ERR);
  c.perf = {};
}

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXBoardReset(int handle) {
  return on_card("VornXBoardReset", handle, [](Card& c) {
    board_reset(c);
    return VX_OK;
  });
}

vx_errtype VornXDebug(int handle, int on) {
  return on_card(
      "VornXDebug", handle,
      [&](Card& c) {
        c.debug = on != 0;
        return VX_OK;
      },
      on);
}

vx_errtype VornXBoardInit(int handle, uint32_t softforce) {
  return on_card(
      "VornXBoardInit", handle,
      [](Card& c) {
        settings::clear_groups(c.lib, {VX_PARAM_BOARD});
        settings::clear_groups(c.card, {VX_PARAM_BOARD});
        return VX_OK;
      },
      softforce);
}

vx_errtype VornXAllDefaultSet(int handle) {
  return on_card("VornXAllDefaultSet", handle, [](Card& c) {
    c.lib = {};
    return VX_OK;
  });
}

vx_errtype VornXPUProg(int handle) {
  return on_card("VornXPUProg", handle, [](Card& c) {
    c.powerup = c.lib;
    return VX_OK;
  });
}

vx_errtype VornXPURestore(int handle) {
  return on_card("VornXPURestore", handle, [](Card& c) {
    c.lib = c.powerup;
    return VX_OK;
  });
}
