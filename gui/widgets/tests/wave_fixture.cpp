/*
 * Implements the fake trace source and the test window shared by the waveform tests. The display
 * asks the source for samples through the get_data overloads, which pass through deliver() to be
 * recorded, limited and counted before values are computed. On the window side, open() builds the
 * display and paint() refills the harness's drawing log. The functions that return texts, lines
 * and boxes only parse that log, so they describe the latest paint and need one first.
 */
#include "gui/widgets/tests/wave_fixture.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <regex>

FakeSource::FakeSource() {
  gsig.sig_type = 1;
  // Signal indexes start at 100, so deliver() would refuse -1.
  gsig.sig_index = -1;
  gsig.sig_bits = 64;
  gsig.sig_flag = 1;
}

void FakeSource::set_signals(std::vector<Signal> list) {
  signals_ = std::move(list);
  // The records start out zeroed, and the copy below leaves the last byte of the name alone, so a
  // name that is too long is cut but still ends in a null character.
  records_.assign(signals_.size(), dig_sig_t{});
  for (size_t i = 0; i < signals_.size(); ++i) {
    dig_sig_t& r = records_[i];
    std::strncpy(r.sig_name, signals_[i].name.c_str(), sizeof r.sig_name - 1);
    r.sig_type = signals_[i].type;
    r.sig_index = static_cast<int16_t>(100 + i);
    r.sig_bits = static_cast<int16_t>(signals_[i].bits);
    r.sig_offset_ns = signals_[i].offset_ns;
    r.sig_flag = 1;
  }
  // The public pointer and count must be renewed together, since assign() may have moved the
  // records. An empty list gives a null pointer and a count of 0.
  sig_array = records_.empty() ? nullptr : records_.data();
  sig_count = static_cast<int16_t>(records_.size());
}

void FakeSource::get_data_info(int32_t& t, double& clock_ns, int32_t& n) {
  t = trigger;
  clock_ns = clock;
  n = lines;
}

const FakeSource::Signal* FakeSource::deliver(int16_t sig, int32_t first, int32_t& count,
                                              int code) {
  // Recorded before the checks, so refused requests appear in the list too.
  overloads.push_back(code);
  const int i = sig - 100;
  if (i < 0 || i >= int(signals_.size()) || first < 1) {
    count = 0;
    return nullptr;
  }
  const int32_t end = readable ? std::min(readable, lines) : lines;
  // The count shrinks to what is left: with 200 samples, a request for 10 from 195 gives 6, and
  // one from 201 gives 0. The signal is still returned then, and the callers' loops do nothing.
  count = std::max(0, std::min(count, end - first + 1));
  delivered += count;
  return &signals_[size_t(i)];
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, char** texts) {
  if (const Signal* s = deliver(sig, first, count, 6))
    for (int32_t n = 0; n < count; ++n)
      texts[n] = strdup(std::to_string(s->value(first + n)).c_str());
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, dig_status_tri_state_t*) {
  deliver(sig, first, count, 5);
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, dig_status_bus_t* s) {
  if (const Signal* sg = deliver(sig, first, count, 4))
    for (int32_t n = 0; n < count; ++n) s[n].words[0] = sg->value(first + n);
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, dig_status_bit_t*) {
  deliver(sig, first, count, 3);
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, int16_t* states) {
  if (const Signal* s = deliver(sig, first, count, 2))
    for (int32_t n = 0; n < count; ++n) states[n] = static_cast<int16_t>(s->value(first + n));
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) {
  // The caller supplies the storage behind each pointer; only its first word is written.
  if (const Signal* s = deliver(sig, first, count, 1))
    for (int32_t n = 0; n < count; ++n) values[n][0] = s->value(first + n);
}

void FakeSource::get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) {
  if (const Signal* s = deliver(sig, first, count, 0))
    for (int32_t n = 0; n < count; ++n) bits[n] = static_cast<uint8_t>(s->value(first + n));
}

void FakeSource::get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& m) {
  m = mode;
  // The mode is already set at this point, so a call with a count of 0 can be used to ask for the
  // mode alone.
  if (count == 0) return;
  count = std::max(0, std::min(count, lines - first + 1));
  for (int32_t n = 0; n < count; ++n) {
    const bool gap = gaps.count(first + n) > 0;
    // With gap_clocks the value is a length, here 7 for each gap; in other modes it is a flag of
    // 1. Zero means that no gap comes before the sample.
    values[n][0] = gap ? (mode == gap_clocks ? 7u : 1u) : 0u;
    values[n][1] = 0;
  }
}

// The display sends its save command while it is destroyed, and that command lands in this
// object's list, so it must go while the fixture is intact.
void WaveTest::TearDown() { wave.reset(); }

