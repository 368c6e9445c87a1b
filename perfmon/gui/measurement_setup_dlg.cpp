/*
 * Lets the user pick measurements by check box and programs the card's two sequencers from them.
 * The two slots are the dialog's state: they are filled from the card at the start, changed by
 * each click, and the boxes are redrawn from them. One table ties each measurement to its check
 * box and its programming. Nothing reaches the card before OK, which first completes the programs
 * of both sequencers in memory and then writes them.
 */
#include "perfmon/gui/measurement_setup_dlg.h"

#include "perfmon/gui/perf_ids.h"
#include "perfmon/perfkeys.h"
#include "perfmon/testcard.h"

using namespace perfgui;

namespace {

// What a sequencer is programmed with: the conditions of its counters A and B and its three
// measure types.
struct SequencerProgram {
  const char* counterA;
  const char* counterB;
  int types[3];
};

// The dialog recognises a stored measurement by the sequencer's first type, so type and the first
// of the program's types must be the same number, or the box would not show checked next time. The
// 12 in the table is kNone.
struct Measurement {
  int type;
  unsigned control;
  SequencerProgram program;
};

// clang-format off
constexpr Measurement kMeasurements[] = {
    {mt_CARD_PERFORMANCE,   IDC_MEASURE_CARD_PERF,  {"(obs0 && !obs1)",  "(!obs3 && !obs1)", {2, 1, 0}}},
    {mt_CARD_RETRY,         IDC_MEASURE_CARD_RETRY, {"(!obs2 && !obs1)", "(bus1 && !obs1)",  {3, 12, 12}}},
    {mt_CARD_SPLIT,         IDC_MEASURE_CARD_SPLIT, {"(!obs2 && !obs1)", "(bus1 && !obs1)",  {4, 12, 12}}},
    {mt_SYSTEM_PERFORMANCE, IDC_MEASURE_SYS_PERF,   {"obs0",             "!obs3",            {7, 6, 5}}},
    {mt_SYSTEM_RETRY,       IDC_MEASURE_SYS_RETRY,  {"!obs2",            "bus1",             {8, 12, 12}}},
    {mt_SYSTEM_SPLIT,       IDC_MEASURE_SYS_SPLIT,  {"!obs2",            "bus1",             {9, 12, 12}}},
    {mt_UTILIZATIONS,       IDC_MEASURE_UTILS,      {"(!obs3 && !obs1)", "!obs3",            {10, 0, 5}}},
};
// clang-format on

// Retry and split measured together: the second type of both, and the split sequencer's
// counter B.
constexpr int kRetryAndSplit = 11;
constexpr char kCardSplitCounterB[] = "(obs0 && !obs1)";
constexpr char kSystemSplitCounterB[] = "obs0";

// The keys of each sequencer: counter A, counter B, then the three types.
constexpr const char* kKeys[2][5] = {
    {perf::pMeasureSettingSeqACtrA, perf::pMeasureSettingSeqACtrB, perf::pMeasureTypeSeqA1,
     perf::pMeasureTypeSeqA2, perf::pMeasureTypeSeqA3},
    {perf::pMeasureSettingSeqBCtrA, perf::pMeasureSettingSeqBCtrB, perf::pMeasureTypeSeqB1,
     perf::pMeasureTypeSeqB2, perf::pMeasureTypeSeqB3}};

// Null for an empty slot as well as for a type outside the table; OnOK tells the two apart by
// kNone.
const Measurement* Find(int type) {
  for (const Measurement& m : kMeasurements)
    if (m.type == type) return &m;
  return nullptr;
}

bool IsRetry(int type) { return type == mt_CARD_RETRY || type == mt_SYSTEM_RETRY; }
bool IsSplit(int type) { return type == mt_CARD_SPLIT || type == mt_SYSTEM_SPLIT; }

}  // namespace

CMeasurementSetupDlg::CMeasurementSetupDlg(CWnd* parent)
    : CPerfDialog(IDD_MEASUREMENT_SETUP, parent) {
  // The type is copied into the handler, so every box reports its own measurement.
  for (const Measurement& m : kMeasurements)
    BindNotify(m.control, BN_CLICKED, [this, type = m.type](AfxNotify&) { OnCheck(type); });
}

