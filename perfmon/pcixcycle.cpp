// The measurement cycle of one timer tick: both sequencers' counters into
// the performance records, a trace trigger (upload, restart), the protocol
// checker's violated rules.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"

namespace perf {

namespace {

// Any failure of stat counts as "does not exist", not just a missing file.
bool FileExists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0;
}

// Sizes in messages are divided by this and cut to whole megabytes: 1,572,864 bytes are shown as 1
// MB.
constexpr uint64_t kMegabyte = uint64_t{1} << 20;

}  // namespace

// One timer tick: counters first, then the trace trigger, then the protocol rules, and last the
// report line built on them. The units are polled only while the card is running and open. A
// refused upload is thrown at the very end, so it does not cost the tick its other work.
TVKBase::EState TVKPCIXCard::UpdateStatus() {
  TVKBase::UpdateStatus();
  if (m_state == st_RUNNING && IsOpen()) {
    PerformanceStatus();
    TracememoryStatus();
    uint32_t cardstatus = 0;
    Wrapped(__LINE__, "VornXStatusRead (m_handle, VX_STAT_OBS_ERR, &cardstatus)",
            [&](int h) { return VornXStatusRead(h, VX_STAT_OBS_ERR, &cardstatus); });
    // The error status is read on each running tick but acted on only when the observer is armed.
    // The rules are gone through only if it is nonzero, which saves several calls per rule slot on
    // a clean bus.
    if (m_unitArmed[u_OBSERVER] && cardstatus != 0) {
      m_protocolError = true;
      ObserverStatus();
      if (StopOnError()) m_state = st_ERROR;
    }
    // The line goes out once the tick's trigger and rules are known, so that
    // it reports the events of its own tick.
    if (m_unitArmed[u_PERFORMANCE] && m_reportActive == "True") WriteReportLine();
  }
  BErr::DbgPrint("UpdateStatus (%s <%s>) returns %ld\n", static_cast<const char*>(Name()),
                 static_cast<const char*>(m_ID), static_cast<long>(m_state.load()));
  // TracememoryStatus leaves its refusal here. It is copied and cleared before the throw, so the
  // next tick does not throw the same one again.
  if (m_refusal) {
    const BErr refusal = m_refusal;
    m_refusal.Clear();
    throw refusal;
  }
  return m_state;
}

// Offline, both records are fed simulated values. On a real card, sequencer 0 feeds the bus record
// and sequencer 1 the card record.
void TVKPCIXCard::PerformanceStatus() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  if (IsOfflineMode()) {
    m_busPerformance.Simulate();
    m_cardPerformance.Simulate();
  } else {
    // One update comes before both reads, so that the two sequencers' figures belong to the same
    // moment.
    Wrapped(__LINE__, "VornXPerfUpdate(m_handle)", [&](int h) { return VornXPerfUpdate(h); });
    double a[3];
    ReadCounters(0, a);
    double b[3];
    ReadCounters(1, b);
    m_busPerformance.Update(a[0], a[1], a[2], Value(pMeasureTypeSeqA1), Value(pMeasureTypeSeqA2),
                            Value(pMeasureTypeSeqA3));
    m_cardPerformance.Update(b[0], b[1], b[2], Value(pMeasureTypeSeqB1), Value(pMeasureTypeSeqB2),
                             Value(pMeasureTypeSeqB3));
  }
}

// Finds a name that does not overwrite an earlier trace: if trace.wfm exists, trace_2.wfm is
// tried, then trace_3.wfm, until one is free.
BString TVKPCIXCard::TraceFileName() {
  BString file = TraceUploadName();
  // The stem is copied out first because the loop formats into file itself. The cut assumes a
  // four-character extension, so the upload name must have at least that length.
  const std::string stem(static_cast<const char*>(file), file.Length() - 4);  // without ".wfm"
  for (int n = 2; FileExists(file); ++n) file.Format("%s_%d.wfm", stem.c_str(), n);
  return file;
}

