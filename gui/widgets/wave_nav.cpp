// Sample coordinates, the document extent, scrolling, zooming, the text
// fields of the control strip and the markers A and B and the trigger T.
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gui/widgets/wave_display.h"
#include "gui/widgets/wave_render.h"
#include "gui/widgets/wave_util.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// Widest document the scale may give: the view and the scroll bars must
// still fit the 32-bit pixel range beside it.
constexpr double kMaxContentPixels = 1 << 30;
// The indicators are 12 pixels wide; their centre marks the sample.
constexpr int kIndicatorHalf = 6;
// The overview's track lies 3 pixels inside its frame.
constexpr int kTrackInset = 3;

// Saturates instead of wrapping: callers add and subtract sample numbers in 64 bits and pass the
// result through here, so an extreme typed value ends at a 32-bit limit rather than changing sign.
int32_t narrow32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string num(int32_t v) { return std::to_string(v); }

}  // namespace

// --- Sample coordinates ------------------------------------------------------

int32_t waveform_display::tickno_to_pixels(int32_t s) {
  // One-entry cache for the left edge of sample s. It depends on pixels_per_sample_, so it must be
  // cleared after a scale change. At 50 pixels per sample, sample 4 starts at x = 150.
  if (s != tick_sample_) {
    tick_sample_ = s;
    tick_pixel_ = wave_round((static_cast<double>(s) - 1) * pixels_per_sample_);
  }
  return tick_pixel_;
}

int32_t waveform_display::pixels_to_tickno(int32_t x) {
  // At 50 pixels per sample, x = 149 gives 2 + 1 = sample 3. The result is not limited to the
  // trace, because the document extends beyond both of its ends.
  const int32_t s = narrow32(int64_t(wave_trunc(x / pixels_per_sample_)) + 1);
  // Primes the cache, so that asking next for this sample's left edge costs nothing.
  tickno_to_pixels(s);
  return s;
}

int32_t waveform_display::sample_centre(int32_t s) {
  return tickno_to_pixels(s) + wave_round(pixels_per_sample_ * 0.5);
}

void waveform_display::reset_tick_cache() {
  // Sample 1 starts at pixel 0 at every scale, so this entry holds whatever the new scale is.
  tick_sample_ = 1;
  tick_pixel_ = 0;
}

// Limited to the trace, unlike first_viz_, which may lie before sample 1.
int32_t waveform_display::get_first_viz_sample() { return std::max(1, pixels_to_tickno(view_.x)); }

int32_t waveform_display::get_last_viz_sample() {
  return std::min(sample_count_, pixels_to_tickno(view_.x + view_.w - 1));
}

NDBox waveform_display::doc_to_wgt(NDSArea::Part part, const NDBox& doc) const {
  const NDBox p = area_->QueryPartBox(part);
  // The data area scrolls both ways, the header row only sideways and the left header only up and
  // down; the corner stays put.
  const bool sx = part == NDSArea::Part::Data || part == NDSArea::Part::HeaderRow;
  const bool sy = part == NDSArea::Part::Data || part == NDSArea::Part::LeftHeader;
  return {doc.x + p.x - (sx ? view_.x : 0), doc.y + p.y - (sy ? view_.y : 0), doc.w, doc.h};
}

// --- Document extent and view ---------------------------------------------------

