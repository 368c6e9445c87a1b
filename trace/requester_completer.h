// Requesters and completers that the performance analysis tells apart, and
// the growable arrays that hold them.
#pragma once

#include <cstddef>
#include <vector>

#include "trace/longz.h"
#include "trace/sequence_id.h"

inline constexpr int kPartyNameSize = 64;  // 63 characters and the terminator

struct requester_data_type {
  char name[kPartyNameSize] = {};
  int user_defined = 0;  // from the settings, or the "All Requesters" entry
  int found = 0;         // seen in the trace
  SequenceIdClass id;    // bus, device and function; the tag is not used
};

inline constexpr int COMPLETER_SPACE_MEMORY = 0;
inline constexpr int COMPLETER_SPACE_IO = 1;
inline constexpr int COMPLETER_SPACE_ANY = 2;
inline constexpr int COMPLETER_SPACE_NONE = 3;

struct completer_data_type {
  char name[kPartyNameSize] = {};
  LongZ address;  // base of the address range
  LongZ size;
  int space = COMPLETER_SPACE_MEMORY;
};

// Grows by its initial count whenever a caller indexes the first record past
// the end; records already there keep their values.
template <typename Record>
class PartyArray {
 public:
  explicit PartyArray(std::size_t n) : step_(n == 0 ? 1 : n), items_(n) {}
  PartyArray(const PartyArray&) = delete;
  PartyArray& operator=(const PartyArray&) = delete;

  Record& operator[](std::size_t index) {
    while (index >= items_.size()) items_.resize(items_.size() + step_);
    return items_[index];
  }

  std::size_t capacity() const { return items_.size(); }
  std::size_t step() const { return step_; }

 private:
  std::size_t step_;
  std::vector<Record> items_;
};

using RequesterDataClass = PartyArray<requester_data_type>;
using CompleterDataClass = PartyArray<completer_data_type>;
