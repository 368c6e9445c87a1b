/*
 * Fetches windows of signal samples from a data source and draws them as level traces, bus bands,
 * value labels and gap marks. A renderer's get_data fills its buffer and sets first_held_ and
 * held_; drawing clips its range to that window, so nothing appears until a fetch has succeeded.
 * Sample numbers become document x positions through x_of, which adds the signal's time offset.
 * The multi-word renderers share one fetch path that widens the window and calls their own fetch.
 * Values for the side panel come from the window, or from a single-sample read outside it.
 */
#include "gui/widgets/wave_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gui/widgets/wave_display.h"
#include "gui/widgets/wave_util.h"

namespace {

// Widest box a value may take in the side panel; draw_value cuts it down to the header part's own
// box.
constexpr int kValueBoxWidth = 500;

}  // namespace

sig_data::sig_data(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig,
                   int format)
    : wave_(wave), source_(source), sig_(sig), format_(format) {}

// strnlen bounds the read, so a name that fills the whole array without a terminating zero is
// still taken correctly.
std::string sig_data::name() const {
  return std::string(sig_.sig_name, strnlen(sig_.sig_name, sizeof sig_.sig_name));
}

bool sig_data::holds(int32_t first, int32_t last) const {
  return held_ > 0 && first_held_ <= first && last <= first_held_ + held_ - 1;
}

// Both limits are changed even when the result is false, so callers must return then and not use
// them.
bool sig_data::clip_to_held(int32_t& first, int32_t& last) const {
  first = std::max(first, first_held_);
  last = std::min(last, first_held_ + held_ - 1);
  return held_ > 0 && first <= last;
}

// Converts the offset to samples, then to pixels: offset 5 with period 10 at 8 pixels a sample
// gives 4. A period of zero or less gives no shift, which also avoids the division.
int32_t sig_data::offset_px() const {
  if (std::fabs(sig_.sig_offset_ns) < 1e-7 || wave_.clock_period() <= 0) return 0;
  return wave_trunc(sig_.sig_offset_ns / wave_.clock_period() * wave_.pixels_per_sample());
}

int32_t sig_data::x_of(int32_t s) { return wave_.tickno_to_pixels(s) + offset_px(); }

template <class T>
int32_t sample_data<T>::get_data(int32_t first, int32_t count) {
  count = std::max(count, 0);
  if (buffer_.size() < static_cast<size_t>(count)) buffer_.resize(static_cast<size_t>(count));
  first_held_ = first;
  int32_t n = count;
  if (n > 0) source_.get_data(sig_.sig_index, first, n, buffer_.data());
  // The source may lower n when it delivers fewer samples. The clamp keeps held_ between zero and
  // the room asked for, so at() stays inside the buffer for held samples.
  held_ = std::clamp(n, 0, count);
  return held_;
}

template <class T>
void sample_data<T>::free_data() {
  buffer_ = {};
  first_held_ = held_ = 0;
}

// The member templates are defined in this source file, so each element type used elsewhere needs
// an explicit instantiation here to link.
template class sample_data<uint8_t>;
template class sample_data<int16_t>;
template class sample_data<dig_status_bit_t>;
template class sample_data<dig_status_tri_state_t>;
template class sample_data<char*>;

// Bit and tri-state signals walk their samples keeping the end point of the
// last segment; a level is drawn as one line up to the next change, the low
// level with its own pen. Zoomed out, many edges share a pixel column: an
// edge already covered there is not drawn again.
template <class Level>
void sig_data::draw_levels(int32_t first, int32_t last, int32_t bottom, Level level) {
  NDSArea* area = wave_.area();
  const int32_t last_held = first_held_ + held_ - 1;
  int32_t ex = x_of(first), ey = level(first);
  int32_t edge_x = std::numeric_limits<int32_t>::min(), edge_lo = 0, edge_hi = 0;
  for (int32_t s = first; s <= last; ++s) {
    // After the last held sample the level counts as unchanged, so no edge is drawn towards
    // unknown data.
    const int32_t next = s < last_held ? level(s + 1) : ey;
    if (s == last || next != ey) {
      const int32_t x = x_of(s + 1);
      area->SetPen(ey == bottom ? NDPen::Low : NDPen::Solid);
      wave_.draw_line(ex, ey, x, ey);
      ex = x;
    }
    if (next == ey) continue;
    const int32_t lo = std::min(ey, next), hi = std::max(ey, next);
    // Edges in one pixel column join end to end, each starting at the level where the previous one
    // stopped. The union edge_lo to edge_hi therefore has no holes, and an edge inside it can be
    // skipped; only ey must still move on.
    if (ex != edge_x) {
      edge_x = ex;
      edge_lo = lo;
      edge_hi = hi;
    } else if (lo >= edge_lo && hi <= edge_hi) {
      ey = next;
      continue;
    } else {
      edge_lo = std::min(edge_lo, lo);
      edge_hi = std::max(edge_hi, hi);
    }
    area->SetPen(NDPen::Solid);
    wave_.draw_line(ex, ey, ex, next);
    ey = next;
  }
}