// Horizontally every sample, the first and the last included, can be
// scrolled to the middle of the view; content narrower than the view is
// centred.
void waveform_display::set_sarea_size(bool initial) {
  // Takes the new view size while doc_x_ and doc_y_ are still the old origin, so view_ keeps the
  // document position shown so far.
  calc_view_limits();
  const int32_t vw = view_.w, vh = view_.h;
  // The left edge of the sample after the last is the right edge of the trace.
  const int32_t content_w = tickno_to_pixels(sample_count_ + 1);
  const int32_t content_h = top_margin_ + visible_count() * (row_h_ + row_gap_);
  if (initial || content_w >= vw) {
    // Half a view of blank space goes on each side. With a view of 400 and content of 1000 pixels
    // the document runs from -200 to 1200.
    doc_x_ = -(vw / 2);
    doc_w_ = vw + content_w;
  } else {
    doc_w_ = vw;
    // Content of 100 pixels in a view of 400 gives an origin of -150, which leaves 150 blank
    // pixels on each side.
    doc_x_ = (content_w - vw) / 2;
  }
  if (initial || content_h >= vh) {
    doc_y_ = 0;
    doc_h_ = content_h;
  } else {
    doc_h_ = vh;
    doc_y_ = (content_h - vh) / 2;
  }
  // Keeps the old position where the new document allows it. The left and top limits are applied
  // last, so they win when the document is smaller than the view.
  int32_t x = view_.x, y = view_.y;
  if (x + vw > doc_x_ + doc_w_) x = doc_x_ + doc_w_ - vw;
  if (x < doc_x_) x = doc_x_;
  if (y + vh > doc_y_ + doc_h_) y = doc_y_ + doc_h_ - vh;
  if (y < doc_y_) y = doc_y_;
  // Changing the extent may move the scroll position. The flag keeps HScrollSArea() and
  // VScrollSArea() from acting on a half-updated state, and restoring the saved value lets quiet
  // sections nest.
  const bool quiet = quiet_scroll_;
  quiet_scroll_ = true;
  area_->SetDocExt(doc_w_, doc_h_);
  apply_view_origin(x, y);
  quiet_scroll_ = quiet;
}

void waveform_display::apply_view_origin(int32_t x, int32_t y) {
  const bool quiet = quiet_scroll_;
  quiet_scroll_ = true;
  // The area counts its position from the document's corner: with doc_x_ at -200, document x = 0
  // is position 200.
  area_->SetViewOrigin({x - doc_x_, y - doc_y_});
  quiet_scroll_ = quiet;
  // Reads the position back, so view_ holds what the area really shows rather than what was asked
  // for.
  calc_view_limits();
}

void waveform_display::calc_view_limits() {
  data_part_ = area_->QueryPartBox(NDSArea::Part::Data);
  const NDPoint o = area_->QueryViewOrigin();
  view_ = {doc_x_ + o.x, doc_y_ + o.y, data_part_.w, data_part_.h};
}

// The toolkit has no first-sizing notification: the first resize that
// gives the data area a size stands for it. A new window opens centred on
// the trigger.
void waveform_display::SizeInitSArea() {
  calc_view_limits();
  // sized_ stays false here, so the initial layout remains to be done.
  if (view_.w <= 0 || view_.h <= 0) return;
  sized_ = true;
  set_sarea_size(true);
  if (trigger_ != 0) hor_scroll(sample_centre(trigger_) - view_.w / 2, false);
  update_left_limit();
  update_right_limit();
  move_indicators();
}

void waveform_display::ResizeSArea() {
  if (!sized_) return;
  set_sarea_size(false);
  update_left_limit();
  update_right_limit();
  move_indicators();
}

// --- Scrolling -------------------------------------------------------------------

// Programmatic scrolls set the area's position quietly and run the scroll
// handling themselves when asked to; the toolkit's notification is for the
// user's scrolling.
void waveform_display::hor_scroll(int32_t x, bool notify) {
  // The view already covers the whole document, so there is nothing to scroll; the scroll handling
  // is skipped too, even with notify set.
  if (doc_w_ == view_.w) return;
  // The document's left end wins over the right limit, which stops one pixel short of the end.
  x = std::max(doc_x_, std::min(x, doc_x_ + doc_w_ - view_.w - 1));
  apply_view_origin(x, view_.y);
  // The quiet flag suppressed the area's own notification, so the limits, fields and samples are
  // brought up to date here.
  if (notify) HScrollSArea();
}

void waveform_display::HScrollSArea() {
  if (quiet_scroll_) return;
  calc_view_limits();
  update_left_limit();
  update_right_limit();
  // Zeros stand for the visible range, so view_ must be current before this call.
  get_data(0, 0);
  area_->Invalidate();
}

void waveform_display::VScrollSArea() {
  if (quiet_scroll_) return;
  // The sample limits depend only on x and stay as they are; rows that come into view get their
  // samples during the redraw.
  calc_view_limits();
}

void waveform_display::scroll_to_middle_sample() {
  // first_viz_ and last_viz_ still describe the view before the scale change, so this must run
  // before the limits are updated. A range of 11 to 30 puts sample 21 in the middle.
  const int32_t m = first_viz_ + (last_viz_ - first_viz_ + 1) / 2;
  hor_scroll(tickno_to_pixels(m) - view_.w / 2, false);
}

