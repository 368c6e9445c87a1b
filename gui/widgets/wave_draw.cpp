// Painting of the signal area: side panel, rows, division ticks, marker
// flags and the trigger mark. Everything is painted in the area's redraw;
// a change of what is shown invalidates the area, and a redraw reads only
// the samples the view shows (fetched again only when it leaves the window
// the renderers hold).
#include <algorithm>

#include "gui/widgets/wave_display.h"
#include "gui/widgets/wave_render.h"
#include "gui/widgets/wave_util.h"

namespace {

constexpr int kTickHeight = 5;
constexpr int kFlagHalf = 9;  // a flag is 20 pixels wide around the marker's x
const NDColor kForeground = NDColor::Id(0);
const NDColor kBackground = NDColor::Id(1);
const NDColor kGapFill = NDColor::Id(9);

}  // namespace

void waveform_display::RedrawSArea() {
  calc_view_limits();
  area_->SetFgColor(kForeground);
  area_->SetBgColor(kBackground);
  area_->SetTransparent(true);
  area_->SetPen(NDPen::Solid);
  draw_side_panel_titles();
  draw_side_panel();
  draw_data(0, 0);
  draw_divisions();
  draw_marker(1);
  draw_marker(2);
  draw_trigger();
  area_->DrawClipReset();
  const char* error = source_->read_error();
  if (error && report_read_error_ && !read_error_reported_) {
    read_error_reported_ = true;
    report_read_error_(error);
  }
}

bool waveform_display::clip_to(NDSArea::Part part) {
  return area_->DrawClipRect(area_->QueryPartBox(part));
}

void waveform_display::draw_side_panel_titles() {
  const NDBox box = doc_to_wgt(NDSArea::Part::Corner, {1, 1, 200, 20});
  if (!area_->DrawClipRect(wave_intersect(box, area_->QueryPartBox(NDSArea::Part::Corner)))) return;
  area_->DrawText({box.x + indent_, box.y, 60, box.h}, "Signal", kWavePlaceLeft);
  area_->DrawText({box.x + value_x_, box.y, 60, box.h}, "Val(A)", kWavePlaceLeft);
}

bool waveform_display::row_in_view(int k) const {
  const int32_t top = row_top(k);
  return top < view_.y + view_.h && top + row_h_ + row_gap_ > view_.y;
}

// Names with a separator along each row's top edge, and the values at A.
void waveform_display::draw_side_panel() {
  const NDBox part = area_->QueryPartBox(NDSArea::Part::LeftHeader);
  area_->SetFgColor(kForeground);
  area_->SetPen(NDPen::Solid);
  for (size_t k = 0; k < visible_.size(); ++k) {
    if (!row_in_view(int(k))) continue;
    sig_data& r = *renderers_[size_t(visible_[k] - 1)];
    const int32_t top = row_top(int(k));
    const NDBox box = doc_to_wgt(NDSArea::Part::LeftHeader, {0, top, side_w_, row_h_});
    const NDBox clip = wave_intersect(box, part);
    if (area_->DrawClipRect(clip)) {
      area_->DrawText({box.x + indent_, box.y, box.w - indent_, box.h}, r.name(), kWavePlaceLeft);
      if (clip.y == box.y)
        area_->DrawLine(box.x + 10, box.y, box.x + side_w_ + indent_ - 20, box.y);
    }
    if (marker_a_ != 0) r.draw_data_label(marker_a_, value_x_, top, top + row_h_);
  }
  area_->DrawClipReset();
}

bool waveform_display::data_range(int32_t& first, int32_t& last) {
  if (first == 0) first = pixels_to_tickno(view_.x) - 1;
  if (last == 0) last = pixels_to_tickno(view_.x + view_.w - 1) + 1;
  first = std::max(first, 1);
  last = std::min(last, sample_count_);
  return !visible_.empty() && first <= last;
}

