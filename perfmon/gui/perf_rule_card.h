// perf's card as the shared protocol rule masking dialog reads and writes it, and the ids of
// perf's rule masking resources.
#pragma once

#include <cstdint>
#include <string>

#include "validation_gui/common/rule_masking_dialog.h"

namespace perf {
class TVKTestCard;
}

namespace perfgui {
extern const RuleMaskingIds kRuleMaskingIds;
}

// The card's errors are shown; the dialog then gets the neutral answer. A written rule marks
// the main frame's active document modified.
class CPerfRuleCard : public CRuleMaskingCard {
 public:
  explicit CPerfRuleCard(perf::TVKTestCard& card) : card_(card) {}
  unsigned GetRuleCount() override;
  RuleMaskingRule GetRule(unsigned index) override;
  std::string GetRuleDescription(unsigned index) override;
  void SetRule(unsigned index, bool enable) override;
  uint32_t GetMaskCount() override;
  void SetMaskCount(uint32_t count) override;
  void SetModified() override;

 private:
  perf::TVKTestCard& card_;
};