void waveform_display::page_scroll(bool right) {
  // The step is three quarters of the visible range, so neighbouring pages overlap: from 101 to
  // 201 it is 75 samples, and the new left limit is 176 or 26.
  const int32_t quarter = narrow32((int64_t(last_viz_) - first_viz_) * 3 / 4);
  set_field(kFieldLeft,
            num(shown_value(narrow32(int64_t(first_viz_) + (right ? quarter : -quarter)))));
  // Goes the same way as a typed left limit, which also corrects the field if the scroll stops at
  // the document's end.
  ValidateLeftLimitText();
}

void waveform_display::update_left_limit() {
  // May lie outside the trace: at 50 pixels per sample a view starting at x = -200 begins at
  // sample -3.
  first_viz_ = pixels_to_tickno(view_.x);
  set_field(kFieldLeft, num(shown_value(first_viz_)));
}

void waveform_display::update_right_limit() {
  last_viz_ = pixels_to_tickno(view_.x + view_.w - 1);
  set_field(kFieldRight, num(shown_value(last_viz_)));
}

void waveform_display::ValidateLeftLimitText() {
  int32_t s = 0;
  if (!field_sample(kFieldLeft, s)) return;
  hor_scroll(tickno_to_pixels(s), true);
  // Shows where the view really ended up, also when hor_scroll() limited the move or did nothing.
  update_left_limit();
}

void waveform_display::ValidateRightLimitText() {
  int32_t s = 0;
  if (!field_sample(kFieldRight, s)) return;
  // Aligns the right edge of sample s with the view's right edge. At 50 pixels per sample and a
  // view of 400, s = 20 scrolls to 1000 - 400 = 600, and the last pixel, 999, belongs to sample
  // 20.
  hor_scroll(tickno_to_pixels(narrow32(int64_t(s) + 1)) - view_.w, true);
  update_right_limit();
}

void waveform_display::show_trigger() {
  if (trigger_ == 0) return;
  const int32_t x = sample_centre(trigger_);
  const int32_t margin = wave_trunc(view_.w * 0.05);
  if (x < view_.x + margin)
    hor_scroll(x - margin, true);
  else if (x > view_.x + view_.w - margin)
    hor_scroll(x + margin - view_.w, true);
}

void waveform_display::show_marker(int n) {
  const int32_t m = get_marker(n);
  if (m != 0) hor_scroll(sample_centre(m) - view_.w / 2, true);
}

// --- Scale and zoom ----------------------------------------------------------------

void waveform_display::set_samples_per_div(double v) {
  // The three scale values must change together. With 50 pixels and 10 samples per division and a
  // 2 ns clock, this gives 20 ns per division and 5 pixels per sample. The tick cache is left to
  // apply_scale().
  samples_per_div_ = v;
  ns_per_div_ = v * clock_ns_;
  pixels_per_sample_ = pixels_per_div_ / v;
}

void waveform_display::set_ns_per_div(double v) {
  ns_per_div_ = v;
  samples_per_div_ = v / clock_ns_;
  pixels_per_sample_ = pixels_per_div_ / samples_per_div_;
}

void waveform_display::set_per_div(double v) {
  if (time_mode_)
    set_ns_per_div(v);
  else
    set_samples_per_div(v);
}

const std::array<double, waveform_display::kTableSize>& waveform_display::active_table() const {
  return time_mode_ ? ns_table_ : sa_table_;
}

int waveform_display::find_div_choice(double v) const {
  // Relies on table values that fall from coarse to fine. Returns the 1-based number of the finest
  // entry not below v: with neighbours 50 and 20, a v of 30 picks 50. A v above the whole table
  // gives entry 1.
  const auto& t = active_table();
  for (int i = kTableSize - 1; i >= 0; --i)
    if (t[size_t(i)] >= v) return i + 1;
  return 1;
}

bool waveform_display::scale_fits(double v) const {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(v > 0) || !std::isfinite(v)) return false;
  const double spd = time_mode_ ? v / clock_ns_ : v;
  // With 50 pixels per division, 100,000,000 samples fit at 5 samples per division (1,000,000,000
  // pixels) but not at 1.
  return static_cast<double>(sample_count_) * (pixels_per_div_ / spd) <= kMaxContentPixels;
}

double waveform_display::fit_per_div(double v) const {
  if (scale_fits(v)) return v;
  const auto& t = active_table();
  for (int i = kTableSize - 1; i >= 0; --i)
    if (t[size_t(i)] >= v && scale_fits(t[size_t(i)])) return t[size_t(i)];
  // Falls back to the coarsest entry without testing whether it fits.
  return t[0];
}

