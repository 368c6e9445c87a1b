// The engine's transaction rows: one per transaction (address phase, waits
// and first data phase) and one per further data phase of a burst, with the
// burst addresses, the termination tag and the protocol rules re-checked
// over the lines each row covers.
#include <cstdio>

#include "hwlayer/bus_commands.h"
#include "trace/lister_rows.h"
#include "trace/pci/pci_lister.h"
#include "trace/pci/pci_texts.h"
#include "trace/row_text.h"

namespace {

constexpr const char* kBurstText = "- Burst -   ";
constexpr bool wait_state(uint32_t s) {
  return s == B_STATE_IDLE || s == B_STATE_DECODE || s == B_STATE_WAIT;
}
constexpr bool later_phase(uint32_t c) {
  return c == B_DPCLASS_LATER_READ || c == B_DPCLASS_LATER_WRITE;
}
constexpr bool first_phase(uint32_t c) {
  return c == B_DPCLASS_FIRST_READ || c == B_DPCLASS_FIRST_WRITE;
}
constexpr uint32_t kLinearOrder = 0, kWrapOrder = 2;
constexpr uint32_t kTerminationWithoutTag = 2;

}  // namespace

void PciLister::build_titles() {
  if (titles_) free_texts(titles_, kTitleSlots);
  delete[] titles_;
  titles_ = new char*[kTitleSlots]();
  for (int i = 0; i < kTransactionTitleCount; ++i) titles_[i] = copy_text(kTransactionTitles[i]);
}

uint32_t PciLister::waits_before(uint32_t line) {
  uint32_t waits = 0;
  while (line > 0 && wait_state(state_at(line - 1))) {
    const uint32_t s = state_at(--line);
    if (s == B_STATE_DECODE || s == B_STATE_WAIT) ++waits;
  }
  return waits;
}

void PciLister::masked_data(uint32_t line, bool wide) {
  const LineFields& l = decoded_.at(line);
  row_->append("D =", kTxDataText);
  if (wide) row_->close_piece(masked_hex(l.ad_hi, l.cbe_hi, row_->open_piece(9)) + 8, kTxData);
  row_->close_piece(masked_hex(l.ad, l.cbe, row_->open_piece(9)) + 8, kTxData);
}

