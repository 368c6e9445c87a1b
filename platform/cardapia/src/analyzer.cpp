// The analyzer: trace memory settings, capture, the stored trace and its
// waveform file, pattern terms and the trigger sequencer.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/cardapia/src/models.h"
#include "platform/cardapia/src/render.h"
#include "platform/cardapia/src/sim.h"
#include "platform/hostpath/hostpath.h"

namespace cardapia {

namespace {

// Number of status reads a triggering capture lasts. VornTraceRun loads it into capture_reads and
// each B_TRC_STAT read takes one off: the first reports running, the second running and triggered,
// and the third ends the capture and reports the stored trace. A capture_reads of 0 means that no
// capture is under way.
constexpr uint32_t kCaptureReads = 3;

// Ends a capture, whether its status reads ran out or a stop call came first. Clearing
// capture_reads is what lets the trace memory be read and dumped again.
void end_capture(Card& c) {
  c.capture_reads = 0;
  if (c.capture_untriggered) {  // the trace keeps its lines
    c.trace.triggered = false;
    return;
  }
  const uint32_t after = std::min(c.history, c.fig.depth - 1);
  // The new trace fills the whole depth. The seed is advanced first, so successive triggered
  // captures are generated from different seeds.
  c.trace =
      generate(c.fig, c.fig.depth, c.fig.depth - 1 - after, ++c.seed, c.perf_mode == B_PERFORMANCE);
}

// Status bits of the trace in memory. The running bit is left to VornTraceStatusGet, which knows
// whether a capture is under way.
uint32_t stored_status(const Card& c) {
  return (c.trace.triggered ? B_TRCSTAT_TRIGGERED : 0) |
         (c.trace.gap_clocks ? B_TRCSTAT_GAPCLOCKS : 0) |
         (c.trace.performance ? B_TRCSTAT_PERFORMANCE : 0);
}

b_errtype not_while_running(Card& c) {
  return c.fail(B_ERR_RUNNING, "The trace memory cannot be read while the analyzer captures");
}

// The mode word of a waveform file header.
uint32_t file_mode(const Card& c, int mode) {
  // Whole megahertz, rounded down and capped to fit eight bits: 33333333 Hz gives 33.
  const uint32_t mhz = std::min<uint32_t>(c.fig.bus_speed_hz / 1000000, 0xFF);
  // The performance bit follows the caller's mode argument, not the stored trace, whereas the
  // triggered and gap clock bits do come from the trace.
  return (mode & 8 ? B_WFM_PERFORMANCE : 0) | (c.fig.bus_width == 64 ? B_WFM_64BIT : 0) |
         (c.trace.triggered ? B_WFM_TRIGGERED : 0) | mhz << B_WFM_MHZ_SHIFT |
         (c.trace.gap_clocks ? B_WFM_GAPCLOCKS : 0);
}

// Writes a window of lines around the trigger as text: one header line, then one line of
// hexadecimal words per trace line. A negative before or after means everything on that side,
// which is how VornTraceMemoryFileDump asks for the whole trace.
b_errtype dump(Card& c, const char* file, int32_t before, int32_t after, int (*progress)(int),
               int mode) {
  if (!file) return c.fail(B_ERR_NULL_POINTER, "No waveform file name");
  if (c.capture_reads) return not_while_running(c);
  const Trace& t = c.trace;
  const uint32_t back = before < 0 ? t.trigger : std::min<uint32_t>(before, t.trigger);
  const uint32_t ahead =
      after < 0 ? t.lines - 1 - t.trigger : std::min<uint32_t>(after, t.lines - 1 - t.trigger);
  const uint32_t first = t.trigger - back, count = back + ahead + 1;
  const std::string path = HostPath(file);
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return c.fail(B_ERR_FILE, std::string("Cannot create waveform file ") + file);
  const Model* m = model_of(c.fig.hw);
  // The trigger position in the header counts from the first line written, not from the start of
  // the trace memory, hence back and not t.trigger.
  std::fprintf(f, "Trigger: %u Lines: %u Hardware: %s Mode: %u SW: %s\n", back, count,
               m ? m->name : "Unknown", file_mode(c, mode), kLibraryVersion);
  // No percentage equals -1, so 0% is reported before the first line is written.
  int told = -1;
  // The loop makes one extra pass at n == count, which writes no line but lets progress hear 100%.
  // With three lines the callback gets 0, 33, 66 and 100.
  for (uint32_t n = 0; n <= count; ++n) {
    const int percent = static_cast<int>(uint64_t{n} * 100 / count);
    // The callback runs only when the percentage has changed, and a nonzero answer cancels, even
    // at 100%. The file is closed before it is removed, and a failed removal does not replace the
    // cancel error.
    if (progress && percent != told && progress(percent) != 0) {
      std::fclose(f);
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      return c.fail(B_ERR_CANCELLED, "Waveform file cancelled at " + std::to_string(percent) + "%");
    }
    told = percent;
    if (n == count) break;
    const uint32_t* w = &t.data[size_t{first + n} * t.words];
    for (uint32_t k = 0; k < t.words; ++k) std::fprintf(f, k ? " %08x" : "%08x", w[k]);
    std::fputc('\n', f);
  }
  // The error flag has to be read while the stream is still open. fclose is tested as well,
  // because buffered text may reach the disk only then and fail there.
  const bool written = std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !written)
    return c.fail(B_ERR_FILE, std::string("Cannot write waveform file ") + file);
  return B_OK;
}

b_errtype bad_term(Card& c, uint32_t term) {
  return c.fail(B_ERR_RANGE, "Pattern term " + std::to_string(term) + " does not exist");
}

b_errtype bad_transition(Card& c, uint32_t transition) {
  return c.fail(B_ERR_RANGE,
                "Trigger sequencer transition " + std::to_string(transition) + " does not exist");
}

}  // namespace

}  // namespace cardapia

