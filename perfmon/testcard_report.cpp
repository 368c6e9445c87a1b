// The static and final reports of perf's test card.
#include <ostream>

#include "perfmon/testcard.h"

namespace perf {

std::ostream& TVKTestCard::StaticReport(std::ostream& os) {
  TVKBase::StaticReport(os);
  // An excluded card prints the base's part and this line, and its location is not looked at.
  if (m_state == st_EXCLUDED) return os << "Testcard is excluded. No information available" << '\n';
  // Offline the location comes from the property. It is assigned before printing because speed and
  // width below are read from the same object.
  if (IsOfflineMode()) m_location = BString(m_prop[pCardLocation]);
  os << "Location:\t\t\t" << static_cast<const BString>(m_location) << '\n';
  os << "Bus Speed:\t\t\t" << m_location.BusSpeedStr() << '\n';
  os << "Bus Width:\t\t\t" << static_cast<unsigned>(m_location.BusWidth()) << " bit" << '\n';
  os << "use Performance:\t\t" << static_cast<const char*>(m_prop[pUsePerformance]) << '\n';
  os << "use Analyzer:\t\t" << static_cast<const char*>(m_prop[pUseTracememory]) << '\n';
  os << "use Observer:\t\t" << static_cast<const char*>(m_prop[pUseObserver]) << '\n';
  return os;
}

std::ostream& TVKTestCard::FinalReport(std::ostream& os, int& errors) {
  if (m_state == st_EXCLUDED) return os;
  // A unit that was not active gets no section, so a missing part differs from a result of zero.
  if (m_active[u_PERFORMANCE]) {
    os << "\tMaximum Performance during test:" << '\n';
    os << "\t\twhole bus: " << m_busPerformance.GetMaxPerformance() << '\n';
    os << "\t\tthis card: " << m_cardPerformance.GetMaxPerformance() << '\n';
  }
  if (m_active[u_OBSERVER]) {
    os << "Protocol checker results:" << '\n';
    uint32_t total = 0;
    // Without a counter array the loop does not run and the total stays 0.
    for (uint32_t i = 0; m_violations && i < kRuleSlots; ++i) {
      if (m_violations[i] == 0) continue;
      os << '\t' << i << ": violated " << m_violations[i] << " times";
      if (RuleMasked(i)) os << ", rule has been masked";
      os << "." << '\n';
      // Masked rules count too: slot 3 violated twice and masked slot 40 once give a total of 3.
      total += m_violations[i];
    }
    if (total) {
      os << "\tProtocol checker counted total " << total << " violations" << '\n';
    } else {
      os << "\tNo violations found." << '\n';
    }
    // Added to the caller's count, which may already hold errors of other cards, and not assigned.
    errors += static_cast<int>(total);
  }
  return TVKBase::FinalReport(os, errors);
}

}  // namespace perf
