// Calendar times and time spans in seconds. The current time comes from platform/hostclock, so
// tests that install their clock see the times they set.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(int64_t seconds) : s_(seconds) {}
  CTimeSpan(int64_t days, int hours, int minutes, int seconds)
      : s_(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  int64_t GetDays() const { return s_ / 86400; }
  int GetHours() const { return int(s_ / 3600 % 24); }
  int GetMinutes() const { return int(s_ / 60 % 60); }
  int GetSeconds() const { return int(s_ % 60); }
  int64_t GetTotalHours() const { return s_ / 3600; }
  int64_t GetTotalMinutes() const { return s_ / 60; }
  int64_t GetTotalSeconds() const { return s_; }

  // "%D" days (no padding, no limit), "%H" hours 00-23, "%M" minutes, "%S" seconds, "%%" a
  // percent sign; other text is copied.
  std::string Format(const std::string& format) const;

  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(s_ + o.s_); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(s_ - o.s_); }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  int64_t s_ = 0;
};

class CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t t) : t_(t) {}
  static CTime GetCurrentTime();

  std::time_t GetTime() const { return t_; }
  // strftime of the local time ("%c", "%d-%b-%Y").
  std::string Format(const std::string& format) const;

  CTime operator+(CTimeSpan s) const { return CTime(t_ + std::time_t(s.GetTotalSeconds())); }
  CTimeSpan operator-(CTime o) const { return CTimeSpan(int64_t(t_ - o.t_)); }
  auto operator<=>(const CTime&) const = default;

 private:
  std::time_t t_ = 0;
};
