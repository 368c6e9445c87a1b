// Preparation, line reading, text helpers and the bus-cycle lister.
#include "trace/xlister.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "hwlayer/bus_commands.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/vx_trace.h"
#include "trace/row_text.h"
#include "trace/trace_cache.h"

namespace {

// Turns captured PCI-X trace lines into text rows. prepare() binds a trace and maps label codes to
// table positions; read() then calls refresh() and hands single lines to bus_cycle_line() or the
// whole range to transactions(). Values pass through one cursor and one record: cursor_ is set
// first, read_line() fills v_, and the text routines use v_ or ask label() for a single value.
// Text collects in the one row that new_row() empties and emit() copies out, so a row must be
// emitted before the next is begun.
constexpr int kXlisterFields = 35;
constexpr const char* kPciMode = "Cannot use this lister in PCI mode";

// The label codes the engine reads.
constexpr int kCodes[] = {1,  0,  3,  2,  20, 21, 4,  5,  6,  7,  9,  8,  13, 10, 11, 22, 14,
                          23, 25, 24, 16, 17, 18, 19, 30, 35, 36, 33, 34, 40, 32, 50, 51, 52};

// The codes of a line's values.
constexpr int kLineCodes[] = {VX_SIG_AD32,     VX_SIG_AD64,        VX_SIG_AD32_2,  VX_SIG_AD64_2,
                              VX_SIG_CBE3_0,   VX_SIG_CBE7_4,      VX_SIG_FRAME,   VX_SIG_IRDY,
                              VX_SIG_TRDY,     VX_SIG_DEVSEL,      VX_SIG_REQ64,   VX_SIG_INTA,
                              VX_SIG_INTB,     VX_SIG_INTC,        VX_SIG_INTD,    VX_SIG_bstate,
                              VX_SIG_xact_cmd, VX_SIG_xact_tran64, VX_SIG_proterr, VX_SIG_term};

// Indexed by the three-bit termination code, so the table must keep eight entries. Codes 0 and 7
// have no text, and shows_termination() keeps them off the rows.
constexpr const char* kTerminations[8] = {"",
                                          "MASTER ABORT",
                                          "SPLIT RESPONSE",
                                          "TARGET ABORT",
                                          "DISCONNECT SINGLE DATA PHASE",
                                          "RETRY",
                                          "DISCONNECT AT NEXT ADB",
                                          ""};
constexpr const char* kCompletions[4] = {"Normal completion of READ", "Normal completion of WRITE",
                                         "", "Error completion"};

}  // namespace

XLister::XLister(Hwclass* card, Prop* host) : host_(host), card_(card) {}

XLister::~XLister() = default;

const char* XLister::command_name(uint32_t command) { return kPcixCommands[command & 0xF].lister; }
const char* XLister::termination_name(uint32_t code) { return kTerminations[code & 0x7]; }
const char* XLister::completion_name(uint32_t type) { return kCompletions[type & 0x3]; }

// Flips between two static buffers, so two results can stand side by side, while a third call
// overwrites the first. n is held to 0 to 32 because a buffer has room for 32 digits and the null.
// Value 5 with n 4 gives "0101"; n 0 gives an empty text.
const char* XLister::bits_text(uint32_t value, int n) {
  static char buffers[2][33];
  static int turn = 0;
  char* b = buffers[turn];
  turn ^= 1;
  if (n < 0) n = 0;
  if (n > 32) n = 32;
  for (int i = 0; i < n; ++i) b[i] = (value >> (n - 1 - i)) & 1 ? '1' : '0';
  b[n] = '\0';
  return b;
}

// A single static buffer holds the result, so a caller must use it before the next call. Two
// digits belong to each byte, the highest byte first: value 0x12345678 with mask 8 gives
// "xx345678", with mask 1 "123456xx".
const char* XLister::data_text(uint32_t value, int mask) {
  static char b[9];
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    const int byte = 3 - i / 2;
    b[i] = (mask >> byte) & 1 ? 'x' : kHex[(value >> (28 - 4 * i)) & 0xF];
  }
  b[8] = '\0';
  return b;
}

