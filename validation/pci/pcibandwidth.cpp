// The master's share of the bus: the classic card has no bandwidth
// register, so the programmed pages are read back, the clocks of their
// transfers modelled, and the idle clocks between bursts raised until the
// master uses no more than the test's fraction.
#include <algorithm>
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"

namespace {

// Clocks of the model: a burst's two clocks of address and turnaround, the
// 15 clocks between bursts and the 25 of the first.
constexpr double kBurstClocks = 2;
constexpr double kBetweenBursts = 15;
constexpr double kFirstBurst = 25;
// Below this many idle clocks a delay makes no difference.
constexpr double kMinDelay = 15;
// The release value of RELREQ: the request is kept two latency counts.
constexpr uint32_t kRelreqTwice = 15;
constexpr double kNoBurstLimit = 4294967295.0;

}  // namespace

const b_param_infotype* TVKPCICard::AttributeRecord(uint32_t attribute) const {
  const b_param_infotype* record = nullptr;
  if (VornParamInfoGet(m_handle.ConstHandle(), B_PARAM_MASTER_ATTR, attribute, 0, &record,
                       B_ID_SEARCH) != B_OK) {
    return nullptr;
  }
  return record;
}

template <class PerLine>
uint32_t TVKPCICard::AttributeGroupWalk(uint32_t group, PerLine perLine) {
  const auto g = static_cast<b_mattrgrouptype>(group);
  uint32_t line = 0;
  // A page has no more lines than that, whatever the card answers.
  while (line < B_PAGE_LINES) {
    PCI_GUARDED(VornMasterAttrGroupLineRead(handle, g, m_attrPage, line));
    perLine();
    ++line;
    uint32_t loop = 0;
    PCI_GUARDED(VornMasterAttrPropGet(handle, B_M_DOLOOP, &loop));
    if (loop) break;
  }
  return line;
}

uint32_t TVKPCICard::AttributeRead(b_mattrproptype attribute) {
  uint32_t value = 0;
  PCI_GUARDED(VornMasterAttrPropGet(handle, attribute, &value));
  return value;
}

void TVKPCICard::BandwidthCompute() {
  if (!m_unitArmed[u_MASTER] || m_bandwidth == 1.0) return;
  double avgWaits = 0, avgRelreq = 0, avgSteps = 0, avgBurst = 0;
  // The mean of an attribute over the lines of its group.
  auto average = [this](b_mattrproptype attribute, auto value) {
    const b_param_infotype* record = AttributeRecord(attribute);
    if (!record) return 0.0;
    double sum = 0;
    const uint32_t lines =
        AttributeGroupWalk(record->group, [&] { sum += value(AttributeRead(attribute)); });
    return sum / lines;
  };
  avgWaits = average(B_M_WAITS, [](uint32_t waits) { return waits; });
  uint32_t latMode = 0;
  PCI_GUARDED(VornMasterGenPropGet(handle, B_MGEN_LATMODE, &latMode));
  if (latMode) {
    uint32_t latCtr = 0;
    PCI_GUARDED(VornMasterGenPropGet(handle, B_MGEN_LATCTR, &latCtr));
    avgRelreq = average(B_M_RELREQ, [latCtr](uint32_t relreq) {
      return relreq == kRelreqTwice ? 2.0 * latCtr : static_cast<double>(relreq) + latCtr;
    });
  }
  avgSteps = average(B_M_STEPS, [](uint32_t steps) { return steps; });
  if (const b_param_infotype* last = AttributeRecord(B_M_LAST)) {
    const uint32_t curGroup = last->group;
    const b_param_infotype* parinfo = AttributeRecord(B_M_REPEAT);
    if (parinfo && parinfo->group != curGroup) {
      throw TVKAssertion(kPCISource, "parinfo->grouploop.mattrgroupprop == curGroup", __LINE__);
    }
    double phases = 0, bursts = 0;
    AttributeGroupWalk(curGroup, [&] {
      const uint32_t repeat = parinfo ? AttributeRead(B_M_REPEAT) : 1;
      phases += repeat;
      if (AttributeRead(B_M_LAST)) bursts += repeat;
    });
    if (bursts != 0) avgBurst = phases / bursts;
  }
  double maxAvgBurst = std::max(avgBurst, avgRelreq);
  if (maxAvgBurst == 0) maxAvgBurst = kNoBurstLimit;

  const uint32_t blockPage = m_prop[pMasterBlockpage];
  uint32_t totalData = 0;
  double numBlocks = 0;
  for (uint32_t line = 0; line < B_PAGE_LINES; ++line) {
    uint32_t last = 0;
    uint32_t dwords = 0;
    PCI_GUARDED(VornMasterBlockLineRead(handle, blockPage, line, &last));
    PCI_GUARDED(VornMasterBlockPropGet(handle, B_BLK_NOFDWORDS, &dwords));
    totalData += dwords;
    numBlocks += dwords > maxAvgBurst ? dwords / maxAvgBurst : 1;
    if (last) break;
  }
  const double avgData = totalData / numBlocks;
  const double dataClocks = numBlocks * ((avgWaits + 1) * avgData + kBurstClocks);
  const double otherClocks =
      (numBlocks - 1) * kBetweenBursts + kFirstBurst + (avgSteps + kBurstClocks) * numBlocks;
  const double maxBandwidth = dataClocks / (dataClocks + otherClocks);
  BErr::DbgPrint(
      "BandwidthSet results: \n  maxBandwidth:\t\t%lf\n  avgWaits:\t\t%lf\n  avgSteps:\t\t%lf\n"
      "  avgBurst:\t\t%lf\n  maxAvgBurst:\t\t%lf\n  avgRelreq:\t\t%lf\n  avgData:\t\t%lf\n"
      "  totalData:\t\t%ld\n  numBlocks:\t\t%lf\n",
      maxBandwidth, avgWaits, avgSteps, avgBurst, maxAvgBurst, avgRelreq, avgData,
      static_cast<long>(totalData), numBlocks);

  const double f = m_bandwidth;
  if (!(f < maxBandwidth)) return;
  const double delay = ((1 / f - 1) * dataClocks - kFirstBurst) / numBlocks - kBurstClocks;
  if (!(delay > kMinDelay)) return;
  const b_param_infotype* record = AttributeRecord(B_M_DELAY);
  if (!record) return;
  // A fraction near 0 asks for more idle clocks than the attribute takes.
  const double rounded = delay + 0.5;
  uint32_t delayValue = rounded >= record->max ? record->max : static_cast<uint32_t>(rounded);
  delayValue = std::max(delayValue, record->min);
  BErr::DbgPrint("  setting delay to\t%ld", static_cast<long>(delayValue));
  m_log.GetOStream() << "Overriding user setting for parameter <delay> to limit bandwidth to "
                     << f * 100 << "%" << std::endl;
  PCI_GUARDED(VornMasterAttrPropSet(handle, B_M_DELAY, delayValue));
  PCI_GUARDED(VornMasterAttrPropSet(handle, B_M_DOLOOP, 1));
  const auto delayGroup = static_cast<b_mattrgrouptype>(record->group);
  PCI_GUARDED(VornMasterAttrGroupLineProg(handle, delayGroup, m_attrPage, 0));
}
