/*
 * Passes the rule masking dialog's requests on to a test card and turns the card's errors into
 * message boxes. Calls to the card run through one wrapper, so the dialog goes on with a neutral
 * value after a failure.
 */
#include "perfmon/gui/perf_rule_card.h"

#include "perfmon/gui/main_frame.h"
#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/testcard.h"
#include "service/berr.h"

namespace perfgui {
// Filled by position, so the order must follow the struct's fields.
const RuleMaskingIds kRuleMaskingIds{
    IDD_RULE_MASKING,         IDC_RULE_GRID,      IDR_MASKING_MENU,    ID_MASK_ENABLE_SELECTED,
    ID_MASK_DISABLE_SELECTED, ID_MASK_ENABLE_ALL, ID_MASK_DISABLE_ALL, ID_MASK_DESCRIPTION,
    IDD_RULE_DESCRIPTION};
}

namespace {

// Other exception types pass through. Callers without a result return a dummy 0.
template <class T, class F>
T Shown(T neutral, F call) {
  try {
    return call();
  } catch (const BErr& e) {
    ShowError(e);
    return neutral;
  }
}

}  // namespace

unsigned CPerfRuleCard::GetRuleCount() {
  return Shown(0u, [&] { return unsigned(card_.GetRuleCount()); });
}

RuleMaskingRule CPerfRuleCard::GetRule(unsigned index) {
  return Shown(RuleMaskingRule{}, [&] {
    const perf::STvkProtRule rule = card_.GetRule(index);
    // A std::string must not be built from a null pointer, hence the empty name.
    return RuleMaskingRule{rule.name ? rule.name : "", rule.enabled};
  });
}

std::string CPerfRuleCard::GetRuleDescription(unsigned index) {
  return Shown(std::string(), [&] {
    return std::string(static_cast<const char*>(card_.GetRuleDescription(index)));
  });
}

void CPerfRuleCard::SetRule(unsigned index, bool enable) {
  Shown(0, [&] {
    card_.SetRule(index, enable);
    return 0;
  });
}

uint32_t CPerfRuleCard::GetMaskCount() {
  return Shown(uint32_t(0), [&] { return uint32_t(card_.GetPropA(pRulesCount)); });
}

void CPerfRuleCard::SetMaskCount(uint32_t count) {
  Shown(0, [&] {
    card_.GetPropA(pRulesCount) = count;
    return 0;
  });
}

// Without a frame or document there is nothing to mark.
void CPerfRuleCard::SetModified() {
  if (g_pMainFrame)
    if (CDocument* doc = g_pMainFrame->GetActiveDocument()) doc->SetModifiedFlag(true);
}
