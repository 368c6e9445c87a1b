// The transaction lister: assembles each transaction from its lines and
// lists it as one line plus one line per further data transfer.
#include "platform/cardapix/vx_trace.h"
#include "trace/trace_cache.h"
#include "trace/xlister.h"

namespace {

// Groups trace lines into transactions and writes a row for each start and each further data
// transfer in the requested range. transactions() steps back to the start of a transaction already
// running at the first line, then gathers address, attribute, wait and data lines into one reused
// object until a line of another kind ends it. transaction_lines() emits the rows, with
// transaction_texts() for the first and data_texts() for the data words. The cursor stays on the
// ending line, since that may open the next transaction. The record routines take their values
// from v_, so read_line() must precede them.
bool inside_transaction(uint32_t phase) {
  return phase == 4 || phase == 5 || phase == 6 || phase == 7 || phase == 8 || phase == 10;
}

bool burst_command(int cmd) {
  return cmd == 7 || cmd == 8 || cmd == 9 || cmd == 12 || cmd == 14 || cmd == 15;
}

// Never answers 0, so the last byte that end_mask() derives by subtracting one does not fall
// before the start address.
int byte_count_of(uint32_t be_lo, uint32_t ad) {
  const uint32_t bc = (be_lo << 8) + (ad & 0xFF);
  return static_cast<int>(bc ? bc : 0x1000);
}

uint64_t full_address(const XLister_Transaction& t) {
  return uint64_t{t.upper.value_or(0)} << 32 | t.address.value_or(0);
}

}  // namespace

void XLister::transactions(uint32_t first, uint32_t last, char** rows) {
  transaction_rows_ = 0;
  cursor_ = first;
  while (cursor_ != 0 && inside_transaction(label(VX_SIG_bstate))) --cursor_;
  // One transaction object: its transfers keep their room.
  XLister_Transaction t;
  while (next_start(last)) {
    t.reset();
    read_line();
    // A dual address cycle gives only the low address here; the upper half and the command come
    // with phase 4.
    if (v_.phase == 2) {
      t.address = v_.ad;
      t.start_line = cursor_;
    } else {
      record_address(t);
    }
    while (cursor_ < lines_) {
      ++cursor_;
      read_line();
      // Read before the phase is judged, so a termination on the ending line is kept. The first
      // one that can be shown wins.
      if (!t.termination && shows_termination(v_.term, v_.command)) t.termination = v_.term;
      const uint32_t phase = v_.phase;
      if (phase == 4) {
        t.upper = v_.ad;
        t.command = static_cast<int>(v_.command);
      } else if (phase == 5) {
        record_attribute(t, t.command.value_or(static_cast<int>(v_.command)), true);
      } else if (phase == 6 || phase == 7 || phase == 10) {
        ++t.waits;
      } else if (phase == 8) {
        // Suppressed transfers are still stepped over, which leaves one row per transaction.
        if (!suppress_transfers_) record_transfer(t);
      } else {
        break;
      }
    }
    transaction_lines(t, first, last, rows);
  }
}

bool XLister::next_start(uint32_t last) {
  for (; cursor_ <= last; ++cursor_) {
    const uint32_t phase = label(VX_SIG_bstate);
    if (phase == 2 || phase == 3) return true;
  }
  return false;
}

void XLister::record_address(XLister_Transaction& t) {
  const uint32_t ad = v_.ad, cmd = v_.command;
  t.start_line = cursor_;
  t.command = static_cast<int>(cmd);
  // Command 12 has only seven address bits, the rest being requester and tag: 0x05011A40 gives
  // address 0x40, tag 5 and requester (1,3,2). For the five excluded commands an address set
  // earlier remains.
  if (cmd != 0 && cmd != 1 && cmd != 4 && cmd != 10 && cmd != 11)
    t.address = cmd == 12 ? ad & 0x7F : ad;
  if (cmd == 10 || cmd == 11) {
    t.completer = XLister_Transaction::Completer{
        static_cast<int>((ad >> 16) & 0xFF), static_cast<int>((ad >> 11) & 0x1F),
        static_cast<int>((ad >> 8) & 0x7), static_cast<int>(config_register(ad)),
        static_cast<int>(ad & 0x3)};
  }
  if (cmd == 12) {
    t.requester = XLister_Transaction::Ids{static_cast<int>((ad >> 16) & 0xFF),
                                           static_cast<int>((ad >> 11) & 0x1F),
                                           static_cast<int>((ad >> 8) & 0x7), 0};
    t.tag = static_cast<int>((ad >> 24) & 0x1F);
  }
}

