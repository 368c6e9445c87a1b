// Listings of the decoded-label engine for its tests: the rows of a
// bus-cycle or transaction listing, and the protocol rules each row shows.
#pragma once

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "trace/pci/tests/fixture.h"

class DecodedTest : public ClassicTest {
 protected:
  std::vector<std::string> bus_cycles(uint32_t first, uint32_t count) {
    std::vector<char*> rows(count, nullptr);
    EXPECT_EQ(la_->read_buscycle_lister(first, count, rows.data()), nullptr);
    return texts(rows);
  }
  std::vector<std::string> transactions(uint32_t first, uint32_t count) {
    std::vector<char*> rows(count, nullptr);
    EXPECT_EQ(la_->read_transaction_lister(first, count, 1, rows.data()), nullptr);
    return texts(rows);
  }
  // The numbers of the rules a row names, by line.
  static std::map<uint32_t, std::set<int>> rules(const std::vector<std::string>& rows,
                                                 uint32_t first = 0) {
    static const std::regex rule("Rule ([0-9]+)");
    std::map<uint32_t, std::set<int>> out;
    for (size_t i = 0; i < rows.size(); ++i) {
      for (std::sregex_iterator m(rows[i].begin(), rows[i].end(), rule), end; m != end; ++m)
        out[first + static_cast<uint32_t>(i)].insert(std::stoi((*m)[1]));
    }
    return out;
  }
  // The trace's lines, 0 when there is no analyzer.
  uint32_t lines() const {
    uint32_t trigger = 0, n = 0;
    if (la_) la_->trigger_info(&trigger, &n, nullptr);
    return n;
  }
};
