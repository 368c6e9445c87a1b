// The session's settings graph: its nodes, their wiring and the programs
// of the nodes other than the sequencers.
#include "session/settings_graph.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "session/vornclass.h"

namespace {

// The settings each performance-counter sequencer is written from.
const char* const kCounterSettings[] = {"ProgMode", "StdSetting", "Conditions", "PreloadValue"};

}  // namespace

// Reads the depth from the size field of the trace parameter's info. On failure *depth keeps the
// caller's value, so the error must be checked before it is used.
ErrorClass trace_depth(Hwclass& hw, uint32_t* depth) {
  const vx_generic_infotype* info = nullptr;
  ErrorClass err = hw.DynamicDataGet(VX_PARAM_TRACE, &info, 0, VX_INDEX_SEARCH, nullptr);
  if (!err.Error()) *depth = info->size;
  return err;
}

// Counts the position back from the end of the memory: 65536 lines and "25" put 16384 lines before
// the trigger and give 49152. Text without digits counts as 0 percent and gives the full depth.
uint32_t trigger_position(uint32_t depth, const char* prehistory) {
  long percent = prehistory && *prehistory ? std::strtol(prehistory, nullptr, 10) : 50;
  // Out-of-range percentages and deep memories would wrap the position.
  percent = std::clamp(percent, 0L, 100L);
  // The product needs 64 bits: at 100 percent it passes 32 bits from 42949673 lines on.
  const uint64_t before = uint64_t{depth} * static_cast<uint64_t>(percent) / 100;
  // Clearing the low two bits rounds down to a multiple of 4: depth 10 at 50 percent gives 5, then
  // 4.
  return static_cast<uint32_t>(depth - before) & ~3u;
}

ErrorClass BoardModeXref::program() {
  uint32_t depth = 0;
  ErrorClass err = trace_depth(*hw_, &depth);
  if (err.Error()) return err;
  err = hw_->TriggerMode(TRIGMODE_TRIGGER, 0);
  if (err.Error()) return err;
  const char* prehistory = nullptr;
  session_->GetVrnProp("Capture.Trigger.PreHistory", &prehistory);
  return hw_->TriggerMode(TRIGMODE_HISTORY, trigger_position(depth, prehistory));
}

void BoardResetXref::refresh() {
  int reset = 0;
  if (!hw_->IsBoardReset(&reset).Error() && !reset) return;
  // The connection answers its first question itself; the card may still
  // hold the same reset, which must not stamp the node a second time later.
  int again = 0;
  // Answer and error are both dropped, since the node is stamped whatever the second query says.
  hw_->IsBoardReset(&again);
  stamp();
}

ErrorClass TriggerModeXref::program() {
  const char* cycles = nullptr;
  const char* occurence = nullptr;
  session_->GetVrnProp("Capture.Trigger.Pattern.Occurence.Cycles", &cycles);
  session_->GetVrnProp("Capture.Trigger.Pattern.Occurence", &occurence);
  // Base 0 takes decimal, 0x hex and octal with a leading 0, so "010" gives 8.
  const auto n = static_cast<uint32_t>(std::strtoul(cycles, nullptr, 0));
  return hw_->TriggerMode(
      strcasecmp(occurence, "Heartbeat") == 0 ? TRIGMODE_HEARTBEAT : TRIGMODE_NO_HEARTBEAT, n);
}

void ResourceXref::add_resource(vx_resourcetype resource) {
  if (std::find(resources_.begin(), resources_.end(), resource) == resources_.end())
    resources_.push_back(resource);
}

ErrorClass ResourceXref::program() {
  // Locks in the order added and stops at the first real failure; locks taken before it are not
  // released here.
  for (vx_resourcetype resource : resources_) {
    ErrorClass err = hw_->ResourceLockControl(LOCK_RESOURCE, resource, nullptr);
    // A lock this session already holds is as good as a new one.
    if (err.Error() && !(err == VX_ERR_RESOURCE_OWN_LOCK)) return err;
  }
  // A fresh result keeps a tolerated own-lock answer from coming out as the node's error.
  return ErrorClass();
}

ErrorClass PerfCounterRunXref::program() {
  uint32_t result = 0;
  return hw_->PerformanceControl(P_CTRRUN, 0, 0, &result);
}

