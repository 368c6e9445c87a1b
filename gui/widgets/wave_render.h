// Signal renderers of the waveform display: each one fetches and keeps a
// window of samples of one signal from the data source and draws them into
// its row. The display owns one per signal, chosen by the signal's
// representation, plus one for the gap channel of the trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ndtk/nddraw.h"
#include "trace/dig_data_access.h"

class waveform_display;

// Number formats of a signal's values.
enum wave_format : int { wave_fmt_none = 0, wave_fmt_dec = 1, wave_fmt_hex = 2, wave_fmt_text = 3 };

class sig_data {
 public:
  sig_data(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig, int format);
  sig_data(const sig_data&) = delete;
  sig_data& operator=(const sig_data&) = delete;
  virtual ~sig_data() = default;

  // Fetches count samples from first on; gives the number held.
  virtual int32_t get_data(int32_t first, int32_t count) = 0;
  virtual void free_data() = 0;
  // Draws samples first .. last (limited to those held) into the row.
  virtual void draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) = 0;
  // The value at a sample in the side panel's value column.
  virtual void draw_data_label(int32_t /*sample*/, int32_t /*x*/, int32_t /*top*/,
                               int32_t /*bottom*/) {}

  const dig_sig_t& sig() const { return sig_; }
  std::string name() const;
  int format() const { return format_; }
  void set_format(int format) { format_ = format; }
  int32_t first_held() const { return first_held_; }
  int32_t held() const { return held_; }
  // Whether the samples first .. last are all held.
  bool holds(int32_t first, int32_t last) const;

 protected:
  // Writes a value into the row's place of the side panel's value column.
  void draw_value(const std::string& text, int32_t x, int32_t top, int32_t bottom);
  // Limits first and last to the held window; false when nothing is left.
  bool clip_to_held(int32_t& first, int32_t& last) const;
  // Left edge of sample s in the document, shifted by the signal's offset.
  int32_t x_of(int32_t s);
  int32_t offset_px() const;
  // Draws a signal of levels (document y of each sample) over first .. last.
  template <class Level>
  void draw_levels(int32_t first, int32_t last, int32_t bottom, Level level);

  waveform_display& wave_;
  dig_data_access& source_;
  dig_sig_t sig_;
  int format_;
  int32_t first_held_ = 0;
  int32_t held_ = 0;
};

// Renderers that keep one element per sample of type T in a buffer that
// grows and is reused.
template <class T>
class sample_data : public sig_data {
 public:
  using sig_data::sig_data;
  int32_t get_data(int32_t first, int32_t count) override;
  void free_data() override;

 protected:
  const T& at(int32_t s) const { return buffer_[static_cast<size_t>(s - first_held_)]; }
  std::vector<T> buffer_;
};

class bit_data : public sample_data<uint8_t> {
 public:
  using sample_data::sample_data;
  void draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) override;
  void draw_data_label(int32_t sample, int32_t x, int32_t top, int32_t bottom) override;
};

class tri_state_data : public sample_data<int16_t> {
 public:
  using sample_data::sample_data;
  void draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) override;
};

// Representations no trace of this system produces: fetched, not drawn.
template <class T>
class undrawn_data : public sample_data<T> {
 public:
  using sample_data<T>::sample_data;
  void draw_data(int32_t, int32_t, int32_t, int32_t) override {}
};
using bit_status_data = undrawn_data<dig_status_bit_t>;
using tri_state_status_data = undrawn_data<dig_status_tri_state_t>;

// Texts belong to the renderer once delivered and are freed with the
// common allocator.
class text_data : public undrawn_data<char*> {
 public:
  using undrawn_data::undrawn_data;
  ~text_data() override;
  int32_t get_data(int32_t first, int32_t count) override;
  void free_data() override;

 private:
  void free_texts();
};

// A representation code outside the known ones: the row stays blank.
class blank_data : public sig_data {
 public:
  using sig_data::sig_data;
  int32_t get_data(int32_t, int32_t) override { return 0; }
  void free_data() override {}
  void draw_data(int32_t, int32_t, int32_t, int32_t) override {}
};

// Multi-word values; holds one sample more on each side where one exists,
// so that changes at the edges of a range are seen.
class bus_data_base : public sig_data {
 public:
  bus_data_base(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig, int format,
                int min_words = 1);
  int32_t get_data(int32_t first, int32_t count) override;
  void free_data() override;
  int words_per_value() const { return words_; }

 protected:
  // Fills the first count held values from start on; shortens count.
  virtual void fetch(int32_t start, int32_t& count) = 0;
  const uint32_t* value(int32_t s) const {
    return &words_buf_[static_cast<size_t>(s - first_held_) * static_cast<size_t>(words_)];
  }
  uint32_t** values() { return values_.data(); }
  int32_t capacity() const { return static_cast<int32_t>(values_.size()); }
  virtual void grow(int32_t count);

  int words_;

 private:
  std::vector<uint32_t> words_buf_;
  std::vector<uint32_t*> values_;
};

struct LabelInfo {
  NDBox box;  // document pixels of the data area
  int placement;
  std::string text;
};
using LabelInfoArray = std::vector<LabelInfo>;

class bus_data : public bus_data_base {
 public:
  using bus_data_base::bus_data_base;
  void draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) override;
  void draw_data_label(int32_t sample, int32_t x, int32_t top, int32_t bottom) override;
  // Runs of equal values over the visible range; top = bottom = 0 keeps
  // the row of the last call.
  void calc_data_labels(int32_t top, int32_t bottom);
  void draw_data_labels();
  std::string get_data_str(const uint32_t* value, bool suffix) const;
  bool eq(const uint32_t* a, const uint32_t* b) const;
  const LabelInfoArray& labels() const { return labels_; }

 protected:
  void fetch(int32_t start, int32_t& count) override;

 private:
  bool lab_fits_rect(const NDBox& box, int placement, const std::string& text) const;

  LabelInfoArray labels_;
  int32_t label_top_ = 0;
  int32_t label_bottom_ = 0;
};

class bus_status_data : public bus_data_base {
 public:
  using bus_data_base::bus_data_base;
  void draw_data(int32_t, int32_t, int32_t, int32_t) override {}

 protected:
  void fetch(int32_t start, int32_t& count) override;
  void grow(int32_t count) override;

 private:
  std::vector<dig_status_bus_t> records_;
};

// The gap channel: marks across the whole view height before the samples
// that follow a gap.
class gap_data : public bus_data_base {
 public:
  gap_data(waveform_display& wave, dig_data_access& source, const dig_sig_t& sig);
  void draw_data(int32_t first, int32_t last, int32_t top, int32_t bottom) override;
  bool has_gap(int32_t s) const;

 protected:
  void fetch(int32_t start, int32_t& count) override;
};
