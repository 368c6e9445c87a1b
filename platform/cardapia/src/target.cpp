// The target decoders and the store of the card's programming.
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

b_errtype bad_decoder(Card& c, uint32_t decoder) {
  return c.fail(B_ERR_RANGE, "Decoder " + std::to_string(decoder) + " does not exist");
}

// Numbers run from 1 to 6, and the arrays have a spare element 0, so a checked number indexes them
// directly.
bool is_decoder(uint32_t decoder) { return decoder >= 1 && decoder <= kDecoders; }

// The property's field of a decoder; null for an unknown property.
uint32_t* field(Decoder& d, b_decproptype prop) {
  // Without a default label, a value outside the enum falls through to the null answer.
  switch (prop) {
    case B_DEC_SIZE:
      return &d.size;
    case B_DEC_BASEADDR:
      return &d.base;
    case B_DEC_LOCATION:
      return &d.location;
    case B_DEC_PREFETCH:
      return &d.prefetch;
    case B_DEC_RESSIZE:
      return &d.ressize;
    case B_DEC_BASEADDR_HI:
      return &d.base_hi;
  }
  return nullptr;
}

// For calls whose only argument besides the handle is the decoder: the log line carries just that.
// The number is checked before the body runs, so a body may index with it.
template <class Body>
b_errtype decoder_call(const char* fn, int handle, uint32_t decoder, Body body) {
  return card_call(
      fn, handle, [&](Card& c) { return is_decoder(decoder) ? body(c) : bad_decoder(c, decoder); },
      decoder);
}

}  // namespace

b_errtype VornTargetDecoderRead(int handle, uint32_t decoder) {
  return decoder_call("VornTargetDecoderRead", handle, decoder, [&](Card& c) {
    // Copies card to host and so drops property changes not yet programmed.
    c.units.host[decoder] = c.units.decoders[decoder];
    return B_OK;
  });
}

b_errtype VornTargetDecoderPropSet(int handle, uint32_t decoder, b_decproptype prop,
                                   uint32_t value) {
  return card_call(
      "VornTargetDecoderPropSet", handle,
      [&](Card& c) {
        if (!is_decoder(decoder)) return bad_decoder(c, decoder);
        // Changes go to the host copy; the card's decoder keeps its setting until
        // VornTargetDecoderProg.
        uint32_t* f = field(c.units.host[decoder], prop);
        if (!f) return c.fail(B_ERR_BAD_ARGUMENT, "Unknown decoder property");
        *f = value;
        return B_OK;
      },
      decoder, prop, value);
}

b_errtype VornTargetDecoderPropGet(int handle, uint32_t decoder, b_decproptype prop,
                                   uint32_t* value) {
  return card_call(
      "VornTargetDecoderPropGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornTargetDecoderPropGet: null address");
        if (!is_decoder(decoder)) return bad_decoder(c, decoder);
        // Answers the host copy, which can differ from the card until a read or a program call
        // brings the two together.
        const uint32_t* f = field(c.units.host[decoder], prop);
        if (!f) return c.fail(B_ERR_BAD_ARGUMENT, "Unknown decoder property");
        *value = *f;
        return B_OK;
      },
      decoder, prop, value);
}

b_errtype VornTargetDecoderPropDefaultSet(int handle, uint32_t decoder) {
  return decoder_call("VornTargetDecoderPropDefaultSet", handle, decoder, [&](Card& c) {
    // The defaults too need VornTargetDecoderProg to reach the card.
    c.units.host[decoder] = default_decoder(decoder);
    return B_OK;
  });
}

b_errtype VornTargetDecoderProg(int handle, uint32_t decoder) {
  return decoder_call("VornTargetDecoderProg", handle, decoder, [&](Card& c) {
    // Copies all properties of the decoder at once, the opposite way to VornTargetDecoderRead.
    c.units.decoders[decoder] = c.units.host[decoder];
    return B_OK;
  });
}

b_errtype VornAllPropDefaultLoad(int handle) {
  return card_call("VornAllPropDefaultLoad", handle, [](Card& c) {
    // The host copies alone are reset; the programmed decoders stay as they are.
    for (uint32_t n = 1; n <= kDecoders; ++n) c.units.host[n] = default_decoder(n);
    // An absent generic property reads as 0 in VornMasterGenPropGet, so emptying the map resets
    // them all.
    c.units.mgen.clear();
    c.units.block.clear();
    c.units.attr.clear();
    analyzer_defaults(c);
    return B_OK;
  });
}

b_errtype VornAllPropStore(int handle) {
  return card_call("VornAllPropStore", handle, [](Card& c) {
    // Records that a store took place; no property is copied.
    c.units.stored = true;
    return B_OK;
  });
}
