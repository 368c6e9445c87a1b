// Performance sequencers and counters.
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/src/perfcount.h"
#include "platform/cardapix/src/settings.h"

namespace s = cardapix::settings;

namespace {

// Line of a measure's sequencer line in the transition and condition
// groups; a measure or line out of range gives a line past the groups.
uint32_t perf_line(uint32_t meas, uint32_t line) {
  return meas < VX_PERF_MEASURES && line < VX_PERF_LINES ? meas * VX_PERF_LINES + line
                                                         : VX_PERF_MEASURES * VX_PERF_LINES;
}

vx_errtype no_measure(cardapix::Card& c, uint32_t meas) {
  return c.fail(VX_ERR_BAD_ARGUMENT, "Measure " + std::to_string(meas) + " does not exist");
}

}  // namespace

// The generics have one line for each measure, so meas is the line number as it stands; the
// transition and condition calls go through perf_line instead.
vx_errtype VornXPerfGenSet(int h, uint32_t meas, vx_perfgentype prop, uint32_t value) {
  return s::set("VornXPerfGenSet", VX_PARAM_PERFGEN, h, meas, prop, value);
}

vx_errtype VornXPerfGenGet(int h, uint32_t meas, vx_perfgentype prop, uint32_t* value) {
  return s::get("VornXPerfGenGet", VX_PARAM_PERFGEN, h, meas, prop, value);
}

vx_errtype VornXPerfGenDefaultSet(int h, uint32_t meas) {
  return s::line_default("VornXPerfGenDefaultSet", VX_PARAM_PERFGEN, h, meas);
}

vx_errtype VornXPerfTranSet(int h, uint32_t meas, uint32_t line, vx_perftrantype prop,
                            uint32_t value) {
  return s::set("VornXPerfTranSet", VX_PARAM_PERFTRAN, h, perf_line(meas, line), prop, value);
}

vx_errtype VornXPerfTranGet(int h, uint32_t meas, uint32_t line, vx_perftrantype prop,
                            uint32_t* value) {
  return s::get("VornXPerfTranGet", VX_PARAM_PERFTRAN, h, perf_line(meas, line), prop, value);
}

vx_errtype VornXPerfTranDefaultSet(int h, uint32_t meas, uint32_t line) {
  return s::line_default("VornXPerfTranDefaultSet", VX_PARAM_PERFTRAN, h, perf_line(meas, line));
}

vx_errtype VornXPerfCondSet(int h, uint32_t meas, uint32_t line, vx_perfcondtype prop,
                            const char* cond) {
  return s::set_text("VornXPerfCondSet", VX_PARAM_PERFCOND, h, perf_line(meas, line), prop, cond);
}

vx_errtype VornXPerfCondGet(int h, uint32_t meas, uint32_t line, vx_perfcondtype prop,
                            const char** cond) {
  return s::get_text("VornXPerfCondGet", VX_PARAM_PERFCOND, h, perf_line(meas, line), prop, cond);
}

// Changes only the settings held in c.lib; the card's sequencer sees them after VornXPerfProg.
vx_errtype VornXPerfDefaultSet(int h, uint32_t meas) {
  return cardapix::on_card(
      "VornXPerfDefaultSet", h,
      [&](cardapix::Card& c) {
        // Checked before the clearing because perf_line would turn a bad measure into the line
        // past the groups.
        if (meas >= VX_PERF_MEASURES) return no_measure(c, meas);
        // The generics keep their values: a caller sets them first (the
        // counting mode) and then the measure's program to its defaults.
        for (int group : {VX_PARAM_PERFTRAN, VX_PARAM_PERFCOND})
          s::clear_lines(c.lib, group, perf_line(meas, 0), VX_PERF_LINES);
        return VX_OK;
      },
      meas);
}

// meas is only checked, not used to choose what is copied: settings pending for the other measure
// reach the card with this call too.
vx_errtype VornXPerfProg(int h, uint32_t meas) {
  return cardapix::on_card(
      "VornXPerfProg", h,
      [&](cardapix::Card& c) {
        if (meas >= VX_PERF_MEASURES) return no_measure(c, meas);
        // Both measures share the groups: the groups go whole.
        s::copy_groups(c.lib, c.card, {VX_PARAM_PERFGEN, VX_PARAM_PERFTRAN, VX_PARAM_PERFCOND});
        return VX_OK;
      },
      meas);
}

