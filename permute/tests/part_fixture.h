// A behaviour part built by hand for the engine's users: lists with their
// group bits and values; list i has parameter id i.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "permute/group.h"
#include "permute/zqt_ids.h"

namespace zqt {

// A behaviour part built by hand: lists with their group bits and values.
class Part {
 public:
  Part(uint32_t depth, std::vector<std::pair<uint32_t, std::vector<uint32_t>>> lists,
       uint32_t first = 1, uint32_t tuples = 3)
      : values_(), settings_values_{first, tuples} {
    settings_params_[0].propid = VXZQT_BEHPERM_FIRSTPERM;
    settings_params_[1].propid = VXZQT_BEHPERM_TUPLES;
    for (size_t i = 0; i < lists.size(); ++i) {
      vx_param_infotype p{};
      p.propid = static_cast<uint32_t>(i);
      p.groupbits = lists[i].first;
      var_params_.push_back(p);
      values_.push_back(lists[i].second);
    }
    for (size_t i = 0; i < lists.size(); ++i)
      lists_.push_back(
          {&var_params_[i], values_[i].data(), static_cast<uint32_t>(values_[i].size())});
    for (ZqtValueList& l : lists_) list_ptrs_.push_back(&l);
    group.settings = {{"settings", 0, 2, 0, 0}, settings_params_, settings_values_};
    group.var_info = {"lists", depth, static_cast<uint32_t>(lists.size()), 0, 0};
    group.var_params = var_params_.data();
    group.lists = list_ptrs_.data();
  }

  ZqtGroup group{};

 private:
  vx_param_infotype settings_params_[2]{};
  std::vector<std::vector<uint32_t>> values_;
  uint32_t settings_values_[2];
  std::vector<vx_param_infotype> var_params_;
  std::vector<ZqtValueList> lists_;
  std::vector<ZqtValueList*> list_ptrs_;
};

}  // namespace zqt
