// Variation lists and the lines generated from them.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/cardapia/b_master.h"
#include "platform/permlibp/src/context.h"

namespace permlibp {

namespace {

// Turns the text of variation lists into numbers and numbers into card lines. ParseList splits a
// list at its commas, takes off a repeat count and hands each item to Value, which picks the words
// or number form allowed for that kind of list. The parsed values later reach AttributeLines or
// BlockLines through a Group, where shorter lists start over while longer ones go on. The code
// keeps no state between calls.
struct Name {
  const char* name;
  uint32_t value;
};
constexpr Name kSwitches[] = {{"yes", 1}, {"on", 1}, {"no", 0}, {"off", 0}};
constexpr Name kTerms[] = {{"noterm", 0}, {"retry", 1}, {"disconnect", 2}, {"abort", 3}};
constexpr uint32_t kTargetTerm = 1;  // the termination's variation id
// Byte enables are active low.
constexpr Name kByteEnables[] = {{"dword0", 0x0}, {"word0", 0xC}, {"word1", 0x3}, {"byte0", 0xE},
                                 {"byte1", 0xD},  {"byte2", 0xB}, {"byte3", 0x7}};
constexpr Name kCommands[] = {{"mem_read", B_CMD_MEM_READ},
                              {"mem_readline", B_CMD_MEM_READLINE},
                              {"mem_readmultiple", B_CMD_MEM_READMULTIPLE},
                              {"mem_write", B_CMD_MEM_WRITE},
                              {"mem_writeinvalidate", B_CMD_MEM_WRITEINVALIDATE}};
// Bounds a single repeat count as well as the whole list, so a list has no more values than a page
// has lines.
constexpr uint32_t kMaxRepeat = B_PAGE_LINES;

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool Number(const std::string& text, uint32_t& value) {
  // Asking for a leading digit keeps out signs and blanks, which strtoull would accept: "-1" would
  // otherwise come back as a huge number.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  // Base 0 reads "0x10" as 16 and "010" as octal 8. A number too large for the type comes back as
  // the type's maximum and fails the range check below.
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (*end || v > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

template <size_t N>
bool Named(const Name (&names)[N], const std::string& text, uint32_t& value) {
  for (const Name& n : names) {
    if (text == n.name) {
      value = n.value;
      return true;
    }
  }
  return false;
}

// "(%N=M)": an address modulo N is M; kept as N << 16 | M.
bool Alignment(const std::string& text, uint32_t& value) {
  uint32_t modulo = 0, rest = 0;
  const size_t eq = text.find('=');
  // The checks run left to right: the size test guards the indexing, and the brackets and the
  // equals sign must be there before substr cuts the numbers out. "(%32=4)" has its equals sign at
  // 4, so the cuts are "32" and "4".
  if (text.size() < 5 || text.front() != '(' || text[1] != '%' || text.back() != ')' ||
      eq == std::string::npos || !Number(text.substr(2, eq - 2), modulo) ||
      !Number(text.substr(eq + 1, text.size() - eq - 2), rest) || modulo == 0 || modulo > 0xFFFF ||
      rest >= modulo)
    return false;
  // Both parts fit in 16 bits because modulo is at most 0xFFFF and rest is below it; 32 and 4 give
  // 0x00200004.
  value = modulo << 16 | rest;
  return true;
}

bool Value(ListKind kind, uint32_t id, const std::string& text, uint32_t& value) {
  if (kind != ListKind::block) {
    // The termination words count only for the target's variation 1; under another id "retry" is
    // an unknown value.
    return Number(text, value) || Named(kSwitches, text, value) ||
           (kind == ListKind::target && id == kTargetTerm && Named(kTerms, text, value));
  }
  switch (id) {
    case BZQT_BLK_SIZE:
      // A size of 0 would make block lines that cover nothing and never bring the remaining count
      // down.
      return Number(text, value) && value > 0;
    case BZQT_BLK_BYTEN:
      return Named(kByteEnables, text, value);
    case BZQT_BLK_CMDS:
      return Named(kCommands, text, value);
    case BZQT_BLK_ALIGN:
      return Alignment(text, value);
  }
  return false;
}

uint32_t Setting(const Group& g, uint32_t id, uint32_t fallback = 0) {
  const auto it = g.settings.find(id);
  return it != g.settings.end() ? it->second : fallback;
}

bool IsWrite(uint32_t command) {
  return command == B_CMD_MEM_WRITE || command == B_CMD_MEM_WRITEINVALIDATE;
}

}  // namespace

bool ParseList(ListKind kind, uint32_t id, const std::string& list, std::vector<uint32_t>& values,
               std::string& why) {
  // After a failure values may hold the items read so far, so a caller may use them only when the
  // result is true.
  values.clear();
  if (kind == ListKind::block && id > BZQT_BLK_ALIGN) {
    why = "Unknown block variation " + std::to_string(id);
    return false;
  }
  size_t at = 0;
  // The bound includes list.size() so that a trailing comma is seen: "1," leaves an empty last
  // item, which is refused.
  while (at <= list.size()) {
    const size_t comma = std::min(list.find(',', at), list.size());
    std::string item = Trim(list.substr(at, comma - at));
    at = comma + 1;
    if (item.empty()) {
      // A list that is empty or blank as a whole is accepted and gives no values.
      if (comma == list.size() && values.empty() && Trim(list).empty()) break;
      why = "Empty value in the variation list \"" + list + "\"";
      return false;
    }
    uint32_t repeat = 1;
    if (const size_t star = item.find('*'); star != std::string::npos) {
      if (!Number(Trim(item.substr(0, star)), repeat) || repeat == 0 || repeat > kMaxRepeat) {
        why = "Bad repeat count in \"" + item + "\"";
        return false;
      }
      item = Trim(item.substr(star + 1));
    }
    uint32_t value = 0;
    if (!Value(kind, id, item, value)) {
      why = "Unknown value \"" + item + "\" in the variation list of " + std::to_string(id);
      return false;
    }
    values.insert(values.end(), repeat, value);
    if (values.size() > kMaxRepeat) {
      why = "More than " + std::to_string(kMaxRepeat) + " values in a variation list";
      return false;
    }
  }
  return true;
}

std::vector<cardasim_line> AttributeLines(const Group& group, bool target) {
  // Starts at 1 so that a group without lists still gives one line, which loops on itself.
  size_t count = 1;
  for (const auto& [id, values] : group.values) count = std::max(count, values.size());
  std::vector<cardasim_line> lines(count);
  for (size_t i = 0; i < count; ++i) {
    for (const auto& [id, values] : group.values) {
      // With the lists 5,6,7 and 0,1 there are three lines, and the second parameter takes 0, 1,
      // 0.
      if (!values.empty()) lines[i][id] = values[i % values.size()];
    }
    // Set after the values, so it replaces whatever a list gave for the loop parameter.
    lines[i][target ? uint32_t{B_T_DOLOOP} : uint32_t{B_M_DOLOOP}] = i + 1 == count ? 1 : 0;
  }
  return lines;
}

std::vector<cardasim_line> BlockLines(const Group& group, uint32_t dataMemBytes) {
  auto values = [&group](uint32_t id) {
    const auto it = group.values.find(id);
    return it != group.values.end() ? it->second : std::vector<uint32_t>{};
  };
  // A direction that was not set counts as 0, which is write.
  const bool write = Setting(group, BZQT_BLK_DIR) == 0;
  std::vector<uint32_t> commands;
  for (uint32_t command : values(BZQT_BLK_CMDS)) {
    // Commands of the other direction are left out; if none remain, the plain memory read or write
    // stands in.
    if (IsWrite(command) == write) commands.push_back(command);
  }
  if (commands.empty()) commands.push_back(write ? B_CMD_MEM_WRITE : B_CMD_MEM_READ);
  std::vector<uint32_t> sizes = values(BZQT_BLK_SIZE);
  if (sizes.empty()) sizes.push_back(1);
  std::vector<uint32_t> enables = values(BZQT_BLK_BYTEN);
  // Byte enables are active low, so 0 enables all four bytes.
  if (enables.empty()) enables.push_back(0);

  std::vector<cardasim_line> lines;
  const uint32_t max = Setting(group, BZQT_BLK_PAGESIZEMAX);
  uint32_t remaining = Setting(group, BZQT_BLK_NOFDWORDS);
  uint32_t done = 0;
  // Like a burst, the data-memory side wraps at the memory's end.
  auto internal = [&](uint32_t start) {
    // The sum is taken in 64 bits so that it cannot overflow before the modulo. With 0x1000 bytes,
    // start 0xFF0 and 8 dwords done, 0x1010 wraps to 0x10. dataMemBytes must not be 0.
    return static_cast<uint32_t>((uint64_t{start} + 4 * uint64_t{done}) % dataMemBytes);
  };
  for (size_t i = 0; remaining > 0 && lines.size() < max; ++i) {
    // The last block is cut to what is left: 10 dwords with the sizes 4,3 give blocks of 4, 3 and
    // 3 at byte offsets 0, 16 and 28.
    const uint32_t dwords = std::min(sizes[i % sizes.size()], remaining);
    lines.push_back({
        {B_BLK_BUSADDR, Setting(group, BZQT_BLK_BUSADDR) + 4 * done},
        {B_BLK_BUSADDR_HI, Setting(group, BZQT_BLK_BUSADDR_HI)},
        {B_BLK_BUSDAC, Setting(group, BZQT_BLK_BUSDAC)},
        {B_BLK_BUSCMD, commands[i % commands.size()]},
        {B_BLK_BYTEN, enables[i % enables.size()]},
        {B_BLK_INTADDR, internal(Setting(group, BZQT_BLK_INTADDR))},
        {B_BLK_COMPOFFS, internal(Setting(group, BZQT_BLK_COMPOFFS))},
        {B_BLK_COMPFLAG, Setting(group, BZQT_BLK_COMPFLAG)},
        {B_BLK_NOFDWORDS, dwords},
        {B_BLK_ATTRPAGE, Setting(group, BZQT_BLK_ATTRPAGE)},
    });
    done += dwords;
    remaining -= dwords;
  }
  return lines;
}

}  // namespace permlibp