void waveform_display::_zoom(int in) {
  const int i = find_div_choice(per_div()) + (in ? 1 : -1);
  // At the table's ends, or at an unusable scale, nothing changes; show_sample_range() recognises
  // the end of its zoom loop by that.
  if (i < 1 || i > kTableSize) return;
  const double v = active_table()[size_t(i - 1)];
  if (!scale_fits(v)) return;
  // Must come first, because update_per_div_choice() selects the entry from the current value.
  set_per_div(v);
  update_per_div_choice();
}

// Selecting an entry reports itself like the user's choice, which applies
// the scale; an empty choice (not configured yet) applies it directly.
void waveform_display::update_per_div_choice() {
  auto* choice = static_cast<NDCBox*>(ctl(kPerDiv));
  if (choice->QueryElementCount() == 0) {
    apply_scale(per_div());
    return;
  }
  choice->SetCurrentId(find_div_choice(per_div()));
}

void waveform_display::configure_per_div_choice() {
  auto* choice = static_cast<NDCBox*>(ctl(kPerDiv));
  choice->ClearElements();
  const auto& t = active_table();
  // The ids are 1-based to match what find_div_choice() returns.
  for (int i = 0; i < kTableSize; ++i) choice->AddElement(d2str(t[size_t(i)]), i + 1);
  set_field(kPerDivUnit, time_mode_ ? "nsec/div." : "sa/div.");
  update_per_div_choice();
}

// A typed value that is not a positive number, or that would make the
// trace too wide to scroll, is refused and the current value shown again.
void waveform_display::EltSelectedPerDivChoice() {
  NDWgt* choice = ctl(kPerDiv);
  const std::string text = choice->QueryText();
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod() leaves end at the start when it reads no number. Text after a number is ignored, so
  // "20 ns" counts as 20.
  if (end == text.c_str() || !scale_fits(v)) {
    choice->SetText(d2str(per_div()));
    return;
  }
  apply_scale(v);
}

void waveform_display::apply_scale(double v) {
  set_per_div(v);
  // Has to precede the layout below, which measures the trace through the cache.
  reset_tick_cache();
  // Before the first sizing only the scale is stored; SizeInitSArea() does the layout later.
  if (sized_) {
    set_sarea_size(false);
    scroll_to_middle_sample();
    update_left_limit();
    update_right_limit();
  }
  area_->Invalidate();
}

void waveform_display::show_marker_range() { show_sample_range(marker_a_, marker_b_); }

void waveform_display::show_sample_range(int32_t a, int32_t b) {
  // A marker that is not set is 0, so show_marker_range() does nothing until both A and B are set.
  if (a <= 0 || b <= 0 || view_.w <= 0) return;
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
  auto inside = [this](int32_t s) { return first_viz_ < s && s < last_viz_; };
  // The markers' own range already in view: zoom in as far as both stay in.
  if (lo == std::min(marker_a_, marker_b_) && hi == std::max(marker_a_, marker_b_) && lo != hi &&
      inside(lo) && inside(hi)) {
    // Each zoom step updates first_viz_ and last_viz_ through apply_scale(), so inside() tests the
    // new view. The first step that loses an end is taken back.
    while (find_div_choice(per_div()) < kTableSize) {
      const double before = per_div();
      _zoom(1);
      if (per_div() == before) break;
      if (!inside(lo) || !inside(hi)) {
        _zoom(0);
        break;
      }
    }
    return;
  }
  const int32_t half = wave_round(pixels_per_sample_ * 0.5);
  auto span_of = [&] { return tickno_to_pixels(hi) - tickno_to_pixels(lo) + 1; };
  int32_t span = span_of();
  const int32_t margin = wave_trunc(view_.w * 0.1);
  // Wider than nine tenths of the view: choose a coarser scale.
  if (span > view_.w - margin) {
    // Scales the current value by the ratio of the needed width to the view, then takes the table
    // entry at or above it. With a view of 400, a margin of 40 and a span of 1001 at 10 per
    // division, 10 * 1041 / 400 is about 26.
    const double v = active_table()[size_t(
        find_div_choice(per_div() * (margin + static_cast<double>(span)) / view_.w) - 1)];
    if (scale_fits(v)) {
      set_per_div(v);
      update_per_div_choice();
      // Measured again at the new scale, since it decides between centring the range and starting
      // the view near its lower end.
      span = span_of();
    }
  }
  if (span > view_.w - margin)
    hor_scroll(tickno_to_pixels(lo) + half - margin / 2, true);
  else
    hor_scroll(tickno_to_pixels(lo) + half + span / 2 - view_.w / 2, true);
}