void bit_data::draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) {
  if (!clip_to_held(first, last)) return;
  draw_levels(first, last, bottom, [&](int32_t s) { return at(s) == 1 ? top : bottom; });
}

void tri_state_data::draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) {
  if (!clip_to_held(first, last)) return;
  const int32_t middle = top + (bottom - top) / 2;
  // 0 high, 2 low; anything else is the released middle level.
  draw_levels(first, last, bottom, [&](int32_t s) {
    return at(s) == 0 ? top : at(s) == 2 ? bottom : middle;
  });
}

text_data::~text_data() { free_texts(); }

// The vector frees just the pointers, not the texts. Nulling each entry matters because the buffer
// is reused: a shorter refetch may leave old entries in place, and the next call would free them
// twice.
void text_data::free_texts() {
  for (char*& t : buffer_) {
    std::free(t);
    t = nullptr;
  }
}

int32_t text_data::get_data(int32_t first, int32_t count) {
  free_texts();  // a refetch into the same buffer would otherwise lose them
  return undrawn_data::get_data(first, count);
}

void text_data::free_data() {
  free_texts();
  undrawn_data::free_data();
}

// Rounds the bit count up to whole 32-bit words: 32 bits need one word, 33 need two. min_words is
// the lower bound.
bus_data_base::bus_data_base(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig,
                             int format, int min_words)
    : sig_data(wave, source, sig, format),
      words_(std::max(min_words, sig.sig_bits / 32 + (sig.sig_bits % 32 > 0 ? 1 : 0))) {}

int32_t bus_data_base::get_data(int32_t first, int32_t count) {
  count = std::max(count, 0);
  // Samples count from 1, so only a first above 1 has a neighbour before it. For first 10, count 5
  // and 20 samples in the trace, start is 9 and n is 5 + 1 + 1 = 7, covering 9 to 15. The returned
  // number includes these neighbours.
  const int32_t start = first > 1 ? first - 1 : first;
  int32_t n = count + (first > 1 ? 1 : 0) + (wave_.sample_count() >= first + count ? 1 : 0);
  if (capacity() < n) grow(n);
  first_held_ = start;
  const int32_t wanted = n;
  if (n > 0) fetch(start, n);
  held_ = std::clamp(n, 0, wanted);
  return held_;
}

// Values lie back to back in words_buf_, and values_ points at the start of each. The pointers
// must be rebuilt after assign, which may move the storage. Old contents are lost, so this has to
// run before the fetch.
void bus_data_base::grow(int32_t count) {
  words_buf_.assign(static_cast<size_t>(count) * static_cast<size_t>(words_), 0);
  values_.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = &words_buf_[i * size_t(words_)];
}

void bus_data_base::free_data() {
  words_buf_ = {};
  values_ = {};
  first_held_ = held_ = 0;
}

void bus_data::fetch(int32_t start, int32_t& count) {
  source_.get_data(sig_.sig_index, start, count, values());
}

bool bus_data::eq(const uint32_t* a, const uint32_t* b) const {
  return std::equal(a, a + words_, b);
}

std::string bus_data::get_data_str(const uint32_t* value, bool suffix) const {
  char buf[32];
  switch (format_) {
    case wave_fmt_dec:
      std::snprintf(buf, sizeof buf, "%lu%s", static_cast<unsigned long>(value[0]),
                    suffix ? "\\d" : "");
      return buf;
    case wave_fmt_hex: {
      const int digits = std::max(0, sig_.sig_bits / 4 + (sig_.sig_bits & 1));
      std::snprintf(buf, sizeof buf, "%0*X%s", digits, static_cast<unsigned>(value[0]),
                    suffix ? "\\h" : "");
      return buf;
    }
    // Other formats give an empty text, which both the row labels and the value column treat as
    // nothing to draw.
    default:
      return {};
  }
}

