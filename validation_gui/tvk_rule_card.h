// The rule masking dialog over the card of a tree node, with the program's resource ids.
#pragma once

#include "validation_gui/common/rule_masking_dialog.h"

class CTvkNodeRef;
class TVKTestCard;

// The protocol rules and the mask count of one card; library errors are shown in the
// program's error box.
class CTvkRuleCard : public CRuleMaskingCard {
 public:
  CTvkRuleCard(TVKTestCard* card, const CTvkNodeRef* node) : card_(card), node_(node) {}

  unsigned GetRuleCount() override;
  RuleMaskingRule GetRule(unsigned index) override;
  std::string GetRuleDescription(unsigned index) override;
  void SetRule(unsigned index, bool enable) override;
  uint32_t GetMaskCount() override;
  void SetMaskCount(uint32_t count) override;
  void SetModified() override;

 private:
  TVKTestCard* card_;
  const CTvkNodeRef* node_;
};

const RuleMaskingIds& TvkRuleMaskingIds();
// Runs the dialog for the node's card; without a card it shows no rules and writes nothing.
void RunRuleMaskingDialog(const CTvkNodeRef* node, CWnd* parent);
