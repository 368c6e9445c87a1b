// A decoded-label lister row while it is built: the texts appended to its
// fields, in the order they came, in one buffer that the next row reuses.
// Under a layout that neither pads nor cuts a column, the display line is
// written straight from the pieces into the row's own text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "trace/lister_rows.h"
#include "trace/pci/pci_texts.h"
#include "trace/pci/row_blocks.h"

class DecodedRow {
 public:
  DecodedRow();
  // Joined with one blank to the field's text; null or empty text changes
  // nothing. Always inlined: most texts are constants of a known length.
  __attribute__((always_inline)) void append(const char* text, int field) {
    if (text) append(text, std::strlen(text), field);
  }
  __attribute__((always_inline)) void append(const char* text, size_t length, int field) {
    if (!text) return;
    char* at = open_piece(length);
    copy_short(at, text, length);
    close_piece(at + length, field);
  }
  // Room for a text of at most `most` characters, written in place: the
  // text up to `end` is appended as by append.
  char* open_piece(size_t most) {
    if (used_ + most > room_ || pieces_ == piece_room_) grow(most);
    return text_.get() + used_;
  }
  void close_piece(const char* end, int field) {
    const size_t length = static_cast<size_t>(end - (text_.get() + used_));
    if (length == 0 || field < 0 || field >= kRowFields) return;
    Piece& p = piece_[pieces_];
    p.at = static_cast<uint32_t>(used_);
    p.length = static_cast<uint32_t>(length);
    p.next = kNone;
    const uint64_t bit = uint64_t{1} << field;
    if (fields_ & bit) {
      piece_[last_[field]].next = pieces_;
      shown_length_[field] += static_cast<uint32_t>(length) + 1;
    } else {
      first_[field] = pieces_;
      shown_length_[field] = static_cast<uint32_t>(length) + 1;
      fields_ |= bit;
    }
    last_[field] = pieces_++;
    used_ += length;
  }
  // Every field empty again.
  void clear() {
    used_ = 0;
    pieces_ = 0;
    fields_ = 0;
  }
  // A field's text: its pieces joined by blanks.
  std::string text(int field) const;
  // The display line of the row by the layout, a row text of `out`.
  // `plain`: the layout pads and cuts no column. `spare` holds the row for
  // any other layout.
  char* display_line(const ColumnLayout& layout, bool plain, Fld_Array& spare,
                     RowBlocks& out) const;

 private:
  static constexpr uint32_t kNone = ~uint32_t{0};
  struct Piece {
    uint32_t at, length;
    uint32_t next;  // the field's next piece
  };
  void grow(size_t length);

  std::unique_ptr<char[]> text_;
  size_t used_ = 0, room_ = 0;
  std::unique_ptr<Piece[]> piece_;
  uint32_t pieces_ = 0, piece_room_ = 0;
  uint64_t fields_ = 0;  // the fields with text, a bit each
  uint32_t first_[kRowFields] = {}, last_[kRowFields] = {};
  // Each piece of the field and a blank.
  uint32_t shown_length_[kRowFields] = {};
};
