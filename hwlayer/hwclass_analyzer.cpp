// Analyzer control: the simple trigger built from the capture settings,
// the storage qualifier, the trigger position and run/stop.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

// start_analyzer returns this text as its error when the running register is non-zero. The check
// comes before any programming, so a capture in progress keeps its trigger and patterns.
const char kAlreadyRunning[] = "Sorry: Analyzer already running ! Use Stop first";
const char kErrorPattern[] = "proterr||dcomperr||spliterr";
// The opening parenthesis before the first bstate is left unclosed on purpose. States 1 and 7 are
// missing from the list, and storage_expression appends a tail that either just closes the group
// or puts one of the two back.
const char kBusStates[] =
    "&&(bstate==0||bstate==2||bstate==3||bstate==4||bstate==5||bstate==6||bstate==8||bstate==9||"
    "bstate==10||bstate==11";
const char kCommandState[] = " && (bstate==3 || bstate==2 || bstate==4)";
// Percentage of the trace kept from before the trigger when the setting is missing or empty.
constexpr uint32_t kDefaultPrehistory = 50;

// Terms that exist on Orvel boards only.
bool orvel_term(int term) { return term == 4 || term == 5 || term == 10 || term == 11; }

// The command alternatives of a command event.
std::string command_text(const char* id) {
  // Without an ID the pattern is the constant 0, so the term does not match. Text that is not a
  // number differs: strtoul turns it into 0, which selects command 0.
  if (!id || !*id) return "0";
  const unsigned long n = std::strtoul(id, nullptr, 10);
  std::string text;
  switch (n) {
    case 16:
      text = "(xact_cmd==6||xact_cmd==7||xact_cmd==14||xact_cmd==15)";
      break;
    case 17:
      text = "(xact_cmd==2||xact_cmd==3)";
      break;
    case 18:
      text = "(xact_cmd==10||xact_cmd==11)";
      break;
    case 19:
      // Spells out commands 0 to 15 joined by ||, with the closing parenthesis after 15 in place
      // of the operator.
      text = "(";
      for (int cmd = 0; cmd <= 15; ++cmd)
        text += "xact_cmd==" + std::to_string(cmd) + (cmd < 15 ? "||" : ")");
      break;
    default:
      text = "(xact_cmd==" + std::to_string(static_cast<uint32_t>(n)) + ")";
      break;
  }
  return text + kCommandState;
}

}  // namespace

// Answers null when the connection has no card settings, so callers must treat null like an unset
// key.
const char* Hwclass::card_get(const char* key) const { return card_ ? card_->get(key) : nullptr; }

// Compares without regard to case, which lets "TRUE" and "True" both match. An unset key matches
// nothing, so options read through here are off by default.
bool Hwclass::card_is(const char* key, const char* text) const {
  const char* v = card_get(key);
  return v && strcasecmp(v, text) == 0;
}

bool Hwclass::sequencer_mode() const { return card_is("Mode.Analyzer.TriggerMode", "Sequencer"); }

// In sequencer mode the trigger sequencer is left as programmed. The patterns and the trigger
// position are still written to the card before the run.
ErrorClass Hwclass::LaRun() { return start_analyzer(!sequencer_mode()); }

ErrorClass Hwclass::LaRunProgrammed() { return start_analyzer(false); }

