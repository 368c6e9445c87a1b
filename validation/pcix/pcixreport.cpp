// Factory defaults, the card's parts of the static and final reports, and
// the decoder a CPU test of the system uses.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/pcix/include/pcixcard.h"

namespace {

// One wrapped call of the factory reset.
struct ResetCall {
  // The line number and text go to Wrapped with the call, to identify it.
  int line;
  const char* text;
  vx_errtype (*call)(int handle);
};

// The values are template arguments so that each setting becomes a plain function taking just the
// handle, which a ResetCall can point to; a lambda with captures could not be stored there. Sizes
// are powers of two: 19 stands for 512 KB, 16 for 64 KB and 8 for 256 bytes.
template <vx_dectype Dec, vx_decproptype Prop, uint32_t Value>
vx_errtype DecoderSet(int h) {
  return VornXTDecoderSet(h, Dec, Prop, Value);
}

// clang-format off
constexpr ResetCall kFactoryReset[] = {
    {1052, "VornXAllDefaultSet(m_handle)", &VornXAllDefaultSet},
    {1060, "VornXTDecoderSet(m_handle, VX_DEC_BAR0, VX_DECP_LOCATION, VX_DECP_LOCATION_MEM)", &DecoderSet<VX_DEC_BAR0, VX_DECP_LOCATION, 0>},
    {1062, "VornXTDecoderSet(m_handle, VX_DEC_BAR0, VX_DECP_SIZE, 19UL)", &DecoderSet<VX_DEC_BAR0, VX_DECP_SIZE, 19>},
    {1063, "VornXTDecoderSet(m_handle, VX_DEC_BAR0, VX_DECP_PREFETCH, 1UL)", &DecoderSet<VX_DEC_BAR0, VX_DECP_PREFETCH, 1>},
    {1065, "VornXTDecoderSet(m_handle, VX_DEC_BAR0, VX_DECP_RESSIZE, 19UL)", &DecoderSet<VX_DEC_BAR0, VX_DECP_RESSIZE, 19>},
    {1066, "VornXTDecoderSet(m_handle, VX_DEC_BAR0, VX_DECP_RESBASE, 0UL)", &DecoderSet<VX_DEC_BAR0, VX_DECP_RESBASE, 0>},
    {1072, "VornXTDecoderSet(m_handle, VX_DEC_BAR2, VX_DECP_LOCATION, VX_DECP_LOCATION_MEM)", &DecoderSet<VX_DEC_BAR2, VX_DECP_LOCATION, 0>},
    {1074, "VornXTDecoderSet(m_handle, VX_DEC_BAR2, VX_DECP_SIZE, 16UL)", &DecoderSet<VX_DEC_BAR2, VX_DECP_SIZE, 16>},
    {1075, "VornXTDecoderSet(m_handle, VX_DEC_BAR2, VX_DECP_PREFETCH, 0UL)", &DecoderSet<VX_DEC_BAR2, VX_DECP_PREFETCH, 0>},
    {1077, "VornXTDecoderSet(m_handle, VX_DEC_BAR2, VX_DECP_RESSIZE, 16UL)", &DecoderSet<VX_DEC_BAR2, VX_DECP_RESSIZE, 16>},
    {1078, "VornXTDecoderSet(m_handle, VX_DEC_BAR2, VX_DECP_RESBASE, 0UL)", &DecoderSet<VX_DEC_BAR2, VX_DECP_RESBASE, 0>},
    {1081, "VornXTDecoderSet(m_handle, VX_DEC_BAR4, VX_DECP_SIZE, 8UL)", &DecoderSet<VX_DEC_BAR4, VX_DECP_SIZE, 8>},
    {1083, "VornXTDecoderSet(m_handle, VX_DEC_BAR4, VX_DECP_RESSIZE, 8UL)", &DecoderSet<VX_DEC_BAR4, VX_DECP_RESSIZE, 8>},
    {1084, "VornXTDecoderSet(m_handle, VX_DEC_BAR4, VX_DECP_RESBASE, 0UL)", &DecoderSet<VX_DEC_BAR4, VX_DECP_RESBASE, 0>},
    {1087, "VornXBoardProg(m_handle)", &VornXBoardProg},
    {1088, "VornXExerciserProg(m_handle)", &VornXExerciserProg},
    {1091, "VornXPUProg(m_handle)", &VornXPUProg},
};
// clang-format on

// Decoder locations.
constexpr uint32_t kLocationMemory = 0;
constexpr uint32_t kLocationIO = 1;
// Command register bits the system sets to enable the card's spaces.
constexpr uint32_t kIOSpaceEnable = 0x1;
constexpr uint32_t kMemorySpaceEnable = 0x2;

}  // namespace

// Does not return normally. Once the card is idle and open, the method ends by throwing the reboot
// notice, so a caller has to expect a BErr of type es_TEXT as the regular outcome.
void TVKPCIXCard::ResetFactoryDefault() {
  if (m_state != st_IDLE) throw BErr(BErr::es_CARDERROR, "Cannot reset card", 0);
  RequireOpen(1047);
  Stop();
  try {
    // The order of the table matters: the general defaults come first, or they would overwrite the
    // decoder values, and the programming calls come last, after the values are set. The first
    // step that throws ends the sequence, and its error is recorded.
    for (const ResetCall& step : kFactoryReset) Wrapped(step.line, step.text, step.call);
  } catch (const BErr& e) {
    m_err.Push(e);
  }
  m_state = st_EXCLUDED;
  const BErr notice(BErr::es_TEXT,
                    "Testcard has been reset to Factory Defaults. Please reboot your system to "
                    "make changes active. Testcard will be excluded from testing.",
                    0);
  m_err.Push(notice);
  throw notice;
}