void WaveTest::open(int time_mode, dig_data_access* source) {
  win = new NDWin("wavetest", "Win", nullptr);
  wave = std::make_unique<waveform_display>(
      win, 2, 2, 600, 438, source ? source : &src, time_mode, [this](const std::string& command) {
        // Each command is kept for the tests to inspect. Only reads of a setting get
        // visible_setting as their answer, so it must be set before open().
        commands.push_back(command);
        return command.starts_with("GetIniProp") ? visible_setting : std::string();
      });
  wave->GetProps();
  wave->configure_per_div_choice();
  win->Show();
  h.Pump();
}

const std::vector<std::string>& WaveTest::paint() {
  // Pending events are handled first, so that whatever they draw is cleared with the old log.
  // grab() then renders the viewport at once, and the returned log holds just that painting until
  // it is cleared again.
  h.Pump();
  h.Drawing().clear();
  static_cast<QAbstractScrollArea*>(wave->area()->QtWidget())->viewport()->grab();
  return h.Drawing();
}

void WaveTest::enter(const std::string& field, const std::string& text) {
  // Emptied first, so the typed text replaces the old content.
  wgt(field)->SetText("");
  h.Type(win, field, text);
  h.Key(win, field, Qt::Key_Return);
  h.Pump();
}

NDWgt* WaveTest::wgt(const std::string& name) const {
  NDWgt* w = win->GetNamedWgt(name);
  // ASSERT_NE cannot be used in a function that returns a value, so this reports the name and the
  // pointer is returned as it is.
  EXPECT_NE(w, nullptr) << name;
  return w;
}

std::string WaveTest::text(const std::string& widget) const { return wgt(widget)->QueryText(); }

std::vector<std::string> WaveTest::drawn_texts() {
  // Four box numbers and a placement come before the quoted text. The end anchor lets the text
  // itself contain quotes.
  static const std::regex kText(R"re(^Text -?\d+ -?\d+ -?\d+ -?\d+ \d+ "(.*)"$)re");
  std::vector<std::string> out;
  std::smatch m;
  for (const std::string& r : h.Drawing())
    if (std::regex_match(r, m, kText)) out.push_back(m[1]);
  return out;
}

// The rows are drawn between the clip to the data area and the clip to the
// header row that the division ticks open.
std::vector<WaveTest::Line> WaveTest::row_lines() {
  // Spells a box as the drawing log does, so that clip records can be found by string comparison.
  auto clip = [](const NDBox& b) {
    return "Clip " + std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) +
           " " + std::to_string(b.h);
  };
  const NDBox data = wave->area()->QueryPartBox(NDSArea::Part::Data);
  const std::string data_clip = clip(data);
  const std::string header_clip = clip(wave->area()->QueryPartBox(NDSArea::Part::HeaderRow));
  std::vector<Line> out;
  bool in_rows = false;
  for (const std::string& r : h.Drawing()) {
    if (r == data_clip) in_rows = true;
    if (r == header_clip) break;
    Line l{};
    if (!in_rows ||
        std::sscanf(r.c_str(), "Line %d %d %d %d pen %d", &l.x1, &l.y1, &l.x2, &l.y2, &l.pen) != 5)
      continue;
    // A gap line is vertical and covers the full height of the data area. The vertical edges of a
    // signal are shorter and stay in the result.
    const bool across =
        l.x1 == l.x2 && std::min(l.y1, l.y2) <= data.y && std::max(l.y1, l.y2) >= data.y + data.h;
    if (!across) out.push_back(l);
  }
  return out;
}

std::vector<NDBox> WaveTest::text_boxes(const std::string& text) {
  std::vector<NDBox> out;
  // The opening quote is part of the tail, so looking for T does not find a longer text that ends
  // in T.
  const std::string tail = " \"" + text + "\"";
  for (const std::string& r : h.Drawing()) {
    NDBox b;
    int placement = 0;
    if (r.ends_with(tail) &&
        std::sscanf(r.c_str(), "Text %d %d %d %d %d", &b.x, &b.y, &b.w, &b.h, &placement) == 5)
      out.push_back(b);
  }
  return out;
}

int WaveTest::wx(int doc_x) const {
  // Takes off the scroll position and adds the data area's place in the widget: with the view at
  // 500 and the area at 224, document x 510 becomes 234.
  return doc_x - wave->view().x + wave->area()->QueryPartBox(NDSArea::Part::Data).x;
}

int WaveTest::wy(int doc_y) const {
  return doc_y - wave->view().y + wave->area()->QueryPartBox(NDSArea::Part::Data).y;
}
