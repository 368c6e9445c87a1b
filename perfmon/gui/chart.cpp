/*
 * Computes where a chart's frame and plot lie and paints the fixed parts through dc_, which is set
 * from BeginPaint to EndPaint. Layout has to come before drawing, because the plot, the scales and
 * the font heights follow from it. For a printer, SetPrinting comes before both Layout and
 * BeginPaint, since an override of RoomBelowPlot may call Scaled. SelectFont and SelectPen keep
 * the selected objects alive while drawing goes on, and EndPaint releases them and ends the
 * printing state.
 */
#include "perfmon/gui/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The chart's font face, as the charts have always named it.
constexpr char kFace[] = "Ariel";
constexpr double kPi = 3.14159265358979323846;

// A font height of a share of the plot's shorter side, at least 10 pixels high.
int FontHeight(int minSide, double share) {
  // The share is negative, so the result is too, which asks GDI for a character height instead of
  // a cell height. A side of 410 at -0.05 gives -20; a side of 150 at -0.04 gives -6, which
  // becomes -10.
  const int height = int(minSide * share);
  return height >= -9 ? -10 : height;
}

}  // namespace

CChart::CChart() { font_.lfFaceName = kFace; }

CChart::~CChart() = default;

void CChart::Layout(const CRect& rect) {
  draw_ = rect;
  const int w = rect.Width(), h = rect.Height();
  frame_ = {rect.left + int(marginLeft_ * w), rect.top + int(marginTop_ * h),
            rect.left + int(marginRight_ * w), rect.top + int(marginBottom_ * h)};
  const int fw = frame_.Width(), fh = frame_.Height();
  plot_.left = frame_.left + fw / 8;
  plot_.right = frame_.right - fw / 8;
  plot_.top = frame_.top + fh / 10;
  // The override decides this room, so the plot's height and the font heights depend on it. With
  // the base's default, an 800 by 600 frame at the origin gets a plot from (100, 60) to (700,
  // 500).
  plot_.bottom = frame_.bottom - RoomBelowPlot(fw, fh);
  minSide_ = std::min(plot_.Width(), plot_.Height());
  maxSide_ = std::max(plot_.Width(), plot_.Height());
  UpdateScales();
}

void CChart::UpdateScales() {
  // A plot without width or height keeps its old scale, which avoids a division by zero.
  if (plot_.Width() > 0) xScale_ = (xMax_ - xMin_) / plot_.Width();
  if (plot_.Height() > 0) yScale_ = (yMax_ - yMin_) / plot_.Height();
}

int CChart::RoomBelowPlot(int, int frameHeight) const {
  return belowPlotRoom_ ? (frameHeight / 6) * 3 / 2 : frameHeight / 6;
}

int CChart::TitleHeight(int minSide) { return FontHeight(minSide, -0.05); }

int CChart::LabelHeight(int minSide) { return FontHeight(minSide, -0.04); }

int CChart::Scaled(int pixels) const {
  return printing_ ? int(std::lround(pixels * printScale_)) : pixels;
}

void CChart::SetPrinting(double scale) {
  printing_ = true;
  printScale_ = scale > 0 ? scale : 1;
}

void CChart::SelectFont(int height, int weight, int angle, int width) {
  LOGFONT lf = font_;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = lf.lfOrientation = angle * 10;
  lf.lfWidth = width;
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&lf);
  // The new font is selected before the assignment below destroys the old one: a GDI object must
  // not be deleted while a device context holds it. SelectPen keeps the same order.
  dc_->SelectObject(font.get());
  selectedFont_ = std::move(font);
}

void CChart::SelectPen(int style, int width, COLORREF colour) {
  auto pen = std::make_unique<CPen>(style, width, colour);
  dc_->SelectObject(pen.get());
  selectedPen_ = std::move(pen);
}

void CChart::AlignedText(int x, int y, const std::string& text, int angle) {
  const CSize extent = dc_->GetTextExtent(text);
  // The enum values become shares of the text's extent: 0, a half or 1. Centred, middle text of
  // 100 by 20 at 90 degrees starts at (x - 10, y + 50) and runs upwards. The extent is that of the
  // selected font, so SelectFont comes first.
  const double h = static_cast<int>(hAlign_) / 2.0, v = static_cast<int>(vAlign_) / 2.0;
  const double a = angle * kPi / 180.0;
  const double ox = x - h * extent.cx * std::cos(a) - v * extent.cy * std::sin(a);
  const double oy = y + h * extent.cx * std::sin(a) - v * extent.cy * std::cos(a);
  dc_->TextOut(int(std::lround(ox)), int(std::lround(oy)), text);
}