const char* XLister::prepare(Data_Container* cache) {
  cache_ = cache;
  // Start with every code absent, so that positions from an earlier trace cannot remain after an
  // early return.
  map_.assign(256, -1);
  error_ = bus_info_error();
  if (error_.Error()) return error_.ErrStr();
  const vx_generic_infotype* header = nullptr;
  error_ = card_->DynamicDataGet(VX_PARAM_TRACE, &header, 0, VX_INDEX_SEARCH, nullptr);
  if (error_.Error()) return error_.ErrStr();
  for (uint32_t i = 0; header && i < header->count; ++i) {
    const vx_generic_infotype* g = nullptr;
    const vx_param_infotype* d = nullptr;
    error_ = card_->DynamicDataGet(VX_PARAM_TRACE, &g, i, VX_INDEX_SEARCH, &d);
    if (error_.Error()) return error_.ErrStr();
    for (int code : kCodes) {
      // The first entry with a given propid keeps the code; later duplicates are passed over. Only
      // codes in kCodes get a position, so a new label must be added there before label() can read
      // it.
      if (d && static_cast<int>(d->propid) == code && map_[code] < 0)
        map_[code] = static_cast<int>(i);
    }
  }
  return nullptr;
}

ErrorClass XLister::bus_info_error() {
  return cache_ ? cache_->bus_info(&bus_width_, &bus_speed_, &pcix_mode_) : ErrorClass();
}

// Must run in each request before label() or read_line(), since the views and presence flags
// belong to the current trace. Needs cache_ set, which read() and split_search() check first.
void XLister::refresh() {
  cache_->trace_figures(&trigger_, &lines_, &trigger_flags_);
  // The views of this trace's line width.
  for (int code : kCodes) {
    // A missing label has position -1 and its view is not used: present_ makes label() and
    // read_line() answer 0 instead.
    present_[code] = map_[code] >= 0;
    cache_->view(map_[code], &views_[code]);
  }
  line_labels_ = false;
  for (int code : kLineCodes) line_labels_ = line_labels_ || present_[code];
  gap_mode_ = cache_->gap_mode();
  mode2_ = card_->HwIsMode2();
  qdr_ = card_->HwIsQDR();
  const char* suppress = host_ ? host_->get("XLister.SuppressTransfers") : nullptr;
  suppress_transfers_ = suppress && strcasecmp(suppress, "TRUE") == 0;
}

// Fetches the line's words for one value, for callers that need just the phase or the gap flag. A
// 0 can be a real value or an absent label.
uint32_t XLister::label(int code) {
  if (code < 0 || code >= kViewCodes || !present_[code]) return 0;
  const uint32_t* words = cache_->line_words(cursor_);
  return words ? views_[code].of(words) : 0;
}

// The line's words once; a label the trace lacks reads 0 without a read.
void XLister::read_line() {
  const uint32_t* words = line_labels_ ? cache_->line_words(cursor_) : nullptr;
  const auto get = [&](int code) { return words && present_[code] ? views_[code].of(words) : 0; };
  v_.ad = get(VX_SIG_AD32);
  v_.ad64 = get(VX_SIG_AD64);
  v_.ad32_2 = get(VX_SIG_AD32_2);
  v_.ad64_2 = get(VX_SIG_AD64_2);
  v_.be_lo = get(VX_SIG_CBE3_0);
  v_.be_hi = get(VX_SIG_CBE7_4);
  v_.frame = get(VX_SIG_FRAME);
  v_.irdy = get(VX_SIG_IRDY);
  v_.trdy = get(VX_SIG_TRDY);
  v_.devsel = get(VX_SIG_DEVSEL);
  v_.req64 = get(VX_SIG_REQ64);
  v_.inta = get(VX_SIG_INTA);
  v_.intb = get(VX_SIG_INTB);
  v_.intc = get(VX_SIG_INTC);
  v_.intd = get(VX_SIG_INTD);
  v_.phase = get(VX_SIG_bstate);
  v_.command = get(VX_SIG_xact_cmd);
  v_.tran64 = get(VX_SIG_xact_tran64);
  v_.proterr = get(VX_SIG_proterr);
  v_.term = get(VX_SIG_term);
}

