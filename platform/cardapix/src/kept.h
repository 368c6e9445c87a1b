// Entry helpers of the calls that only the command language reaches: they
// keep what a Set stores and answer it to the matching Get; numbers never
// stored answer the fallback given.
#pragma once

#include <string_view>

#include "platform/cardapix/src/sim.h"

namespace cardapix {

uint32_t kept_value(const Card& card, const char* unit, uint32_t key, uint32_t fallback);
void forget_unit(Card& card, const char* unit);

// Logs the call and does nothing else.
template <class... A>
vx_errtype accept(const char* fn, int handle, const A&... a) {
  return on_card(
      fn, handle, [](Card&) { return VX_OK; }, a...);
}

template <class... A>
vx_errtype store(const char* fn, int handle, const char* unit, uint32_t key, uint32_t value,
                 const A&... a) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        c.kept[{unit, key}] = value;
        return VX_OK;
      },
      a...);
}

template <class... A>
vx_errtype fetch(const char* fn, int handle, const char* unit, uint32_t key, uint32_t* out,
                 uint32_t fallback, const A&... a) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        if (out == nullptr) return c.fail(VX_ERR_NULL_POINTER, std::string(fn) + ": null address");
        *out = kept_value(c, unit, key, fallback);
        return VX_OK;
      },
      a...);
}

template <class... A>
vx_errtype forget(const char* fn, int handle, const char* unit, const A&... a) {
  return on_card(
      fn, handle,
      [&](Card& c) {
        forget_unit(c, unit);
        return VX_OK;
      },
      a...);
}

}  // namespace cardapix
