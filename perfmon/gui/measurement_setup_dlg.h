// The Measurement Setup dialog: at most two of seven measurements, one per performance
// sequencer. OK turns the choice into the card's sequencer programming: the counter
// conditions and three measure types of each sequencer.
#pragma once

#include <string>

#include "perfmon/gui/perf_dialog.h"
#include "platform/afx/afx.h"

namespace perf {
class TVKTestCard;
}

class CMeasurementSetupDlg : public CPerfDialog {
 public:
  // The measure type of an empty slot.
  static constexpr int kNone = 12;

  explicit CMeasurementSetupDlg(CWnd* parent = nullptr);
  bool OnInitDialog() override;
  void OnOK() override;

  perf::TVKTestCard* m_pCard = nullptr;
  // The measurement of sequencer A and of sequencer B.
  int m_slot[2] = {kNone, kNone};

 private:
  // The check boxes from the slots, then which of them can change.
  void Refresh();
  void OnCheck(int measurement);
};