// xrefs_ owns the node. The raw pointer returned is for wiring and stays good until destroy_xrefs
// clears the container.
template <class Node, class... Args>
Node* Vornclass::add_xref(Args&&... args) {
  auto node = std::make_unique<Node>(std::forward<Args>(args)...);
  Node* raw = node.get();
  xrefs_.push_back(std::move(node));
  return raw;
}

// The nodes keep plain pointers to the session and to hw_, so hw_ must be set before this runs and
// outlive the graph.
void Vornclass::make_xrefs() {
  // The display trigger-mode query leaves the session error empty.
  const char* mode = nullptr;
  GetTriggerMode(&mode);

  Hwclass* hw = hw_.get();
  trigger_sequencer_ = add_xref<TrigSeqXref>("TriggerStorageSeq", this, hw, "TriggerSequencer", 0);
  add_xref<PatternXref>("Trigger");
  add_xref<PatternXref>("Sample Qualifier");
  add_xref<BoardModeXref>(hw, this, "BoardMode");
  XrefNode* reset = add_xref<BoardResetXref>(hw, "Board Reset");
  add_xref<TriggerModeXref>(hw, this, "Trigger Mode");
  add_xref<ObserverPropXref>("ObserverProp");
  add_xref<ObserverTrueXref>("ObserverTrue");
  add_xref<AnalyzerXref>("Analyzer", hw);
  add_xref<ResourceXref>(hw, "Analyzer Resource");
  add_xref<ResourceXref>(hw, "Observer Resource");
  XrefNode* counters[] = {
      add_xref<TrigSeqXref>("PerfCount_TrigSeq_0", this, hw, "PerfCtrSetup.Settings.Meas0", 1),
      add_xref<TrigSeqXref>("PerfCount_TrigSeq_1", this, hw, "PerfCtrSetup.Settings.Meas1", 2),
  };
  ResourceXref* performance = add_xref<ResourceXref>(hw, "Performance Resource");
  performance->add_resource(VX_RES_PERFORMANCE);
  perf_counter_run_ = add_xref<PerfCounterRunXref>("PerfCounterRun", hw);
  add_xref<ResourceXref>(hw, "Exerciser Resource")->add_dependency(reset);
  performance->add_resource(VX_RES_EXERCISER);

  // No node gets near the limit of dependencies.
  for (int c = 0; c < 2; ++c) {
    // Each counter sequencer goes stale through the resource locks, its own four settings or a
    // card reset. Counter 0 listens to keys such as PerfCtrSetup.Settings.Meas0.ProgMode.
    counters[c]->add_dependency(performance);
    for (const char* setting : kCounterSettings) {
      const std::string key = "PerfCtrSetup.Settings.Meas" + std::to_string(c) + "." + setting;
      counters[c]->add_dependency(card_.giveprop(key.c_str()));
    }
    counters[c]->add_dependency(reset);
  }
  performance->add_dependency(reset);
  perf_counter_run_->add_dependency(counters[0]);
  perf_counter_run_->add_dependency(counters[1]);
}

// The two shortcuts point into xrefs_, so they are nulled along with it and cannot dangle.
void Vornclass::destroy_xrefs() {
  perf_counter_run_ = nullptr;
  trigger_sequencer_ = nullptr;
  xrefs_.clear();
}

// Only dependencies that are properties can match; nodes drop out at the cast. The comparison is
// case-sensitive, and a null key matches nothing.
bool Vornclass::graph_holds(const char* key) const {
  for (const auto& node : xrefs_) {
    for (int i = 0; i < node->dependency_count(); ++i) {
      const auto* entry = dynamic_cast<const XrefProperty*>(node->dependency(i));
      if (entry && key && std::strcmp(entry->key(), key) == 0) return true;
    }
  }
  return false;
}

// Clearing the stamp makes the run node out of date, so it is programmed again even when neither
// counter changed. Needs make_xrefs first.
ErrorClass Vornclass::update_perf_counter_run() {
  perf_counter_run_->clear_stamp();
  return perf_counter_run_->update();
}

// Runs the node's program directly, without the graph's check for changes.
ErrorClass Vornclass::program_trigger_sequencer() { return trigger_sequencer_->program(); }
