// Identity of a requester and its request: bus, device, function and tag as
// a PCI-X attribute (or split completion address) carries them.
#pragma once

#include <cstdint>

class SequenceIdClass {
 public:
  // Decodes bus 23..16, device 15..11, function 10..8 and tag 28..24.
  void Set(uint32_t word);
  bool operator==(SequenceIdClass other) const;
  // Same requester, whatever the tag.
  bool SameFunction(SequenceIdClass other) const;

  int bus = 0;
  int device = 0;
  int function = 0;
  int tag = 0;
};