// --- Positions shown relative to the trigger --------------------------------------

int32_t waveform_display::shown_value(int32_t s) const {
  // With the trigger at 100 and a 4 ns clock, sample 103 shows as 3 samples or 12 ns.
  const int64_t d = int64_t(s) - trigger_;
  return time_mode_ ? wave_round(static_cast<double>(d) * clock_ns_) : narrow32(d);
}

// In nanosecond mode a marker shows the time of its sample's centre.
int32_t waveform_display::shown_marker_value(int32_t s) const {
  return narrow32(int64_t(shown_value(s)) + (time_mode_ ? wave_trunc(clock_ns_ / 2) : 0));
}

// A typed time picks the sample whose span holds it (to the nearest
// nanosecond), so that every time shown reads back as its own sample.
int32_t waveform_display::sample_of(int32_t v) const {
  if (!time_mode_) return narrow32(int64_t(v) + trigger_);
  // Undoes both shown_value() and shown_marker_value(): with a 4 ns clock and the trigger at 100,
  // 12 and 14 both give 103. Rounding down matters before the trigger, where -4 gives -0.875,
  // hence -1 and sample 99.
  return narrow32(int64_t(std::floor((v + 0.5) / clock_ns_)) + trigger_);
}

int32_t waveform_display::distance_shown(int32_t d) const {
  return time_mode_ ? wave_round(d * clock_ns_) : d;
}

bool waveform_display::field_sample(Ctl c, int32_t& s) const {
  const std::string text = field_text(c);
  // On text that is not a number s is left untouched. A sample that is returned may lie outside
  // the trace; the callers deal with that.
  if (!is_numeric(text)) return false;
  s = sample_of(field_int(text));
  return true;
}

void waveform_display::update_marker_text(int n) {
  if (get_marker(n) > 0) write_marker_field(n, get_marker(n));
}

void waveform_display::update_atob_text() {
  // Negative when B lies before A.
  if (marker_a_ && marker_b_) set_field(kFieldAB, num(distance_shown(marker_b_ - marker_a_)));
}

// The last sample's time is that of its start, as the first one's.
void waveform_display::update_sample_range() {
  // With the trigger at 100 and 1000 samples the range is -99 to 900, or -396 to 3600 ns with a 4
  // ns clock.
  const int64_t first = 1 - int64_t(trigger_), last = int64_t(sample_count_) - trigger_;
  if (time_mode_)
    set_field(kRange, "Range " + d2str(wave_round(first * clock_ns_)) + " to " +
                          d2str(wave_round(last * clock_ns_)) + " ns");
  else
    set_field(kRange, "Range " + d2str(double(first)) + " to " + d2str(double(last)) + " sa");
}

int waveform_display::range_text_shortfall() const {
  const auto* label = static_cast<const QLabel*>(ctl(kRange)->QtWidget());
  return std::max(0, label->fontMetrics().horizontalAdvance(label->text()) - label->width());
}

// --- Markers and trigger --------------------------------------------------------------

void waveform_display::set_marker(int n, int32_t sample) { _set_marker(n == 1 ? 1 : 2, sample); }

void waveform_display::_set_marker(int n, int32_t s) {
  // A refused sample leaves the marker where it was, and the text update below then puts its
  // present value back over what was typed.
  if (s > 0 && s <= sample_count_ + 1) marker_ref(n) = s;
  update_marker_text(n);
  update_atob_text();
  if (marker_ref(n)) {
    move_marker(n, marker_ref(n));
    ctl(n == 1 ? kIndA : kIndB)->SetVisible(true);
  }
  area_->Invalidate();
}

void waveform_display::set_trigger(int32_t sample) { _set_trigger(sample); }

void waveform_display::_set_trigger(int32_t s) {
  if (s > 0 && s <= sample_count_ + 1) trigger_ = s;
  // The markers keep their absolute samples, but every position shown counts from the trigger, so
  // all these fields are rewritten.
  update_marker_text(1);
  update_marker_text(2);
  update_atob_text();
  update_left_limit();
  update_right_limit();
  update_sample_range();
  move_marker(0, trigger_);
  area_->Invalidate();
}

