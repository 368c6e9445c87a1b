// The analyzer's pattern terms that the performance measures, the trace
// memory and the trigger I/O lines count and trigger on.
#include "validation/core/include/propkeys.h"
#include "validation/pci/include/pcicard.h"

namespace {

// clang-format off
constexpr char kTerm1[] = "b_state=7";
constexpr char kTerm2[] = "m_act = 0 && t_act = 0";
constexpr char kTerm3[] = "(term=6|term=5) & (burst=1|burst=2)";
constexpr char kTerm5[] = "xact_cmd=10 | xact_cmd=11";
constexpr char kTerm7[] = "b_state=2|b_state=3|b_state=4|b_state=5|b_state=6|b_state=7";
constexpr char kTerm8[] = "xact_cmd=6 | xact_cmd=7 | xact_cmd=12 | xact_cmd=14 | xact_cmd=15";
constexpr char kTerm9[] = "b_state=3 | b_state=4";
// clang-format on

// Term 4 is true while nothing the trace memory triggers on happens.
constexpr char kTerm4[] = "1";
constexpr char kTerm4Proterr[] = "& berr=0";
constexpr char kTerm4Datacmp[] = "& data_cmperr=0";

}  // namespace

void TVKPCICard::PatternTerm(uint32_t term, bool& ok, const char* expression) {
  BString name;
  name.Format("PATT_TERM_%u", term);
  CheckLock(static_cast<b_resourcetype>(B_RES_PATT_TERM_1 + term - 1), name, ok);
  // Term n is the library's term n.
  PCI_GUARDED(VornPattSet(handle, term, expression));
}

void TVKPCICard::PatternTermSetup() {
  bool trigIO = m_prop.Exists(pUseTrigIO) && m_prop[pUseTrigIO];
  AssertOpen(__LINE__);
  bool* use = m_useUnit;
  BErr collected;
  if (use[u_PERFORMANCE]) {
    try {
      PatternTerm(7, use[u_PERFORMANCE], kTerm7);
    } catch (const BErr& e) {
      if (!use[u_PERFORMANCE]) SwitchOff(u_PERFORMANCE);
      collected.Push(e);
    }
  }
  if (use[u_TRACEMEMORY] || use[u_PERFORMANCE] || trigIO) {
    bool ok = true;
    try {
      PatternTerm(1, ok, kTerm1);
      PatternTerm(2, ok, kTerm2);
      PatternTerm(8, ok, kTerm8);
      PatternTerm(9, ok, kTerm9);
    } catch (const BErr& e) {
      if (!ok) {
        trigIO = false;
        SwitchOff(u_PERFORMANCE);
        SwitchOff(u_TRACEMEMORY);
      }
      collected.Push(e);
    }
  }
  if (use[u_TRACEMEMORY] || trigIO) {
    bool ok = true;
    try {
      PatternTerm(3, ok, kTerm3);
      BString term4 = kTerm4;
      if (m_prop[pTraceTriggerProterr] && use[u_OBSERVER]) term4 += kTerm4Proterr;
      if (m_prop[pTraceTriggerDatacmp]) term4 += kTerm4Datacmp;
      PatternTerm(4, ok, term4);
      PatternTerm(5, ok, kTerm5);
      if (trigIO) {
        BString term6;
        for (uint32_t line = 0; line < B_TRIGIO_LINES; ++line) {
          BString compare;
          compare.Format(line ? " & trigger%u == 0" : "trigger%u == 0", line);
          term6 += compare;
        }
        PatternTerm(6, ok, term6);
      }
    } catch (const BErr&) {
      // A library failure stays in m_err with the card's error state.
      if (!ok) SwitchOff(u_TRACEMEMORY);
    }
  }
  if (collected) throw collected;
}