void XLister::record_attribute(XLister_Transaction& t, int cmd, bool with_byte_enables) {
  const uint32_t ad = v_.ad;
  const int bus = (ad >> 16) & 0xFF, dev = (ad >> 11) & 0x1F, fn = (ad >> 8) & 0x7;
  // A split completion's attribute phase names the completer. The others name the requester, whose
  // low byte is kept for the secondary bus text.
  if (cmd == 12) {
    t.completer = XLister_Transaction::Completer{bus, dev, fn, 0, 0};
    t.completion_type = static_cast<int>((ad >> 29) & 0x3);
  } else {
    t.requester = XLister_Transaction::Ids{bus, dev, fn, static_cast<int>(ad & 0xFF)};
    t.tag = static_cast<int>((ad >> 24) & 0x1F);
  }
  if (cmd == 7 || cmd == 12 || cmd == 14 || cmd == 15) t.byte_count = byte_count_of(v_.be_lo, ad);
  if (with_byte_enables && cmd != 0 && cmd != 1 && cmd != 4 && cmd != 5)
    t.byte_enables = static_cast<int>(v_.be_lo);
}

void XLister::record_transfer(XLister_Transaction& t) {
  XLister_Transaction::Transfer x;
  x.line = cursor_;
  const int cmd = t.command.value_or(static_cast<int>(v_.command));
  if (mode2_ && ddr_command(cmd)) {
    // data_texts() depends on this order: low word, high word, then the same pair of the second
    // group. Words the card does not capture get the placeholder.
    x.words = {v_.ad, v_.ad64, v_.ad32_2, v_.tran64 ? v_.ad64_2 : kNotCaptured};
    if (qdr_) x.words.append(4, kNotCaptured);
  } else if (v_.tran64) {
    x.words = {v_.ad, v_.ad64};
  } else {
    x.words = {v_.ad};
  }
  // The upper four enables go above the lower four: be_hi 0xF and be_lo 0x3 give 0xF3.
  if (cmd == 7) x.byte_enables = static_cast<int>(v_.tran64 ? v_.be_lo + v_.be_hi * 16 : v_.be_lo);
  // The first transfer fixes the width, and with it the address step and the row layout, for the
  // whole transaction.
  if (t.transfers.empty()) t.data_width = v_.tran64 ? 64 : 32;
  t.transfers.push_back(x);
}

uint32_t XLister::transfer_bytes(const XLister_Transaction& t) const {
  // Stays a power of two, which the alignment in end_mask() needs: 64 bits give 8, in mode 2 16,
  // and with qdr_ as well 32.
  uint32_t bytes = static_cast<uint32_t>(t.data_width / 8);
  if (mode2_) bytes *= 2;
  if (qdr_) bytes *= 2;
  return bytes;
}

// Masks the bytes past the transaction's last byte when it ends in the
// transfer at this address.
int XLister::end_mask(const XLister_Transaction& t, uint64_t at) const {
  if (!t.byte_count || !burst_command(t.command.value_or(-1))) return 0;
  // A start of 0x1000 with 6 bytes ends at 0x1005. With 4-byte transfers, the one at 0x1004 gets a
  // shift of 2, which masks bytes 2 and 3; for the one at 0x1000 the last byte lies beyond and the
  // mask is 0.
  const uint64_t last = full_address(t) + static_cast<uint64_t>(*t.byte_count) - 1;
  const uint64_t base = at & ~uint64_t{transfer_bytes(t) - 1};
  const uint64_t width = static_cast<uint64_t>(t.data_width / 8);
  if (base > last || last > base + width) return 0;
  return ((t.data_width == 64 ? 0xFF : 0xF) << (last - base + 1)) & 0xFF;
}

void XLister::data_texts(const XLister_Transaction& t, const XLister_Transaction::Transfer& x,
                         int mask) {
  // A word the transfer lacks reads as 0, as when a 32-bit transfer follows a 64-bit first one.
  auto w = [&](size_t i) { return i < x.words.size() ? x.words[i] : 0u; };
  auto word = [&](size_t i, int m) { row_->append(data_text(w(i), m & 0xF), 8, 5); };
  append_field(4, " D =");
  const bool wide = t.data_width == 64;
  if (!mode2_ || !ddr_command(t.command.value_or(-1))) {
    if (wide) word(1, mask >> 4);
    word(0, mask);
    return;
  }
  if (wide) {
    word(1, mask), word(0, mask), append_field(5, "D2 ="), word(3, mask), word(2, mask);
    if (qdr_) {
      append_field(5, "D3 ="), word(5, mask), word(4, mask);
      append_field(5, "D4 ="), word(7, mask), word(6, mask);
    }
  } else {
    word(0, mask), append_field(5, "D2 ="), word(2, mask);
    if (qdr_) append_field(5, "D3 ="), word(4, mask), append_field(5, "D4 ="), word(6, mask);
  }
}

