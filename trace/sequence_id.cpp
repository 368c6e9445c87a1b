/*
 * Unpacks an identity word into its fields and compares identities with or without the tag.
 */
#include "trace/sequence_id.h"

// 0x05021900 gives bus 2, device 3, function 1 and tag 5; bits 31..29 and 7..0 are ignored.
void SequenceIdClass::Set(uint32_t word) {
  bus = static_cast<int>((word >> 16) & 0xFFu);
  device = static_cast<int>((word >> 11) & 0x1Fu);
  function = static_cast<int>((word >> 8) & 0x7u);
  tag = static_cast<int>((word >> 24) & 0x1Fu);
}

bool SequenceIdClass::operator==(SequenceIdClass other) const {
  return SameFunction(other) && tag == other.tag;
}

bool SequenceIdClass::SameFunction(SequenceIdClass other) const {
  return bus == other.bus && device == other.device && function == other.function;
}
