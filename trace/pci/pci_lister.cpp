// The engine's signal map, the common start of a listing, the bus-cycle
// rows and the row output by the host's column layouts.
#include "trace/pci/pci_lister.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "hwlayer/bus_commands.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "trace/lister_columns.h"
#include "trace/lister_rows.h"
#include "trace/pci/pci_texts.h"
#include "trace/pci/trace_cache.h"
#include "trace/row_text.h"

namespace {

// The kinds the engine maps, in the order it looks for them.
// clang-format off
constexpr int kWantedKinds[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    B_SIG_BUSCMD, B_SIG_TERM, B_SIG_CARRY, B_SIG_BURST, B_SIG_NO64, B_SIG_DPCLASS,
    B_SIG_GAP, B_SIG_GAPCLOCKS, B_SIG_GAPADDR_LO, B_SIG_GAPADDR_HI};
// clang-format on

}  // namespace

// The card and the host are borrowed, not freed here. A map entry of -1 means the trace has no
// label of that kind, and until attach gives a cache, list leaves its slots null.
PciLister::PciLister(Hwclass* card, Prop* host) : card_(card), host_(host) {
  std::fill(std::begin(map_), std::end(map_), -1);
  reset_rules();
}

PciLister::~PciLister() {
  if (titles_) free_texts(titles_, kTitleSlots);
  delete[] titles_;
}