std::string CChart::FormatNumber(int decimals, double value) {
  char text[64];
  if (decimals == 0) {
    std::snprintf(text, sizeof text, "%.f", value);
    return text;
  }
  const int places = decimals >= 1 && decimals <= 4 ? decimals : 5;
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string s = text;
  // Reparsing with %.12g drops trailing zeros: 12.5 with two decimals goes from "12.50" to "12.5".
  // Smaller values are trimmed by hand below, where the point stops the loop, so "0.00" ends as
  // "0".
  if (std::fabs(value) > 0.99999) {
    std::snprintf(text, sizeof text, "%.12g", std::strtod(s.c_str(), nullptr));
    s = text;
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  if (std::fabs(value) < 1e-10) return "0";
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

void CChart::BeginPaint(CDC* dc) {
  dc_ = dc;
  if (printing_ || !doubleBuffer_) return;
  dc->GetClipBox(&clip_);
  auto memory = std::make_unique<CDC>();
  auto bitmap = std::make_unique<CBitmap>();
  if (!memory->CreateCompatibleDC(dc) ||
      !bitmap->CreateCompatibleBitmap(dc, clip_.Width(), clip_.Height()))
    return;  // straight to the device
  memory->SelectObject(bitmap.get());
  // Shifts the origin so that the chart's own coordinates fit a bitmap no larger than the clip
  // box: x = clip_.left lands in column 0.
  memory->SetWindowOrg(clip_.left, clip_.top);
  memory_ = std::move(memory);
  bitmap_ = std::move(bitmap);
  dc_ = memory_.get();
}

void CChart::EndPaint(CDC* dc) {
  dc_->SelectObject(static_cast<CFont*>(nullptr));
  dc_->SelectObject(static_cast<CPen*>(nullptr));
  dc_->SelectObject(static_cast<CBrush*>(nullptr));
  if (memory_) {
    dc->BitBlt(clip_.left, clip_.top, clip_.Width(), clip_.Height(), memory_.get(), clip_.left,
               clip_.top, SRCCOPY);
    memory_->SelectObject(static_cast<CBitmap*>(nullptr));
    // The memory context goes before its bitmap, and both go after the copy that reads them.
    memory_.reset();
    bitmap_.reset();
  }
  selectedFont_.reset();
  selectedPen_.reset();
  dc_ = nullptr;
  printing_ = false;
}

void CChart::DrawStatic(const std::string& xTitle, const std::string& yTitle) {
  dc_->FillSolidRect(draw_, background_);
  dc_->SetBkMode(TRANSPARENT);
  dc_->SetTextColor(titleColour_);
  SetAlign(kCentre, kMiddle);
  SelectFont(TitleHeight(), FW_BOLD);
  if (XTitleShown())
    AlignedText((plot_.left + plot_.right) / 2, plot_.bottom + (frame_.bottom - plot_.bottom) / 3,
                xTitle);
  SelectFont(TitleHeight(), FW_BOLD, 90);
  AlignedText(frame_.left + (plot_.left - frame_.left) / 3, (plot_.top + plot_.bottom) / 2, yTitle,
              90);

  static CBrush hollow;
  SelectPen(PS_SOLID, 0, frameColour_);
  dc_->SelectObject(&hollow);
  dc_->Rectangle(plot_);
  // The axis methods draw with this font and colour. The alignment is set anew before the value
  // axis because a time axis may change it.
  SelectFont(LabelHeight(), 500);
  dc_->SetTextColor(labelColour_);

  SetAlign(kCentre, kTop);
  DrawTimeAxis();
  SetAlign(kRight, kMiddle);
  DrawValueAxis();
  DrawGrid();
}

void CChart::DrawValueAxis() {
  const int margin = frame_.Width() / 8;
  SelectPen(PS_SOLID, 0, frameColour_);
  for (int i = 0; i <= kValueTicks; ++i) {
    // Multiplying before dividing keeps rounding errors from adding up. With 50 steps every fifth
    // is labelled, so on a range of 0 to 100 step 5 reads 90.
    const int y = plot_.top + i * plot_.Height() / kValueTicks;
    const bool labelled = i % (kValueTicks / 10) == 0;
    if (labelled)
      AlignedText(plot_.left - margin / 6, y,
                  FormatNumber(valueDecimals_, yMax_ - i * (yMax_ - yMin_) / kValueTicks));
    if (i == 0 || i == kValueTicks) continue;
    dc_->MoveTo(plot_.left, y);
    dc_->LineTo(plot_.left - (labelled ? margin / 10 : margin / 20), y);
  }
}

void CChart::DrawGrid() {
  SelectPen(PS_DOT, 0, gridColour_);
  for (int k = 1; k < kGridDivisions; ++k) {
    const int y = plot_.top + k * plot_.Height() / kGridDivisions;
    dc_->MoveTo(plot_.left + 1, y);
    dc_->LineTo(plot_.right - 1, y);
  }
}

void CChart::DrawLegendEntry(int x, int y, const CPen& pen, const std::string& name) {
  // Copies the pen's attributes, so the caller's pen may be a temporary. Pen, font, text colour
  // and alignment stay changed afterwards.
  SelectPen(pen.Style(), pen.Width(), pen.Color());
  dc_->MoveTo(x, y);
  dc_->LineTo(x + 10, y);
  SelectFont(LabelHeight(), 500, 0, int(maxSide_ * -0.01));
  dc_->SetTextColor(RGB(0, 0, 0));
  SetAlign(kLeft, kMiddle);
  AlignedText(x + 15, y, name);
}