void XLister::read_gap() {
  v_.gap = label(VX_SIG_gap);
  v_.gap_length = label(VX_SIG_gap_count);
  v_.gap_address = label(VX_SIG_addr_phase_occ);
}

// One row, emptied for each line.
void XLister::new_row() {
  if (!table_) {
    table_ = std::make_unique<Lister_Table>(1);
    table_->set_row(0, new Fld_Array(kXlisterFields));
  }
  row_ = table_->row(0);
  row_->clear();
}

// Adds to the end of the field, so a field can be built by several calls, whose order then
// matters. A null or empty format adds nothing.
void XLister::append_field(int field, const char* format, ...) {
  if (!format || !*format) return;
  // A text without conversions as it is.
  if (!std::strchr(format, '%')) {
    row_->append(format, field);
    return;
  }
  char text[1024];
  va_list args;
  va_start(args, format);
  const int length = row_text::format(text, sizeof text, format, args);
  va_end(args);
  row_->append(text, static_cast<size_t>(length), field);
}

void XLister::append_hex(int field, uint32_t value) {
  char text[8];
  row_->append(text, static_cast<size_t>(row_text::hex(text, value, 8) - text), field);
}

void XLister::append_line_number(int field, uint32_t line) {
  char text[16];
  char* end = row_text::signed_number(text, static_cast<int32_t>(line - trigger_), 5);
  *end++ = ':';
  row_->append(text, static_cast<size_t>(end - text), field);
}

void XLister::append_after(int field, const char* lead, const char* text) {
  char joined[1024];
  const size_t a = std::strlen(lead);
  const size_t b = std::min(std::strlen(text), sizeof joined - a);
  std::memcpy(joined, lead, a);
  std::memcpy(joined + a, text, b);
  row_->append(joined, a + b, field);
}

// Stores a new[] copy of the row that the owner of the array must free. The old entry is deleted
// first, so it must be null or a new[] text; read() clears the rows for this reason.
void XLister::emit(char** rows, uint32_t index) {
  line_.clear();
  row_->pure_into(line_);
  delete[] rows[index];
  rows[index] = new char[line_.size() + 1];
  std::memcpy(rows[index], line_.c_str(), line_.size() + 1);
}

// Code 4, the single data phase disconnect, is shown just for commands 7, 12, 14 and 15; codes 1,
// 2, 3, 5 and 6 are shown for every command.
bool XLister::shows_termination(uint32_t term, uint32_t command) const {
  if (term == 0 || term == 7) return false;
  return term != 4 || command == 7 || command == 12 || command == 14 || command == 15;
}

// Bits 1:0 hold the configuration type and are cut off. In mode 2 bits 27:24 extend the number to
// twelve bits: ad 0x03000048 gives 0x348, otherwise 0x48.
uint32_t XLister::config_register(uint32_t ad) const {
  return mode2_ ? (((ad >> 24) & 0xF) << 8) + (ad & 0xFC) : ad & 0xFC;
}

const char* XLister::read(int type, uint32_t first, uint32_t count, char** rows) {
  if (!cache_ || pcix_mode_ == 0) return kPciMode;
  refresh();
  // Cleared before the returns below, so that the caller finds null wherever no text was written.
  // The mode error above leaves the rows untouched.
  for (uint32_t i = 0; i < count; ++i) rows[i] = nullptr;
  // A first line past the end gives no lines.
  if (first >= lines_) return nullptr;
  // Written as a difference because first + count could overflow. With 100 lines, first 90 and
  // count 20 leave 10.
  if (count > lines_ - first) count = lines_ - first;
  if (count == 0) return nullptr;
  // Failed line fetches show up in a counter, not in the row routines. A changed count after the
  // loop means some line could not be had, so the rows are freed and the error text is answered.
  const uint32_t failures = cache_->upload_failures();
  if (type == kBusCycleLister) {
    for (uint32_t line = first; line < first + count; ++line) {
      bus_cycle_line(line);
      emit(rows, line - first);
    }
  } else {
    transactions(first, first + count - 1, rows);
  }
  // Rows built from lines the card did not give are no rows.
  if (cache_->upload_failures() == failures) return nullptr;
  free_texts(rows, count);
  return cache_->upload_error();
}

