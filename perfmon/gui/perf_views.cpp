/*
 * Shows the selected card's measured values as percentages, in one view as bars and in the other
 * as curves over time. Both take them from the base's list, where a value's position is also its
 * series number. The document's hints drive the work: a derived OnUpdate calls the base first,
 * which calls back the view's own UpdateNames or UpdateValues, and then repaints or moves its time
 * on.
 */
#include "perfmon/gui/perf_views.h"

#include <cmath>

#include "perfmon/gui/main_frame.h"
#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/perfkeys.h"
#include "perfmon/testcard.h"
#include "service/bperformance.h"

using namespace perfgui;

namespace {

// The measure types of sequencer A and B.
const char* const kTypeKeys[2] = {perf::pMeasureTypeSeqA1, perf::pMeasureTypeSeqB1};

int MeasureType(perf::TVKTestCard& card, int sequencer) {
  return int(uint32_t(card.GetPropA(kTypeKeys[sequencer])));
}

// The history chart's series before the names come: colour and placeholder name.
constexpr COLORREF kSeriesColours[CHistoryChart::kMaxSeries] = {RGB(255, 0, 0),   RGB(0, 255, 0),
                                                                RGB(0, 0, 255),   RGB(255, 0, 255),
                                                                RGB(255, 255, 0), RGB(0, 255, 255)};

}  // namespace

// ---- base

CPerfDoc* CBasePerfView::GetPerfDoc() const { return dynamic_cast<CPerfDoc*>(GetDocument()); }

// The bus record is read with sequencer A's type and comes first, then the card record with B's.
// With up to three values from each, the list holds at most six.
std::vector<MeasuredValue> CBasePerfView::Values() const {
  std::vector<MeasuredValue> values;
  CPerfDoc* doc = GetPerfDoc();
  perf::TVKTestCard* card = doc ? doc->SelectedCard() : nullptr;
  if (!card) return values;
  const BPerformance* records[2] = {&card->BusPerformance(), &card->CardPerformance()};
  for (int s = 0; s < 2; ++s) {
    const int type = MeasureType(*card, s);
    double fractions[3] = {};
    BString names[3];
    int indices[3] = {};
    int count = 0, named = 0;
    records[s]->GetValues(type, fractions, &count);
    GetValueNames(type, names, indices, &named);
    // A value is taken only when it also has a name. Percentages are rounded to the nearest whole
    // number: 0.256 gives 26.1 and so 26.
    for (int i = 0; i < count && i < named; ++i)
      values.push_back({static_cast<const char*>(names[i]), GetValueColor(indices[i]),
                        int(fractions[i] * 100 + 0.5)});
  }
  return values;
}

// A tick outranks the other bits. Hint 0 means everything has changed and is passed on to CView,
// which repaints the window; a run start alone does nothing here.
void CBasePerfView::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  if (hint & kHintTick) {
    UpdateValues();
    UpdateStatusBar();
  } else if (hint == 0 || (hint & kHintMeasurementSetup)) {
    UpdateNames();
    if (hint == 0) CView::OnUpdate(sender, hint, hintObject);
  }
}

void CBasePerfView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  UpdateStatusBar();
}

void CBasePerfView::UpdateStatusBar() {
  CPerfDoc* doc = GetPerfDoc();
  perf::TVKTestCard* card = doc ? doc->SelectedCard() : nullptr;
  if (!g_pMainFrame || !card) return;
  CStatusBar& bar = g_pMainFrame->m_wndStatusBar;
  // Empty before the first tick of a run, which clears the extremes of the run before.
  const auto extremes = [&](const BPerformance& record, int sequencer) {
    const BString text = record.GetMinMaxText(MeasureType(*card, sequencer));
    return doc->HasMeasured() && text.Length() > 0
               ? kExtremesLabel + std::string(static_cast<const char*>(text))
               : std::string();
  };
  bar.SetPaneText(1, extremes(card->BusPerformance(), 0));
  bar.SetPaneText(2, extremes(card->CardPerformance(), 1));
  bar.SetPaneText(3, static_cast<const char*>(card->TracememoryStatusText()));
  bar.SetPaneText(4, static_cast<const char*>(card->ProtocolStatusText()));
}