// Fetches a window of four times the range, starting one range before it,
// for the rows in view that do not hold the range yet.
void waveform_display::get_data(int32_t first, int32_t last) {
  if (!data_range(first, last)) return;
  const int32_t n = last - first + 1;
  const int32_t start = std::max(1, first - n);
  const int32_t length =
      static_cast<int32_t>(std::min<int64_t>(int64_t(4) * n, int64_t(sample_count_) - start + 1));
  auto fetch = [&](sig_data& r) {
    if (!r.holds(first, last)) r.get_data(start, length);
  };
  for (size_t k = 0; k < visible_.size(); ++k)
    if (row_in_view(int(k))) fetch(*renderers_[size_t(visible_[k] - 1)]);
  fetch(*gap_);
}

// Gaps first, so that the signals are drawn over their marks.
void waveform_display::draw_data(int32_t first, int32_t last) {
  if (!data_range(first, last)) return;
  get_data(first, last);
  clip_to(NDSArea::Part::Data);
  area_->SetTransparent(true);
  area_->SetPen(NDPen::Solid);
  gap_->draw_data(first, last, 0, 0);
  for (size_t k = 0; k < visible_.size(); ++k) {
    if (!row_in_view(int(k))) continue;
    area_->SetFgColor(kForeground);
    const int32_t top = row_top(int(k));
    renderers_[size_t(visible_[k] - 1)]->draw_data(first, last, top, top + row_h_);
  }
  area_->SetFgColor(kForeground);
  area_->DrawClipReset();
}

void waveform_display::draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2 && y1 == y2) return;
  const int32_t dx = data_part_.x - view_.x, dy = data_part_.y - view_.y;
  area_->DrawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

void waveform_display::draw_gap_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t width) {
  if (width == 0 || (x1 == x2 && y1 == y2)) return;
  area_->DrawFillRect({x1 - view_.x + data_part_.x, y1 - view_.y + data_part_.y, width, y2 - y1},
                      kGapFill);
}

// A tick at every division, counted from the left edge of the first
// visible sample.
void waveform_display::draw_divisions() {
  if (view_.w == 0) return;
  const NDBox header = area_->QueryPartBox(NDSArea::Part::HeaderRow);
  const int32_t step = std::max(1, wave_round(pixels_per_div_));
  const int32_t x0 =
      doc_to_wgt(NDSArea::Part::HeaderRow, {tickno_to_pixels(first_viz_), 0, 0, 0}).x;
  if (!clip_to(NDSArea::Part::HeaderRow)) return;
  area_->SetFgColor(kForeground);
  area_->SetPen(NDPen::Solid);
  const int32_t bottom = header.y + header.h - 1;
  for (int32_t d = 0; d < header.w; d += step)
    area_->DrawLine(x0 + d, bottom, x0 + d, bottom - kTickHeight);
  area_->DrawClipReset();
}

void waveform_display::draw_marker(int n) {
  const int32_t m = get_marker(n);
  flag_drawn_[size_t(n)] = false;
  if (m == 0) return;
  draw_marker_at(n, drag_.marker == n ? drag_.x : sample_centre(m));
}

void waveform_display::draw_marker_at(int n, int32_t x) {
  if (x <= view_.x || x >= view_.x + view_.w) return;
  flag_drawn_[size_t(n)] = true;
  flag_box_[size_t(n)] = {x - kFlagHalf, 1, 20, 20};
  draw_header_letter(n == 1 ? "A" : "B", x);
  draw_view_line(x, marker_pen_);
}

void waveform_display::draw_trigger() {
  const int32_t x = sample_centre(trigger_);
  if (x <= view_.x || x >= view_.x + view_.w) return;
  draw_header_letter("T", x);
  draw_view_line(x, trigger_pen_);
}

void waveform_display::draw_header_letter(const char* letter, int32_t x) {
  if (!clip_to(NDSArea::Part::HeaderRow)) return;
  area_->SetFgColor(kForeground);
  area_->SetPen(NDPen::Solid);
  area_->DrawText(doc_to_wgt(NDSArea::Part::HeaderRow, {x - kFlagHalf, 1, 20, 20}), letter,
                  kWavePlaceCentre);
  area_->DrawClipReset();
}

void waveform_display::draw_view_line(int32_t x, NDPen pen) {
  if (!clip_to(NDSArea::Part::Data)) return;
  area_->SetFgColor(kForeground);
  area_->SetPen(pen);
  draw_line(x, view_.y, x, view_.y + view_.h);
  area_->DrawClipReset();
}
