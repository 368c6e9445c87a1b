// The lister engine of the card generation whose trace carries decoded
// bus-state labels: bus-cycle rows (lister type 10) and transaction rows
// (type 11) formatted from the decoded labels, with its own protocol
// checker: the rule machines of trace/pci/pci_machines.h and the per-line
// and parity rules, each broken rule adding the card's two texts of the
// rule to the row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hwlayer/errorclass.h"
#include "platform/cardapia/b_params.h"
#include "platform/cardapia/b_trace.h"
#include "trace/lister_rows.h"
#include "trace/pci/decoded_lines.h"
#include "trace/pci/decoded_row.h"
#include "trace/pci/pci_machines.h"
#include "trace/pci/trace_cache.h"

class Hwclass;
class Prop;

class PciLister {
 public:
  PciLister(Hwclass* card, Prop* host);
  PciLister(const PciLister&) = delete;
  PciLister& operator=(const PciLister&) = delete;
  ~PciLister();

  // Takes the trace of a new capture and maps its labels by signal kind;
  // null, or the card's error text.
  const char* attach(Data_Container* cache);
  // Rows from `first` into the count slots (texts for RowBlocks::erase, null
  // where there is none); every other type does nothing. Always null.
  const char* list(int type, uint32_t first, uint32_t count, char** rows);
  // Titles of the transaction columns, null-terminated; null before the
  // first transaction listing.
  char* const* transaction_titles() const { return titles_; }

