/*
 * Reads a text file and draws it page by page in a fixed-width font. Load comes first, then
 * Paginate, which sets the font and the layout that PrintPage relies on.
 */
#include "validation_gui/text_printout.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr int kPoints = 10;
constexpr int kPointsPerInch = 72;
constexpr char kFace[] = "Courier New";

}  // namespace

bool CTextPrintout::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  text_.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text_.push_back(line);
  }
  return true;
}

unsigned CTextPrintout::Paginate(CDC* dc) {
  // Points become device units: at 600 units per inch, 10 * 600 / 72 gives 83.
  font_.CreateFont(kPoints * dc->GetDeviceCaps(LOGPIXELSY) / kPointsPerInch, FW_NORMAL, kFace);
  CFont* old = dc->SelectObject(&font_);
  TEXTMETRIC tm;
  dc->GetTextMetrics(&tm);
  dc->SelectObject(old);
  const int marginX = dc->GetDeviceCaps(LOGPIXELSX) / 2;
  const int marginY = dc->GetDeviceCaps(LOGPIXELSY) / 2;
  area_ = CRect{marginX, marginY, dc->GetDeviceCaps(HORZRES) - marginX,
                dc->GetDeviceCaps(VERTRES) - marginY};
  lineHeight_ = std::max(1, tm.tmHeight);
  linesPerPage_ = size_t(std::max(1, area_.Height() / lineHeight_));
  const size_t columns = size_t(std::max(1, area_.Width() / std::max(1, tm.tmAveCharWidth)));
  lines_.clear();
  for (const std::string& line : text_) {
    size_t at = 0;
    // The loop runs at least once, so an empty line still takes up a line. With 80 columns, 80
    // characters give one piece and 81 give two.
    do {
      lines_.push_back(line.substr(at, columns));
      at += columns;
    } while (at < line.size());
  }
  // Rounds up: 120 lines at 50 per page give 169 / 50 = 3 pages.
  return unsigned(std::max<size_t>(1, (lines_.size() + linesPerPage_ - 1) / linesPerPage_));
}

void CTextPrintout::PrintPage(CDC* dc, unsigned page) {
  // Page 0 would make the unsigned page - 1 wrap around.
  if (page == 0) return;
  CFont* old = dc->SelectObject(&font_);
  const size_t first = size_t(page - 1) * linesPerPage_;
  for (size_t i = first; i < lines_.size() && i < first + linesPerPage_; ++i)
    dc->TextOut(area_.left, area_.top + int(i - first) * lineHeight_, lines_[i]);
  dc->SelectObject(old);
}