std::ostream& TVKPCIXCard::FinalReport(std::ostream& os, int& errors) {
  // Relies on the order of the state values: a card at st_EXCLUDED or beyond adds no split errors.
  // CardInit sets the count to 0, so it covers the time since then. A count of 3 adds 3 to errors;
  // the base report follows in either case.
  if (m_state < st_EXCLUDED && m_unitArmed[u_MASTER] && m_splitErrors > 0) {
    os << "Received " << static_cast<uint32_t>(m_splitErrors) << " split error message"
       << (m_splitErrors > 1 ? "s" : "") << '\n';
    errors += m_splitErrors;
  }
  return TVKTestCard::FinalReport(os, errors);
}

// Looks for the first enabled decoder that fits the wanted space, fills in address and returns the
// decoder's number. A space of as_NONE accepts either kind, and a prefetch of -1 accepts memory
// with or without prefetching. Throws if no decoder can be used.
int TVKPCIXCard::GetAddress(BAddress::EAddressSpace space, int prefetch, BAddress& address) {
  if (!m_useUnit[u_TARGET]) {
    const BErr error(BErr::es_CARDERROR, "Target not configured", 0);
    error.DbgPrint();
    throw error;
  }
  if (!IsOpen()) OpenCard();
  const vx_generic_infotype* genInfo = nullptr;
  Wrapped(1385, "VornXGenInfoGet(m_handle, paramType, &genInfo)",
          [&](int h) { return VornXGenInfoGet(h, VX_PARAM_DECODER_COUNT, &genInfo); });
  // Without the information the count is 0, so the loop is skipped and the search ends in the
  // error below.
  const uint32_t decoders = genInfo ? genInfo->size : 0;

  // Stays as it is unless a decoder fits but its space is switched off in the command register.
  const char* reason = "No decoders enabled\n";
  for (uint32_t d = 0; d < decoders; ++d) {
    const auto dec = static_cast<vx_dectype>(d);
    uint32_t decsize = 0;
    Wrapped(1397, "VornXTDecoderGet(m_handle, thedecoder, VX_DECP_SIZE, &decsize)",
            [&](int h) { return VornXTDecoderGet(h, dec, VX_DECP_SIZE, &decsize); });
    // Size 0 marks a decoder that is switched off.
    if (decsize == 0) continue;
    // A decoder whose queries fail is passed over.
    uint32_t location = 0;
    if (!Logged(1403, "VornXTDecoderGet(m_handle, thedecoder, VX_DECP_LOCATION, &location)",
                [&](int h) { return VornXTDecoderGet(h, dec, VX_DECP_LOCATION, &location); })) {
      continue;
    }
    bool taken = false;
    if (space == BAddress::as_NONE) {
      // Overwrites the parameter with the kind actually found, since the address and the command
      // register check below depend on it.
      space = location == kLocationIO ? BAddress::as_IO : BAddress::as_MEM;
      taken = true;
    } else if (space == BAddress::as_IO) {
      taken = location == kLocationIO;
    } else if (space == BAddress::as_MEM && location == kLocationMemory) {
      uint32_t prefetchValue = 0;
      // The property is queried only if the caller cares about prefetching; a failed query counts
      // as no match.
      taken = prefetch == -1 ||
              (Logged(1408, "VornXTDecoderGet(m_handle, thedecoder, VX_DECP_PREFETCH, &prefetch)",
                      [&](int h) {
                        return VornXTDecoderGet(h, dec, VX_DECP_PREFETCH, &prefetchValue);
                      }) &&
               prefetchValue == static_cast<uint32_t>(prefetch));
    }
    if (!taken) {
      // A 64-bit memory decoder takes the next one's register too.
      if (space != BAddress::as_MEM && location == kLocationMemory) ++d;
      continue;
    }

    uint32_t base = 0;
    uint32_t basehi = 0;
    uint32_t ressize = 0;
    Wrapped(1423, "VornXTDecoderAddrRead(m_handle, thedecoder, &base, &basehi)",
            [&](int h) { return VornXTDecoderAddrRead(h, dec, &base, &basehi); });
    Wrapped(1426, "VornXTDecoderGet(m_handle, thedecoder, VX_DECP_RESSIZE, &ressize)",
            [&](int h) { return VornXTDecoderGet(h, dec, VX_DECP_RESSIZE, &ressize); });
    // Both sizes are exponents and the smaller one limits the usable range: a decoder size of 19
    // with a resource size of 16 gives 65536 bytes. An exponent of 32 or more yields 0, as such a
    // shift is undefined for a 32-bit value.
    const uint32_t exponent = ressize < decsize ? ressize : decsize;
    address = BAddress(base, basehi, space, exponent < 32 ? uint32_t{1} << exponent : 0);
    // A decoder answers only if the system has enabled its space. The address is already filled in
    // at this point, so it means nothing to a caller that gets the exception.
    uint32_t commandReg = 0;
    Wrapped(1443, "VornXConfRegRead(m_handle, 0x4, &commandReg)",
            [&](int h) { return VornXConfRegRead(h, 0x4, &commandReg); });
    if (space == BAddress::as_IO) {
      if (commandReg & kIOSpaceEnable) return static_cast<int>(d);
      reason = " I/O Space not enabled by BIOS\n";
    } else {
      if (commandReg & kMemorySpaceEnable) return static_cast<int>(d);
      reason = " Memory Space not enabled by BIOS\n";
    }
    // The enable bit covers the whole space, so further decoders of that space would fail as well.
    break;
  }
  const BErr error(BErr::es_CARDERROR, BString("Cannot find target address: ") + reason, 0);
  m_err.Push(error);
  error.DbgPrint();
  throw error;
}
