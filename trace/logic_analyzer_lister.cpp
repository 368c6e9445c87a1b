// The analyzer's lister path over the inverse assembler (trace/invasm_lister.h)
// on a PCI-X trace.
#include "trace/logic_analyzer.h"

namespace {

// The analyzer's trace as seen by the inverse assembler.
class AnalyzerSource : public InvasmSource {
 public:
  // Keeps references only, so the analyzer and its cache must outlive the source; the callers
  // build one on the stack for each call.
  AnalyzerSource(LogicAnalyzer& la, Data_Container& cache, int phase_label)
      : la_(la), cache_(cache), phase_(phase_label) {}
  int label_count() const override { return cache_.label_count(); }
  const char* label_name(int label) const override { return cache_.labels()[label].name; }
  // The cache answers 0 for success, which becomes true here.
  bool value(int label, uint32_t line, uint32_t* v) override {
    return cache_.lookup(label, line, v) == 0;
  }
  bool phase(uint32_t line, uint32_t* v) override { return cache_.lookup(phase_, line, v) == 0; }
  bool gap(uint32_t line, InvasmGap* gap) override { return invasm_gap(la_, line, gap); }

 private:
  LogicAnalyzer& la_;
  Data_Container& cache_;
  int phase_;
};

}  // namespace

long LogicAnalyzer::rows() const { return raw_.rows(); }

const char* LogicAnalyzer::set_basics() {
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  // Trigger position and trace length come from the cache, so a trace must have been taken before.
  trigger_info(&trigger, &lines, &flags);
  AnalyzerSource source(*this, *cache_, idx_.phase);
  return raw_.basics(source, "BSTATE", trigger, lines);
}

const char* LogicAnalyzer::read_lister(int type, uint32_t first, uint32_t count, char** rows,
                                       uint32_t* line_numbers) {
  // A cleared flag is raised to 1 and stays raised for later calls, so options.suppress below is
  // nonzero.
  if (sequence_ == 0) sequence_ = 1;
  // The labels are searched on the first read after a new trace; a failed search returns its text
  // and is tried again on the next read.
  if (raw_.has_trace() && !raw_.labels_found()) {
    if (const char* e = set_basics()) return e;
  }
  AnalyzerSource source(*this, *cache_, idx_.phase);
  InvasmOptions options;
  options.error_mask = error_mask_;
  options.suppress = sequence_;
  return raw_.read(source, options, callbacks_, host_, type, first, count, rows, line_numbers,
                   errors_);
}
