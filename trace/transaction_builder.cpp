/*
 * Walks the bus-cycle rows of a run once and turns each address phase, with the rows after it,
 * into rows of a transaction table. build() looks for an address phase and hands over to
 * transaction(), which follows waits, gaps, transfers and terminations and answers the row to go
 * on with. The text gathers in one current row, and finish() adds the markers, names and errors of
 * the source rows it covers before pushing it. The running address and wait count carry over
 * between these steps, so their order matters.
 */
#include "trace/transaction_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trace/debug_line.h"

using namespace ia;

const char* const kTransactionColumns[kTransactionFields + 1] = {
    "LINE_NO",    "ACTIVE",      "COMMANDS",   "PROTOCOL ERR", "ADDR_TXT",    "ADDRESS",
    "DATA_ERROR", "DATA_TXT",    "DATA",       "EXP_DATA",     "EXP_HI_DATA", "WAIT_TXT",
    "WAITS",      "TERMINATION", "TRANS_NAME", "MARKER",       nullptr,
};

namespace {

constexpr uint32_t kSteps = 0x2;
constexpr const char* kBurst = "- Burst -   ";

// Disabled bytes (byte-enable digit 1) of a data text shown as "xx"; a text
// of two words has two groups of four digits.
std::string masked(const char* data, const char* enables) {
  std::string d = data ? data : "";
  const std::string b = enables ? enables : "";
  // Each enable digit covers two data digits: data "12345678" with enables "0011" becomes
  // "1234xxxx". The bounds tests let either text be short or empty.
  auto mask = [&](size_t at, size_t digits) {
    for (size_t k = 0; k < 4 && digits + k < b.size(); ++k) {
      if (b[digits + k] != '1') continue;
      for (size_t c = 0; c < 2 && at + 2 * k + c < d.size(); ++c) d[at + 2 * k + c] = 'x';
    }
  };
  mask(0, 0);
  const size_t d_blank = d.find(' '), b_blank = b.find(' ');
  if (d_blank != std::string::npos && b_blank != std::string::npos) mask(d_blank + 1, b_blank + 1);
  return d;
}

// Serves one run: it refers to the result, which must outlive it, and build() moves the table out,
// so it can be called only once.
class Builder {
 public:
  explicit Builder(const InvasmResult& r)
      : r_(r),
        bus_(*r.rows),
        n_(std::min<long>(r.row_count, static_cast<long>(r.states.size()) - 1)),
        out_(std::make_unique<Lister_Table>(static_cast<int>(r.row_count > 0 ? r.row_count : 0))) {}
  std::unique_ptr<Lister_Table> build();

 private:
  // Decides what a gap row means in transaction(): more waits after kWaiting, unseen transfers
  // after kTransferred, and nothing in the other two.
  enum Phase { kStart, kWaiting, kTransferred, kDone };

  long state(long row, int machine) const { return r_.states[row][machine]; }
  long main(long row) const { return state(row, kMain); }
  bool gap_row(long row) const { return main(row) == kGapRow; }
  const char* field(long row, int f) const { return bus_.field(static_cast<int>(row), f); }
  bool empty_field(int f) const { return row_->untouched(f) || !*row_->show_field(f); }
  // Appends, so repeated puts to one field join up; the two halves of a dual address rely on this.
  void put(int to, const char* text) { row_->append(text, to); }
  void copy(int to, long row, int from) { put(to, field(row, from)); }
  // Copies only while the field is still empty, so the first source row with a text wins.
  void fill(int to, long row, int from) {
    if (empty_field(to)) copy(to, row, from);
  }
  uint32_t hex(long row, int f) const {
    const char* t = field(row, f);
    return t ? static_cast<uint32_t>(std::strtoul(t, nullptr, 16)) : 0;
  }

  long transaction(long r);
  void gap_burst(long r);
  void data_phase(long r);
  void finish(long last);
  void add_errors(long row, bool rules_only);
  void add_error(const std::string& name);
  // Advances the address by count data phases of the row's width.
  void advance(long row, uint32_t& lo, uint32_t& hi, uint64_t count = 1) const;
  std::string address(uint32_t lo, uint32_t hi) const;

  const InvasmResult& r_;
  const Lister_Table& bus_;
  // Rows to walk, kept below the number of state entries: 500 rows with 401 entries give 400.
  const long n_;
  std::unique_ptr<Lister_Table> out_;
  std::unique_ptr<Fld_Array> row_ = std::make_unique<Fld_Array>(kTransactionFields);
  // First source row not yet merged into an output row; finish() moves it on.
  long unmerged_ = 0;
  Phase phase_ = kStart;
  long waits_ = 0;
  int irdy_waits_ = 0;  // counted, not shown
  bool gap_ = false;
  uint32_t lo_ = 0, hi_ = 0;
  bool dual_ = false;
};

void Builder::advance(long row, uint32_t& lo, uint32_t& hi, uint64_t count) const {
  const uint64_t step = state(row, kOpType) == OP_64ACK ? 8 : 4;
  // The sum is 64 bits wide so that a carry reaches the high half: fffffffc plus 4 gives lo 0 and
  // hi one higher.
  const uint64_t sum = lo + step * count;
  lo = static_cast<uint32_t>(sum);
  hi += static_cast<uint32_t>(sum >> 32);
}

std::string Builder::address(uint32_t lo, uint32_t hi) const {
  char text[32];
  if (dual_) {
    std::snprintf(text, sizeof text, "%08lx %08lx", static_cast<unsigned long>(hi),
                  static_cast<unsigned long>(lo));
  } else {
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(lo));
  }
  return text;
}