// A bus is two lines along the top and the bottom of its row that cross
// where the value changes; a run of equal values is one pair of lines.
void bus_data::draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) {
  if (!clip_to_held(first, last)) return;
  const int32_t w = wave_trunc(wave_.pixels_per_sample());
  // m is the width of a crossing and o its half, which centres it on the sample boundary. At 9
  // pixels a sample m is 4 and o is 2: the crossing runs from 7 to 11 pixels after the sample's
  // left edge, around the boundary at 9.
  const int32_t m = wave_trunc(w * 0.5);
  const int32_t o = m / 2;
  const int32_t mid = top + (bottom - top + 1) / 2;
  const int32_t last_held = first_held_ + held_ - 1;
  wave_.area()->SetPen(NDPen::Solid);
  int32_t ex = x_of(first);
  // A change just before the range has its crossing centred on this edge, so only the right half
  // is drawn, opening from mid.
  if (first >= 2 && first - 1 >= first_held_ && !eq(value(first - 1), value(first))) {
    wave_.draw_line(ex, mid, ex + o, bottom);
    wave_.draw_line(ex, mid, ex + o, top);
    ex += o;
  }
  // Below two pixels a sample a crossing is one upright line, and the
  // crossings that share a pixel column are drawn once.
  int32_t cross_x = std::numeric_limits<int32_t>::min();
  for (int32_t s = first; s <= last; ++s) {
    if (s < last_held && !eq(value(s), value(s + 1))) {
      const int32_t a = x_of(s) + w - o;
      if (m > 0 || a != cross_x) {
        wave_.draw_line(ex, top, a, top);
        wave_.draw_line(ex, bottom, a, bottom);
        wave_.draw_line(a, top, a + m, bottom);
        if (m > 0) wave_.draw_line(a, bottom, a + m, top);
        cross_x = a;
      }
      ex = a + m;
    } else if (s == last) {
      const int32_t x = x_of(last + 1);
      wave_.draw_line(ex, top, x, top);
      wave_.draw_line(ex, bottom, x, bottom);
    }
  }
  // A partial redraw keeps the labels of the last full one, since a run cut by the redrawn range
  // would get a wrongly placed text.
  if (first <= wave_.get_first_viz_sample() && last >= wave_.get_last_viz_sample())
    calc_data_labels(top, bottom);
  draw_data_labels();
}

void bus_data::calc_data_labels(int32_t top, int32_t bottom) {
  if (top != 0 || bottom != 0) {
    label_top_ = top;
    label_bottom_ = bottom;
  }
  labels_.clear();
  int32_t first = wave_.get_first_viz_sample(), last = wave_.get_last_viz_sample();
  if (!clip_to_held(first, last)) return;
  const NDBox& view = wave_.view();
  int32_t run = first;
  for (int32_t s = first; s <= last; ++s) {
    if (s < last && eq(value(s), value(s + 1))) continue;
    // Cutting the run to the view keeps its text centred in the visible part. With the view from
    // 100 to 299, a run from 60 to 180 gives x 100 and width 81, both end pixels counted.
    const int32_t x = std::max(x_of(run), view.x);
    const int32_t w = std::min(view.x + view.w - 1, x_of(s + 1)) - x + 1;
    labels_.push_back({{x, label_top_, w, label_bottom_ - label_top_ + 1},
                       kWavePlaceCentre,
                       get_data_str(value(run), false)});
    run = s + 1;
  }
}

void bus_data::draw_data_labels() {
  NDSArea* area = wave_.area();
  const NDBox data = area->QueryPartBox(NDSArea::Part::Data);
  for (const LabelInfo& l : labels_) {
    const NDBox box = wave_.doc_to_wgt(NDSArea::Part::Data, l.box);
    if (!lab_fits_rect(box, l.placement, l.text)) continue;
    if (area->DrawClipRect(wave_intersect(box, data))) area->DrawText(box, l.text, l.placement);
  }
  // Each label set its own clip rectangle, so the clip goes back to the data part for later
  // drawing.
  wave_.clip_to(NDSArea::Part::Data);
}