void PciLister::transaction_rows(uint32_t first, uint32_t end, uint32_t trigger, char** rows) {
  build_titles();
  // The burst address and the place in the cache line for the wrap order.
  uint32_t address = 0, upper = 0, offset = 0, phases_left = 0;
  bool unknown = true;
  // Bytes a data line moves.
  auto width = [&](uint32_t line) {
    return decoded_.at(line).ack64() == 1 || decoded_.at(line).no64() ? 4u : 8u;
  };
  // An address phase starts the cache-line count; ACK64# comes later, so
  // the 64-bit-transfer-off flag alone gives the width.
  auto start_address = [&](uint32_t line, uint32_t ad) {
    address = ad;
    unknown = false;
    offset = ad & (cache_line_ - 1);
    phases_left = cache_line_ / (decoded_.at(line).no64() ? 4u : 8u);
  };
  // The scan over the waits after an address phase: the offset of the line
  // that ends it.
  auto scan = [&](uint32_t line, uint32_t r) {
    uint32_t waits = 0;
    for (; line + r < lines_; ++r) {
      const uint32_t s = state_at(line + r);
      if (!wait_state(s) || decoded_.at(line + r).term != 0) break;
      if (s != B_STATE_IDLE) ++waits;
    }
    if (line + r < lines_ && state_at(line + r) == B_STATE_DATA) {
      put_waits(kTxWaits, waits);
      masked_data(line + r, width(line + r) == 8);
    }
    if (line + r < lines_)
      termination_text(kTxTermination, decoded_.at(line + r).term, decoded_.at(line + r).dp_class);
    return r;
  };

  // The kept row waiting for its slot: the rule reports of the rows dropped
  // after it (waits, idle lines) go into it.
  DecodedRow* pending = nullptr;
  uint32_t pending_slot = 0, pending_errors = 0;
  // Its line number goes in when it is emitted: most rows are dropped.
  auto flush = [&] {
    if (!pending) return;
    row_ = pending;
    put_line_number(kTxLineNo, first + pending_slot, trigger);
    if (pending_errors) put(kTxErrorCount, "%u Protocol Error(s)", pending_errors);
    emit_row(&rows[pending_slot]);
    pending = nullptr;
  };

  uint32_t line = first;
  bool first_row = true;
  while (line < end) {
    if (first_row) {
      // Start at the transaction that covers the first line.
      for (uint32_t s = state_at(line); line > 0 && s != 0 && !gap_at(line) && s != B_STATE_ADDR &&
                                        s != B_STATE_IDLE && s != B_STATE_DAC_LO;
           s = state_at(line))
        --line;
      first_row = false;
    }
    const uint32_t row_first = line;
    const bool listed = row_first >= first;
    new_row(pending);
    uint32_t r = 1;
    bool kept = false;
    const uint32_t state = state_at(line);
    const uint32_t phase = decoded_.at(line).dp_class;
    if (gap_at(line) && gap_mode_) {
      address = signal(B_SIG_GAPADDR_LO, line);
      upper = signal(B_SIG_GAPADDR_HI, line);
      unknown = false;
      reset_rules();
      const uint32_t next = line + 1;
      if (next < lines_ && state_at(next) == B_STATE_DATA && !gap_at(next)) {
        const uint32_t c = decoded_.at(next).dp_class;
        const unsigned long clocks = signal(B_SIG_GAPCLOCKS, line);
        if (later_phase(c)) {
          put(kTxGapText, "GAP of %10lu clocks including burst(s)?", clocks);
          kept = true;
        } else if (first_phase(c)) {
          put(kTxGapText, "GAP of %10lu clocks including address phase?", clocks);
          kept = true;
        }
      }
    } else if (state == B_STATE_OUT_OF_SYNC) {
      row_->append("Inverse Assembler out of sync", kTxCommands);
      unknown = true;
      kept = true;
    } else if (state == B_STATE_DAC_LO) {
      start_address(line, decoded_.at(line).ad);
      const bool last = line + 1 >= lines_;
      if (listed) {
        if (last) {
          row_->append(kPciCommands[kDualAddressCommand].lister, kTxCommands);
        } else if (!gap_at(line + 1)) {
          const uint32_t command = decoded_.at(line + 1).command;
          if (const char* name = pci_command_name(command)) {
            row_->append(name, kTxCommands);
          } else {
            put(kTxCommands, "Reserved %-3x", static_cast<unsigned>(decoded_.at(line + 1).cbe));
          }
        }
        row_->append("A =", kTxAddrText);
      }
      if (last) {
        if (listed) put(kTxAddress, "??? %08lx", static_cast<unsigned long>(address));
      } else {
        upper = decoded_.at(line + 1).ad;
        if (listed) put_hex(kTxAddress, upper, address);
        r = scan(line, 2);
      }
      kept = true;
    } else if (state == B_STATE_ADDR) {
      const uint32_t ad = decoded_.at(line).ad;
      start_address(line, ad);
      if (listed) {
        const uint32_t command = decoded_.at(line).command;
        if (command != kDualAddressCommand) {
          if (const char* name = pci_command_name(command)) {
            row_->append(name, kTxCommands);
          } else {
            put(kTxCommands, "Reserved %-3x", static_cast<unsigned>(decoded_.at(line).cbe));
          }
          if (command >= 2) {
            row_->append("A =", kTxAddrText);
            put_hex(kTxAddress, ad);
          }
        }
      }
      r = scan(line, 1);
      kept = true;
    } else if (state == B_STATE_WAIT && later_phase(phase) && decoded_.at(line).term != 0) {
      // A later phase that ends without data; plain wait lines belong to
      // the data phase they precede.
      row_->append("A =", kTxAddrText);
      if (unknown) {
        row_->append("???", kTxAddress);
        row_->append(kBurstText, kTxCommands);
      } else if (decoded_.at(line).burst == kLinearOrder) {
        address += width(line);
        put_hex(kTxAddress, address);
        row_->append(kBurstText, kTxCommands);
      }
      termination_text(kTxTermination, decoded_.at(line).term, phase);
      kept = true;
    } else if (state == B_STATE_DATA && later_phase(phase)) {
      const uint32_t w = width(line);
      if (listed) {
        put_waits(kTxWaits, waits_before(line));
        if (gap_at(line)) row_->append("GAP", kTxWaits);
        masked_data(line, w == 8);
        row_->append("A =", kTxAddrText);
        kept = true;
      }
      const bool carry = decoded_.at(line).carry() != 0;
      const uint32_t order = decoded_.at(line).burst;
      if (unknown) {
        if (listed) row_->append("???", kTxAddress);
      } else {
        if (carry || order == kLinearOrder) {
          const uint64_t next = ((uint64_t{upper} << 32) | address) + w;
          address = static_cast<uint32_t>(next);
          if (carry) upper = static_cast<uint32_t>(next >> 32);
        } else if (order == kWrapOrder) {
          --phases_left;
          offset += w;
          address = (address & ~(cache_line_ - 1)) + (offset & (cache_line_ - 1));
          if (phases_left == 0) {
            phases_left = cache_line_ / w;
            address += cache_line_;
          }
        }
        if (listed && carry) put_hex(kTxAddress, upper);
        if (listed) put_hex(kTxAddress, address);
      }
      if (listed) row_->append(kBurstText, kTxCommands);
      const uint32_t code = decoded_.at(line).term;
      unknown = true;
      if (const char* t = pci_termination_name(code, false)) {
        if (listed) row_->append(t, kTxTermination);
      } else if (code != kTerminationWithoutTag) {
        unknown = false;
      }
    }

    DecodedRow* current = row_;
    row_ = nullptr;
    if (listed) {
      if (kept) {
        flush();
        pending = current;
        pending_slot = row_first - first;
        pending_errors = 0;
        current = nullptr;
      }
      // The lines of a kept row and of the rows dropped after it are
      // checked in one run.
      if (pending) {
        row_ = pending;
        if (kept) reset_rules();
        for (uint32_t at = line; at < line + r && at < lines_; ++at) {
          const LineFields& l = decoded_.at(at);
          if (l.state == 0 || (gap_mode_ && l.gap())) {
            reset_rules();
            continue;
          }
          if (l.prot_err()) ++pending_errors;
          check_rules(at);
        }
        row_ = nullptr;
      }
    }
    line += r;
  }
  flush();
}
