/*
 * Formats the pieces of a report and appends them to the text buffer through put and rule, which
 * do nothing once code_ holds an error. Titles, headings and property lines are built from these
 * two, so they need no checks of their own and a caller can look at code() once after a run of
 * calls.
 */
#include "permute/report_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace zqt {

namespace {

constexpr size_t kNameColumn = 33, kValueColumn = 63;
constexpr size_t kLineLength = 1024;

// A line already at or past the column is left as it is, so a long name pushes the rest to the
// right and is not cut.
void dots_to(std::string& line, size_t column) {
  if (line.size() < column) line.append(column - line.size(), '.');
}

}  // namespace

// The result may point into buffer, so buffer has to live as long as the text is used. Ten digits
// and the terminator fit into its 16 characters.
const char* value_text(const vx_param_infotype& param, uint32_t value, char (&buffer)[16]) {
  if (const char* name = zqt::value_name(param, value)) return name;
  std::snprintf(buffer, sizeof buffer, "%u", value);
  return buffer;
}

void ReportText::put(const char* s) {
  if (code_ == VX_OK) fail(text_append(text_, s));
}

void ReportText::putf(const char* format, ...) {
  // vsnprintf cuts a longer text at kLineLength characters.
  char line[kLineLength + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  put(line);
}

void ReportText::rule(char c, uint32_t n) {
  if (code_ == VX_OK) fail(text_rule(text_, c, n));
}

void ReportText::title(const char* t) {
  put("\n\n");
  put(t);
  put("\n");
  rule('=', static_cast<uint32_t>(std::strlen(t)));
}

void ReportText::heading(const char* h) {
  put("\n");
  put(h);
  put("\n");
  rule('-', static_cast<uint32_t>(std::strlen(h)));
}

void ReportText::property(const char* name, const char* name2, const char* value) {
  // A name of 4 characters makes 3 + 4 + 1 = 8, so 25 dots follow up to column 33.
  std::string line = "   ";
  if (name) line.append(name).append(" ");
  dots_to(line, kNameColumn);
  if (name2) line.append(" ").append(name2).append(" ");
  dots_to(line, kValueColumn);
  if (value) line.append(" ").append(value);
  line.append("\n");
  put(line.c_str());
}

void ReportText::group(const ZqtSettings& settings) {
  heading(settings.info.name);
  for (uint32_t i = 0; i < settings.info.count; ++i) {
    char number[16];
    const vx_param_infotype& p = settings.params[i];
    property(p.longname, define_name(p), value_text(p, settings.values[i], number));
  }
}

void ReportText::list_text(const ZqtValueList& list, char** scratch) {
  if (code_ != VX_OK) return;
  // A failure is kept here first, so the puts below are dropped and *scratch is not read.
  fail(list_format(list, scratch));
  put("<");
  put(*scratch);
  put(">\n");
}

const char* ReportText::define_name(const vx_param_infotype& param) const {
  return cardapi_ ? param.definename : nullptr;
}

void ReportText::fail(vx_errtype code) {
  if (code_ == VX_OK) code_ = code;
}

}  // namespace zqt
