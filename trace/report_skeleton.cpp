/*
 * Writes the parts that frame a report into a ReportText: page head, banner, date, numbered
 * headings and closing line. BeginReport opens the text and EndReport closes it, with the chapters
 * between; when BeginReport returns false, the line telling why is already written. ReportText
 * cuts at its room, so a short buffer loses the end of the text, page tail included.
 */
#include "trace/report_skeleton.h"

#include <cstring>
#include <ctime>
#include <string>

#include "platform/hostclock/hostclock.h"

namespace {

const char kHtmlHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.2\">\n<HTML>\n<HEAD>\n<TITLE>%s "
    "Performance Analyzer - Report File</TITLE>\n</HEAD>\n<BODY>\n<FONT FACE=\"Courier\">\n<PRE>\n";
const char kHtmlTail[] = "</PRE>\n</FONT>\n</BODY>\n</HTML>\n";

void RuleLine(ReportText& out, size_t length) {
  out.add("%s\n\n", std::string(length, '=').c_str());
}

}  // namespace

bool BeginReport(ReportText& out, int html, const char* product, const char* banner, bool have_data,
                 double bus_speed_mhz) {
  const std::time_t now = HostClock::Get().Now();
  std::tm local{};
  localtime_r(&now, &local);
  if (html) out.add(kHtmlHead, product);
  // Written raw so that a percent sign in the banner is not read as a conversion.
  out.raw(banner);
  out.add("Date:  %02d/%02d at %02d:%02d h\n\n\n", local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min);
  if (!have_data) {
    out.add("            - No data available. - \n");
    return false;
  }
  if (bus_speed_mhz < kMinBusSpeed) {
    out.add("            - No useful bus speed. - \n");
    return false;
  }
  return true;
}

void EndReport(ReportText& out, int html) {
  out.add(" -- End of Report -- \n\n");
  if (html) out.raw(kHtmlTail);
}

void Chapter(ReportText& out, int html, int n, const char* name, const char* anchor) {
  const bool anchored = html && anchor;
  if (anchored) out.add("<A NAME=\"%s\">", anchor);
  out.add("%d %s", n, name);
  if (anchored) out.add("</A>");
  out.add("\n");
  // Chapter 12 named SUMMARY gets 2 + 1 + 7 = 10 signs, the length of the visible title; the
  // anchor tags are not counted.
  RuleLine(out, std::to_string(n).size() + 1 + std::strlen(name));
}

void StatisticalBaseChapter(ReportText& out, int n) {
  out.add("%d GENERAL INFORMATION\n", n);
  RuleLine(out, std::to_string(n).size() + 1 + std::strlen("GENERAL INFORMATION") + 1);
}
