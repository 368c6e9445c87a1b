/*
 * Turns time spans and calendar times into text and reads the current time from the installed host
 * clock.
 */
#include "platform/afx/afxtime.h"

#include <cstdio>

#include "platform/hostclock/hostclock.h"

std::string CTimeSpan::Format(const std::string& format) const {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A lone percent sign at the end is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char buf[32];
    switch (format[++i]) {
      // Days carry the whole excess over 24 hours: 90061 seconds with "%D %H:%M" gives "1 01:01".
      case 'D':
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(GetDays()));
        break;
      case 'H':
        std::snprintf(buf, sizeof buf, "%02d", GetHours());
        break;
      case 'M':
        std::snprintf(buf, sizeof buf, "%02d", GetMinutes());
        break;
      case 'S':
        std::snprintf(buf, sizeof buf, "%02d", GetSeconds());
        break;
      case '%':
        std::snprintf(buf, sizeof buf, "%%");
        break;
      default:
        // An unknown code is kept with its percent sign.
        std::snprintf(buf, sizeof buf, "%%%c", format[i]);
        break;
    }
    out += buf;
  }
  return out;
}

CTime CTime::GetCurrentTime() { return CTime(HostClock::Get().Now()); }

std::string CTime::Format(const std::string& format) const {
  std::tm tm{};
  localtime_r(&t_, &tm);
  char buf[256];
  // strftime returns 0 when the result does not fit in the buffer, which yields an empty string.
  const size_t n = std::strftime(buf, sizeof buf, format.c_str(), &tm);
  return std::string(buf, n);
}