void XLister::transaction_lines(XLister_Transaction& t, uint32_t first, uint32_t last,
                                char** rows) {
  const int cmd = t.command.value_or(-1);
  const bool dropped = cmd == 12 && t.completion_type.value_or(0) != 0;
  const int be_bits = t.data_width / 8;
  // A start outside the range gets no row, yet its later transfers may. The check also keeps the
  // row index from wrapping below 0.
  if (t.start_line >= first && t.start_line <= last) {
    new_row();
    append_line_number(0, t.start_line);
    if (t.command) transaction_texts(t, dropped);
    ++transaction_rows_;
    emit(rows, t.start_line - first);
  }
  if (!t.command) return;
  uint64_t at = full_address(t);
  for (size_t i = 1; i < t.transfers.size(); ++i) {
    // Advanced before the range test, so that skipped transfers count too: from 0x1000 in 8-byte
    // steps the third transfer is at 0x1010.
    at += transfer_bytes(t);
    const XLister_Transaction::Transfer& x = t.transfers[i];
    if (x.line < first || x.line > last) continue;
    new_row();
    append_line_number(0, x.line);
    append_field(1, "   - Burst -");
    if (cmd == 12) {
      append_field(2, "     ");
    } else {
      if (at >> 32) append_hex(3, static_cast<uint32_t>(at >> 32));
      append_field(2, "       A =");
      append_hex(3, static_cast<uint32_t>(at));
    }
    int mask = 0;
    if (x.byte_enables) {
      append_after(7, " BE = ", bits_text(static_cast<uint32_t>(*x.byte_enables), be_bits));
      mask = *x.byte_enables;
    }
    // A set byte enable bit means a disabled byte, so both masks can be joined and their bytes
    // show as xx.
    data_texts(t, x, mask | end_mask(t, at));
    if (t.termination && i + 1 == t.transfers.size())
      append_after(19, "  -", termination_name(static_cast<uint32_t>(*t.termination)));
    emit(rows, x.line - first);
  }
}

void XLister::transaction_texts(const XLister_Transaction& t, bool dropped) {
  const int cmd = *t.command;
  const int be_bits = t.data_width / 8;
  const bool config = cmd == 10 || cmd == 11;
  append_after(1, "   ", command_name(static_cast<uint32_t>(cmd)));
  if (t.upper) append_hex(3, *t.upper);
  if (t.address) {
    const uint32_t a = *t.address;
    if (cmd == 5) {
      append_field(9, "%s %s Compl = (%x,%x,%x)", (a >> 31) & 1 ? "RT" : "  ",
                   (a >> 30) & 1 ? "SD" : "  ", (a >> 16) & 0xFF, (a >> 11) & 0x1F, (a >> 8) & 0x7);
    } else if (cmd == 12) {
      append_field(2, "   Lower A =");
      append_field(3, "%02x", a);
    } else {
      append_field(2, "   A =");
      append_hex(3, a);
    }
  } else {
    append_field(2, " ");
  }
  if (t.requester) {
    const auto& r = *t.requester;
    append_field(9, " Req = (%x,%x,%x) ", r.bus, r.device, r.function);
    if (config && t.completer && t.completer->type == 0)
      append_field(9, "Secondary Bus = %x", r.low);
  }
  if (t.tag) append_field(9, "Tag = %x ", *t.tag);
  if (t.completer) {
    const auto& c = *t.completer;
    if (config) {
      append_field(1, mode2_ ? "   REG = %03x TYPE = %1x" : "   REG = %02x TYPE = %1x", c.reg,
                   c.type);
      if (c.type == 1) append_field(9, "Bus = %x", c.bus);
      append_field(9, "Device = %x Function = %x", c.device, c.function);
    } else {
      append_field(9, "Comp = (%x,%x,%x)", c.bus, c.device, c.function);
    }
  }
  append_field(13, "    WAIT = %d\\d  ", t.waits);
  int mask = 0;
  if (t.byte_enables) {
    append_after(7, " BE = ", bits_text(static_cast<uint32_t>(*t.byte_enables), be_bits));
    mask = *t.byte_enables;
  }
  if (cmd == 12) {
    if (t.completion_type) {
      append_field(18, "(%s)", completion_name(static_cast<uint32_t>(*t.completion_type)));
      if (*t.completion_type == 0 && t.byte_count) append_field(12, "BC = %x", *t.byte_count);
    }
  } else if (t.byte_count) {
    append_field(12, "BC = %x", *t.byte_count);
  }
  if (!t.transfers.empty() && !dropped) {
    const XLister_Transaction::Transfer& x = t.transfers[0];
    if (x.byte_enables) {
      append_after(7, " BE = ", bits_text(static_cast<uint32_t>(*x.byte_enables), be_bits));
      mask = *x.byte_enables;
    }
    const uint32_t a = t.address.value_or(0);
    // Bytes before the start address are masked. 0x1002 masks bytes 0 and 1; 0x1006 at 64 bits
    // gives 0x3F, hiding the whole low word and two bytes of the high one.
    if (t.data_width == 64 && (a & 0x4)) {
      mask |= (1 << (a & 0x7)) - 1;
    } else {
      mask |= (1 << (a & 0x3)) - 1;
    }
    data_texts(t, x, mask | end_mask(t, full_address(t)));
  }
  // With more transfers transaction_lines() puts the termination on the last transfer's row
  // instead, so it is not repeated.
  if (t.termination && t.transfers.size() <= 1)
    append_after(19, "  -", termination_name(static_cast<uint32_t>(*t.termination)));
}
