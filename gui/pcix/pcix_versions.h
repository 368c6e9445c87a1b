// vornx's own version and the card library version it expects.
#pragma once

#include "platform/cardapix/cardapix.h"

constexpr vx_vertype kProgramVersion = {3, 0, 0, 6};
constexpr vx_vertype kCardLibraryVersion = {3, 0, 0, 6};

// A version record read as one word, its first byte highest.
constexpr uint32_t VersionWord(const vx_vertype& v) {
  return uint32_t(v.major) << 24 | uint32_t(v.minor) << 16 | uint32_t(v.third) << 8 | v.fourth;
}