// ---- bus-cycle lister ----

void XLister::bus_cycle_line(uint32_t line) {
  cursor_ = line;
  new_row();
  append_line_number(0, line);
  // A gap is tested first because the phase and signal labels are not interpreted on such a line;
  // the row ends with the gap text.
  if (label(VX_SIG_gap)) {
    read_gap();
    append_field(18, "GAP of %u\\d line(s)", v_.gap_length ? v_.gap_length : 0xFFFFFFFFu);
    if (v_.gap_address) append_field(18, "  (Address phase occured)");
    return;
  }
  const uint32_t phase = label(VX_SIG_bstate);
  if (phase == 0) {
    append_field(14, "<Inverse Assembler out of sync>");
    return;
  }
  if (phase > 11) return;
  read_line();
  if (v_.proterr) append_field(20, "Protocol Error");
  if (v_.inta == 0) append_field(17, "INTA#");
  if (v_.intb == 0) append_field(17, "INTB#");
  if (v_.intc == 0) append_field(17, "INTC#");
  if (v_.intd == 0) append_field(17, "INTD#");
  phase_texts();
  if (shows_termination(v_.term, v_.command)) append_field(19, "  -%s", termination_name(v_.term));
}

void XLister::phase_texts() {
  const uint32_t ad = v_.ad, cmd = v_.command;
  // Address and attribute phases are decoded with the same layout: ad 0x00021A00 gives bus 2,
  // device 3, function 2.
  const uint32_t bus = (ad >> 16) & 0xFF, dev = (ad >> 11) & 0x1F, fn = (ad >> 8) & 0x7;
  switch (v_.phase) {
    case 1:
      append_field(14, "<IDLE>");
      break;
    case 6:
      append_field(14, "<Response>");
      break;
    case 9:
      append_field(14, "<Recover>");
      break;
    case 11:
      append_field(14, "<TERM>");
      break;
    case 2:
      append_field(1, "Dual Addr Cycle");
      append_field(2, "LO Addr =");
      append_field(3, "%08x", ad);
      break;
    case 3:
    case 4:
      if (v_.phase == 4) append_field(2, "HI");
      append_field(1, "* %s", command_name(cmd));
      // Commands 0, 1 and 4 show no address, while 10, 11 and 12 have their own decoding of the
      // address word below.
      if (cmd != 0 && cmd != 1 && cmd != 4 && cmd != 10 && cmd != 11 && cmd != 12) {
        append_field(2, "Addr =");
        append_field(3, "%08x", ad);
        if (cmd == 5 && v_.phase == 3) {
          append_field(9, "%s %s Compl = (%x,%x,%x)", (ad >> 31) & 1 ? "RT" : "  ",
                       (ad >> 30) & 1 ? "SD" : "  ", bus, dev, fn);
        }
      }
      if (cmd == 10 || cmd == 11) {
        append_field(9, mode2_ ? "REG = %03x  TYPE = %1x" : "REG = %02x  TYPE = %1x",
                     config_register(ad), ad & 0x3);
        if ((ad & 0x3) == 1) append_field(9, "Bus%x", bus);
        append_field(9, "Device%x Func%x ", dev, fn);
        if (label(VX_SIG_IDSEL)) append_field(16, "IDSEL");
      }
      if (cmd == 12) {
        if (ad & 0x7F) {
          append_field(2, "Lower Addr =");
          append_field(3, "%02x", ad & 0x7F);
        }
        append_field(8, "   (Req = ");
        append_field(9, "(%x,%x,%x)", bus, dev, fn);
        append_field(10, "Tag = %x  ", (ad >> 24) & 0x1F);
      }
      if (v_.req64 == 0) append_field(16, "REQ64#");
      break;
    case 5: {
      append_field(9, "(%x,%x,%x) ", bus, dev, fn);
      const uint32_t type = (ad >> 29) & 0x3;
      if (cmd == 12) {
        append_field(8, "Compl =");
        append_field(18, "(%s)", completion_name(type));
      } else {
        append_field(8, "Req =");
        append_field(10, "Tag = %x  ", (ad >> 24) & 0x1F);
      }
      const bool counted = cmd == 7 || cmd == 14 || cmd == 15 || cmd == 8 || cmd == 9 || cmd == 5 ||
                           (cmd == 12 && type == 0);
      if (counted) {
        // The count has twelve bits, the upper four from the C/BE lines: be_lo 2 and a low ad byte
        // of 0x10 give 0x210. A count of 0 stands for 4096.
        const uint32_t bc = (v_.be_lo << 8) + (ad & 0xFF);
        append_field(12, "BC = %x", bc ? bc : 0x1000);
      } else if (cmd != 4 && cmd != 12) {
        append_field(7, "BE = %s", bits_text(v_.be_lo, 4));
      }
      break;
    }
    case 7:
      append_field(14, "<WAIT>");
      // These signals are active low, so a nonzero value means not asserted. The tests run from
      // three signals down to one, since a single-signal test placed earlier would hide the
      // combinations.
      if (v_.irdy && v_.devsel && v_.trdy) {
        append_field(15, "(no IRDY#, no DEVSEL#, no TRDY#)");
      } else if (v_.irdy && v_.devsel) {
        append_field(15, "(no IRDY#, no DEVSEL#)");
      } else if (v_.irdy && v_.trdy) {
        append_field(15, "(no IRDY#, no TRDY#)");
      } else if (v_.irdy) {
        append_field(15, "(no IRDY#)");
      } else if (v_.devsel && v_.trdy) {
        append_field(15, "(no DEVSEL#, no TRDY#)");
      } else if (v_.devsel) {
        append_field(15, "(no DEVSEL#)");
      } else if (v_.trdy) {
        append_field(15, "(no TRDY#)");
      }
      break;
    case 8:
      data_line_texts();
      break;
    case 10:
      append_field(14, "<Decoding>");
      if (v_.devsel) append_field(15, v_.irdy ? "(no DEVSEL#, no IRDY#)" : "(no DEVSEL#)");
      break;
    default:
      break;
  }
}

