/*
 * Sets up and drives the trace state of one card session. The constructor creates the trace cache
 * and a lister; vorn_result then selects the trace source, refills the cache and hands it to the
 * lister, and the read methods work on what that left behind. Card and upload errors go through
 * error_, which error_text turns into the returned text. After reset the lister has no trace, so
 * vorn_result has to run again before lister reads.
 */
#include "trace/logic_analyzer.h"

#include <cstdlib>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"

// Raised before use in the constructor, so numbering starts at 1; the destructor does not lower
// it.
int LogicAnalyzer::usage_counter = 0;

namespace {

const char* file_or_null(const char* file) { return file && *file ? file : nullptr; }

}  // namespace

LogicAnalyzer::LogicAnalyzer(FunctionPtr* callbacks, cmd_table_s* table, Hwclass* card, Prop* host,
                             Prop* card_settings)
    : instance_(++usage_counter),
      card_(card),
      cache_(std::make_unique<Data_Container>(card, callbacks)),
      host_(host),
      card_settings_(card_settings),
      table_(table),
      callbacks_(callbacks) {
  prepare_label_info();
  lister_ = std::make_unique<XLister>(card_, host_);
  const char* mask = host_ ? host_->get("Analyzer.ErrorMask") : nullptr;
  // Parsed as hexadecimal, with or without a leading 0x: "ff" gives 255. A missing or empty
  // setting gives 0.
  error_mask_ = mask && *mask ? static_cast<uint32_t>(std::strtoul(mask, nullptr, 16)) : 0;
}

LogicAnalyzer::~LogicAnalyzer() {
  clear_all();
  free_signals();
}

const char* LogicAnalyzer::error_text() { return error_.Error() ? error_.ErrStr() : nullptr; }

const char* LogicAnalyzer::vorn_result(const char* read_file, const char* save_file, int flags) {
  clear_all();
  card_->set_first_upload();
  card_->UseWfmFile(file_or_null(read_file));
  uint32_t width = 32;
  // A failed width query counts as 64 bits. The mode then has bit 1 set beside the caller's bit 0,
  // so flags 1 on a 64-bit bus gives 3.
  if (card_->SystemInfo(VX_STAT_BUSWIDTH, &width).Error()) width = 64;
  card_->set_pmode((flags & 1) | (width == 64 ? 2 : 0));
  // With no save file, error_ is still clear from clear_all and the check below passes.
  if (save_file && *save_file) error_ = card_->CreateWfmFile(save_file, nullptr, flags & 1);
  if (error_.Error()) return error_text();
  error_ = cache_->reset_trace();
  if (error_.Error()) return error_text();
  card_->UseWfmFile(file_or_null(read_file));
  raw_.start();
  return lister_->prepare(cache_.get());
}

void LogicAnalyzer::reset() {
  cache_ = std::make_unique<Data_Container>(card_, callbacks_);
  // The engine held the old cache: it refuses lines until the next trace.
  lister_ = std::make_unique<XLister>(card_, host_);
  prepare_label_info();
  clear_all();
}

void LogicAnalyzer::clear_all() {
  raw_.clear();
  error_.Reset();
}

const char* LogicAnalyzer::read_buscycle_lister(uint32_t first, uint32_t count, char** rows) {
  return lister_->read(kBusCycleLister, first, count, rows);
}

const char* LogicAnalyzer::read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                                   char** rows) {
  if (count > kMaxListerLines) return "Not more than 4096 lines in one chunk allowed.";
  for (uint32_t i = 0; i < count; ++i) rows[i] = nullptr;
  // Has to precede the backward case, where count - 1 would wrap for a count of 0.
  if (count == 0) return nullptr;
  if (forward) return lister_->read(kTransactionLister, line, count, rows);
  if (line < count - 1) return lister_->read(kTransactionLister, 0, line + 1, rows);
  return lister_->read(kTransactionLister, line + 1 - count, count, rows);
}

void LogicAnalyzer::split_search(uint32_t line, uint32_t* found, char** texts, int* result) {
  lister_->split_search(line, found, texts, result);
}

void LogicAnalyzer::erase_lister(char** rows, uint32_t count) { free_texts(rows, count); }

const char* LogicAnalyzer::trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) {
  cache_->trace_figures(trigger, lines, flags);
  return nullptr;
}

const char* LogicAnalyzer::read_data(int label, uint32_t first, uint32_t count, uint32_t* values) {
  for (uint32_t i = 0; i < count; ++i) {
    // The first failing line ends the upload; values stored before it stay in the caller's array.
    if (cache_->lookup(label, first + i, &values[i]) != 0)
      return "Uploading this label did not work.";
  }
  return nullptr;
}

// The pointers are taken in the order 1, 3, 4, 2, 5, 6, 7, while errors_ is indexed by number
// minus one; callers must keep to this order.
void LogicAnalyzer::which_errors(int32_t* e1, int32_t* e3, int32_t* e4, int32_t* e2, int32_t* e5,
                                 int32_t* e6, int32_t* e7) const {
  *e1 = errors_[0];
  *e3 = errors_[2];
  *e4 = errors_[3];
  *e2 = errors_[1];
  *e5 = errors_[4];
  *e6 = errors_[5];
  *e7 = errors_[6];
}