bool bus_data::lab_fits_rect(const NDBox& box, int /*placement*/, const std::string& text) const {
  // No text is narrower than a pixel: spares measuring the many slivers of
  // a zoomed-out view.
  if (text.empty() || box.w < 3) return false;
  return box.w >= wave_.area()->QueryTextExt(text).w + 2;
}

void sig_data::draw_value(const std::string& text, int32_t x, int32_t top, int32_t bottom) {
  if (text.empty()) return;
  NDSArea* area = wave_.area();
  const NDBox box =
      wave_.doc_to_wgt(NDSArea::Part::LeftHeader, {1, top, kValueBoxWidth, bottom - top + 1});
  if (!area->DrawClipRect(wave_intersect(box, area->QueryPartBox(NDSArea::Part::LeftHeader))))
    return;
  area->DrawText({box.x + x, box.y, kValueBoxWidth, box.h}, text, kWavePlaceLeft);
  area->DrawClipReset();
}

void bit_data::draw_data_label(int32_t sample, int32_t x, int32_t top, int32_t bottom) {
  if (sample == 0) return;
  uint8_t bit = 0;
  int32_t n = 1;
  // A sample outside the window is read into a local, leaving the window as it was; n other than 1
  // means no value came.
  if (holds(sample, sample))
    bit = at(sample);
  else
    source_.get_data(sig_.sig_index, sample, n, &bit);
  if (n == 1) draw_value(bit ? "1" : "0", x, top, bottom);
}

void bus_data::draw_data_label(int32_t sample, int32_t x, int32_t top, int32_t bottom) {
  if (sample == 0) return;
  std::string text;
  if (holds(sample, sample)) {
    text = get_data_str(value(sample), true);
  } else {
    // The source takes an array of pointers to value storage, so one value needs its own words and
    // a pointer to them.
    std::vector<uint32_t> words(static_cast<size_t>(words_), 0);
    uint32_t* one = words.data();
    int32_t n = 1;
    source_.get_data(sig_.sig_index, sample, n, &one);
    if (n == 1) text = get_data_str(one, true);
  }
  draw_value(text, x, top, bottom);
}

void bus_status_data::grow(int32_t count) {
  bus_data_base::grow(count);
  records_.resize(static_cast<size_t>(count));
  // Each record writes its words into the base's storage, so value() works here too; the base must
  // grow first.
  for (size_t i = 0; i < records_.size(); ++i) records_[i].words = values()[i];
}

void bus_status_data::fetch(int32_t start, int32_t& count) {
  source_.get_data(sig_.sig_index, start, count, records_.data());
}

// Two words a sample whatever the record says: that is what the source writes.
gap_data::gap_data(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig)
    : bus_data_base(wave, source, sig, wave_fmt_none, 2) {}

void gap_data::fetch(int32_t start, int32_t& count) {
  gap_mode_type mode = gap_markers;
  source_.get_gap(start, count, values(), mode);
}

bool gap_data::has_gap(int32_t s) const {
  const uint32_t* v = value(s);
  return v[0] != 0 || v[1] != 0;
}

// Gaps are drawn at the left edge of the sample that follows them: a grey
// line for a marker, a light grey bar one sample wide for a length.
void gap_data::draw_data(int32_t first, int32_t last, int32_t /*top*/, int32_t /*bottom*/) {
  if (!clip_to_held(first, last)) return;
  gap_mode_type mode = gap_markers;
  int32_t none = 0;
  // Asks for no samples, just for the mode, which decides between lines and bars.
  source_.get_gap(first, none, nullptr, mode);
  const double pps = wave_.pixels_per_sample();
  const int32_t w2 = wave_round(pps);
  // At 8 pixels a sample this is 4 - 4 - 1 = -1: a marker line stands one pixel before the
  // sample's left edge, and a bar's x + 1 falls on it.
  const int32_t shift = wave_round(pps * 0.5) - w2 / 2 - 1;
  const NDBox& view = wave_.view();
  NDSArea* area = wave_.area();
  area->SetPen(NDPen::Solid);
  area->SetFgColor(NDColor::Id(8));
  for (int32_t s = first; s <= last; ++s) {
    if (!has_gap(s)) continue;
    const int32_t x = x_of(s) + shift;
    if (mode == gap_clocks)
      wave_.draw_gap_rect(x + 1, view.y, x + 1, view.y + view.h, w2 + 1);
    else
      wave_.draw_line(x, view.y, x, view.y + view.h);
  }
}
