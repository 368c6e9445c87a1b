// A fresh simulated classic card library per test, and a card whose trace
// the tests read the way a caller does: through the card's own label table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "platform/cardapia/cardasim.h"

class ClassicCardTest : public ::testing::Test {
 protected:
  void SetUp() override { cardasim_reset(); }
  void TearDown() override { cardasim_reset(); }

  // Opens an offline card of a model, the way the hardware layer does.
  static int open_offline(b_hwtype hw) {
    int h = B_NO_HANDLE;
    EXPECT_EQ(VornOpenAdv(&h, B_PORT_OFFLINE, cardasim_offline_word(hw), nullptr, 1), B_OK);
    return h;
  }
};

// The card's labels by kind.
inline std::map<int, b_param_infotype> card_labels(int h) {
  const b_generic_infotype* info = nullptr;
  EXPECT_EQ(VornGenInfoGet(h, B_PARAM_TRACE, &info), B_OK);
  std::map<int, b_param_infotype> out;
  for (uint32_t i = 0; info && i < info->count; ++i) {
    const b_param_infotype* p = nullptr;
    EXPECT_EQ(VornParamInfoGet(h, B_PARAM_TRACE, i, 0, &p, B_INDEX_SEARCH), B_OK);
    if (p) out[static_cast<int>(p->id)] = *p;
  }
  return out;
}

// The stored trace of a card, read whole and decoded by the card's labels.
class StoredTrace {
 public:
  explicit StoredTrace(int h) {
    for (const auto& [kind, p] : card_labels(h)) labels_[kind] = p;
    const b_generic_infotype* info = nullptr;
    EXPECT_EQ(VornGenInfoGet(h, B_PARAM_TRACE, &info), B_OK);
    words_ = info ? info->bytesperline / 4 : 0;
    EXPECT_EQ(VornTraceStatusGet(h, B_TRC_LINES, &lines_), B_OK);
    data_.resize(size_t{lines_} * words_);
    EXPECT_EQ(VornTraceDataRead(h, 0, lines_, data_.data()), B_OK);
  }
  uint32_t lines() const { return lines_; }
  bool has(b_sigkind kind) const { return labels_[kind].name != nullptr; }
  // The value as the label's description says to read it.
  uint32_t operator()(b_sigkind kind, uint32_t line) const {
    const b_param_infotype& p = labels_[kind];
    EXPECT_TRUE(p.name) << "no label of kind " << kind;
    if (p.width == 0) return p.fixed;
    const uint32_t ones = p.width >= 32 ? 0xFFFFFFFFu : (1u << p.width) - 1;
    const uint32_t bits = data_[size_t{line} * words_ + p.bitpos / 32] & (ones << p.bitpos % 32);
    return p.shift >= 0 ? bits >> p.shift : bits << -p.shift;
  }
  const std::vector<uint32_t>& words() const { return data_; }

 private:
  std::array<b_param_infotype, B_SIG_KINDS> labels_{};
  uint32_t words_ = 0;
  uint32_t lines_ = 0;
  std::vector<uint32_t> data_;
};

inline cardasim_step xact(cardasim_xact x) {
  cardasim_step s;
  s.kind = cardasim_step::xact;
  s.transaction = x;
  return s;
}
inline cardasim_step idle(uint64_t clocks) {
  cardasim_step s;
  s.clocks = clocks;
  return s;
}