// Sources in order of rank: a value put in by cardsim_perf_counter_set, then the count latched by
// the last VornXPerfUpdate, then zero for a card on a port that has not run yet.
vx_errtype VornXPerfCtrRead(int h, uint32_t meas, vx_perfctrtype counter, uint32_t* value) {
  return cardapix::on_card(
      "VornXPerfCtrRead", h,
      [&](cardapix::Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, "VornXPerfCtrRead: null value address");
        if (meas >= VX_PERF_MEASURES) return no_measure(c, meas);
        if (counter < VX_PERFCTR_A || counter > VX_PERFCTR_REF_HI)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "Counter " + std::to_string(counter) + " does not exist");
        if (const auto it = c.perf_set.find({meas, counter}); it != c.perf_set.end()) {
          *value = it->second;
        } else if (c.perf.counted) {
          // Relies on the order of the counter codes: A, B and reference as low halves, then the
          // same three as high halves, so that the remainder by 3 picks the count. A count of
          // 0x100000005 reads as 5 from the low counter and 1 from the high one.
          const uint64_t count = c.perf.latched[meas][counter % 3];
          *value = static_cast<uint32_t>(counter < VX_PERFCTR_A_HI ? count : count >> 32);
        } else if (c.port != VX_PORT_OFFLINE) {
          // Before the first run: offline the caller's demo value stays, a
          // card on a port has counted nothing.
          *value = 0;
        }
        return VX_OK;
      },
      meas, counter, value);
}

vx_errtype VornXPerfCondDefaultSet(int h, uint32_t meas, uint32_t line) {
  return s::line_default("VornXPerfCondDefaultSet", VX_PARAM_PERFCOND, h, perf_line(meas, line));
}

// Resets one sequencer line in both groups, so its transition and its conditions return to
// defaults together.
vx_errtype VornXPerfTranCondDefaultSet(int h, uint32_t meas, uint32_t line) {
  return cardapix::on_card(
      "VornXPerfTranCondDefaultSet", h,
      [&](cardapix::Card& c) {
        const uint32_t at = perf_line(meas, line);
        // This is the value perf_line gives for a measure or line out of range; real lines are all
        // below it.
        if (at == VX_PERF_MEASURES * VX_PERF_LINES)
          return c.fail(VX_ERR_BAD_ARGUMENT, "No sequencer line " + std::to_string(line) +
                                                 " in measure " + std::to_string(meas));
        for (int group : {VX_PARAM_PERFTRAN, VX_PARAM_PERFCOND})
          s::clear_lines(c.lib, group, at, 1);
        return VX_OK;
      },
      meas, line);
}

vx_errtype VornXPerfRun(int h) {
  return cardapix::on_card("VornXPerfRun", h, [](cardapix::Card& c) {
    c.perf.running = true;
    // VornXPerfStop leaves this set, so the last latched counts can still be read after a stop.
    c.perf.counted = true;
    // Counters read zero from here until the first update. The interval number is not reset, so a
    // new run carries on along the simulated bus load rather than repeating it.
    c.perf.latched = {};
    return VX_OK;
  });
}

vx_errtype VornXPerfStop(int h) {
  return cardapix::on_card("VornXPerfStop", h, [](cardapix::Card& c) {
    c.perf.running = false;
    return VX_OK;
  });
}

// Latches the counts of one interval for each measure, replacing the former ones rather than
// adding to them. When nothing is running it returns VX_OK and the old counts stay.
vx_errtype VornXPerfUpdate(int h) {
  return cardapix::on_card("VornXPerfUpdate", h, [](cardapix::Card& c) {
    if (!c.perf.running) return VX_OK;
    for (uint32_t meas = 0; meas < VX_PERF_MEASURES; ++meas)
      c.perf.latched[meas] = cardapix::perf_interval(c, meas, c.perf.interval);
    // Moved on only after the loop, so that all measures are counted over the same interval.
    ++c.perf.interval;
    return VX_OK;
  });
}

// Overrides one counter code as VornXPerfCtrRead reports it; the low and high halves are separate
// codes and are set separately. Running, updating and stopping leave the override in place. It
// takes the lock itself, as it does not go through on_card, and returns errors without recording
// them on the card.
vx_errtype cardsim_perf_counter_set(int handle, uint32_t meas, vx_perfctrtype counter,
                                    uint32_t value) {
  std::lock_guard guard(cardapix::lock());
  cardapix::Card* c = cardapix::find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (meas >= VX_PERF_MEASURES || counter < VX_PERFCTR_A || counter > VX_PERFCTR_REF_HI)
    return VX_ERR_BAD_ARGUMENT;
  c->perf_set[{meas, counter}] = value;
  return VX_OK;
}

// Drops the overrides of both measures; reads then fall back to the latched counts, which were
// kept up to date meanwhile.
vx_errtype cardsim_perf_counter_clear(int handle) {
  std::lock_guard guard(cardapix::lock());
  cardapix::Card* c = cardapix::find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  c->perf_set.clear();
  return VX_OK;
}