// Returns the text of the refusal, or an empty string when the upload may go ahead. Free space
// equal to the amount to keep is still enough. A card whose parent is not a pool uses the default
// amount.
BString TVKPCIXCard::UploadRefusal(const BString& file) const {
  const auto* pool = dynamic_cast<const TVKPool*>(GetParent());
  const uint64_t keep = pool ? pool->UploadFreeSpace() : TVKPool::kDefaultUploadFreeSpace;
  std::filesystem::path folder =
      std::filesystem::path(static_cast<const char*>(file)).parent_path();
  // A bare file name has no parent path; the file then goes to the current directory, so that disk
  // is asked.
  if (folder.empty()) folder = ".";
  // With an error code passed in, a failed query is reported through ec instead of being thrown.
  std::error_code ec;
  const std::filesystem::space_info disk = std::filesystem::space(folder, ec);
  // A disk that cannot be asked is left to the dump, which reports what goes wrong.
  if (ec || disk.available >= keep) return "";
  BString text;
  text.Format(
      "Trace memory not saved to %s: its disk has %llu MB free, less than the %llu MB kept "
      "free. The trace stays in the card until there is room.",
      static_cast<const char*>(file), static_cast<unsigned long long>(disk.available / kMegabyte),
      static_cast<unsigned long long>(keep / kMegabyte));
  return text;
}

// Handles a trigger in one pass: note it, stop the run if asked to, save the trace, start tracing
// again. Each early return leaves the trace in the card as it is.
void TVKPCIXCard::TracememoryStatus() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  const bool upload = static_cast<bool>(m_prop[pUploadTrace]);
  uint32_t trstat = 0;
  Wrapped(__LINE__, "VornXStatusRead (m_handle, VX_STAT_TRC_TRIGGER, &trstat)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TRC_TRIGGER, &trstat); });
  if (trstat == 0) {
    m_traceText = "";
    return;
  }
  // The flag lasts until the trace has been saved and restarted, so a trigger that waits over
  // several ticks is noted only once.
  if (!m_triggerReported) {
    m_traceText = "Trigger";
    m_triggerReported = true;
  }
  // Only the state changes here; the trace that caused the stop is still uploaded below.
  if (StopOnError()) {
    BErr::DbgPrint("Stopping card because trigger occurred\n");
    m_state = st_ERROR;
  }
  if (!upload) return;
  const BString fname = TraceFileName();
  // The trace stays in the card, triggered, until the disk has room for it again.
  if (const BString refusal = UploadRefusal(fname); refusal.Length() > 0) {
    // The first refused tick leaves a message and later ones stay silent. An upload that finds
    // room resets the flag, so a new shortage is reported again.
    if (!std::exchange(m_uploadRefused, true)) m_refusal = BErr(BErr::es_TEXT, refusal, 0);
    return;
  }
  m_uploadRefused = false;
  Wrapped(__LINE__, "VornXTraceStop(m_handle)", [&](int h) { return VornXTraceStop(h); });
  BString message;
  message.Format("Saving Trace Memory to file %s", static_cast<const char*>(fname));
  const bool progress = ProgressStart(message);
  if (progress) s_uploadCard = this;
  int (*cb)(int) = progress ? &TVKPCIXCard::UploadProgress : nullptr;
  // Whatever is thrown during the dump, the progress display is closed and the static pointer
  // cleared before the error goes on. The trace is then not restarted, and m_triggerReported stays
  // set.
  try {
    Wrapped(__LINE__,
            "VornXTraceDumpAdv(m_handle, (char *) (const char *) fname, ~0UL, ~0UL, cb, 0, "
            "VX_WFM_COMPRESSED_1)",
            [&](int h) { return VornXTraceDumpAdv(h, fname, -1, -1, cb, 0, 1); });
  } catch (...) {
    if (progress) ProgressEnd();
    s_uploadCard = nullptr;
    throw;
  }
  if (progress) ProgressEnd();
  s_uploadCard = nullptr;
  m_triggerReported = false;
  Wrapped(__LINE__, "VornXTraceRun(m_handle)", [&](int h) { return VornXTraceRun(h); });
}

// Static, as the library takes a plain function pointer; it reaches the card through s_uploadCard.
// ProgressStep's true becomes 0 and its false becomes 1.
int TVKPCIXCard::UploadProgress(int percent) {
  if (!s_uploadCard) throw Assertion("s_uploadCard", __LINE__);
  return s_uploadCard->ProgressStep(percent) ? 0 : 1;
}