// Common path of both run calls: open the card, refuse if it is running, optionally build the
// trigger, program sequencer and patterns, set the trigger position, then start. Each failing step
// returns at once, so the analyzer does not start on a partial setup, but what was written up to
// then stays in place.
ErrorClass Hwclass::start_analyzer(bool build_trigger) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  uint32_t running = 0;
  err = read_status(VX_STAT_TRC_RUNNING, &running);
  if (err.Error()) return err.unbound();
  if (running) {
    err = kAlreadyRunning;
    return err.unbound();
  }
  const int h = handle_;
  err.SetHandle(h);
  if (build_trigger) {
    // The storage qualifier is always the term obs0. Its pattern is not set here; TrcPatternSet
    // applies the storage settings when obs0 is programmed.
    const std::string storage = "obs0";
    // Stays a constant true condition unless pattern triggering is selected, so the trigger does
    // not wait for an event.
    std::string trigger = "1";
    if (card_is("Capture.Trigger", "Pattern")) {
      // Each enabled event appends its term and the operator leading to the next one. With the
      // error and bus events enabled and both operator settings "1", the text grows to "1 &&err0
      // &&bus0 &&", and the last operator is cut off below.
      trigger = "1 &&";
      auto enabled = [&](const char* key) { return card_is(key, "TRUE"); };
      // Only the exact text "1" means &&; an unset key or another value gives ||.
      auto join = [&](const char* key) {
        const char* v = card_get(key);
        return v && std::string(v) == "1" ? "&&" : "||";
      };
      auto not_empty = [&](const char* key) {
        const char* v = card_get(key);
        return v && *v;
      };
      // These terms are not obs0, so storage_expression passes their text through unchanged.
      auto program = [&](vx_patttype term, const std::string& text) {
        return TrcPatternSet(text.c_str(), term);
      };
      if (enabled("Capture.Trigger.AnyErrorOccured.Enabled")) {
        err = program(VX_PATT_ERR0, kErrorPattern);
        if (err.Error()) return err.unbound();
        trigger += std::string("err0 ") + join("Capture.Trigger.ErrANDORBus.ID");
      }
      // bus0 is only referenced, not programmed, in this block: it uses the pattern already set
      // for that term. The same holds for obs3 further down.
      if (enabled("Capture.Trigger.BusPattern.Enabled")) {
        if (enabled("Capture.Trigger.NotBusPattern.Enabled")) trigger += "!";
        trigger += std::string("bus0 ") + join("Capture.Trigger.Bus0ANDOREvent.ID");
      }
      if (enabled("Capture.Trigger.BusCmd.Enabled")) {
        err = program(VX_PATT_OBS1, command_text(card_get("Capture.Trigger.BusCmd.ID")));
        if (err.Error()) return err.unbound();
        trigger += std::string("obs1 ") + join("Capture.Trigger.BusCmdANDORBusAddr.ID");
      }
      // An empty operator setting drops the whole address term, as an empty address half does.
      // With low part 1000 and high part 0 the pattern reads addr_phase==1 && ad32==1000\h &&
      // ad64==0\h.
      if (enabled("Capture.Trigger.BusAddr.Enabled") && not_empty("Capture.Trigger.BusAddrLo") &&
          not_empty("Capture.Trigger.BusAddrHI") &&
          not_empty("Capture.Trigger.BusAddrANDORMasterID.ID")) {
        err = program(VX_PATT_BUS1, std::string("addr_phase==1 && ad32==") +
                                        card_get("Capture.Trigger.BusAddrLo") + "\\h && ad64==" +
                                        card_get("Capture.Trigger.BusAddrHI") + "\\h");
        if (err.Error()) return err.unbound();
        trigger += std::string("bus1 ") + join("Capture.Trigger.BusAddrANDORMasterID.ID");
      }
      if (enabled("Capture.Trigger.InitiatorID.Enabled") &&
          not_empty("Capture.Trigger.InitiatorID") &&
          not_empty("Capture.Trigger.MasterIDANDORTermination.ID")) {
        err = program(VX_PATT_OBS2, std::string("xact_attr_ad==") +
                                        card_get("Capture.Trigger.InitiatorID") + "\\h");
        if (err.Error()) return err.unbound();
        trigger += std::string("obs2 ") + join("Capture.Trigger.MasterIDANDORTermination.ID");
      }
      if (enabled("Capture.Trigger.ObsPattern.Enabled")) {
        if (enabled("Capture.Trigger.NotObsPattern.Enabled")) trigger += "!";
        trigger += "obs3";
      }
    }
    // Cuts the two-character operator left behind by the last enabled event. With pattern
    // triggering on but no event enabled, "1 &&" shrinks to "1 ", which is again true at once. A
    // text ending in obs3 has no operator and stays whole.
    if (!trigger.empty() && (trigger.back() == '&' || trigger.back() == '|'))
      trigger.resize(trigger.size() - 2);
    // Builds a sequencer with one state: state 0 leads back to state 0 on the constant condition
    // 1, while the trigger and storage conditions are evaluated there. The defaults must come
    // first, since they would overwrite these entries.
    err = VornXTrigDefaultSet(h);
    if (!err.Error()) err = VornXTrigTranSet(h, 0, VX_TRIGTRAN_STATE, 0);
    if (!err.Error()) err = VornXTrigTranSet(h, 0, VX_TRIGTRAN_NEXTSTATE, 0);
    if (!err.Error()) err = VornXTrigCondSet(h, 0, VX_TRIGCOND_X, "1");
    if (!err.Error()) err = VornXTrigCondSet(h, 0, VX_TRIGCOND_TRIG, trigger.c_str());
    if (!err.Error()) err = VornXTrigCondSet(h, 0, VX_TRIGCOND_SQ, storage.c_str());
    if (err.Error()) return err.unbound();
  }
  err = VornXTrigProg(h);
  if (err.Error()) return err.unbound();
  const bool orvel = VornXHasOrvel(h) != 0;
  // Reads back each pattern the library holds and programs it. Going to the library directly
  // matters for obs0: through TrcPatternSet its already rewritten expression would be wrapped a
  // second time.
  for (int term = 0; term < VX_PATT_COUNT; ++term) {
    if (!orvel && orvel_term(term)) continue;
    const char* text = nullptr;
    err = VornXPattGet(h, static_cast<vx_patttype>(term), &text);
    if (err.Error()) return err.unbound();
    const std::string copy = text;  // the library's text may not outlive the next call
    err = VornXPattProg(h, static_cast<vx_patttype>(term), copy.c_str());
    if (err.Error()) return err.unbound();
  }
  const char* pre = card_get("Capture.Trigger.PreHistory");
  uint32_t prehistory =
      pre && *pre ? static_cast<uint32_t>(std::strtoul(pre, nullptr, 10)) : kDefaultPrehistory;
  // The cap keeps the subtraction below from going under zero.
  if (prehistory > 100) prehistory = 100;
  const vx_generic_infotype* info = nullptr;
  err = VornXGenInfoGet(h, VX_PARAM_TRACE, &info);
  if (err.Error()) return err.unbound();
  // The trigger position is written as the number of lines after the trigger. With a size of 1024,
  // depth is 1023; 50 percent puts 511 lines before it and leaves 512 after. At 0 percent all 1023
  // come after, at 100 percent none.
  const uint32_t depth = info->size - 1;
  // In 64 bits: depth x percent overflows 32 bits on deep boards.
  const uint32_t after = depth - static_cast<uint32_t>(uint64_t{depth} * prehistory / 100);
  err = VornXTraceWrite(h, VX_TRACE_TRIG_HISTORY, after);
  if (err.Error()) return err.unbound();
  err = VornXAnalyzerRun(h);
  return err.unbound();
}