bool CBasePerfView::OnHelpInfo(HELPINFO* info) {
  // A context id of 0 falls back to the main window's help topic.
  if (info->iContextType != HELPINFO_WINDOW) return false;
  WinHelp(info->dwContextId ? info->dwContextId : kMainHelpContext, HELP_CONTEXTPOPUP);
  return true;
}

// ---- bar graph

CPerfView::CPerfView() = default;
CPerfView::~CPerfView() = default;

// The graph must exist before the base call, because that leads to OnUpdate with hint 0 and so to
// UpdateNames, which gives up without a graph.
void CPerfView::OnInitialUpdate() {
  m_graph = std::make_unique<CBarGraph>();
  m_graph->SetTitle("PCI-X Ratemon");
  m_graph->SetYAxisLabel("percent [%]");
  m_graph->SetTickStep(5);
  m_graph->SetYMaximum(100);
  m_graph->SetGroupLabelAngle(0);
  auto group = std::make_unique<CBarGraphGroup>();
  for (int i = 0; i < 6; ++i) group->SetValue(i, 0);
  // Fetched before the move hands ownership to the graph; it stays usable as long as the graph
  // keeps the group.
  m_group = group.get();
  m_graph->AddGroup(std::move(group));
  m_ready = true;
  Invalidate();
  CBasePerfView::OnInitialUpdate();
}

void CPerfView::UpdateNames() {
  if (!m_graph || !GetPerfDoc() || !GetPerfDoc()->SelectedCard()) return;
  const std::vector<MeasuredValue> values = Values();
  for (size_t i = 0; i < values.size(); ++i) {
    m_graph->SetLegendText(int(i), values[i].name);
    m_graph->SetColour(int(i), values[i].colour);
  }
  m_graph->SetSeriesCount(int(values.size()));
  Invalidate();
}

void CPerfView::UpdateValues() {
  if (!m_group || !GetPerfDoc() || !GetPerfDoc()->SelectedCard()) return;
  const std::vector<MeasuredValue> values = Values();
  // Positions without a value are set to 0, so that no bar of an earlier set-up remains.
  for (int i = 0; i < 6; ++i)
    m_group->SetValue(i, i < int(values.size()) ? values[size_t(i)].percent : 0);
}

void CPerfView::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CBasePerfView::OnUpdate(sender, hint, hintObject);
  if (hint & kHintTick) {
    m_ready = true;
    Invalidate(true);
  }
}

void CPerfView::OnDraw(CDC* dc) {
  if (!m_ready || !m_graph) return;
  CRect client;
  GetClientRect(&client);
  m_graph->Draw(dc, client.Size());
}

bool CPerfView::OnPreparePrinting(CPrintInfo* info) {
  // The graph fits on one page; the limit must be set before the print dialog opens.
  info->SetMaxPage(1);
  return DoPreparePrinting(info);
}

void CPerfView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (!m_ready || !m_graph) return;
  m_graph->SetPrintArea(-15120, 720, 10800, -720);
  m_graph->Print(dc, info);
}

// ---- history

void CHistoryView::AddDefaultSeries() {
  for (int i = 0; i < CHistoryChart::kMaxSeries; ++i)
    m_chart.AddSeries(kSeriesColours[i], "Name " + std::to_string(i + 1), PS_SOLID, 2);
}