void waveform_display::validate_marker(int n) {
  int32_t s = 0;
  if (field_sample(n == 1 ? kFieldA : kFieldB, s)) _set_marker(n, s);
}

void waveform_display::ValidateMarkerAText() { validate_marker(1); }

void waveform_display::ValidateMarkerBText() { validate_marker(2); }

// The distance counts from A, so it needs A.
void waveform_display::ValidateAtoBText() {
  const std::string text = field_text(kFieldAB);
  if (!is_numeric(text) || marker_a_ == 0) return;
  const int32_t v = field_int(text);
  // With a 4 ns clock, 12 ns is 3 samples, so B goes to A + 3; a negative distance puts it before
  // A.
  const int32_t d = time_mode_ ? wave_round(v / clock_ns_) : v;
  _set_marker(2, narrow32(int64_t(marker_a_) + d));
}

void waveform_display::write_marker_field(int n, int32_t s) {
  set_field(n == 1 ? kFieldA : kFieldB, num(shown_marker_value(s)));
}

void waveform_display::incdec_marker(int n, int step) {
  const int32_t p = get_marker(n);
  // An unset marker is 0, so a step of 1 places it on sample 1 and a step of -1 does nothing.
  if ((step > 0 && p < sample_count_) || (step < 0 && p > 1)) {
    // The new position passes through the field as if typed, which relies on a shown value reading
    // back as the same sample.
    write_marker_field(n, p + step);
    validate_marker(n);
  }
}

void waveform_display::center_marker(int n) {
  write_marker_field(n, first_viz_ + (last_viz_ - first_viz_) / 2);
  validate_marker(n);
}

void waveform_display::marker_b_next_to_a() {
  const int32_t a = marker_a_, b = marker_b_;
  if (a == 0) return;
  int32_t next = b;
  // The order matters: the trace's ends come first, so that B stays inside it, then the view's
  // edges, so that B lands in view, and last the side B is already on. With A at 50 in mid-view, B
  // goes from 80 to 51 and from 20 to 49.
  if (a == sample_count_)
    next = a - 1;
  else if (a == 1)
    next = 2;
  else if (a == first_viz_)
    next = a + 1;
  else if (a == last_viz_)
    next = a - 1;
  else if (a < b)
    next = a + 1;
  else if (b < a)
    next = a - 1;
  if (next == b) return;
  write_marker_field(2, next);
  validate_marker(2);
}

// --- Overview indicators and mouse ---------------------------------------------------------

int32_t waveform_display::track_x() const { return side_w_ + 2 + kTrackInset; }

// From the panel's width rather than the overview's box, which follows the
// panel only after the signal area has seen the resize.
int32_t waveform_display::track_width() const {
  // Can be 0 in a narrow panel, so mouse_to_sample() tests it before dividing.
  return std::max(0, outer_->QueryBox().w - side_w_ - kOverviewSpare - 2 * kTrackInset);
}

int32_t waveform_display::sample_to_mouse(int32_t s) const {
  if (sample_count_ <= 0) return 0;
  // A track of 500 pixels and 1000 samples put sample 200 at pixel 100.
  return wave_trunc(static_cast<double>(track_width()) / sample_count_ * s);
}

int32_t waveform_display::mouse_to_sample(int32_t x) const {
  if (track_width() <= 0) return 0;
  return wave_trunc(static_cast<double>(sample_count_) / track_width() * x);
}

void waveform_display::move_marker(int n, int32_t s) {
  static constexpr Ctl kIndicator[3] = {kIndT, kIndA, kIndB};
  // Moves only the indicator on the overview, 0 being the trigger; the marker's own sample is not
  // touched.
  indicator_pos_[size_t(n)] = sample_to_mouse(s);
  NDWgt* ind = ctl(kIndicator[n]);
  NDBox box = ind->QueryBox();
  box.x = track_x() - kIndicatorHalf + indicator_pos_[size_t(n)];
  ind->SetBox(box);
}

void waveform_display::move_indicators() {
  move_marker(0, trigger_);
  if (marker_a_) move_marker(1, marker_a_);
  if (marker_b_) move_marker(2, marker_b_);
}

