// Board reset and the card's debug switch.
#include "platform/cardapix/src/sim.h"

namespace cardapix {

void board_reset(Card& c) {
  c.board_reset = true;
  c.status[VX_STAT_LASTRESET] = 1;
  // The card loses its programming, and the library copy follows it.
  c.lib.clear();
  c.card.clear();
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
  return on_card("VornXDebug", handle, [&](Card& c) {
    c.debug = on != 0;
    return VX_OK;
  }, on);
}
