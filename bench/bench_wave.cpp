// One screen of the waveform display over the simulated PCI-X trace of a
// card, for a short and a long trace: drawn from held samples, drawn after
// a new trace (every visible sample read again), and scrolled far enough
// that each screen needs a new window of samples. The counter "samples"
// is what one such screen reads from the analyzer.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/sim_card.h"
#include "gui/widgets/wave_display.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwin.h"
#include "trace/logic_analyzer.h"

namespace {

// The analyzer seen through a source that counts the samples it delivers.
class CountingSource : public dig_data_access {
 public:
  explicit CountingSource(LogicAnalyzer& la) : dig_data_access(la), la_(la) {}
  void get_data_info(int32_t& t, double& clock, int32_t& n) override {
    la_.get_data_info(t, clock, n);
  }
  void get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) override {
    la_.get_data(sig, first, count, values);
    samples += count;
  }
  void get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) override {
    la_.get_data(sig, first, count, bits);
    samples += count;
  }
  void get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) override {
    la_.get_gap(first, count, values, mode);
    samples += count;
  }
  using dig_data_access::get_data;
  int64_t samples = 0;

 private:
  LogicAnalyzer& la_;
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "vorn_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

LogicAnalyzer& Loaded(LogicAnalyzer& la, const char*& error) {
  error = la.vorn_result(nullptr, nullptr, 0);
  return la;
}

// A window of the waveform window's size holding the display, over a
// simulated trace of the given length with the trigger in its middle.
struct WaveScreen {
  SimCard card;
  LogicAnalyzer la;
  const char* error = nullptr;
  CountingSource source;
  NDWin* win = nullptr;
  std::unique_ptr<waveform_display> wave;

  explicit WaveScreen(uint32_t lines)
      : card(lines, lines / 2, 5),
        la(nullptr, nullptr, card.hw.get(), &card.host, &card.card),
        source(Loaded(la, error)) {
    App();
    const std::string dir = std::filesystem::temp_directory_path() / "vorn_bench_wave";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/bench.Win.ui")
        << "<ui version=\"4.0\"><class>Win</class><widget class=\"QWidget\" name=\"Win\">"
           "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>604</width>"
           "<height>484</height></rect></property></widget></ui>";
    NDRLib::SetFolder(dir);
    win = new NDWin("bench", "Win", nullptr);
    wave = std::make_unique<waveform_display>(win, 2, 44, 600, 438, &source, 0, nullptr);
    wave->configure_per_div_choice();
    win->Show();
    QApplication::processEvents();
  }
  ~WaveScreen() {
    wave.reset();
    delete win;
  }
  void paint() { static_cast<QAbstractScrollArea*>(wave->area()->QtWidget())->viewport()->grab(); }
  // Coarsest scale: the most samples a screen shows.
  void zoom_out() {
    for (int i = 0; i < waveform_display::kTableSize; ++i) wave->_zoom(0);
  }
};

// The screen of a benchmark's arguments, painted once; null after an error.
std::unique_ptr<WaveScreen> Open(benchmark::State& state) {
  auto s = std::make_unique<WaveScreen>(static_cast<uint32_t>(state.range(0)));
  if (s->error) {
    state.SkipWithError(s->error);
    return nullptr;
  }
  if (state.range(1)) s->zoom_out();
  s->paint();
  s->source.samples = 0;
  return s;
}

void Report(benchmark::State& state, const WaveScreen& s) {
  state.counters["samples"] =
      static_cast<double>(s.source.samples) / static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(s.wave->sample_count());
}

void BM_WaveRedraw(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  for (auto _ : state) s->paint();
  Report(state, *s);
}

void BM_WaveNewTrace(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  for (auto _ : state) {
    s->wave->data_changed();
    s->paint();
  }
  Report(state, *s);
}

void BM_WaveScroll(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  NDSArea* area = s->wave->area();
  const int step = 5 * s->wave->view().w;
  int dir = 1;
  for (auto _ : state) {
    area->SetViewOrigin({area->QueryViewOrigin().x + dir * step, area->QueryViewOrigin().y});
    dir = -dir;
    s->paint();
  }
  Report(state, *s);
}

// Lines, and 0 at one sample a division or 1 at 200.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t lines : {1000, 1000000})
    for (int64_t coarse : {0, 1}) b->Args({lines, coarse});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_WaveRedraw)->Apply(Sizes);
BENCHMARK(BM_WaveNewTrace)->Apply(Sizes);
BENCHMARK(BM_WaveScroll)->Apply(Sizes);

}  // namespace
