// The lister engine of the card generation whose trace carries decoded
// bus-state labels: bus-cycle rows (lister type 10) and transaction rows
// (type 11) formatted from the decoded labels, with its own protocol
// checker: the rule machines of trace/pci/pci_machines.h and the per-line
// and parity rules, each broken rule adding the card's two texts of the
// rule to the row.
#pragma once

#include <cstdint>

#include "hwlayer/errorclass.h"
#include "platform/cardapia/b_trace.h"
#include "trace/pci/pci_machines.h"

class Data_Container;
class Fld_Array;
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
  // Rows from `first` into the count slots (new[] texts, null where there is
  // none); every other type does nothing. Always null.
  const char* list(int type, uint32_t first, uint32_t count, char** rows);
  // Titles of the transaction columns, null-terminated; null before the
  // first transaction listing.
  char* const* transaction_titles() const { return titles_; }

 private:
  // Signal values of one line; control signals 0 when asserted.
  struct Signals {
    uint32_t ad = 0, ad_hi = 0, cbe = 0xF, cbe_hi = 0xF;
    uint32_t frame = 1, irdy = 1, trdy = 1, devsel = 1, stop = 1;
    uint32_t sdone = 1, sbo = 1, req64 = 1, ack64 = 1;
  };
  // The value of a kind at a line; 0 when it cannot be read.
  uint32_t signal(int kind, uint32_t line);
  void forget_lines();
  bool gap_at(uint32_t line) { return signal(B_SIG_GAP, line) == 1; }
  uint32_t state_at(uint32_t line) { return signal(B_SIG_BSTATE, line); }
  // printf-formatted text appended to a field of the current row.
  void put(int field, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void report_rule(PciRule n);
  void reset_rules();
  void sample_signals(uint32_t line);
  MachineInput machine_input(uint32_t line, bool valid);
  // The first line at or before `line` from offset `from` back whose state
  // is in `wanted` (a bit per state); false when the search stops first.
  bool resync_line(uint32_t line, uint32_t from, uint32_t wanted, uint32_t* found, uint32_t* ended);
  void run_rules(uint32_t line, bool valid);
  bool machine_off(int machine) const;
  // Steps the machines first .. end - 1 of the mask (a bit per machine)
  // that are running.
  void step_machines(const MachineInput& in, bool now, uint32_t mask, int first, int end);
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
  // Formats the current row by the host's layout into a slot and frees it.
  void emit_row(const char* layout_key, char** slot);
  void new_row();
  void build_titles();

  ErrorClass error_;
  Hwclass* card_;
  Data_Container* cache_ = nullptr;
  Prop* host_;
  Fld_Array* row_ = nullptr;
  uint32_t bus_clock_ = 0;
  uint32_t lines_ = 0;
  int gap_mode_ = 0;
  uint32_t cache_line_ = 16;
  int machines_[kPciMachines] = {};
  uint8_t target_waits_ = 0, master_waits_ = 0;
  // The sampled line and the line before it.
  Signals now_, before_;
  uint32_t perr_ = 1;
  uint32_t state_ = 0, command_ = 0, no64_ = 1;
  bool gap_ = false, address_before_ = false, valid_ = false;
  int map_[255];
  char** titles_ = nullptr;
  // The values of the last lines read: the rules of one line read its
  // neighbours many times.
  struct DecodedLine {
    int64_t line = -1;
    uint64_t have[2] = {};  // a bit per kind
    uint32_t v[B_SIG_KINDS];
  };
  static constexpr uint32_t kKeptLines = 64;
  DecodedLine decoded_[kKeptLines];
};