void waveform_display::page_icon(bool right, bool pressed) {
  show_pressed(right ? kPageRight : kPageLeft, pressed);
  if (pressed) page_scroll(right);
}

void waveform_display::MouseClickSArea(NDEvent* ev) {
  if (ev->Handled()) return;
  const NDBox header = area_->QueryPartBox(NDSArea::Part::HeaderRow);
  const int x = ev->MouseX(), y = ev->MouseY();
  if (x >= header.x && x < header.x + header.w && y >= header.y && y < header.y + header.h)
    drag_marker(x, y);
}

// Drags the flag of A or B along the header row; the marker's field, the
// distance and the indicator follow the pointer, and the marker takes its
// new place on release.
void waveform_display::drag_marker(int32_t wx, int32_t wy) {
  const NDBox header = area_->QueryPartBox(NDSArea::Part::HeaderRow);
  // Flag boxes are kept with a document x and a y relative to the header row, so the pointer is
  // converted to the same mix.
  const int32_t px = wx - header.x + view_.x, py = wy - header.y;
  auto hit = [&](int n) {
    const NDBox& b = flag_box_[size_t(n)];
    return flag_drawn_[size_t(n)] && px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h;
  };
  // Where the two flags overlap, A is taken.
  const int n = hit(1) ? 1 : hit(2) ? 2 : 0;
  if (n == 0) return;
  QWidget* viewport = static_cast<QAbstractScrollArea*>(area_->QtWidget())->viewport();
  viewport->setCursor(Qt::SizeHorCursor);
  const int32_t margin = wave_trunc(data_part_.w * 0.01);
  int32_t candidate = get_marker(n);
  bool moved = false;
  // While this is set, draw_marker() draws the flag at the pointer instead of at the marker's
  // sample, which stays unchanged until release.
  drag_ = {n, sample_centre(candidate)};
  int mx = 0, my = 0;
  while (area_->MouseTrackDown(mx, my)) {
    // Positions close to the view's edges are skipped and the last candidate stands. A width of
    // 500 gives a margin of 5, so the first 7 pixels are left out.
    if (mx <= data_part_.x + margin + margin / 2 || mx >= data_part_.x + data_part_.w - margin)
      continue;
    const int32_t x = mx - data_part_.x + view_.x;
    const int32_t s = pixels_to_tickno(x);
    if (s < 1 || s > sample_count_) continue;
    candidate = s;
    moved = true;
    drag_.x = x;
    write_marker_field(n, candidate);
    // 3 - n is the other marker: 2 for 1 and 1 for 2.
    const int32_t other = get_marker(3 - n);
    if (other)
      set_field(kFieldAB, num(distance_shown(n == 1 ? other - candidate : candidate - other)));
    move_marker(n, candidate);
    area_->Invalidate();
    NDEvent::ProcessInval();
  }
  // Cleared before the marker is set, so that the next redraw uses the sample's centre again.
  drag_ = {};
  // A click without movement leaves the marker alone. A sample whose centre is scrolled out of
  // view gives way to its inner neighbour, since draw_marker_at() draws no flag outside the view.
  if (moved) {
    const int32_t c = sample_centre(candidate);
    if (c < view_.x)
      ++candidate;
    else if (c > view_.x + view_.w)
      --candidate;
    _set_marker(n, std::clamp(candidate, 1, std::max(1, sample_count_)));
  }
  viewport->unsetCursor();
  area_->Invalidate();
}

// Drags indicator A or B along the overview; the marker follows at once.
void waveform_display::drag_indicator(int n) {
  const Ctl c = n == 1 ? kIndA : kIndB;
  NDWgt* ind = ctl(c);
  show_pressed(c, true);
  ind->QtWidget()->setCursor(Qt::SizeHorCursor);
  int mx = 0, my = 0;
  while (ind->MouseTrackDown(mx, my)) {
    // Adds the pointer's offset to the indicator's current box, which moves during the drag, and
    // counts from the track's start.
    const int32_t sx = ind->QueryBox().x + mx - track_x();
    if (sx < -kTrackInset || sx > track_width() + kTrackInset) continue;
    // At the track's left end this can come out as 0, which _set_marker() refuses, so the marker
    // keeps its last sample.
    _set_marker(n, mouse_to_sample(sx));
    NDEvent::ProcessInval();
  }
  show_pressed(c, false);
  ind->QtWidget()->unsetCursor();
  area_->Invalidate();
}
