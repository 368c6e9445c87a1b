// A synthetic waveform data source and a test window holding a waveform
// display over it, driven through its controls as a user drives it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gui/widgets/wave_display.h"
#include "platform/ndtk/ndtest.h"
#include "platform/ndtk/ndwin.h"
#include "trace/dig_data_access.h"

// Signals whose values are functions of the sample number. Each signal's
// index is 100 + its position, so a renderer that passes anything but the
// record's index reads nothing. Every delivered sample is counted.
class FakeSource : public dig_data_access {
 public:
  struct Signal {
    std::string name;
    int type = 0;  // representation code
    int bits = 1;
    std::function<uint32_t(int32_t)> value = [](int32_t) { return 0u; };
    double offset_ns = 0;
  };

  FakeSource();
  void set_signals(std::vector<Signal> list);
  const std::vector<Signal>& list() const { return signals_; }

  int32_t trigger = 0;
  double clock = 10.0;
  int32_t lines = 0;
  gap_mode_type mode = gap_markers;
  std::set<int32_t> gaps;      // samples that follow a gap
  int32_t readable = 0;        // samples past this one cannot be read; 0 = all can
  int64_t delivered = 0;       // samples delivered over all calls
  std::vector<int> overloads;  // representation code of each get_data call

  void get_data_info(int32_t& t, double& clock_ns, int32_t& n) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, char** texts) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, dig_status_tri_state_t* s) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, dig_status_bus_t* s) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, dig_status_bit_t* s) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, int16_t* states) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) override;
  void get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) override;
  void get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& m) override;

 private:
  // The signal with that index, or null; counts the samples that can be read.
  const Signal* deliver(int16_t sig, int32_t first, int32_t& count, int code);
  std::vector<Signal> signals_;
  std::vector<dig_sig_t> records_;
};

class WaveTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Builds the display in the test window as the waveform window does, over
  // the fake source unless another is given.
  void open(int time_mode = 0, dig_data_access* source = nullptr);
  // Repaints the signal area and gives what was drawn.
  const std::vector<std::string>& paint();
  // The user's typing into a field, ended with Enter.
  void enter(const std::string& field, const std::string& text);
  std::string text(const std::string& widget) const;
  NDWgt* wgt(const std::string& name) const;
  // Texts drawn by the last paint, in order.
  std::vector<std::string> drawn_texts();
  struct Line {
    int x1, y1, x2, y2, pen;
    bool operator==(const Line&) const = default;
    friend void PrintTo(const Line& l, std::ostream* os) {
      *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") pen " << l.pen;
    }
  };
  // Lines of the rows drawn by the last paint (widget coordinates), without
  // the gap lines across the view.
  std::vector<Line> row_lines();
  // Boxes of the texts drawn by the last paint, by text.
  std::vector<NDBox> text_boxes(const std::string& text);
  // Widget coordinates of a data-area document x and y.
  int wx(int doc_x) const;
  int wy(int doc_y) const;

  ndtest::Harness h{GUIWIDGETS_TEST_LAYOUTS};
  FakeSource src;
  NDWin* win = nullptr;
  std::vector<std::string> commands;
  std::string visible_setting;  // answer of the settings read
  std::unique_ptr<waveform_display> wave;
};