void Builder::add_error(const std::string& name) {
  // Only the first error in the row gets the heading; later ones add just their name.
  row_->add_error((empty_field(tProtocolErr) ? "PROTOCOL ERROR " + name : name).c_str(),
                  tProtocolErr);
}

void Builder::add_errors(long row, bool rules_only) {
  for (int f = fRulesA; f < fRulesA + 8; ++f) {
    const char* t = field(row, f);
    const char* at = t ? std::strstr(t, "ERROR ") : nullptr;
    // Takes the two characters after "ERROR ", so "ERROR A3" adds "A3"; a shorter text adds
    // nothing.
    if (at && at[6] && at[7]) add_error(std::string(at + 6, 2));
  }
  if (rules_only) return;
  for (int f : {fExpError, fParity}) {
    const char* t = field(row, f);
    if (t && std::strstr(t, "ERROR")) add_error(t);
  }
}

void Builder::finish(long last) {
  for (long m = unmerged_; m <= last; ++m) {
    const char* marker = field(m, fMarker);
    if (marker && *marker) {
      if (!empty_field(tMarker)) put(tMarker, "/");
      put(tMarker, marker);
    }
    fill(tTransName, m, fTransName);
    add_errors(m, false);
  }
  debug_line(kSteps, "Adding line " + std::to_string(unmerged_) + " to " + std::to_string(last) +
                         " into line " + std::to_string(out_->row_count()));
  // A successful push hands the row to the table, hence release(). If it fails, row_ still owns
  // the row and the next assignment frees it.
  if (out_->push_row(row_.get())) row_.release();
  row_ = std::make_unique<Fld_Array>(kTransactionFields);
  unmerged_ = last + 1;
  gap_ = false;
}

void Builder::gap_burst(long r) {
  debug_line(kSteps, "gap data transfer in row" + std::to_string(r));
  copy(tLineNo, r, fLineNo);
  put(tCommands, "- Gap Burst -   ");
  put(tAddrTxt, "A =");
  advance(r, lo_, hi_);
  std::string range = address(lo_, hi_);
  // The gap row's count is taken as the number of data phases. After address 1000, a count of 3 in
  // 4-byte steps shows 00001004 - 0000100f and leaves lo_ at 100c, so the next phase follows at
  // 1010.
  const long length = state(r, kSynced);
  if (length > 1) {
    advance(r, lo_, hi_, static_cast<uint64_t>(length - 1));
    range += " - " + address(lo_ + 3, hi_);
  }
  put(tAddress, range.c_str());
  if (gap_) put(tMarker, "(Gap)");
  put(tDataTxt, "D =");
  put(tData, " ??? ");
  put(tWaitTxt, "WAIT =");
  put(tWaits, std::to_string(waits_).c_str());
  copy(tTermination, r, fTermination);
  finish(r);
  waits_ = irdy_waits_ = 0;
  phase_ = kDone;
}

void Builder::data_phase(long r) {
  // Untouched means an earlier data phase already closed the address row, so this one needs its
  // own line number and address. The first phase shares the address row and does not advance: 100,
  // then 104, then 108.
  if (row_->untouched() == -1) {
    copy(tLineNo, r, fLineNo);
    put(tCommands, kBurst);
    put(tAddrTxt, "A =");
    advance(r, lo_, hi_);
    put(tAddress, address(lo_, hi_).c_str());
  }
  if (gap_ && empty_field(tMarker)) put(tMarker, "(Gap)");
  fill(tActive, r, fActive);
  put(tDataTxt, "D =");
  put(tData, masked(field(r, fData), field(r, fByteEn)).c_str());
  put(tWaitTxt, "WAIT =");
  put(tWaits, std::to_string(waits_).c_str());
  copy(tTermination, r, fTermination);
  copy(tExpData, r, fExpData);
  copy(tExpHiData, r, fExpHiData);
  copy(tDataError, r, fDataError);
}

