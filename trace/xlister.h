// The PCI-X listers: the bus-cycle lister (type 10, one line per trace line)
// and the transaction lister (type 11, one line per transaction and one per
// further data transfer), and the search that pairs a split completion with
// its request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hwlayer/errorclass.h"
#include "trace/lister_rows.h"
#include "trace/trace_cache.h"

class Hwclass;
class Prop;

// Placeholder of data words the card does not capture.
constexpr uint32_t kNotCaptured = 0xDEADBEEF;

// One assembled transaction; every optional part is absent until seen.
struct XLister_Transaction {
  struct Transfer {
    // Up to eight data words, as many as the transfer carries.
    struct Words {
      uint32_t word[8] = {};
      size_t count = 0;
      size_t size() const { return count; }
      uint32_t operator[](size_t i) const { return word[i]; }
      Words& operator=(std::initializer_list<uint32_t> list) {
        count = 0;
        for (uint32_t w : list) word[count++] = w;
        return *this;
      }
      void append(size_t n, uint32_t w) {
        for (; n > 0 && count < 8; --n) word[count++] = w;
      }
    } words;
    std::optional<int> byte_enables;  // Memory Write only
    uint32_t line = 0;
  };
  struct Ids {
    int bus = 0, device = 0, function = 0, low = 0;  // low: AD 7:0 (requester)
  };
  struct Completer {
    int bus = 0, device = 0, function = 0, reg = 0, type = 0;
  };

  uint32_t start_line = 0;  // split search: the line distance
  int data_width = 32;
  int waits = 0;
  std::optional<uint32_t> upper;
  std::optional<uint32_t> address;
  std::optional<int> command;
  std::optional<Ids> requester;
  std::optional<Completer> completer;
  std::optional<int> tag;
  std::optional<int> byte_count;
  std::optional<int> byte_count_at_completion;
  std::optional<int> byte_enables;
  std::vector<Transfer> transfers;
  std::optional<int> termination;
  std::optional<int> completion_type;

  // The split-search texts (new[] each), a null after the last; their number.
  int detail_texts(char** texts, uint32_t gap_clocks) const;
  // Everything absent again; the transfers keep their room.
  void reset() {
    std::vector<Transfer> kept = std::move(transfers);
    kept.clear();
    *this = XLister_Transaction();
    transfers = std::move(kept);
  }
};

// Values of one trace line, by label code.
struct XLine {
  uint32_t ad = 0, ad64 = 0, ad32_2 = 0, ad64_2 = 0;
  uint32_t be_lo = 0, be_hi = 0;
  uint32_t frame = 0, irdy = 0, trdy = 0, devsel = 0, req64 = 0;
  uint32_t inta = 0, intb = 0, intc = 0, intd = 0;
  uint32_t phase = 0, command = 0, tran64 = 0, proterr = 0, term = 0;
  uint32_t gap = 0, gap_length = 0, gap_address = 0;
};

class XLister {
 public:
  XLister(Hwclass* card, Prop* host);
  XLister(const XLister&) = delete;
  XLister& operator=(const XLister&) = delete;
  ~XLister();

  // Binds the engine to a new trace; null or the preparation error's text.
  const char* prepare(Data_Container* cache);
  // Lister lines first .. first + count - 1 into rows[0 .. count - 1] (new[]
  // texts, null where no line starts); null or an error text.
  const char* read(int type, uint32_t first, uint32_t count, char** rows);
  // Pairs a split completion with its request; result 0 found, 1 bad line,
  // 2 no split transaction, 3 partner not found, 4 no attribute phase.
  // Answers the number of texts (texts needs 11 entries).
  int split_search(uint32_t line, uint32_t* found, char** texts, int* result);

  // Value of a label code at the cursor, 0 when it cannot be read.
  uint32_t label(int code);
  void read_line();
  void read_gap();

  static const char* command_name(uint32_t command);
  static const char* termination_name(uint32_t code);
  static const char* completion_name(uint32_t type);
  // n low bits as "0"/"1", most significant first; two buffers used in turn.
  static const char* bits_text(uint32_t value, int n);
  // "%08lx" with each byte of mask (bit 3 highest) shown as "xx".
  static const char* data_text(uint32_t value, int mask);

 private:
  void refresh();
  void new_row();
  void append_field(int field, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void append_hex(int field, uint32_t value);         // %08x
  void append_line_number(int field, uint32_t line);  // %5d: of the line from the trigger
  void append_after(int field, const char* lead, const char* text);  // the lead, then %s
  void emit(char** rows, uint32_t index);
  ErrorClass bus_info_error();
  bool shows_termination(uint32_t term, uint32_t command) const;
  uint32_t config_register(uint32_t ad) const;

  void bus_cycle_line(uint32_t line);
  void phase_texts();
  void data_line_texts();

  void transactions(uint32_t first, uint32_t last, char** rows);
  bool next_start(uint32_t last);
  void record_address(XLister_Transaction& t);
  void record_attribute(XLister_Transaction& t, int cmd, bool with_byte_enables);
  void record_transfer(XLister_Transaction& t);
  void transaction_lines(XLister_Transaction& t, uint32_t first, uint32_t last, char** rows);
  void transaction_texts(const XLister_Transaction& t, bool dropped);
  void data_texts(const XLister_Transaction& t, const XLister_Transaction::Transfer& x, int mask);
  int end_mask(const XLister_Transaction& t, uint64_t at) const;
  uint32_t transfer_bytes(const XLister_Transaction& t) const;
  bool ddr_command(int command) const;

  int search_back(XLister_Transaction& t, uint32_t* found, uint32_t* gap_lines,
                  uint32_t* gap_clocks);
  int search_forward(XLister_Transaction& t, uint32_t* found, uint32_t* gap_lines,
                     uint32_t* gap_clocks);
  void count_gap(uint32_t* gap_lines, uint32_t* gap_clocks);

  int transaction_rows_ = 0;
  std::unique_ptr<Lister_Table> table_;
  Fld_Array* row_ = nullptr;  // the table's row being built
  uint32_t bus_speed_ = 0;
  uint32_t bus_width_ = 0;
  uint32_t pcix_mode_ = 0;
  uint32_t lines_ = 0;
  uint32_t trigger_ = 0;
  int trigger_flags_ = 0;
  XLine v_;
  int gap_mode_ = 1;
  uint32_t cursor_ = 0;
  Data_Container* cache_ = nullptr;
  Prop* host_;
  Hwclass* card_;
  std::vector<int> map_;  // label table position per label code, -1 when absent
  // The views of the codes the engine reads, of the current trace.
  static constexpr int kViewCodes = 64;
  LabelView views_[kViewCodes];
  bool present_[kViewCodes] = {};
  bool line_labels_ = false;  // read_line has labels to read
  ErrorClass error_;
  // Per request: the card's data rate and the transfer setting.
  bool mode2_ = false;
  bool qdr_ = false;
  bool suppress_transfers_ = false;
  std::string line_;
};
