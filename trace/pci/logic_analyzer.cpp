/*
 * Sets up a trace for the listers and passes run, stop and trigger requests to the card.
 * vorn_result drops the old trace state, picks the source and mode, optionally creates the save
 * file, prepares the cache and then hands over to one of two lister paths, chosen by decoded. Card
 * answers are kept in error_, from which the returned texts come.
 */
#include "trace/pci/logic_analyzer.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "hwlayer/classic/classic_trace.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "trace/pci/row_blocks.h"

int LogicAnalyzer::usage_counter = 0;

namespace {

constexpr int kDefaultPrehistory = 50;
constexpr int kDefaultTraceMem = 1024;  // K lines

const char* setting(Prop* store, const char* key) { return store ? store->get(key) : nullptr; }

// A number setting; missing, empty or 0 gives the default.
int number_or(Prop* store, const char* key, int absent) {
  // atoi gives 0 for text that does not start with a number, so such a setting also falls back to
  // the default.
  const char* v = setting(store, key);
  const int n = v ? std::atoi(v) : 0;
  return n ? n : absent;
}

}  // namespace

LogicAnalyzer::LogicAnalyzer(FunctionPtr* callbacks, cmd_table_s* table, Hwclass* card, Prop* host,
                             Prop* card_settings)
    : instance_(++usage_counter),
      card_(card),
      host_(host),
      card_settings_(card_settings),
      table_(table),
      callbacks_(callbacks) {
  cache_ = new_cache();
  prepare_label_info();
  lister_ = std::make_unique<PciLister>(card_, host_);
  const char* mask = setting(host_, "Analyzer.ErrorMask");
  // The mask is read as hexadecimal, with or without a 0x prefix: "ff" gives 255.
  error_mask_ = mask && *mask ? static_cast<uint32_t>(std::strtoul(mask, nullptr, 16)) : 0;
}

LogicAnalyzer::~LogicAnalyzer() {
  clear_all();
  delete[] sig_array;
}

// The host's memory limit is in K lines; -1 is none.
std::unique_ptr<Data_Container> LogicAnalyzer::new_cache() const {
  const char* limit = setting(host_, "Analyzer.MemoryLimit");
  // Clamping before the multiplication keeps the product within long. A setting of 64 gives 65536
  // lines.
  const long lines =
      limit && *limit ? std::clamp(std::atol(limit), LONG_MIN / 1024, LONG_MAX / 1024) * 1024 : -1;
  return std::make_unique<Data_Container>(card_, callbacks_, lines);
}

void LogicAnalyzer::reset() {
  cache_ = new_cache();
  prepare_label_info();
  clear_all();
}

void LogicAnalyzer::clear_all() {
  raw_.clear();
  error_.Reset();
}

int LogicAnalyzer::decoded() {
  // The answer stays 0 if the query does not write it, which selects the inverse assembler. The
  // query also replaces error_.
  int answer = 0;
  error_ = card_->HWMetaInfo(VX_HW_HAS_QUANDREL, &answer, nullptr, nullptr, nullptr);
  return answer;
}

const char* LogicAnalyzer::vorn_result(const char* read_file, const char* save_file, int flags) {
  clear_all();
  card_->UseWfmFile(read_file && *read_file ? read_file : nullptr);
  uint32_t width = 32;
  // A failed width query must not leave a partial answer behind, so 32 is set again.
  if (card_->SystemInfo(VX_STAT_BUSWIDTH, &width).Error()) width = 32;
  const int mode = (flags & HW_PMODE_PERFORMANCE) | (width == 64 ? HW_PMODE_64BIT : 0);
  card_->set_pmode(mode);

  int percent = std::clamp(
      number_or(card_settings_, "Capture.Trigger.PreHistory", kDefaultPrehistory), 0, 100);
  const int memory = number_or(card_settings_, "Mode.Analyzer.TraceMem", kDefaultTraceMem);
  const char* trigger_mode = setting(card_settings_, "Mode.Analyzer.TriggerMode");
  // Performance mode, also taken when no trigger mode is set, keeps both counts at -1 and the
  // prehistory at 0 percent.
  int64_t before = -1, after = -1;
  if (!trigger_mode || !*trigger_mode || strcasecmp(trigger_mode, "Performance") == 0) {
    percent = 0;
  } else {
    // 1024 K lines at 50 percent are 1048576 lines, split into 524288 before and 524288 after. The
    // arithmetic is 64-bit because a large setting times 1024 and the percentage overflows an int.
    const int64_t lines = int64_t{memory} * 1024;
    before = lines * percent / 100;
    after = lines * (100 - percent) / 100;
  }
  if (save_file && *save_file) {
    // Counts above the 32-bit range are capped; -1 passes unchanged.
    auto count = [](int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); };
    if (card_answer(card_->CreateWfmFile(save_file, count(before), count(after), nullptr, mode)))
      return error_text();
  }
  if (card_answer(cache_->prepare(memory, percent))) return error_text();
  raw_.start();
  if (decoded()) return lister_->attach(cache_.get());
  return set_basics();
}

// The card's answer becomes the analyzer's error.
const char* LogicAnalyzer::card_answer(const ErrorClass& e) {
  error_ = e;
  return error_text();
}

const char* LogicAnalyzer::start_la() { return card_answer(card_->LaRun()); }

const char* LogicAnalyzer::stop_la() { return card_answer(card_->LaStop()); }

const char* LogicAnalyzer::set_trigger(const char* pattern) {
  return card_answer(card_->TrcPatternSet(pattern, VX_PATT_BUS0));
}

const char* LogicAnalyzer::trigger_info(uint32_t* trigger, uint32_t* lines, int* mode) {
  cache_->trigger_figures(trigger, lines, mode);
  return nullptr;
}

// The values read before a failing line stay written.
const char* LogicAnalyzer::read_data(int label, uint32_t first, uint32_t count, uint32_t* values) {
  // n counts the lines read in sequence, so a count of 0 succeeds without touching the cache.
  uint32_t n = 0;
  while (n < count && cache_->read(label, first + n, &values[n]) == 0) ++n;
  return n == count ? nullptr : "Uploading this label did not work.";
}

void LogicAnalyzer::which_errors(int32_t* e1, int32_t* e3, int32_t* e4, int32_t* e2, int32_t* e5,
                                 int32_t* e6, int32_t* e7) const {
  // The parameters come in the order e1, e3, e4, e2, while errors_ follows the numbers: errors_[1]
  // goes to e2, the fourth parameter. Null pointers are skipped.
  int32_t* by_member[] = {e1, e2, e3, e4, e5, e6, e7};
  for (int i = 0; i < 7; ++i)
    if (by_member[i]) *by_member[i] = errors_[i];
}

void LogicAnalyzer::erase_lister(char** rows, uint32_t count) { RowBlocks::erase(rows, count); }
