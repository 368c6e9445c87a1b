// Trace memory as the card reports it: line geometry of the layout in
// vx_trace.h in the card's current mode, and the stored lines.
#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/src/tracemem.h"

using namespace cardapix;

// The size depends on the card's current mode, so a caller should ask again after a mode change. A
// trace word has four bytes.
vx_errtype VornXTraceBytePerLineGet(int handle, uint32_t* bytes) {
  return on_card(
      "VornXTraceBytePerLineGet", handle,
      [&](Card& card) {
        if (!bytes) return card.fail(VX_ERR_NULL_POINTER, "no address for the bytes per line");
        *bytes = trace_words(card) * 4;
        return VX_OK;
      },
      bytes);
}

// The position counts bits from the start of the line: 37 means bit 5 of the second 32-bit word.
vx_errtype VornXTraceBitPosGet(int handle, int signal, uint32_t* position, uint32_t* length) {
  return on_card(
      "VornXTraceBitPosGet", handle,
      [&](Card& card) {
        if (!position || !length)
          return card.fail(VX_ERR_NULL_POINTER, "no address for the bit position");
        const vx_trace_label* label = vx_trace_label_of(static_cast<vx_sigtype>(signal));
        // The label table covers more than a given mode may record. A label at bit 70 lies in word
        // 2 and is refused when the line has only two words.
        if (!label || signal == VX_SIG_NO_LABEL || label->pos / 32 >= trace_words(card)) {
          return card.fail(VX_ERR_BAD_ARGUMENT,
                           "trace signal " + std::to_string(signal) + " is not recorded");
        }
        *position = label->pos;
        *length = label->width;
        return VX_OK;
      },
      signal, position, length);
}

// The buffer must have room for count lines of trace_words() words each; its size cannot be
// checked here.
vx_errtype VornXTraceDataRead(int handle, uint32_t first, uint32_t count, uint32_t* buffer) {
  return on_card(
      "VornXTraceDataRead", handle,
      [&](Card& card) {
        if (!buffer) return card.fail(VX_ERR_NULL_POINTER, "no buffer for the trace lines");
        // This must come before read_lines, which does no range check of its own.
        if (vx_errtype rc = check_lines(card, first, count)) return rc;
        read_lines(card, first, count, buffer);
        return VX_OK;
      },
      first, count, buffer);
}

// Reads like VornXTraceDataRead and also reports where to go on: first 10 with count 5 leaves 15
// in state. On a failure state is not written.
vx_errtype VornXTraceDataReadAdv(int handle, uint32_t first, uint32_t count, uint32_t* buffer,
                                 int first_read, uint32_t* state) {
  return on_card(
      "VornXTraceDataReadAdv", handle,
      [&](Card& card) {
        if (!buffer) return card.fail(VX_ERR_NULL_POINTER, "no buffer for the trace lines");
        if (!state) return card.fail(VX_ERR_NULL_POINTER, "no address for the read state");
        if (vx_errtype rc = check_lines(card, first, count)) return rc;
        read_lines(card, first, count, buffer);
        *state = first + count;  // the line a continuing read expects next
        return VX_OK;
      },
      first, count, buffer, first_read, state);
}

// This is the capacity, not the number of lines stored; reads are limited by the stored count,
// which check_lines tests.
vx_errtype VornXTraceMemorySize(int handle, uint32_t* lines) {
  return on_card(
      "VornXTraceMemorySize", handle,
      [&](Card& c) {
        if (!lines) return c.fail(VX_ERR_NULL_POINTER, "VornXTraceMemorySize: null address");
        *lines = trace_depth(c);
        return VX_OK;
      },
      lines);
}
