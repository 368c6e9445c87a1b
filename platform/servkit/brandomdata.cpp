/*
 * Draws one generator byte per buffer byte, rounded up: 6 gives 8.
 */
#include "platform/servkit/brandomdata.h"

#include <cstddef>

#include "service/brandom.h"

BRandomData::BRandomData(uint32_t size) : m_bytes((static_cast<size_t>(size) + 3) / 4 * 4) {
  for (uint8_t& b : m_bytes) b = static_cast<uint8_t>(BRandom());
}
