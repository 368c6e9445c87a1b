/*
 * Prints one column for each list with more than one value and one row per permutation. perm_table
 * gathers the columns and their names in step, vertical_header writes the names above them, and
 * both use columns of 5 characters after a label of 7, so these widths have to change together.
 * The row loop ends early once the ReportText has kept an error.
 */
#include "permute/report_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zqt {

namespace {

constexpr const char* kFirstColumn = "Permnum";

// Names written bottom-aligned downwards, one character per row.
void vertical_header(ReportText& out, const std::vector<const char*>& names) {
  size_t height = std::strlen(kFirstColumn);
  for (const char* n : names) height = std::max(height, std::strlen(n));
  // Rows are 7 characters plus 5 per column long and the rule goes 3 further: 2 columns give rows
  // of 17 and a rule of 20.
  const uint32_t width = 5 * static_cast<uint32_t>(names.size()) + 10;
  out.put("\n");
  out.rule('-', width);
  for (size_t r = 0; r < height; ++r) {
    // The character of name shown in row r, or 0.
    auto at = [&](const char* name) {
      // below counts the rows from r down to the last one. With height 7, a name of 3 characters
      // starts at r = 4, where below is 3 and the index 0.
      const size_t length = std::strlen(name), below = height - r;
      return length >= below ? name[length - below] : '\0';
    };
    const char first = at(kFirstColumn);
    if (first)
      out.putf("%5c |", first);
    else
      out.put("      |");
    for (const char* n : names)
      if (const char c = at(n))
        out.putf("%5c", c);
      else
        out.put("     ");
    out.put("\n");
  }
  out.rule('-', width);
}

}  // namespace

void perm_table(ReportText& out, const char* name, const ZqtListSlot* slots, uint32_t count,
                uint32_t permutations, uint32_t contents) {
  out.heading(name);
  if (contents == 0) return;
  std::vector<const ZqtListSlot*> columns;
  std::vector<const char*> names;
  for (uint32_t i = 0; i < count; ++i)
    if (slots[i].list->count > 1) {
      columns.push_back(&slots[i]);
      names.push_back(slots[i].list->param->shortname);
    }
  const std::string number = std::to_string(permutations);
  out.property("Number of Permutations", nullptr, number.c_str());
  if (columns.empty()) {
    out.put("<not permutated>\n");
    return;
  }
  vertical_header(out, names);
  const uint32_t rows = contents < permutations ? contents : permutations;
  for (uint32_t k = 1; k <= rows && out.code() == VX_OK; ++k) {
    out.putf("%5u |", k);
    for (const ZqtListSlot* s : columns) out.putf("%5u", slot_value(*s, k));
    out.put("\n");
  }
  if (rows < permutations) out.put("\n    Printout ended due to user setting of contents\n");
}

}  // namespace zqt