 private:
  // The value of a kind at a line; 0 when it cannot be read.
  uint32_t signal(int kind, uint32_t line) {
    if (kind < 0 || kind >= B_SIG_KINDS) return 0;
    if (const uint32_t* words = cache_ ? cache_->line_words(line) : nullptr)
      return views_[kind].of(words);
    return signal_past(kind, line);
  }
  // The same for the line past the end and for lines that cannot be read.
  uint32_t signal_past(int kind, uint32_t line);
  bool gap_at(uint32_t line) { return decoded_.at(line).gap(); }
  uint32_t state_at(uint32_t line) { return decoded_.at(line).state; }
  // printf-formatted text appended to a field of the current row.
  void put(int field, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void report_rule(PciRule n);
  void reset_rules();
  void sample_signals(uint32_t line);
  // What the machines step on at a line; `valid` is the listed line's.
  MachineInput machine_input(uint32_t line, bool valid);
  // The same from the line's fields and those of the line before, if any.
  MachineInput input_of(const LineFields& n, const LineFields* before, uint32_t line, bool valid);
  // The resynchronisation line at or before `start`: the first whose state
  // is in `wanted` (a bit per state); false when the search stops first.
  struct Resync {
    int64_t start = -1;  // the last search, continued from the next line
    bool found = false;
    uint32_t at = 0;
    bool broken = false;  // the line before is a gap or out of sync
  };
  bool resync_line(uint32_t start, uint32_t wanted, Resync& last, uint32_t* at);
  void search_back(uint32_t start, uint32_t wanted, Resync& last);
  // The search ends at line a, a resynchronisation line.
  void found_at(uint32_t a, Resync& last);
  void run_rules(uint32_t line, bool valid);
  // True when no machine restarts at the line because of what the line
  // before found; the searches are kept as resync_line keeps them.
  bool continues_quiet(uint32_t line);
  bool machine_off(int machine) const { return (off_ >> machine) & 1; }
  struct GroupRun;
  // Starts a group's machines of a mask (a bit per machine) at its
  // resynchronisation line `back` lines before and replays the lines since.
  void restart_group(int group, uint32_t line, bool valid, uint32_t back, uint32_t restarted);
  // The lines since the resynchronisation line, silently.
  void replay(GroupRun& run, uint32_t line, bool valid, uint32_t back, uint32_t restarted);
  // Both groups' running machines step on the line in one step.
  void step_all(uint32_t line, bool valid, const MachineInput& in);
  void step(GroupRun& run, uint32_t mask, const MachineInput& in, bool now);
  void took_steps(GroupRun& run);
  void forget_lines();
  void check_line(uint32_t line);
  void check_parity(uint32_t line);
  // The rule checks of one line, reports into the current row.
  void check_rules(uint32_t line);
  void time_text(int field, double clocks);
  void termination_text(int field, uint32_t code, uint32_t phase_class);
  void sideband_text(uint32_t line);
  // The command text of an address phase; false for a reserved command.
  bool command_text(uint32_t command);
  void bus_cycle_row(uint32_t line, uint32_t trigger);
  void transaction_rows(uint32_t first, uint32_t end, uint32_t trigger, char** rows);
  void masked_data(uint32_t line, bool wide);
  uint32_t waits_before(uint32_t line);
  // The host's column layout of a listing.
  void read_layout(const char* layout_key);
  // Formats the current row by the layout into a slot and lets it go.
  void emit_row(char** slot);
  // A new current row: an emptied spare other than the row kept.
  void new_row(const DecodedRow* kept = nullptr);
  void put_hex(int field, uint32_t value);                           // %08lx
  void put_hex(int field, uint32_t upper, uint32_t lower);           // %08lx %08lx
  void put_line_number(int field, uint32_t line, uint32_t trigger);  // %5ld:
  void put_waits(int field, uint32_t waits);                         // WAIT = %u
  void build_titles();

  ErrorClass error_;
  Hwclass* card_;
  Data_Container* cache_ = nullptr;
  Prop* host_;
  DecodedRow* row_ = nullptr;  // the current row: one of the spares
  DecodedRow spare_rows_[2];
  Fld_Array layout_row_{kRowFields};  // a row for a layout that is not plain
  RowBlocks row_texts_;
  // Entries of a column layout; the row has fewer fields.
  static constexpr int kLayoutEntries = 42;
  int flags_[kLayoutEntries] = {}, positions_[kLayoutEntries] = {}, widths_[kLayoutEntries] = {};
  ColumnLayout layout_{flags_, widths_, kLayoutEntries};
  bool plain_layout_ = false;  // no column of a row padded or cut
  std::string clock_text_;
  // The card's records of the rules reported in this listing.
  static constexpr int kRuleTexts = 64;
  const b_param_infotype* rule_texts_[kRuleTexts] = {};
  uint32_t bus_clock_ = 0;
  uint32_t lines_ = 0;
  int gap_mode_ = 0;
  uint32_t cache_line_ = 16;
  PciMachineStates machines_ = PciMachineStates::off();
  uint32_t off_ = kAllMachines;  // a bit per machine that is off
  MachineStepper stepper_;
  // The sampled line and the line before it.
  LineFields now_, before_;
  bool gap_ = false, address_before_ = false, valid_ = false;
  int map_[255];
  char** titles_ = nullptr;
  // Each kind's view of a line; zero for a kind the trace does not have.
  LabelView views_[B_SIG_KINDS];
  DecodedLines decoded_;
  Resync resync_[2];
  // A group's restarted machines since their replay from the
  // resynchronisation line, while they run on line after line: a machine
  // restarted there again takes their states, and the reports the replay
  // would repeat, without a replay.
  struct GroupRun {
    bool on = false;
    uint32_t first = 0;  // the resynchronisation line
    uint32_t mask = 0;   // the restarted machines
    bool valid = false;
    uint32_t next = 0;              // the line the machines step on next
    PciMachineStates restart;       // the wait counts when they restarted
    PciMachineStates now;           // their states before the next line
    std::vector<PciRule> replayed;  // the reports of a replay through the line before next
  };
  GroupRun runs_[2];
  // The line after the last checked one (0: none), and the machines off
  // there after its restarts.
  uint32_t quiet_next_ = 0, quiet_off_ = 0;
  LineSteps steps_;
};