ErrorClass Hwclass::LaStop() {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  // Set before the stop call, so the next upload counts as a new trace even if stopping fails.
  first_upload_ = 1;
  err = VornXAnalyzerStop(handle_);
  return err.unbound();
}

// Only obs0 outside sequencer mode is rewritten. Unless storage is "Selected", the caller's
// expression is replaced by "1", which stores everything.
std::string Hwclass::storage_expression(const char* expression, vx_patttype term) const {
  if (sequencer_mode() || term != VX_PATT_OBS0) return expression;
  const bool selected = card_is("Capture.Storage", "Selected");
  const bool no_wait = selected && card_is("Capture.Storage.SuppressWait.Enabled", "True");
  const bool no_idle = selected && card_is("Capture.Storage.SuppressIdle.Enabled", "True");
  if (!selected) return "1";
  if (!no_wait && !no_idle) return expression;
  // Suppressing both leaves states 1 and 7 out. Suppressing only waits puts back state 1, and
  // suppressing only idles puts back state 7. So "x" with only waits suppressed becomes
  // (x)&&(bstate==0||...||bstate==11||bstate==1).
  const char* tail = no_wait && no_idle ? ")" : no_wait ? "||bstate==1)" : "||bstate==7)";
  return std::string("(") + expression + ")" + kBusStates + tail;
}

ErrorClass Hwclass::TrcPatternSet(const char* expression, vx_patttype term) {
  // Must precede storage_expression, which builds a std::string from the pointer, and that is not
  // allowed for null.
  if (!expression) return text_error("No pattern expression given.");
  const std::string text = storage_expression(expression, term);
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  err = VornXPattProg(handle_, term, text.c_str());
  return err.unbound();
}

// Hands out the library's own pointer, so copy the text before further library calls. The storage
// rules are not undone: obs0 may read back differently from what was passed to TrcPatternSet.
ErrorClass Hwclass::TrcPatternGet(const char** expression, vx_patttype term) {
  implicit_open();  // the library answers even when this failed
  ErrorClass err(handle_);
  err = VornXPattGet(handle_, term, expression);
  return err.unbound();
}

ErrorClass Hwclass::TrcPatternDefSet() {
  implicit_open();  // the library answers even when this failed
  ErrorClass err(handle_);
  err = VornXPattDefaultSet(handle_);
  return err.unbound();
}

ErrorClass Hwclass::TriggerMode(vx_triggermodetype mode, uint32_t value) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  switch (static_cast<int>(mode)) {
    case TRIGMODE_HEARTBEAT:
      err = VornXTraceWrite(handle_, VX_TRACE_HEARTBEATMODE, 1);
      if (!err.Error()) err = VornXTraceWrite(handle_, VX_TRACE_HEARTBEATVALUE, value);
      break;
    case TRIGMODE_NO_HEARTBEAT:
      err = VornXTraceWrite(handle_, VX_TRACE_HEARTBEATMODE, 0);
      break;
    case TRIGMODE_HISTORY:
      // The value is a line count after the trigger, not a percentage. LaRun and LaRunProgrammed
      // write the same register from the PreHistory setting, so a value set here does not survive
      // the next run.
      err = VornXTraceWrite(handle_, VX_TRACE_TRIG_HISTORY, value);
      break;
    // An unknown mode writes nothing and reports no error.
    default:
      break;
  }
  return err.unbound();
}
