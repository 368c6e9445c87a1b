// Waveform display: a captured trace as a timing diagram, one row per
// visible signal against a sample axis that scrolls and zooms, with markers
// A and B and the trigger mark T, and a strip of controls below (marker
// fields, A-to-B distance, visible range, per-division choice, page icons
// and an overview with A, B and T indicators).
//
// Positions shown to the user are relative to the trigger (T is 0), in
// samples or, in nanosecond mode, in nanoseconds. Sample numbers given to
// and returned by the operations are absolute and 1-based.
//
// The display places its controls into a panel of the host window and binds
// their handlers on that window; it reads the trace only through the data
// source, which it does not own. Delete the display before its host window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ndtk/nddraw.h"
#include "platform/ndtk/ndsarea.h"
#include "trace/dig_data_access.h"

class NDEvent;
class NDIArea;
class NDPanel;
class NDWin;
class gap_data;
class sig_data;

// Sends a session command (without wait cursor) and gives its answer text.
using WaveCommandChannel = std::function<std::string(const std::string& command)>;

class waveform_view {
 public:
  virtual ~waveform_view() = default;
  // Marker 1 is A, any other number B; 0 when not set.
  virtual int32_t get_marker(int n) const { return n == 1 ? marker_a_ : marker_b_; }
  virtual void set_marker(int n, int32_t sample) = 0;
  // 0 = no trigger.
  virtual int32_t get_trigger() const { return trigger_; }
  virtual void set_trigger(int32_t sample) = 0;
  // A new signal list: every signal visible again, in source order.
  virtual void sig_info_changed() = 0;
  // A new trace geometry and new values with the same signals.
  virtual void data_changed() = 0;
  virtual void show_sample_range(int32_t first, int32_t last) = 0;
  virtual int32_t get_first_viz_sample() = 0;
  virtual int32_t get_last_viz_sample() = 0;
  virtual void show_marker_range() = 0;

 protected:
  int32_t marker_a_ = 0;
  int32_t marker_b_ = 0;
  int32_t trigger_ = 0;
};

class waveform_display : public waveform_view {
 public:
  static constexpr int kTableSize = 11;
  static constexpr int kHeaderHeight = 22;
  // The overview spans the panel from the side panel on, less this.
  static constexpr int kOverviewSpare = 16;
  static constexpr const char* kVisibleSignalsKey = "WaveLister.VisibleSignals";

  // time_mode 0 shows samples, any other value nanoseconds. The channel
  // carries the settings commands of the visible-signal list.
  waveform_display(NDPanel* parent, int16_t x, int16_t y, uint16_t w, int32_t h,
                   dig_data_access* source, int time_mode, WaveCommandChannel channel);
  waveform_display(const waveform_display&) = delete;
  waveform_display& operator=(const waveform_display&) = delete;
  // Saves the visible-signal list first.
  ~waveform_display() override;

  void set_marker(int n, int32_t sample) override;
  void set_trigger(int32_t sample) override;
  void sig_info_changed() override;
  void data_changed() override;
  void show_sample_range(int32_t first, int32_t last) override;
  int32_t get_first_viz_sample() override;
  int32_t get_last_viz_sample() override;
  void show_marker_range() override;

  // Scrolls so that the trigger lies inside the view with a 5 % margin.
  void show_trigger();
  // Scrolls so that the marker is centred.
  void show_marker(int n);
  // Moves the marker to the middle of the visible range.
  void center_marker(int n);
  // Moves B to the sample next to A.
  void marker_b_next_to_a();
  // One step through the active per-division table: in (non-zero) or out.
  void _zoom(int in);
  // Rows of 20, 30 or 40 pixels for 0, 1 or 2.
  void set_row_height(int h);
  // Pixels the text of the trace's range lacks in its place; 0 when it fits.
  int range_text_shortfall() const;
  // Fills the per-division choice and its unit label.
  void configure_per_div_choice();
  // Called after a redraw in which the source could not give samples, once per trace.
  void on_read_error(std::function<void(const std::string& error)> report) {
    report_read_error_ = std::move(report);
  }
  // Loads the visible-signal list from the host settings.
  void GetProps();
  // Signal numbers are 1-based, in source order.
  void set_viz_signals(const int16_t* list, int16_t n);
  std::string get_sig_name(int n) const;
  void set_sig_format(int n, int format);
  int get_sig_format(int n) const;
  int16_t sig_count() const { return sig_count_; }
  const std::vector<int16_t>& visible_list() const { return visible_; }
  int16_t visible_count() const { return static_cast<int16_t>(visible_.size()); }

