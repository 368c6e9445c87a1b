// The bandwidth limit: the share of bus clocks the requester's behaviours
// can use, estimated from their averages, and the delay that brings it down
// to the test's setting.
#include <ostream>
#include <sstream>

#include "validation/pcix/include/pcixcard.h"

namespace {

// Estimates how much of the bus the requester can use and, when that exceeds the test's share,
// raises the delay of its behaviour lines. BandwidthCompute drives the work: GetRIBehAverage finds
// a property's description with ParamDescription, gets its line count from BehaviourLines and
// averages the values read from the card. The averages are read back from the card, so the
// behaviours must be programmed first, and nothing happens until the master unit is armed.
constexpr int kBehaviourGroups = 9;

}  // namespace

// A failed lookup gives null instead of an error: the call bypasses Wrapped, so neither m_err nor
// the card state changes.
const vx_param_infotype* TVKPCIXCard::ParamDescription(vx_paramtype group, uint32_t property) {
  const vx_param_infotype* description = nullptr;
  TVKHandle::Guard guard(m_handle);
  if (VornXParamInfoGet(guard.Value(), group, property, &description, VX_ID_SEARCH) != VX_OK) {
    return nullptr;
  }
  return description;
}

// The lowest bit set in groupbits picks the group whose line count is read; bits 2 and 5 set, for
// example, read VX_RIGEN_NUMBEHG0 + 2. With none of the nine bits set the count is 0, and the
// callers' loops do nothing.
uint32_t TVKPCIXCard::BehaviourLines(const vx_param_infotype& description, int line) {
  for (int i = 0; i < kBehaviourGroups; ++i) {
    if (!(description.groupbits & (1u << i))) continue;
    const auto prop = static_cast<vx_rigentype>(VX_RIGEN_NUMBEHG0 + i);
    uint32_t value = 0;
    Wrapped(line, "VornXRIGenGet (m_handle, vx_rigentype (VX_RIGEN_NUMBEHG0 + i), &value)",
            [&](int h) { return VornXRIGenGet(h, prop, &value); });
    return value;
  }
  return 0;
}

double TVKPCIXCard::GetRIBehAverage(vx_ribehtype beh, double* lines) {
  if (lines) *lines = 0.0;
  const vx_param_infotype* description = ParamDescription(VX_PARAM_RIBEH, beh);
  if (!description) return 0.0;
  const uint32_t count = BehaviourLines(*description, 4586);
  double sum = 0.0;
  for (uint32_t curLine = 0; curLine < count; ++curLine) {
    uint32_t value = 0;
    Wrapped(4603, "VornXRIBehGet (m_handle, curLine, beh, &value)",
            [&](int h) { return VornXRIBehGet(h, curLine, beh, &value); });
    sum += value;
  }
  if (lines) *lines = count;
  return count ? sum / count : 0.0;
}

// Here the description only tells whether the property exists; block lines have one common count,
// VX_RIGEN_NUMBLK, rather than one per group.
double TVKPCIXCard::GetRIBlkAverage(vx_riblktype blk) {
  if (!ParamDescription(VX_PARAM_RIBLK, blk)) return 0.0;
  uint32_t numBlk = 0;
  Wrapped(4741, "VornXRIGenGet (m_handle, VX_RIGEN_NUMBLK, &numBlk)",
          [&](int h) { return VornXRIGenGet(h, VX_RIGEN_NUMBLK, &numBlk); });
  double sum = 0.0;
  for (uint32_t curLine = 0; curLine < numBlk; ++curLine) {
    uint32_t value = 0;
    Wrapped(4748, "VornXRIBlockGet (m_handle, curLine, blk, &value)",
            [&](int h) { return VornXRIBlockGet(h, curLine, blk, &value); });
    sum += value;
  }
  return numBlk ? sum / numBlk : 0.0;
}

void TVKPCIXCard::BandwidthCompute() {
  if (!m_unitArmed[u_MASTER]) return;
  const double S = m_bandwidth;
  if (S == 1.0) return;
  double n = 0.0;
  const double b = GetRIBehAverage(VX_RIBEH_BYTECOUNT, &n);
  const double s = GetRIBehAverage(VX_RIBEH_STEPS, nullptr);
  const double r = GetRIBehAverage(VX_RIBEH_RELREQ, nullptr);
  const double q = GetRIBehAverage(VX_RIBEH_REQ64, nullptr);
  // Clocks of the data phases and the fixed overhead per line, against the
  // clocks the steps and the idle phases add.
  const double M = (b / (4 * (q + 1)) + 3) * n;
  const double maxBandwidth = 1 / (((s + 2) * n + (n + 1)) / M + 1);
  BErr::DbgPrint(
      "BandwidthSet results: \n  maxBandwidth:                %lf\n  avgSteps:                "
      "%lf\n  avgRelreq:                %lf\n  avgBytecount:                %ld\n  avgReq64:      "
      "          %ld\n  numBlocks:                %lf\n",
      maxBandwidth, s, r, static_cast<long>(b), static_cast<long>(q), n);
  // With no lines, n and M are 0, the quotient above is infinite and maxBandwidth becomes 0, so
  // the function returns here before it divides by n.
  if (S >= maxBandwidth) return;
  // For b = 512, q = 1, s = 0 and n = 4, M is (512 / 8 + 3) * 4 = 268 and maxBandwidth about 0.95.
  // A setting of 0.5 then gives D = (268 - 1) / 4 - 2 = 64.75, which rounds to 65.
  const double D = ((1 / S - 1) * M - 1) / n - 2;
  if (!(D > 1)) return;
  const vx_param_infotype* description = ParamDescription(VX_PARAM_RIBEH, VX_RIBEH_DELAY);
  if (!description) return;
  // The nearest whole delay within the description's limits; a setting of
  // 0 (an endless delay) gives the maximum.
  const double rounded = D + 0.5;
  // The comparison comes before the cast because converting a double too large for uint32_t is
  // undefined.
  uint32_t delayValue =
      rounded < description->max ? static_cast<uint32_t>(rounded) : description->max;
  if (delayValue < description->min) delayValue = description->min;
  BErr::DbgPrint("  setting delay to\t%ld", static_cast<long>(delayValue));
  std::ostringstream percent;
  percent << S * 100;
  m_log.GetOStream() << "Overriding user setting for parameter <delay> to limit bandwidth to "
                     << percent.str() << "%" << std::endl;
  // The delay's own group decides how many lines are overwritten, which need not be the count n
  // used in the estimate.
  const uint32_t lines = BehaviourLines(*description, 4696);
  for (uint32_t value = 0; value < lines; ++value) {
    Wrapped(4710, "VornXRIBehSet (m_handle, value, VX_RIBEH_DELAY, delayValue)",
            [&](int h) { return VornXRIBehSet(h, value, VX_RIBEH_DELAY, delayValue); });
  }
}