// The map and views of the trace before are dropped first, since a label index holds for one
// trace. The first failing call ends the mapping and its text is returned.
const char* PciLister::attach(Data_Container* cache) {
  cache_ = cache;
  std::fill(std::begin(map_), std::end(map_), -1);
  std::fill(std::begin(views_), std::end(views_), LabelView());
  uint32_t width = 32;
  error_ = cache_->bus_info(&width, &bus_clock_);
  if (error_.Error()) return error_.ErrStr();
  const vx_generic_infotype* info = nullptr;
  error_ = card_->DynamicDataGet(VX_PARAM_TRACE, &info, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_.ErrStr();
  const uint32_t labels = info ? info->count : 0;
  // The first label whose propid is the kind ends the search. A kind without one keeps -1 and an
  // empty view.
  for (int kind : kWantedKinds) {
    for (uint32_t i = 0; i < labels; ++i) {
      const vx_generic_infotype* g = nullptr;
      const vx_param_infotype* p = nullptr;
      error_ = card_->DynamicDataGet(VX_PARAM_TRACE, &g, i, VX_INDEX_SEARCH, &p);
      if (error_.Error()) return error_.ErrStr();
      if (p && static_cast<int>(p->propid) == kind) {
        map_[kind] = static_cast<int>(i);
        views_[kind] = cache_->view(map_[kind]);
        break;
      }
    }
  }
  decoded_.attach(cache_, map_);
  return nullptr;
}

// Reads by label index instead of through the line's words. No cache, an unmapped kind and a
// failed read all give 0, which a caller cannot tell from a real 0. The kind is not range-checked
// here; signal does that.
uint32_t PciLister::signal_past(int kind, uint32_t line) {
  uint32_t v = 0;
  return cache_ && map_[kind] >= 0 && cache_->read(map_[kind], line, &v) == 0 ? v : 0;
}

// Formats in place: open_piece gives the room and close_piece takes the end of the text. There
// must be a current row. A null or empty format adds no piece.
void PciLister::put(int field, const char* format, ...) {
  if (!format || !*format) return;
  constexpr size_t kRoom = 256;
  char* text = row_->open_piece(kRoom);
  va_list args;
  va_start(args, format);
  const int length = row_text::format(text, kRoom, format, args);
  va_end(args);
  row_->close_piece(text + length, field);
}

// The first spare is used unless it is the row kept. A row held over from an earlier line must be
// passed as kept, or its text may be cleared here.
void PciLister::new_row(const DecodedRow* kept) {
  row_ = &spare_rows_[&spare_rows_[0] == kept ? 1 : 0];
  row_->clear();
}

void PciLister::put_hex(int field, uint32_t value) {
  char* text = row_->open_piece(8);
  row_->close_piece(row_text::hex(text, value, 8), field);
}

// The 17 characters are two words of eight digits and the space between them.
void PciLister::put_hex(int field, uint32_t upper, uint32_t lower) {
  char* at = row_text::hex(row_->open_piece(17), upper, 8);
  *at++ = ' ';
  row_->close_piece(row_text::hex(at, lower, 8), field);
}

void PciLister::put_line_number(int field, uint32_t line, uint32_t trigger) {
  char* at = row_text::signed_number(row_->open_piece(24), static_cast<int64_t>(line) - trigger, 5);
  *at++ = ':';
  row_->close_piece(at, field);
}

// sizeof counts the terminating null, hence the -1; 20 more characters are ample for a 32-bit
// number, which has at most 10 digits.
void PciLister::put_waits(int field, uint32_t waits) {
  static constexpr char kWaitText[] = "WAIT = ";
  char* at = row_->open_piece(sizeof kWaitText - 1 + 20);
  std::memcpy(at, kWaitText, sizeof kWaitText - 1);
  row_->close_piece(row_text::unsigned_number(at + sizeof kWaitText - 1, waits), field);
}

// An unknown type returns with the slots untouched. Otherwise all the slots asked for are nulled
// before count is cut: with 100 lines, first 90 and count 20, ten rows are made and the last ten
// slots stay null.
const char* PciLister::list(int type, uint32_t first, uint32_t count, char** rows) {
  if (type != kBusCycleLister && type != kTransactionLister) return nullptr;
  for (uint32_t i = 0; i < count; ++i) rows[i] = nullptr;
  if (!cache_) return nullptr;
  uint32_t trigger = 0;
  cache_->trigger_figures(&trigger, &lines_, nullptr);
  gap_mode_ = cache_->gap_mode();
  // Lines past the trace get no row.
  count = first < lines_ ? std::min(count, lines_ - first) : 0;
  cache_line_ = 16;
  forget_lines();
  std::fill(std::begin(rule_texts_), std::end(rule_texts_), nullptr);
  reset_rules();
  read_layout(type == kTransactionLister ? "transaction_columns" : "bus_cycle_columns");
  // The time of one clock, the same on every line.
  new_row();
  // time_text writes to the current row, so a scratch row carries the text to clock_text_, which
  // bus_cycle_row then copies instead of formatting the same figure on every line.
  time_text(kLineNo, 1);
  clock_text_ = row_->text(kLineNo);
  row_ = nullptr;
  if (type == kTransactionLister) {
    transaction_rows(first, first + count, trigger, rows);
  } else {
    for (uint32_t line = first; line < first + count; ++line) {
      bus_cycle_row(line, trigger);
      emit_row(&rows[line - first]);
    }
  }
  row_texts_.publish();
  return nullptr;
}

// Takes bus_clock_ in hertz and works in nanoseconds: at 33000000, one clock is 30.3ns and 1000
// clocks are 30.3us. A clock of 0, or a time of 1000 seconds or more, adds no text.
void PciLister::time_text(int field, double clocks) {
  if (bus_clock_ == 0) return;
  const double t = clocks * 1e9 / bus_clock_;
  if (t < 1e3) {
    put(field, "%6.1fns", t);
  } else if (t < 1e6) {
    put(field, "%6.1fus", t / 1e3);
  } else if (t < 1e9) {
    put(field, "%6.1fms", t / 1e6);
  } else if (t < 1e12) {
    put(field, "%6.1fs", t / 1e9);
  }
}

void PciLister::termination_text(int field, uint32_t code, uint32_t phase_class) {
  const bool first_phase =
      phase_class == B_DPCLASS_FIRST_READ || phase_class == B_DPCLASS_FIRST_WRITE;
  if (const char* t = pci_termination_name(code, first_phase)) row_->append(t, field);
}

// These bus signals are active low, so a value of 0 means asserted and gets the name written.
void PciLister::sideband_text(uint32_t line) {
  const LineFields& l = decoded_.at(line);
  if (l.gap()) row_->append("GAP", kMisc);
  struct Sideband {
    LineFlag flag;
    const char* text;
  };
  static constexpr Sideband kSidebands[] = {
      {kReq64Flag, "REQ64#"}, {kAck64Flag, "ACK64#"}, {kReqFlag, "REQ#"},  {kGntFlag, "GNT#"},
      {kLockFlag, "LOCK#"},   {kSerrFlag, "SERR#"},   {kPerrFlag, "PERR#"}};
  for (const Sideband& s : kSidebands)
    if (l.flag(s.flag) == 0) row_->append(s.text, kSignals);
  if (l.prot_err()) row_->append("Protocol Error", kRulesA);
  // STANDBY takes precedence: sbo is looked at only when sdone is not 0.
  if (l.sdone() == 0) {
    row_->append("STANDBY", kCache);
  } else if (l.sbo() == 0) {
    row_->append("HITM", kCache);
  }
  static constexpr const char* kInterruptNames[] = {"INTA#", "INTB#", "INTC#", "INTD#"};
  for (int n = 0; n < 4; ++n)
    if (l.interrupt(n) == 0) row_->append(kInterruptNames[n], kInterrupts);
}

// A null name tells bus_cycle_row to write the reserved text with the command bits instead.
bool PciLister::command_text(uint32_t command) {
  const char* name = pci_command_name(command);
  if (name) row_->append(name, kCommands);
  return name != nullptr;
}

void PciLister::bus_cycle_row(uint32_t line, uint32_t trigger) {
  new_row();
  put_line_number(kLineNo, line, trigger);
  // A copy: the rule checks read other lines.
  const LineFields l = decoded_.at(line);
  // In gap mode such a line stands for a stretch of clocks, so its row has just the length and the
  // time of the gap. The rules are reset because the machines cannot follow the bus across it.
  if (l.gap() && gap_mode_) {
    const uint32_t clocks = signal(B_SIG_GAPCLOCKS, line);
    put(kMisc, "GAP of %10lu clocks", static_cast<unsigned long>(clocks));
    time_text(kLineNo, clocks);
    reset_rules();
    return;
  }
  // Without gap mode the length is not known, but the rest of the row is still formatted.
  if (l.gap()) {
    row_->append(" ? ? ?s ", kLineNo);
  } else {
    row_->append(clock_text_.data(), clock_text_.size(), kLineNo);
  }
  if (l.flag(kMarker1Flag) || l.flag(kMarker0Flag)) row_->append("*", kActive);
  const uint32_t state = l.state;
  // A line of state 0 is not checked; it resets the rules, so no machine carries its state over
  // it.
  if (state != 0) {
    check_rules(line);
  } else {
    reset_rules();
  }
  sideband_text(line);
  const uint32_t ad = l.ad;
  switch (state) {
    case B_STATE_OUT_OF_SYNC:
      row_->append("Inverse Assembler out of sync", kIdle);
      break;
    case B_STATE_IDLE:
      row_->append("IDLE", kIdle);
      break;
    case B_STATE_DAC_LO:
      row_->append(kPciCommands[kDualAddressCommand].lister, kCommands);
      row_->append("LO-A =", kAdText);
      put_hex(kAddress, ad);
      break;
    case B_STATE_DAC_HI:
    case B_STATE_ADDR: {
      if (state == B_STATE_DAC_HI) row_->append("HI", kAdText);
      const uint32_t command = l.command;
      if (command == kDualAddressCommand) break;
      if (!command_text(command)) put(kCommands, "Reserved %-3x", static_cast<unsigned>(l.cbe));
      // Commands 0 and 1, interrupt acknowledge and special cycle, carry no meaningful address.
      if (command >= 2) {
        row_->append("A =", kAdText);
        put_hex(kAddress, ad);
      }
      // Configuration read and write: bits 7 to 2 of the address are the register and bits 1 to 0
      // the type. An address of 00000911 gives REG = 04 and TYPE = 1.
      if (command == 10 || command == 11) {
        put(kMisc, "REG = %02lx  TYPE = %1lx", static_cast<unsigned long>((ad >> 2) & 0x3F),
            static_cast<unsigned long>(ad & 3));
        if (l.flag(kIdselFlag)) row_->append("IDSEL", kSignals);
      }
      break;
    }
    case B_STATE_DECODE:
      if (l.devsel() == 1)
        row_->append(l.irdy() == 1 ? "WAIT (no DEVSEL#, no IRDY#)" : "WAIT (no DEVSEL#)", kWaits);
      break;
    case B_STATE_WAIT: {
      const bool irdy = l.irdy() == 1, trdy = l.trdy() == 1;
      if (irdy && trdy) {
        row_->append("WAIT (no IRDY#, no TRDY#)", kWaits);
      } else if (irdy) {
        row_->append("WAIT (no IRDY#)", kWaits);
      } else if (trdy) {
        row_->append("WAIT (no TRDY#)", kWaits);
      }
      break;
    }
    case B_STATE_DATA: {
      row_->append("D =", kAdText);
      row_->append("BE =", kBeText);
      // With ACK64# deasserted, or no64 set, just the lower word took part in the transfer;
      // otherwise both words are shown, the upper one first.
      if (l.ack64() == 1 || l.no64()) {
        put_hex(kData, ad);
        row_->append(bit_string(l.cbe, 4), kByteEnables);
        row_->append(ascii_word(ad), kAsciiData);
      } else {
        put_hex(kData, l.ad_hi, ad);
        put(kByteEnables, "%s %s", bit_string(l.cbe_hi, 4), bit_string(l.cbe, 4));
        row_->append(ascii_words(l.ad_hi, ad), kAsciiData);
      }
      break;
    }
    default:
      break;
  }
  termination_text(kTermination, l.term, l.dp_class);
}

// The defaults are set before the host's text is read, so nothing of the layout of the listing
// before remains.
void PciLister::read_layout(const char* layout_key) {
  std::fill(std::begin(flags_), std::end(flags_), kColumnShown | kColumnUnplaced);
  std::fill(std::begin(positions_), std::end(positions_), 0);
  std::fill(std::begin(widths_), std::end(widths_), 0);
  str2column(host_ ? host_->get(layout_key) : nullptr, flags_, positions_, widths_, kLayoutEntries);
  layout_ = ColumnLayout(flags_, widths_, kLayoutEntries);
  // One shown column that is fixed or has a width is enough to make the layout not plain; a hidden
  // column's width does not count.
  plain_layout_ = true;
  for (int i = 0; i < kRowFields; ++i)
    if ((flags_[i] & kColumnShown) && ((flags_[i] & kColumnFixed) || widths_[i] > 0))
      plain_layout_ = false;
}

// A text already in the slot is erased before the new one takes its place. Afterwards there is no
// current row, so new_row must come before the next append.
void PciLister::emit_row(char** slot) {
  if (*slot) RowBlocks::erase(slot, 1);
  *slot = row_->display_line(layout_, plain_layout_, layout_row_, row_texts_);
  row_ = nullptr;
}
