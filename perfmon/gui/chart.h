// The base of perf's charts: the layout of a frame and its plot inside a drawing rectangle,
// fonts that scale with the plot, text aligned to an anchor, the number format of the axes,
// the value axis, the frame, the horizontal grid, a legend entry and double-buffered painting.
// A chart is no window: a view draws it into its own device context.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afx.h"

class CChart {
 public:
  enum HAlign { kLeft = 0, kCentre = 1, kRight = 2 };
  enum VAlign { kTop = 0, kMiddle = 1, kBottom = 2 };

  CChart();
  virtual ~CChart();
  CChart(const CChart&) = delete;
  CChart& operator=(const CChart&) = delete;

  // Fails, changing nothing, unless yMax > yMin.
  virtual bool SetRange(double xMin, double yMin, double xMax, double yMax) = 0;

  // The frame F, the plot P and the scales for a drawing rectangle.
  void Layout(const CRect& rect);
  // Drawing goes to a bitmap of dc's clip box (copied to dc by EndPaint), or straight to dc
  // when printing or without double buffering.
  void BeginPaint(CDC* dc);
  // Background, titles, frame, time axis, value axis and grid.
  void DrawStatic(const std::string& xTitle, const std::string& yTitle);
  // Also ends the printing state.
  void EndPaint(CDC* dc);
  // The next painting goes to a printer; scale enlarges the chart's fixed pixel offsets.
  void SetPrinting(double scale);
  bool IsPrinting() const { return printing_; }
  void SetDoubleBuffering(bool on) { doubleBuffer_ = on; }
  bool DoubleBuffering() const { return doubleBuffer_; }

  const CRect& Frame() const { return frame_; }
  const CRect& Plot() const { return plot_; }
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  double XScale() const { return xScale_; }
  double YScale() const { return yScale_; }

  // The axes' number format: decimals 0 as "%.f", 1 to 4 with that many, else 5; with
  // decimals, numbers near 0 are "0" and trailing zeros go.
  static std::string FormatNumber(int decimals, double value);

 protected:
  virtual void DrawTimeAxis() {}
  virtual void DrawValueAxis();
  // The horizontal grid lines.
  virtual void DrawGrid();
  // A short line in the pen, then the name beside it.
  virtual void DrawLegendEntry(int x, int y, const CPen& pen, const std::string& name);

  // The x and y scale (value units per pixel) from the range and the plot.
  void UpdateScales();
  void SetAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
  }
  // The text placed by the alignment around the anchor, turned by angle degrees.
  void AlignedText(int x, int y, const std::string& text, int angle = 0);
  // Selects a font of the chart's face.
  void SelectFont(int height, int weight, int angle = 0, int width = 0);
  void SelectPen(int style, int width, COLORREF colour);
  // Font heights: titles and axis labels (at least 10 pixels), for the plot or for a plot of
  // that shorter side.
  int TitleHeight() const { return TitleHeight(minSide_); }
  int LabelHeight() const { return LabelHeight(minSide_); }
  static int TitleHeight(int minSide);
  static int LabelHeight(int minSide);
  // The room between the plot and the frame's bottom, for a frame of that size.
  virtual int RoomBelowPlot(int frameWidth, int frameHeight) const;
  // The x axis's title has room below the plot.
  virtual bool XTitleShown() const { return true; }
  // A fixed pixel offset on the screen, enlarged on a printer.
  int Scaled(int pixels) const;

  CDC* dc_ = nullptr;  // while painting
  double xMin_ = 0, xMax_ = 100, yMin_ = 0, yMax_ = 100;
  double xScale_ = 1, yScale_ = 1;
  CRect frame_, plot_;
  int minSide_ = 0, maxSide_ = 0;
  bool belowPlotRoom_ = false;  // a quarter of the frame's height under the plot
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF gridColour_ = RGB(192, 192, 192);
  COLORREF frameColour_ = RGB(0, 0, 0);
  COLORREF labelColour_ = RGB(0, 0, 0);
  COLORREF titleColour_ = RGB(0, 0, 0);
  static constexpr int kGridDivisions = 10;
  static constexpr int kValueTicks = 50;
  int valueDecimals_ = 0;

 private:
  // Margins of the frame inside the drawing rectangle, as fractions.
  double marginLeft_ = 0, marginTop_ = 0, marginRight_ = 1, marginBottom_ = 1;
  CRect draw_;
  LOGFONT font_;
  HAlign hAlign_ = kLeft;
  VAlign vAlign_ = kTop;
  bool doubleBuffer_ = true;
  bool printing_ = false;
  double printScale_ = 1;
  std::unique_ptr<CDC> memory_;
  std::unique_ptr<CBitmap> bitmap_;
  CRect clip_;
  std::unique_ptr<CFont> selectedFont_;
  std::unique_ptr<CPen> selectedPen_;
};
