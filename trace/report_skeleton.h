// The frame both performance reports share: the HTML page around the text,
// the banner and the date, the exits of a report without data or without a
// useful bus speed, the numbered chapter headings, and the directions of a
// pair block.
#pragma once

#include "trace/report_text.h"

// MHz; below it nothing is timed.
constexpr double kMinBusSpeed = 0.1;

// The directions a pair block covers, by the report's mode number.
inline constexpr const char* kDirectionNames[3] = {"Read", "Write", "Read Write"};

// The page head (html) naming the product, the banner and the date. False,
// with the exit line written, when there is no data or no useful bus speed
// to report.
bool BeginReport(ReportText& out, int html, const char* product, const char* banner, bool have_data,
                 double bus_speed_mhz);
// The closing line and the page tail.
void EndReport(ReportText& out, int html);
// "<n> <NAME>" underlined with "="; on a page the anchor, when given, holds
// the title.
void Chapter(ReportText& out, int html, int n, const char* name, const char* anchor = nullptr);
// The general information chapter's heading when only its statistical base
// is shown: its rule has always been one longer.
void StatisticalBaseChapter(ReportText& out, int n);

// A chapter whose heading comes with the first of its sections that is on.
class ChapterOnce {
 public:
  ChapterOnce(ReportText& out, int html, int n, const char* name)
      : out_(out), html_(html), n_(n), name_(name) {}
  void operator()(const char* anchor = nullptr) {
    if (!written_) Chapter(out_, html_, n_, name_, anchor);
    written_ = true;
  }

 private:
  ReportText& out_;
  int html_;
  int n_;
  const char* name_;
  bool written_ = false;
};
