// Building blocks of the permutation report: titles, headings, rules and
// dotted property lines, written into the context's text. The first
// failing step is kept and everything after it is dropped.
#pragma once

#include <cstdint>

#include "permute/settings.h"
#include "permute/text_buffer.h"
#include "permute/value_list.h"

namespace zqt {

constexpr uint32_t kReportWidth = 79;

class ReportText {
 public:
  ReportText(ZqtTextBuffer& text, bool cardapi) : text_(text), cardapi_(cardapi) {}

  void put(const char* s);
  void putf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void rule(char c, uint32_t n);
  // "\n\n", the title, a newline and a rule of "=" as long as the title.
  void title(const char* t);
  // A newline, the heading, a newline and a rule of "-" as long.
  void heading(const char* h);
  // Three blanks, the name, dots to column 33, the second name, dots to
  // column 63 and the value; null parts are left out.
  void property(const char* name, const char* name2, const char* value);
  // The table's name as heading, then one line per setting with its define
  // name when Cardapi is on.
  void group(const ZqtSettings& settings);
  // The list as "<text>\n"; the list text goes into *scratch.
  void list_text(const ZqtValueList& list, char** scratch);
  // The parameter's define name when Cardapi is on, else null.
  const char* define_name(const vx_param_infotype& param) const;
  void fail(vx_errtype code);
  vx_errtype code() const { return code_; }

 private:
  ZqtTextBuffer& text_;
  bool cardapi_;
  vx_errtype code_ = VX_OK;
};

// A value as its first value name, else in decimal; *buffer holds the
// number.
const char* value_text(const vx_param_infotype& param, uint32_t value, char (&buffer)[16]);

}  // namespace zqt
