// Chart: a bar chart over an array of values the program keeps (it is read when the chart
// draws). Values are given column by column: value (column c, row r), both 1-based, is element
// (c - 1) * rows + (r - 1). Each column is a group of bars, one per row.
#pragma once

#include <QWidget>
#include <map>
#include <string>

#include "platform/ndtk/ndwgt.h"

class NDChart : public NDWgt {
 public:
  static constexpr int Float64 = 7;           // element type of SetDataAccess
  static constexpr int ShowLabel = 0x100;     // option: the label is drawn above the bars
  static constexpr int FixedBounds = 0x4000;  // option: axis 1 spans the bounds set for it

  explicit NDChart(const NDWgtInit& init);
  // Only 8-byte floating-point elements (type 7, size 8) are drawn; other data is ignored.
  void SetDataAccess(const void* data, int type, int size);
  void SetCols(int n);
  void SetRows(int n);
  int QueryCols() const { return cols_; }
  int QueryRows() const { return rows_; }
  void SetColLabel(int col, const std::string& text);
  void SetRowLabel(int row, const std::string& text);
  void SetYLabel(const std::string& text);
  int QueryOptions() const { return options_; }
  void SetOptions(int bits);
  void SetBounds(int axis, double min, double max);
  std::string QueryText() const override { return label_; }
  void SetText(const std::string& text) override;

  double QueryValue(int col, int row) const;  // 0 without data

 protected:
  bool PaintsItself() const override { return true; }

 private:
  friend class NDChartView;
  void Draw();

  const double* data_ = nullptr;
  int cols_ = 1;
  int rows_ = 1;
  std::map<int, std::string> colLabels_;
  std::map<int, std::string> rowLabels_;
  std::string yLabel_;
  std::string label_;
  int options_ = 0;
  std::map<int, std::pair<double, double>> bounds_;
};

// Qt side of a chart.
class NDChartView : public QWidget {
 public:
  explicit NDChartView(QWidget* parent) : QWidget(parent) {}
  void SetOwner(NDChart* owner) { owner_ = owner; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  NDChart* owner_ = nullptr;
};
