// The Select Testcard dialog: the cards of the pool in a list, from which the user chooses
// the card to measure; offline, simulated cards can be added and removed.
#pragma once

#include "perfmon/gui/perf_dialog.h"
#include "perfmon/gui/tvk_list_ctrl.h"
#include "platform/afx/afx.h"

namespace perf {
class TVKPool;
}

class CSelectTestcardDlg : public CPerfDialog {
 public:
  explicit CSelectTestcardDlg(CWnd* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  perf::TVKPool* m_pPool = nullptr;
  // The chosen row; read after IDOK.
  int m_nSelected = 0;

  CTvkListCtrl& List() { return m_list; }

 private:
  void OnClickList();
  void OnAddCard();
  void OnRemoveCard();
  void MarkSelected();
  void ShowRemove();

  CTvkListCtrl m_list;
  CImageList m_images;
};