// Goes through all rule slots, adds the names of violated, unmasked rules to m_protocolText and
// masks a rule that has been violated too often. The slot number i indexes perf's own records,
// while the library's error and mask calls take the rule read from that slot.
void TVKPCIXCard::ObserverStatus() {
  if (!m_unitArmed[u_OBSERVER]) return;
  Wrapped(__LINE__, "VornXObsRead(m_handle)", [&](int h) { return VornXObsRead(h); });
  const uint32_t maskCount = Value(pRulesCount);
  bool listed = false;
  for (uint32_t i = 0; i < kRuleSlots; ++i) {
    vx_obsruletype curRule = 0;
    uint32_t accuErr = 0;
    uint32_t firstErr = 0;
    uint32_t curMask = 0;
    Wrapped(__LINE__, "VornXObsRuleGet(m_handle,i,&curRule)",
            [&](int h) { return VornXObsRuleGet(h, i, &curRule); });
    Wrapped(__LINE__, "VornXObsAccuErrorGet(m_handle,curRule,&accuErr)",
            [&](int h) { return VornXObsAccuErrorGet(h, curRule, &accuErr); });
    Wrapped(__LINE__, "VornXObsFirstErrorGet(m_handle,curRule,&firstErr)",
            [&](int h) { return VornXObsFirstErrorGet(h, curRule, &firstErr); });
    Wrapped(__LINE__, "VornXObsMaskGet(m_handle,curRule,&curMask)",
            [&](int h) { return VornXObsMaskGet(h, curRule, &curMask); });
    if (accuErr == 0 && firstErr == 0) continue;
    // Counts the polls that found the rule violated, not the single errors; a rule that is already
    // masked is counted too.
    if (m_ruleErrors) ++m_ruleErrors[i];
    if (curMask == 1) continue;
    listed = true;
    const char* ruleName = nullptr;
    Wrapped(__LINE__, "VornXObsRuleInfoGet (m_handle, curRule, 0, &ruleName)",
            [&](int h) { return VornXObsRuleInfoGet(h, curRule, 0, &ruleName); });
    if (m_protocolText.Length() > 0) m_protocolText += ",";
    m_protocolText += ruleName ? ruleName : "";
    // With a limit of 3, the third counted poll masks the rule. With a limit of 0 or 1 the first
    // one does, after its name has been listed. The mask goes both into perf's settings and to the
    // card.
    if (m_ruleErrors && static_cast<uint32_t>(m_ruleErrors[i]) >= maskCount) {
      MaskRule(i, true);
      Wrapped(__LINE__, "VornXObsMaskSet(m_handle,curRule,1)",
              [&](int h) { return VornXObsMaskSet(h, curRule, 1); });
    }
  }
  // Names are added to the text that is already there, and it is emptied once a poll finds no
  // unmasked rule violated.
  if (!listed) m_protocolText = "";
  Wrapped(__LINE__, "VornXObsProg(m_handle)", [&](int h) { return VornXObsProg(h); });
}

const BString TVKPCIXCard::TracememoryStatusText() {
  if (!m_unitArmed[u_TRACEMEMORY]) return "";
  uint32_t runstat = 0;
  uint32_t trigstat = 0;
  uint32_t memstat = 0;
  Wrapped(__LINE__, "VornXStatusRead(m_handle, VX_STAT_TRC_RUNNING, &runstat)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TRC_RUNNING, &runstat); });
  Wrapped(__LINE__, "VornXStatusRead(m_handle, VX_STAT_TRC_TRIGGER, &trigstat)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TRC_TRIGGER, &trigstat); });
  Wrapped(__LINE__, "VornXStatusRead(m_handle, VX_STAT_TRC_MEMFULL, &memstat)",
          [&](int h) { return VornXStatusRead(h, VX_STAT_TRC_MEMFULL, &memstat); });
  BString text = runstat ? "Running" : "Stopped";
  if (trigstat) text += ", Triggered";
  // A full memory is mentioned only once the trace has stopped. Stopped with trigger and full
  // memory set reads "Stopped, Triggered, Full"; a running trace with full memory reads just
  // "Running".
  if (memstat && !runstat) text += ", Full";
  return text;
}

const BString TVKPCIXCard::ProtocolStatusText() {
  if (!m_unitArmed[u_OBSERVER]) return "";
  // The flag stays set after the first error until ObserverRun starts the next run, so this tells
  // about the whole run, not the last tick.
  return m_protocolError ? "Protocol Error" : "Protocol OK";
}

}  // namespace perf