bool CMeasurementSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a card both slots stay empty and all boxes can be ticked, but OnOK then ends as a
  // cancel.
  if (m_pCard) {
    m_slot[0] = int(uint32_t(m_pCard->GetPropA(perf::pMeasureTypeSeqA1)));
    m_slot[1] = int(uint32_t(m_pCard->GetPropA(perf::pMeasureTypeSeqB1)));
  }
  Refresh();
  return true;
}

void CMeasurementSetupDlg::Refresh() {
  // With both slots taken only the checked boxes stay enabled, so one has to be cleared before
  // another can be chosen. A stored type outside the table takes up its slot without checking a
  // box.
  const bool anyEmpty = m_slot[0] == kNone || m_slot[1] == kNone;
  for (const Measurement& m : kMeasurements) {
    const bool checked = m_slot[0] == m.type || m_slot[1] == m.type;
    CheckDlgButton(m.control, checked ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(m.control)->EnableWindow(anyEmpty || checked);
  }
}

void CMeasurementSetupDlg::OnCheck(int measurement) {
  if (IsDlgButtonChecked(Find(measurement)->control)) {
    // Sequencer B is filled first. Ticking card performance and then card retry in an empty dialog
    // puts performance on B and retry on A.
    if (m_slot[1] == kNone)
      m_slot[1] = measurement;
    else if (m_slot[0] == kNone)
      m_slot[0] = measurement;
  } else {
    // Looks at both slots, since the card may have held the same measurement in each.
    for (int& slot : m_slot)
      if (slot == measurement) slot = kNone;
  }
  Refresh();
}

void CMeasurementSetupDlg::OnOK() {
  if (!m_pCard) {
    // Ends as a cancel, so the caller does not mark the document as changed.
    EndDialog(IDCANCEL);
    return;
  }
  // Both programs are completed before the card is written, because the pairing step below can
  // change either of them.
  struct {
    std::string counterA, counterB;
    int types[3];
  } program[2];
  for (int s = 0; s < 2; ++s) {
    if (const Measurement* m = Find(m_slot[s])) {
      program[s] = {m->program.counterA,
                    m->program.counterB,
                    {m->program.types[0], m->program.types[1], m->program.types[2]}};
    } else if (m_slot[s] == kNone) {
      program[s] = {"", "", {kNone, kNone, kNone}};
    } else {
      // A measurement this dialog does not offer: its programming stays as stored.
      program[s].counterA = static_cast<const char*>(m_pCard->GetPropA(kKeys[s][0]));
      program[s].counterB = static_cast<const char*>(m_pCard->GetPropA(kKeys[s][1]));
      for (int t = 0; t < 3; ++t)
        program[s].types[t] = int(uint32_t(m_pCard->GetPropA(kKeys[s][2 + t])));
    }
  }
  for (int s = 0; s < 2; ++s) {
    const int other = 1 - s;
    // Applies to a split in one slot and a retry in the other, in either order. With card retry on
    // A and card split on B, the types {3, 12, 12} and {4, 12, 12} become {3, 11, 12} and {4, 11,
    // 12}, and B's second counter changes from "(bus1 && !obs1)" to "(obs0 && !obs1)". The retry
    // sequencer keeps both of its counters.
    if (!IsSplit(m_slot[s]) || !IsRetry(m_slot[other])) continue;
    program[s].types[1] = program[other].types[1] = kRetryAndSplit;
    program[s].counterB = m_slot[s] == mt_CARD_SPLIT ? kCardSplitCounterB : kSystemSplitCounterB;
  }
  for (int s = 0; s < 2; ++s) {
    m_pCard->GetPropA(kKeys[s][0]) = program[s].counterA.c_str();
    m_pCard->GetPropA(kKeys[s][1]) = program[s].counterB.c_str();
  }
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < 3; ++t) m_pCard->GetPropA(kKeys[s][2 + t]) = uint32_t(program[s].types[t]);
  EndDialog(IDOK);
}
