// The dialog in which the user enables and disables the protocol checker rules of one test
// card and sets after how many violations a rule is masked. The validation GUI and the
// performance monitor both use it, each over its own card classes: a program hands it the card
// as a CRuleMaskingCard and its own resource and command ids as RuleMaskingIds, and registers
// the dialog's resources once with RegisterRuleMaskingResources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/afx/afx.h"

// Controls of the dialog and of its description popup; the same in every program.
constexpr unsigned IDC_RULE_PLACEHOLDER = 1106;  // the grid takes its rectangle
constexpr unsigned IDC_RULE_ENABLE_ALL = 1107;
constexpr unsigned IDC_RULE_DISABLE_ALL = 1108;
constexpr unsigned IDC_RULE_DESCRIPTION = 1110;
constexpr unsigned IDC_RULE_COUNT = 1140;

// The ids a program gives the dialog's resources and commands.
struct RuleMaskingIds {
  unsigned dialog = 0;  // its template; its help topic is HID_BASE_RESOURCE + dialog
  unsigned grid = 0;    // the grid's control id
  unsigned menu = 0;    // the context menu "Masking Actions"
  unsigned enableSelected = 0;
  unsigned disableSelected = 0;
  unsigned enableAll = 0;
  unsigned disableAll = 0;
  unsigned description = 0;
  unsigned popup = 0;  // the description popup's template
};

// The dialog template, the context menu and the popup template under the program's ids.
void RegisterRuleMaskingResources(const RuleMaskingIds& ids);

struct RuleMaskingRule {
  std::string name;
  bool enabled = false;  // checked, not masked
};

// What the dialog reads and writes of one card. A program's implementation reports its
// library's errors itself and then answers the neutral value.
class CRuleMaskingCard {
 public:
  virtual ~CRuleMaskingCard() = default;
  virtual unsigned GetRuleCount() = 0;
  virtual RuleMaskingRule GetRule(unsigned index) = 0;
  virtual std::string GetRuleDescription(unsigned index) = 0;
  virtual void SetRule(unsigned index, bool enable) = 0;
  // The card's property "protocolrule.mask.count".
  virtual uint32_t GetMaskCount() = 0;
  virtual void SetMaskCount(uint32_t count) = 0;
  // A rule was written: the program's document has changed.
  virtual void SetModified() = 0;
};

class CGridCtrl;

class CRuleMaskingDialog : public CDialog {
 public:
  static constexpr int kIndexColumn = 0;
  static constexpr int kRuleColumn = 1;
  static constexpr int kStateColumn = 2;
  static constexpr char kEnabled[] = "Enabled";
  static constexpr char kDisabled[] = "Disabled";

  // Without a card (null) the dialog shows no grid and writes nothing.
  CRuleMaskingDialog(const RuleMaskingIds& ids, CRuleMaskingCard* card, CWnd* parent);
  ~CRuleMaskingDialog() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Writes the rules whose state the user touched and the count, then closes.
  void OnOK() override;
  void PostNcDestroy() override;

  // The description of the rule of a grid row in the popup.
  void ShowRuleDescription(int row);
  // The popup's text: a name before a colon stands on its own line.
  static std::string DescriptionText(const std::string& description);

  CGridCtrl* Grid() const { return grid_.get(); }
  // The popup while it is open, else null.
  class CDescriptionPopup* Popup() const {
    return popup_;
  }

  uint32_t m_count = 0;  // mask a rule after this many occurrences

 private:
  void FillGrid();
  void OnGridClick(AfxNotify& n);
  void OnGridRightClick(AfxNotify& n);
  void SetState(int row, bool enabled);
  void SetSelected(bool enabled);
  void SetAll(bool enabled);
  unsigned IndexOfRow(int row) const;

  RuleMaskingIds ids_;
  CRuleMaskingCard* card_;
  std::unique_ptr<CGridCtrl> grid_;
  int contextRow_ = 0;
  CDescriptionPopup* popup_ = nullptr;
};
