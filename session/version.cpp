/*
 * Serves one constant version, either as a record or packed into a word with the major number
 * highest.
 */
#include "session/version.h"

namespace {

constexpr vx_vertype kVersion = {3, 0, 0, 6};

}  // namespace

const vx_vertype* vorn_version() { return &kVersion; }

uint32_t vorn_version_word() {
  return static_cast<uint32_t>(kVersion.major) << 24 | static_cast<uint32_t>(kVersion.minor) << 16 |
         static_cast<uint32_t>(kVersion.third) << 8 | kVersion.fourth;
}