using namespace cardapia;

// Values are stored as given: end_capture cuts a long history to the depth and treats any mode
// other than B_PERFORMANCE as off. A change made during a capture still counts, since both
// settings are read when it ends.
b_errtype VornTracePropSet(int handle, b_traceproptype prop, uint32_t value) {
  return card_call(
      "VornTracePropSet", handle,
      [&](Card& c) {
        switch (prop) {
          case B_TRC_PERFANALYZER_MODE:
            c.perf_mode = value;
            return B_OK;
          case B_TRC_TRIG_HISTORY:
            c.history = value;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown trace property " + std::to_string(prop));
      },
      prop, value);
}

b_errtype VornTracePropGet(int handle, b_traceproptype prop, uint32_t* value) {
  return card_call(
      "VornTracePropGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornTracePropGet: null address");
        switch (prop) {
          case B_TRC_PERFANALYZER_MODE:
            *value = c.perf_mode;
            return B_OK;
          case B_TRC_TRIG_HISTORY:
            *value = c.history;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown trace property " + std::to_string(prop));
      },
      prop, value);
}

b_errtype VornTracePropDefaultSet(int handle) {
  return card_call("VornTracePropDefaultSet", handle, [](Card& c) {
    c.perf_mode = c.history = 0;
    return B_OK;
  });
}

// Starting again during a capture restarts the countdown. The stored trace is left alone until the
// capture ends.
b_errtype VornTraceRun(int handle) {
  return card_call("VornTraceRun", handle, [](Card& c) {
    c.capture_reads = kCaptureReads;
    // Fixed at the start, so a later cardasim_capture_triggers affects the next run and not this
    // one.
    c.capture_untriggered = !c.capture_triggers;
    return B_OK;
  });
}

b_errtype VornAnalyzerStop(int handle) {
  return card_call("VornAnalyzerStop", handle, [](Card& c) {
    if (c.capture_reads) end_capture(c);
    return B_OK;
  });
}

b_errtype VornTraceStop(int handle) {
  return card_call("VornTraceStop", handle, [](Card& c) {
    if (c.capture_reads) end_capture(c);
    return B_OK;
  });
}

b_errtype VornTraceMemoryFileDump(int handle, const char* file) {
  return card_call(
      "VornTraceMemoryFileDump", handle, [&](Card& c) { return dump(c, file, -1, -1, nullptr, 0); },
      file);
}

// Only B_TRC_STAT moves a capture forward. The trigger position and line count can be read at any
// time and describe the stored trace, which during a capture is still the earlier one.
b_errtype VornTraceStatusGet(int handle, b_tracestattype which, uint32_t* value) {
  return card_call(
      "VornTraceStatusGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornTraceStatusGet: null address");
        switch (which) {
          case B_TRC_STAT:
            if (c.capture_reads > 0) {
              // Without a trigger the countdown is not touched, so the card reports running until
              // a stop call.
              if (c.capture_untriggered) {
                *value = B_TRCSTAT_RUNNING;
                return B_OK;
              }
              if (--c.capture_reads > 0) {
                *value = B_TRCSTAT_RUNNING | (c.capture_reads == 1 ? B_TRCSTAT_TRIGGERED : 0);
                return B_OK;
              }
              end_capture(c);
            }
            *value = stored_status(c);
            return B_OK;
          case B_TRC_TRIGPOS:
            *value = c.trace.trigger;
            return B_OK;
          case B_TRC_LINES:
            *value = c.trace.lines;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT, "Unknown trace status " + std::to_string(which));
      },
      which, value);
}