// Starts the curves anew, at the first display and at each run start. UpdateNames comes last
// because it needs m_ready and the series.
void CHistoryView::SetUp() {
  if (m_setUp) {
    m_chart.Clear();
    m_elapsedMs = 0;
  }
  if (!m_chart.SetRange(0, 0, 100, 100)) {
    m_ready = false;
    AfxMessageBox("Setting Range failed");
    return;
  }
  // An interval of 250 ms makes 4 samples per second.
  m_intervalMs = GetPerfDoc() ? GetPerfDoc()->GetMeasureInterval() : 250;
  const double samplesPerSecond = 1000.0 / m_intervalMs;
  if (!m_chart.InitialSetting(samplesPerSecond, kStartMs, kTimeSpan, kHistorySpan, kTimeLabels)) {
    m_ready = false;
    return;
  }
  m_ready = true;
  CRect client;
  GetClientRect(&client);
  m_chart.Layout(client);
  AddDefaultSeries();
  m_setUp = true;
  m_follow = true;
  UpdateNames();
}

void CHistoryView::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CBasePerfView::OnUpdate(sender, hint, hintObject);
  if (hint == 0 || (hint & kHintRunStart)) SetUp();
  if (!(hint & kHintTick) || !m_ready) return;
  // The base call has already stored this tick's values. The first tick is stamped 0, the next one
  // interval later.
  m_chart.AddTimeStamp(m_elapsedMs);
  m_elapsedMs += m_intervalMs;
  m_chart.SetElapsed((m_elapsedMs - kStartMs) / 1000);
  // The cursor follows the newest sample until one span is full, then stays put until the next
  // SetUp.
  if (m_follow) {
    m_chart.SetCursor(m_chart.Stored());
    if (m_chart.Stored() >= m_chart.SamplesPerSpan()) m_follow = false;
  }
  m_chart.InvalidatePlot(this);
}

void CHistoryView::UpdateNames() {
  if (!m_ready || !GetPerfDoc() || !GetPerfDoc()->SelectedCard()) return;
  const std::vector<MeasuredValue> values = Values();
  // An empty list removes the series below, so they are added again before they can be named.
  if (m_chart.SeriesCount() == 0 && !values.empty()) AddDefaultSeries();
  int i = 0;
  for (; i < int(values.size()) && i < CHistoryChart::kMaxSeries; ++i)
    m_chart.SetSeries(i, values[size_t(i)].name, values[size_t(i)].colour);
  if (i < m_chart.SeriesCount()) m_chart.RemoveSeriesFrom(i);
  Invalidate(true);
}

void CHistoryView::UpdateValues() {
  if (!m_ready || !GetPerfDoc() || !GetPerfDoc()->SelectedCard()) return;
  const std::vector<MeasuredValue> values = Values();
  for (size_t j = 0; j < values.size(); ++j) m_chart.StoreValue(int(j), values[j].percent);
}

void CHistoryView::OnDraw(CDC* dc) {
  if (!m_ready) return;
  const bool printing = dc->IsPrinting();
  if (printing) {
    // The scale is relative to a screen of 96 dots per inch: 600 on a printer gives 6.25.
    m_chart.SetPrinting(dc->GetDeviceCaps(LOGPIXELSY) / 96.0);
    m_chart.Layout({0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)});
  }
  m_chart.BeginPaint(dc);
  m_chart.DrawStatic("Time", "percent [%]");
  m_chart.DrawData();
  m_chart.EndPaint(dc);
  // The chart was laid out for the page, so the window's layout has to be restored.
  if (printing) {
    CRect client;
    GetClientRect(&client);
    m_chart.Layout(client);
  }
}

// With double buffering the background counts as erased, which avoids flicker.
bool CHistoryView::OnEraseBkgnd(CDC* dc) {
  if (!m_ready || !m_chart.DoubleBuffering()) return CBasePerfView::OnEraseBkgnd(dc);
  return true;
}

void CHistoryView::OnSize(unsigned, int cx, int cy) {
  // Sizes that arrive before SetUp are skipped; it lays the chart out itself.
  if (m_setUp) m_chart.Layout({0, 0, cx, cy});
}
