// The choice of the objects an owner uses: the tests of a scenario out of the tests available,
// or the cards of a test out of the cards available, with an optional smallest and largest
// count. It works on the library's selection object and reaches the owner only on Apply or OK.
#pragma once

#include <memory>

#include "platform/afx/afx.h"
#include "validation_gui/tvk_list_ctrl.h"

class TVKSelect;

struct SelectionRequest {
  TVKBase* owner = nullptr;  // a scenario or a test
  const ListColumn* selectedColumns = nullptr;
  const ListColumn* availableColumns = nullptr;
  unsigned minimum = 0;  // 0: no bound
  unsigned maximum = 0;
};

class CSelectionDialog : public CDialog {
 public:
  static constexpr unsigned kNoMaximum = 999;

  CSelectionDialog(const SelectionRequest& request, CWnd* parent);
  ~CSelectionDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CTvkListCtrl m_selected;
  CTvkListCtrl m_available;

 private:
  void Refill();
  // Whether adding more objects would pass the maximum.
  bool MaximumReached(int more) const;
  bool MinimumMet() const;
  void OnAdd();
  void OnRemove();
  bool Apply();
  void OnAvailableChanged(AfxNotify& n);
  void OnSelectedChanged(AfxNotify& n);

  unsigned maximum_;
  unsigned minimum_;
  bool hasMaximum_;
  bool hasMinimum_;
  std::unique_ptr<TVKSelect> selection_;
  const ListColumn* selectedColumns_;
  const ListColumn* availableColumns_;
};