// Builds the transaction that starts at row r; answers the row the walk
// goes on with.
long Builder::transaction(long r) {
  // A dual address needs a second row, so a DAC in the last row counts as single. dual_ also
  // serves as the 0 or 1 added to row numbers.
  dual_ = main(r) == DAC && r != n_ - 1;
  debug_line(kSteps, "addr phase in row " + std::to_string(r) + ", dac = " + std::to_string(dual_));
  waits_ = irdy_waits_ = 0;
  unmerged_ = r;
  phase_ = kStart;
  copy(tLineNo, r, fLineNo);
  copy(tActive, r, fActive);
  copy(tCommands, r, fCommands);
  lo_ = hi_ = 0;
  // An interrupt acknowledge gets no address text, and its running address starts from 0.
  if (state(r + dual_, kLCmd) != INT_ACK) {
    put(tAddrTxt, "A =");
    if (dual_) {
      copy(tAddress, r + 1, fAddress);
      hi_ = hex(r + 1, fAddress);
    }
    copy(tAddress, r, fAddress);
    lo_ = hex(r, fAddress);
  }
  r += 1 + dual_;
  while (r < n_ && gap_row(r)) ++r;
  for (; r < n_; ++r) {
    if (gap_row(r)) {
      if (phase_ == kWaiting) {
        waits_ += static_cast<int>(state(r, kSynced));
        gap_ = true;
      } else if (phase_ == kTransferred) {
        gap_burst(r);
      }
      continue;
    }
    // A master abort shows in the next row that is no gap, so it is looked for before this row is
    // handled; a wait row just before the abort is therefore not counted.
    long next = r + 1;
    while (next < n_ && gap_row(next)) ++next;
    if (next < n_ && state(next, kTType) == M_ABORT) {
      debug_line(kSteps, "master abort in row " + std::to_string(r));
      // A special cycle normally ends in a master abort, so its own misc text is shown instead of
      // a termination.
      if (state(r, kLCmd) == SP_CYCLE) {
        copy(tTermination, r, fMisc);
      } else {
        copy(tTermination, r + 1, fTermination);
      }
      finish(r);
      phase_ = kDone;
      return r + 1;
    }
    const long m = main(r);
    if (m == WAIT || m == DEVSEL_NOT_RDY) {
      ++waits_;
      const char* w = field(r, fWaits);
      if (w && std::strstr(w, "IRDY")) ++irdy_waits_;
      phase_ = kWaiting;
      continue;
    }
    if (m == IDLE) {
      // A transaction without a data phase ends here with its own row.
      if (row_->untouched() != -1) finish(r - 1);
      phase_ = kDone;
      return r;
    }
    if (m == ADDR_PH || m == DAC) {
      debug_line(kSteps, "fast back to back in row " + std::to_string(r));
      phase_ = kStart;
      if (row_->untouched() != -1) {
        if (empty_field(tLineNo)) copy(tLineNo, r - 1, fLineNo);
        finish(r - 1);
      }
      // Answers this same row, so that build() starts the next transaction on it.
      return r;
    }
    if (m == TRANSFER || m == L_TRANSFER) {
      debug_line(kSteps, "data transfer in row " + std::to_string(r));
      data_phase(r);
      finish(r);
      // Waits belong to the data phase they precede, so the count restarts after each one.
      waits_ = irdy_waits_ = 0;
      phase_ = kTransferred;
      continue;
    }
    const long term = state(r, kTType);
    if (term == T_ABORT || term == M_ABORT || term == DISCONNECT_C || term == RETRY) {
      debug_line(kSteps, "termination in row " + std::to_string(r));
      phase_ = kDone;
      if (row_->untouched() == -1) {
        copy(tLineNo, r, fLineNo);
        // A retry or master abort gets no address here. The advance works on copies and leaves lo_
        // and hi_ alone.
        if (term == DISCONNECT_C || term == T_ABORT) {
          put(tCommands, kBurst);
          put(tAddrTxt, "A =");
          uint32_t lo = lo_, hi = hi_;
          advance(r, lo, hi);
          put(tAddress, address(lo, hi).c_str());
        }
      }
      fill(tActive, r, fActive);
      copy(tTermination, r, fTermination);
      finish(r);
      return r + 1;
    }
  }
  return r;
}

std::unique_ptr<Lister_Table> Builder::build() {
  for (long r = 0; r < n_;) {
    if (gap_row(r)) {
      ++r;
    } else if (main(r) == ADDR_PH || main(r) == DAC) {
      r = transaction(r);
    } else {
      // A flagged row outside a transaction gets a row with only its line number and rule errors.
      // The current row is swapped out meanwhile, because the helpers write to row_.
      if (r < static_cast<long>(r_.line_flags.size()) && r_.line_flags[r]) {
        auto own = std::make_unique<Fld_Array>(kTransactionFields);
        std::swap(own, row_);
        copy(tLineNo, r, fLineNo);
        add_errors(r, true);
        if (out_->push_row(row_.get())) row_.release();
        row_ = std::move(own);
      }
      ++r;
    }
  }
  return std::move(out_);
}

}  // namespace

std::unique_ptr<Lister_Table> build_transactions(const InvasmResult& result) {
  // The Builder constructor dereferences rows and takes one off the size of states, so both are
  // tested first.
  if (result.states.empty() || !result.rows) return nullptr;
  debug_line(0x10, "Now checking labels");
  debug_line(0x8000, std::string(kTransactionColumns[kTransactionFields - 1]) + " " +
                         std::to_string(kTransactionFields));
  auto table = Builder(result).build();
  debug_line(0x10, "cyclecomp returns...");
  return table;
}
