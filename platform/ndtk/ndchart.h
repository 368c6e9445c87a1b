// Chart: a bar or line chart over an array of values the program keeps (it is read again at
// every change the program makes to the chart). Values are given column by column: value
// (column c, row r), both 1-based, is element (c - 1) * rows + (r - 1). Each column is a
// category on the x axis, each row a series of the legend.
//
// What the chart looks like comes from the layout, as dynamic properties of the widget (all
// optional; the calls below replace what they set):
//   chartTitle     caption above the chart (the label replaces it while ShowLabel is on)
//   chartKind      "bars" (one bar per row, side by side), "stacked" (the rows of a column on
//                  top of each other) or "lines" (one line per row)
//   chartRows, chartCols   the table's size
//   chartColLabels, chartRowLabels   category and series names, separated by ';'
//   chartFirstCol  the number of column 1 on an x axis without category names (default 1)
//   chartXTitle, chartYTitle   axis titles
//   chartScale     factor the values are drawn with (100 shows fractions as percent)
// Both axes carry ticks and numbers; a value stands above each bar when there is room for it,
// and a legend names the series when there are several.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ndtk/ndwgt.h"

class QAbstractBarSeries;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QValueAxis;
class QWidget;

// What a chart shows, as a person reads it.
struct NDChartShape {
  std::string title, xTitle, yTitle;
  std::vector<std::string> xLabels;         // the labels under the columns, in order
  std::vector<std::string> series;          // one per row
  std::vector<std::vector<double>> values;  // per row, per column, as drawn
  double yMin = 0, yMax = 0;                // the y axis
  bool legend = false, valueLabels = false;
};

class NDChart : public NDWgt {
 public:
  static constexpr int Float64 = 7;           // element type of SetDataAccess
  static constexpr int ShowLabel = 0x100;     // option: the label is the chart's caption
  static constexpr int FixedBounds = 0x4000;  // option: axis 1 spans the bounds set for it

  explicit NDChart(const NDWgtInit& init);
  ~NDChart() override;
  // Only 8-byte floating-point elements (type 7, size 8) are drawn; other data is ignored.
  void SetDataAccess(const void* data, int type, int size);
  void SetCols(int n);
  void SetRows(int n);
  int QueryCols() const { return cols_; }
  int QueryRows() const { return rows_; }
  // The whole columns of the chart's rows that count values fill, at most as many as the
  // layout names.
  int FitCols(int count) const;
  void SetColLabel(int col, const std::string& text);
  void SetRowLabel(int row, const std::string& text);
  // A label of one character per line ("P\ne\nr") is the title "Per".
  void SetYLabel(const std::string& text);
  int QueryOptions() const { return options_; }
  void SetOptions(int bits);
  void SetBounds(int axis, double min, double max);
  std::string QueryText() const override { return label_; }
  void SetText(const std::string& text) override;

  double QueryValue(int col, int row) const;  // 0 without data
  NDChartShape QueryShape() const { return shape_; }

 private:
  enum class ChartKind { kBars, kStacked, kLines };
  friend class NDChartView;
  void Rebuild();
  // Whether a value fits above each bar at the view's present width.
  bool ValuesFit() const;

  const double* data_ = nullptr;
  int cols_ = 1;
  int rows_ = 1;
  int firstCol_ = 1;
  int layoutCols_ = 0;  // the columns the layout names
  double scale_ = 1;
  ChartKind chartKind_ = ChartKind::kBars;
  std::string title_, xTitle_;
  std::map<int, std::string> colLabels_;
  std::map<int, std::string> rowLabels_;
  std::string yLabel_;
  std::string label_;
  int options_ = 0;
  std::map<int, std::pair<double, double>> bounds_;
  // Owned by the view's chart; made once, changed in place.
  QChart* chart_ = nullptr;
  QCategoryAxis* x_ = nullptr;
  QValueAxis* y_ = nullptr;
  QAbstractBarSeries* bars_ = nullptr;  // bars and stacked bars
  std::vector<QLineSeries*> lines_;     // lines
  NDChartShape shape_;
};

// A new Qt side of a chart, for the layout loader.
QWidget* NDNewChartView(QWidget* parent);
