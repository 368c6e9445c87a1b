// A text file as printed pages: its lines in a fixed font within half-inch margins, a line too
// long for the page continued on the next line.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx.h"

class CTextPrintout {
 public:
  // False when the file cannot be read.
  bool Load(const std::string& path);
  // Lays the lines out on the printer's page; the number of pages (at least one).
  unsigned Paginate(CDC* dc);
  // Page numbers count from 1.
  void PrintPage(CDC* dc, unsigned page);

 private:
  CFont font_;
  std::vector<std::string> text_;   // as read
  std::vector<std::string> lines_;  // as laid out
  CRect area_;
  int lineHeight_ = 1;
  size_t linesPerPage_ = 1;
};