void XLister::data_line_texts() {
  const uint32_t cmd = v_.command;
  append_field(4, "Data =");
  if (!mode2_ || !ddr_command(static_cast<int>(cmd))) {
    if (cmd == 7) append_field(7, "BE =");
    // The upper half goes in first, so that data and byte enables read from the highest byte down.
    if (v_.tran64) {
      append_field(5, "%08x", v_.ad64);
      if (cmd == 7) append_field(7, "%s", bits_text(v_.be_hi, 4));
    }
    append_field(5, "%08x", v_.ad);
    if (cmd == 7) append_field(7, "%s", bits_text(v_.be_lo, 4));
    return;
  }
  if (v_.tran64) {
    append_field(5, "%08x %08x Data2 = %08x %08x", v_.ad64, v_.ad, v_.ad64_2, v_.ad32_2);
  } else {
    append_field(5, "%08x Data2 = %08x", v_.ad, v_.ad32_2);
  }
  if (qdr_) append_field(5, "Data3 = Not supported Data4 = Not supported");
}

// Commands whose data lines carry a second group of words in mode 2. Callers test mode2_ as well;
// commands 7, 8 and 14 stay with one group.
bool XLister::ddr_command(int command) const {
  return command == 5 || command == 9 || command == 12 || command == 15;
}
