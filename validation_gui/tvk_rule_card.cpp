/*
 * Lets the rule masking dialog work on the card behind a tree node. Rules are read and written on
 * the card itself, while the mask count goes through the node's property. Card calls run inside
 * TvkGuard, so a getter whose call throws returns its empty starting value.
 */
#include "validation_gui/tvk_rule_card.h"

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktestcard.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvk_node.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

unsigned CTvkRuleCard::GetRuleCount() {
  unsigned count = 0;
  TvkGuard("", [&] { count = card_->GetRuleCount(); });
  return count;
}

RuleMaskingRule CTvkRuleCard::GetRule(unsigned index) {
  RuleMaskingRule rule;
  TvkGuard("", [&] {
    const STvkProtRule read = card_->GetRule(index);
    // A null name becomes empty text, since a string must not be built from a null pointer.
    rule = {read.name ? read.name : "", read.enabled};
  });
  return rule;
}

std::string CTvkRuleCard::GetRuleDescription(unsigned index) {
  std::string text;
  TvkGuard("", [&] { text = static_cast<const char*>(card_->GetRuleDescription(index)); });
  return text;
}

void CTvkRuleCard::SetRule(unsigned index, bool enable) {
  TvkGuard("", [&] { card_->SetRule(index, enable); });
}

// Reads through FindProp so that showing the count adds no property to the setup; SetMaskCount
// uses GetProp because it must write to the card's own element.
uint32_t CTvkRuleCard::GetMaskCount() { return node_->FindProp(pRulesCount).ToULong(); }

void CTvkRuleCard::SetMaskCount(uint32_t count) {
  TvkGuard("", [&] { node_->GetProp(pRulesCount).Assign(count); });
}

void CTvkRuleCard::SetModified() {
  if (CMainFrame* frame = GetMainFrame()) frame->SetDocumentModified();
}

const RuleMaskingIds& TvkRuleMaskingIds() {
  static const RuleMaskingIds ids{IDD_RULE_MASKING,
                                  IDC_GRID,
                                  IDR_MENU_RULES,
                                  ID_RULES_ENABLE_SELECTED,
                                  ID_RULES_DISABLE_SELECTED,
                                  ID_RULES_ENABLE_ALL,
                                  ID_RULES_DISABLE_ALL,
                                  ID_RULES_DESCRIPTION,
                                  IDD_DESCRIPTION};
  return ids;
}

void RunRuleMaskingDialog(const CTvkNodeRef* node, CWnd* parent) {
  auto* card = dynamic_cast<TVKTestCard*>(ObjectOf(node));
  CTvkRuleCard rules(card, node);
  // The adapter is built even without a card, but the dialog then gets null, so no method runs on
  // a null card.
  CRuleMaskingDialog dialog(TvkRuleMaskingIds(), card ? &rules : nullptr, parent);
  dialog.DoModal();
}
