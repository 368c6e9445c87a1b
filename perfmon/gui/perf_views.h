// The two views of the measurement: the bar graph of the current values and the history
// chart of the last minute. Both turn the document's hints into three operations (new names,
// new values, the status bar) and show what the selected card measures: the values of the
// measure types of its two performance sequencers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "perfmon/gui/bar_graph.h"
#include "perfmon/gui/history_chart.h"
#include "platform/afx/afx.h"

class CPerfDoc;

// One value a sequencer's measure type yields.
struct MeasuredValue {
  std::string name;
  COLORREF colour;
  int percent;  // rounded
};

class CBasePerfView : public CView {
 public:
  // Hint 1: new values and the status bar; hint 0 or 2: new names; hint 0 also repaints.
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void OnInitialUpdate() override;
  virtual void UpdateNames() {}
  virtual void UpdateValues() {}
  // Panes 1-4: the minima and maxima of both sequencers, the trace memory and the protocol
  // checker.
  virtual void UpdateStatusBar();
  bool OnHelpInfo(HELPINFO* info) override;

  CPerfDoc* GetPerfDoc() const;
  // The values of sequencer A, then of sequencer B, of the selected card; none without one.
  std::vector<MeasuredValue> Values() const;
};

class CPerfView : public CBasePerfView {
 public:
  CPerfView();
  ~CPerfView() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void OnDraw(CDC* dc) override;
  bool OnPreparePrinting(CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void UpdateNames() override;
  void UpdateValues() override;

  CBarGraph* Graph() const { return m_graph.get(); }

 private:
  std::unique_ptr<CBarGraph> m_graph;
  CBarGraphGroup* m_group = nullptr;  // owned by the graph
  bool m_ready = false;
};

class CHistoryView : public CBasePerfView {
 public:
  static constexpr int kTimeSpan = 60;  // seconds
  static constexpr int kHistorySpan = 60;
  static constexpr int kTimeLabels = 6;
  static constexpr uint32_t kStartMs = 0;

  // Hint 0 or 4 sets the chart up afresh; hint 1 records a sample.
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void OnDraw(CDC* dc) override;
  bool OnEraseBkgnd(CDC* dc) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void UpdateNames() override;
  void UpdateValues() override;

  CHistoryChart& Chart() { return m_chart; }
  bool IsChartReady() const { return m_ready; }
  uint32_t ElapsedMs() const { return m_elapsedMs; }

 private:
  void SetUp();
  void AddDefaultSeries();

  CHistoryChart m_chart;
  bool m_ready = false;
  bool m_setUp = false;
  bool m_follow = true;  // the cursor follows the newest sample
  uint32_t m_elapsedMs = 0;
  unsigned m_intervalMs = 250;
};