b_errtype VornTraceDataRead(int handle, uint32_t first, uint32_t count, uint32_t* buffer) {
  return card_call(
      "VornTraceDataRead", handle,
      [&](Card& c) {
        if (!buffer) return c.fail(B_ERR_NULL_POINTER, "No buffer for the trace lines");
        if (c.capture_reads) return not_while_running(c);
        // The sum is taken in 64 bits so that a large first line cannot wrap past the check:
        // 0xFFFFFFFF plus 2 would come out as 1 in 32 bits. Zero lines from the very end pass and
        // copy nothing.
        if (uint64_t{first} + count > c.trace.lines) {
          return c.fail(B_ERR_RANGE, "Reading " + std::to_string(count) + " lines from line " +
                                         std::to_string(first) + " goes past the " +
                                         std::to_string(c.trace.lines) + " stored lines");
        }
        // The buffer must hold count times the trace's words per line, not just count words.
        std::copy_n(c.trace.data.begin() + ptrdiff_t{first} * c.trace.words,
                    size_t{count} * c.trace.words, buffer);
        return B_OK;
      },
      first, count, buffer);
}

b_errtype VornTraceMemoryFileDumpAdv(int handle, const char* file, int32_t before, int32_t after,
                                     int (*progress)(int), int mode) {
  return card_call(
      "VornTraceMemoryFileDumpAdv", handle,
      [&](Card& c) { return dump(c, file, before, after, progress, mode); }, file, before, after,
      reinterpret_cast<void*>(progress), mode);
}

// The text is stored without being parsed, so a malformed expression is not reported here.
b_errtype VornPattSet(int handle, uint32_t term, const char* expression) {
  return card_call(
      "VornPattSet", handle,
      [&](Card& c) {
        if (term >= B_PATT_TERMS) return bad_term(c, term);
        if (!expression) return c.fail(B_ERR_NULL_POINTER, "No pattern expression");
        c.patterns[term] = expression;
        return B_OK;
      },
      term, expression);
}

// Hands out a pointer into the card's own string. It stays good only until that term is changed,
// for instance by VornPattSet or VornPattDefaultSet.
b_errtype VornPattGet(int handle, uint32_t term, const char** expression) {
  return card_call(
      "VornPattGet", handle,
      [&](Card& c) {
        if (!expression) return c.fail(B_ERR_NULL_POINTER, "VornPattGet: null address");
        if (term >= B_PATT_TERMS) return bad_term(c, term);
        *expression = c.patterns[term].c_str();
        return B_OK;
      },
      term, expression);
}

b_errtype VornPattDefaultSet(int handle) {
  return card_call("VornPattDefaultSet", handle, [](Card& c) {
    c.patterns.fill("1");
    return B_OK;
  });
}

// The sequencer calls from here on check their arguments and keep nothing, so a value set has no
// effect on when a capture triggers; cardasim_capture_triggers decides that.
b_errtype VornTrigSeqGenPropSet(int handle, b_trigseqgentype prop, uint32_t value) {
  return card_call(
      "VornTrigSeqGenPropSet", handle,
      [&](Card& c) {
        if (prop != B_TRIGSEQGEN_CTRC_PREL)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Unknown trigger sequencer property " + std::to_string(prop));
        return B_OK;
      },
      prop, value);
}

b_errtype VornTrigSeqPropDefaultSet(int handle) {
  return card_call("VornTrigSeqPropDefaultSet", handle, [](Card&) { return B_OK; });
}

b_errtype VornTrigSeqTranPropDefaultSet(int handle, uint32_t transition) {
  return card_call(
      "VornTrigSeqTranPropDefaultSet", handle,
      [&](Card& c) { return transition < B_TRIGSEQ_LINES ? B_OK : bad_transition(c, transition); },
      transition);
}

b_errtype VornTrigSeqTranPropSet(int handle, uint32_t transition, b_trigseqtype prop,
                                 uint32_t value) {
  return card_call(
      "VornTrigSeqTranPropSet", handle,
      [&](Card& c) {
        if (transition >= B_TRIGSEQ_LINES) return bad_transition(c, transition);
        if (prop != B_TRIGSEQ_STATE && prop != B_TRIGSEQ_NEXTSTATE)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a number of a transition: " + std::to_string(prop));
        return B_OK;
      },
      transition, prop, value);
}

// Conditions are accepted by the range of their property numbers, from B_TRIGSEQ_XCOND to
// B_TRIGSEQ_CLOAD inclusive, so the enum order matters. The text itself is not parsed.
b_errtype VornTrigSeqTranCondPropSet(int handle, uint32_t transition, b_trigseqcondtype prop,
                                     const char* condition) {
  return card_call(
      "VornTrigSeqTranCondPropSet", handle,
      [&](Card& c) {
        if (transition >= B_TRIGSEQ_LINES) return bad_transition(c, transition);
        if (prop < B_TRIGSEQ_XCOND || prop > B_TRIGSEQ_CLOAD)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a condition of a transition: " + std::to_string(prop));
        if (!condition) return c.fail(B_ERR_NULL_POINTER, "No condition text");
        return B_OK;
      },
      transition, prop, condition);
}

b_errtype VornTrigSeqProg(int handle) {
  return card_call("VornTrigSeqProg", handle, [](Card&) { return B_OK; });
}
