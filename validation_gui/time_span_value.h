// A duration in seconds as the forms edit it: the program's parsing rule and the three
// display formats of the TimeSpanFormat option.
#pragma once

#include <cstdint>
#include <string>

class CWnd;

class CTimeSpanValue {
 public:
  enum Format : int { DaysHoursMinutesSeconds = 0, HoursMinutesSeconds = 1, Seconds = 2 };

  CTimeSpanValue() = default;
  explicit CTimeSpanValue(int32_t seconds) : seconds_(seconds) {}
  virtual ~CTimeSpanValue() = default;

  int32_t GetSeconds() const { return seconds_; }
  void SetSeconds(int32_t seconds) { seconds_ = seconds; }
  void AddSeconds(int32_t seconds) { seconds_ += seconds; }

  // "[[[days ]hours:]minutes:]seconds", blanks counting as ':', fields carried into the next
  // one. A null, empty or blank text leaves the value as it is. A duration that does not fit
  // the 32-bit seconds is refused (false) and leaves the value too.
  bool Parse(const char* text);
  // In the frame's TimeSpanFormat option, or in the format given.
  std::string FormatText() const;
  std::string FormatText(int format) const;
  static std::string UnitLabel(int format);
  // The window's text from its first "(" on becomes the unit label of the frame's format.
  static void SetUnitLabel(CWnd* window);
  static void SetUnitLabel(CWnd* window, int format);

 private:
  int32_t seconds_ = 0;
};