  // Geometry the renderers draw with (document pixels of the data area;
  // x = 0 is the left edge of sample 1).
  int32_t tickno_to_pixels(int32_t s);
  int32_t pixels_to_tickno(int32_t x);
  int32_t sample_centre(int32_t s);
  double pixels_per_sample() const { return pixels_per_sample_; }
  double clock_period() const { return clock_ns_; }
  int32_t sample_count() const { return sample_count_; }
  const NDBox& view() const { return view_; }
  NDSArea* area() const { return area_; }
  // A document box of a part of the signal area in widget coordinates.
  NDBox doc_to_wgt(NDSArea::Part part, const NDBox& doc) const;
  // A data-area line in document coordinates; nothing for a point.
  void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void draw_gap_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width);
  // Limits drawing to a part of the signal area; false when it is hidden.
  bool clip_to(NDSArea::Part part);

  double samples_per_div() const { return samples_per_div_; }
  int16_t side_panel_width() const { return side_w_; }
  int16_t value_column_x() const { return value_x_; }
  int32_t first_visible() const { return first_viz_; }
  int32_t last_visible() const { return last_viz_; }
  int32_t row_height() const { return row_h_; }
  int32_t row_gap() const { return row_gap_; }
  int32_t top_margin() const { return top_margin_; }

 private:
  // Controls of the strip below the diagram, in creation order.
  enum Ctl : int {
    kSArea,
    kTitleA,
    kFieldA,
    kAPlus,
    kAMinus,
    kUnitA,
    kTitleB,
    kFieldB,
    kBPlus,
    kBMinus,
    kUnitB,
    kTitleAB,
    kFieldAB,
    kUnitAB,
    kFieldLeft,
    kUnitLeft,
    kPerDiv,
    kPerDivUnit,
    kFieldRight,
    kUnitRight,
    kSlider,
    kIndT,
    kIndA,
    kIndB,
    kTitleFirst,
    kRange,
    kTitleLast,
    kPageLeft,
    kPageRight,
    kCtlCount
  };
  struct Drag {
    int marker = 0;  // 0 = none
    int32_t x = 0;   // document x of the pointer
  };

  void configure_signal_params();
  void configure_data_params();
  void visible_changed();
  void set_side_panel_width(bool move);
  void SetProps();

  void create_controls(NDPanel* parent, int16_t x, int16_t y, uint16_t w, int32_t h);
  void bind_handlers();
  NDWgt* ctl(Ctl c) const { return ctls_[c]; }
  std::string field_text(Ctl c) const;
  void set_field(Ctl c, const std::string& text);
  void on_field(Ctl c, void (waveform_display::*validate)());
  // An icon area's normal or pressed image.
  void show_pressed(Ctl c, bool pressed);

  // Painting.
  void RedrawSArea();
  void draw_side_panel();
  void draw_side_panel_titles();
  // Resolves 0 (the visible range with one sample more on each side) and
  // limits the range to the trace; false when it is empty.
  bool data_range(int32_t& first, int32_t& last);
  bool row_in_view(int k) const;
  void get_data(int32_t first, int32_t last);
  void draw_data(int32_t first, int32_t last);
  void draw_divisions();
  void draw_marker(int n);
  void draw_marker_at(int n, int32_t x);
  void draw_trigger();
  void draw_header_letter(const char* letter, int32_t x);
  void draw_view_line(int32_t x, NDPen pen);
  int32_t row_top(int k) const { return top_margin_ + k * (row_h_ + row_gap_); }

  // Document, view and scrolling.
  void set_sarea_size(bool initial);
  void calc_view_limits();
  void apply_view_origin(int32_t x, int32_t y);
  void SizeInitSArea();
  void ResizeSArea();
  void HScrollSArea();
  void VScrollSArea();
  void hor_scroll(int32_t x, bool notify);
  void scroll_to_middle_sample();
  void page_scroll(bool right);
  void update_left_limit();
  void update_right_limit();
  void move_indicators();

  // Scale and zoom.
  void set_samples_per_div(double v);
  void set_ns_per_div(double v);
  double per_div() const { return time_mode_ ? ns_per_div_ : samples_per_div_; }
  void set_per_div(double v);
  const std::array<double, kTableSize>& active_table() const;
  int find_div_choice(double v) const;
  // Whether a per-division value is usable: positive, and the trace at that
  // scale fits the 32-bit pixel range.
  bool scale_fits(double v) const;
  // v, or the finest table entry coarser than v that fits.
  double fit_per_div(double v) const;
  void update_per_div_choice();
  void EltSelectedPerDivChoice();
  void apply_scale(double v);
  void reset_tick_cache();

  // Positions shown relative to the trigger.
  int32_t shown_value(int32_t s) const;
  int32_t shown_marker_value(int32_t s) const;
  int32_t sample_of(int32_t v) const;
  int32_t distance_shown(int32_t d) const;
  bool field_sample(Ctl c, int32_t& s) const;
  void update_marker_text(int n);
  void update_atob_text();
  void update_sample_range();

  // Markers and trigger.
  // Takes s when 0 < s <= sample count + 1; refreshes the texts either way.
  void _set_marker(int n, int32_t s);
  void _set_trigger(int32_t s);
  void ValidateMarkerAText();
  void ValidateMarkerBText();
  void validate_marker(int n);
  void ValidateAtoBText();
  void ValidateLeftLimitText();
  void ValidateRightLimitText();
  void incdec_marker(int n, int step);
  void write_marker_field(int n, int32_t s);
  int32_t& marker_ref(int n) { return n == 1 ? marker_a_ : marker_b_; }

  // Mouse.
  void MouseClickSArea(NDEvent* ev);
  void drag_marker(int32_t wx, int32_t wy);
  void drag_indicator(int n);
  void page_icon(bool right, bool pressed);
  int32_t sample_to_mouse(int32_t s) const;
  int32_t mouse_to_sample(int32_t x) const;
  void move_marker(int n, int32_t s);
  int32_t track_x() const;
  int32_t track_width() const;

  NDWin* win_;
  dig_data_access* source_;
  WaveCommandChannel channel_;
  std::function<void(const std::string&)> report_read_error_;
  bool read_error_reported_ = false;
  int time_mode_;
  int16_t sig_count_ = 0;
  std::vector<std::unique_ptr<sig_data>> renderers_;
  std::unique_ptr<gap_data> gap_;
  std::vector<int16_t> visible_;
  int32_t sample_count_ = 0;
  double clock_ns_ = 1.0;

  NDBox view_;         // the shown part of the document
  NDBox data_part_;    // the data area in widget coordinates
  int32_t doc_x_ = 0;  // document origin; the area's scroll position counts from it
  int32_t doc_y_ = 0;
  int32_t doc_w_ = 0;
  int32_t doc_h_ = 0;
  bool sized_ = false;
  bool quiet_scroll_ = false;
  int32_t first_viz_ = 1;
  int32_t last_viz_ = 1;
  int32_t tick_sample_ = 1;
  int32_t tick_pixel_ = 0;

  std::array<double, kTableSize> sa_table_;
  std::array<double, kTableSize> ns_table_;
  double samples_per_div_ = 1.0;
  double ns_per_div_ = 10.0;
  double pixels_per_div_ = 50.0;
  double pixels_per_sample_ = 50.0;

  int32_t top_margin_ = 5;
  int32_t row_h_ = 30;
  int32_t row_gap_ = 10;
  int16_t side_w_ = 160;
  int16_t indent_ = 4;
  int16_t value_x_ = 0;

  std::vector<NDWgt*> ctls_;
  NDPanel* outer_ = nullptr;
  NDSArea* area_ = nullptr;
  std::array<int32_t, 3> indicator_pos_{};  // T, A, B
  std::array<bool, 3> flag_drawn_{};        // -, A, B
  std::array<NDBox, 3> flag_box_{};
  Drag drag_;
  NDPen marker_pen_{NDPen::Dash};
  NDPen trigger_pen_{NDPen::DashDot};
};
