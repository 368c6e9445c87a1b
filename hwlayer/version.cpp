/*
 * Hands out one static constant record, so the pointer stays valid.
 */
#include "hwlayer/version.h"

const vx_vertype* hw_version() {
  static const vx_vertype version{3, 0, 0, 6};
  return &version;
}
