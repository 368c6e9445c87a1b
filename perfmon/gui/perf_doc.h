// The document: perf's object tree with a card pool as its root. It loads and saves the
// settings file, decorates its title with the selected card, runs the document's commands
// (card selection and set-up, measurement set-up, options, online and offline mode, the chart
// type) and drives a measurement: Run, Stop and the tick of the frame's timer.
#pragma once

#include <cstdint>
#include <string>

#include "perfmon/pool.h"
#include "platform/afx/afx.h"

class BErr;

// View hints of the document.
constexpr intptr_t kHintTick = 1;
constexpr intptr_t kHintMeasurementSetup = 2;
constexpr intptr_t kHintRunStart = 4;

// An error in a message box without owner: the prefix and a blank line (when given), then the
// error's full text.
void ShowError(const BErr& error, const char* prefix = nullptr);

class CPerfDoc : public CDocument {
 public:
  CPerfDoc();
  ~CPerfDoc() override;

  // A port scan; without cards, offline with one default card.
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  // The title with " *" when modified and the selected card's model and connection.
  void SetTitle(const std::string& title) override;
  void SetModifiedFlag(bool modified = true) override;

  // Both show an error and then throw it on.
  void Run();
  void Stop();
  // One measurement of the selected card; the views follow, also after an error.
  void OnTick();
  // True while the selected card works through a tick: its progress window may deliver input
  // then, which must not reach the card or the document.
  bool IsBusy() const { return m_bBusy; }
  // A tick has measured since the last Run (or ever).
  bool HasMeasured() const { return m_bMeasured; }
  // The timer period in milliseconds, within what the Options dialog accepts.
  unsigned GetMeasureInterval();
  bool IsRunning() const { return m_bRunning; }
  bool IsOfflineMode() const { return m_pool.IsOfflineMode(); }
  // 0 bar graph, 1 history.
  int ChartType();

  perf::TVKPool& Pool() { return m_pool; }
  perf::TVKTestCard* SelectedCard() const { return m_pool.GetSelected(); }

  // The progress display of the tree: percent 0 with a text opens it (or, when open, changes
  // its message), -1 closes it, any other percent without a text moves it.
  static bool ProgressCallback(int percent, const char* text);

  void OnSelectTestcard();
  void OnSetupTestcard();
  void OnSetupMeasurement();
  void OnOptions();
  void OnOnline();
  void OnOffline();
  void OnViewBarGraph();
  void OnViewHistory();

 private:
  void SetChartType(const char* name);
  void SwitchToChartType();

  perf::TVKPool m_pool;
  bool m_bRunning = false;
  bool m_bBusy = false;
  bool m_bMeasured = false;
  std::string m_strBaseTitle;
};
