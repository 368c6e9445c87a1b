// Inside of the simulated classic permutation library: a card's
// permutation context, the variation lists and what generating makes of
// them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/permlibp/permlibp.h"

namespace permlibp {

// One group of permutation work: its settings and variation lists, as
// given and as values.
struct Group {
  bool initialised = false;
  std::map<uint32_t, uint32_t> settings;
  std::map<uint32_t, std::string> variations;
  std::map<uint32_t, uint32_t> algorithms;
  std::map<uint32_t, std::vector<uint32_t>> values;
};

struct Context {
  uint32_t busWidth = 32;
  uint32_t busSpeed = 33;
  std::map<uint32_t, uint32_t> report;
  Group master, target, block;
  std::vector<cardasim_line> blocks;  // the last block generation's lines
  std::string text;                   // the last report
};

enum class ListKind { master, target, block };

// The values of a variation list; false with the reason for a bad one.
bool ParseList(ListKind kind, uint32_t id, const std::string& list, std::vector<uint32_t>& values,
               std::string& why);
// The lines of an attribute page generated from the group's lists; the
// last one loops.
std::vector<cardasim_line> AttributeLines(const Group& group, bool target);
// The block lines that cover the group's range, at most its page size;
// their data-memory addresses stay inside the card's data memory.
std::vector<cardasim_line> BlockLines(const Group& group, uint32_t dataMemBytes);

}  // namespace permlibp
