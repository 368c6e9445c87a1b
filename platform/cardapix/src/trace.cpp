// Trace line geometry as the card reports it: the layout of vx_trace.h in the
// card's current mode (status 35 bit 3 set: 4 words a line, clear: 6).
#include "platform/cardapix/src/sim.h"

namespace cardapix {

namespace {

bool mode2(const Card& card) { return (status_value(card, VX_STAT_RESETCODE) & 0x8) == 0; }

}  // namespace

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXTraceBytePerLineGet(int handle, uint32_t* bytes) {
  return on_card("VornXTraceBytePerLineGet", handle, [&](Card& card) {
    if (!bytes) return card.fail(VX_ERR_NULL_POINTER, "no address for the bytes per line");
    *bytes = mode2(card) ? VX_TRACE_BYTES_MODE2 : VX_TRACE_BYTES_MODE1;
    return VX_OK;
  }, bytes);
}

vx_errtype VornXTraceBitPosGet(int handle, int signal, uint32_t* position, uint32_t* length) {
  return on_card("VornXTraceBitPosGet", handle, [&](Card& card) {
    if (!position || !length) return card.fail(VX_ERR_NULL_POINTER, "no address for the bit position");
    const vx_trace_label* label = vx_trace_label_of(static_cast<vx_sigtype>(signal));
    const uint32_t words = mode2(card) ? VX_TRACE_WORDS_MODE2 : VX_TRACE_WORDS_MODE1;
    if (!label || signal == VX_SIG_NO_LABEL || label->pos / 32 >= words) {
      return card.fail(VX_ERR_BAD_ARGUMENT, "trace signal " + std::to_string(signal) + " is not recorded");
    }
    *position = label->pos;
    *length = label->width;
    return VX_OK;
  }, signal, position, length);
}
