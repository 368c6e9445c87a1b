/*
 * Turns typed time spans into a number of seconds and back into text, and keeps the unit shown in
 * a window's label in step with the chosen format. Parse reads the fields from the right, so the
 * last one is always seconds; the variants without a format argument take it from the main frame.
 */
#include "validation_gui/time_span_value.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/afx/afx.h"
#include "validation_gui/main_frame.h"

namespace {

// Seconds, minutes, hours and days, each carried into the next.
constexpr int64_t kBases[] = {60, 60, 24, 49709};
constexpr int64_t kUnits[] = {1, 60, 3600, 86400};
// A field's digits are read up to this much: the carries cannot overflow then.
constexpr int64_t kFieldLimit = int64_t(1) << 40;

// Like atoi: an optional sign and the leading digits; no digits give 0.
int64_t FieldValue(const std::string& field) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int64_t value = 0;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
    value = std::min(value * 10 + (field[i] - '0'), kFieldLimit);
  return negative ? -value : value;
}

// Without a main frame the longest format is used.
int CurrentFormat() {
  const CMainFrame* frame = GetMainFrame();
  return frame ? frame->TimeSpanFormat() : CTimeSpanValue::DaysHoursMinutesSeconds;
}

}  // namespace

// Empty or blank text succeeds and leaves the value as it was. False means that the total does not
// fit into 32 bits, and the value is kept then too.
bool CTimeSpanValue::Parse(const char* text) {
  if (!text) return true;
  std::string t = text;
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  for (char& c : t)
    if (c == ' ') c = ':';
  std::vector<std::string> all;
  for (size_t start = 0;;) {
    const size_t colon = t.find(':', start);
    all.push_back(t.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Seconds first; text before the fourth separator from the right is not read.
  const std::vector<std::string> fields(all.rbegin(),
                                        all.rbegin() + std::min<size_t>(all.size(), 4));
  int64_t carry = 0;
  int64_t total = 0;
  for (size_t i = 0; i < 4; ++i) {
    // "1:90" gives 90 seconds, so 30 stay and 1 is carried; the minutes become 2 and the total
    // 150. A sign belongs to its own field: "-1:30" is 30 - 60 = -30.
    const int64_t sum = (i < fields.size() ? FieldValue(fields[i]) : 0) + carry;
    total += sum % kBases[i] * kUnits[i];
    carry = sum / kBases[i];
  }
  if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
    return false;
  seconds_ = int32_t(total);
  return true;
}

std::string CTimeSpanValue::FormatText() const { return FormatText(CurrentFormat()); }

std::string CTimeSpanValue::FormatText(int format) const {
  char text[48];
  switch (format) {
    case DaysHoursMinutesSeconds:
      return CTimeSpan(seconds_).Format("%D:%H:%M:%S");
    case HoursMinutesSeconds:
      // Hours are not limited to a day: 90061 seconds give 25:01:01.
      std::snprintf(text, sizeof text, "%" PRId64 ":%.2d:%.2d", int64_t(seconds_) / 3600,
                    int(seconds_ / 60 % 60), int(seconds_ % 60));
      return text;
    case Seconds:
      return std::to_string(seconds_);
    default:
      return "";
  }
}

std::string CTimeSpanValue::UnitLabel(int format) {
  switch (format) {
    case DaysHoursMinutesSeconds:
      return "(dd:hh:mm:ss)";
    case HoursMinutesSeconds:
      return "(hh:mm:ss)";
    case Seconds:
      return "(s)";
    default:
      return "";
  }
}

void CTimeSpanValue::SetUnitLabel(CWnd* window) { SetUnitLabel(window, CurrentFormat()); }

void CTimeSpanValue::SetUnitLabel(CWnd* window, int format) {
  if (!window || !window->GetSafeHwnd()) return;
  const std::string text = window->GetWindowText();
  const size_t open = text.find('(');
  if (open == std::string::npos) return;
  // Everything from the first parenthesis on is replaced, so "Duration (s)" can become "Duration
  // (hh:mm:ss)". A text without a parenthesis is left alone.
  window->SetWindowText(text.substr(0, open) + UnitLabel(format));
}
