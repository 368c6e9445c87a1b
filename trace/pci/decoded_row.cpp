/*
 * Collects the texts of one row in a single buffer and turns them into a display line or one
 * field's text. The pieces of a field form a linked list of indices into piece_, headed by first_.
 * A field's list entries mean something only while its bit in fields_ is set, because clear leaves
 * the old ones in place.
 */
#include "trace/pci/decoded_row.h"

#include <algorithm>
#include <bit>

// fields_ keeps one bit per field in a 64-bit word.
static_assert(kRowFields <= 64);

DecodedRow::DecodedRow()
    : text_(new char[256]), room_(256), piece_(new Piece[32]), piece_room_(32) {}

void DecodedRow::grow(size_t length) {
  if (used_ + length > room_) {
    // Doubling alone may not fit a long text: with 256 of room, 200 used and 400 to come, 600 is
    // taken, not 512. Pieces hold offsets, so they survive the move.
    const size_t room = std::max(2 * room_, used_ + length);
    std::unique_ptr<char[]> text(new char[room]);
    std::memcpy(text.get(), text_.get(), used_);
    text_ = std::move(text);
    room_ = room;
  }
  if (pieces_ == piece_room_) {
    const uint32_t room = 2 * piece_room_;
    std::unique_ptr<Piece[]> pieces(new Piece[room]);
    std::copy(piece_.get(), piece_.get() + pieces_, pieces.get());
    piece_ = std::move(pieces);
    piece_room_ = room;
  }
}

std::string DecodedRow::text(int field) const {
  std::string t;
  if (field < 0 || field >= kRowFields || !((fields_ >> field) & 1)) return t;
  for (uint32_t i = first_[field]; i != kNone; i = piece_[i].next) {
    if (!t.empty()) t += ' ';
    t.append(text_.get() + piece_[i].at, piece_[i].length);
  }
  return t;
}

char* DecodedRow::display_line(const ColumnLayout& layout, bool plain, Fld_Array& spare,
                               RowBlocks& out) const {
  const uint64_t shown = fields_ & layout.shown;
  if (plain) {
    // Each piece of a shown field and a blank, fields in their order.
    size_t length = 0;
    for (uint64_t bits = shown; bits != 0; bits &= bits - 1)
      length += shown_length_[std::countr_zero(bits)];
    // shown_length_ counts a blank for each piece: "ab" and "c" make 3 + 2 = 5, and the terminator
    // needs one more.
    if (length <= static_cast<size_t>(Lister_Table::kLineLimit)) {
      char* line = out.row(length + 1);
      char* at = line;
      for (uint64_t bits = shown; bits != 0; bits &= bits - 1) {
        for (uint32_t i = first_[std::countr_zero(bits)]; i != kNone; i = piece_[i].next) {
          copy_short(at, text_.get() + piece_[i].at, piece_[i].length);
          at += piece_[i].length;
          *at++ = ' ';
        }
      }
      *at = '\0';
      return line;
    }
  }
  spare.clear();
  for (int field = 0; field < kRowFields; ++field)
    for (uint32_t i = (fields_ >> field) & 1 ? first_[field] : kNone; i != kNone;
         i = piece_[i].next)
      spare.append(text_.get() + piece_[i].at, piece_[i].length, field);
  int length = 0;
  const char* line = Lister_Table::format_row(&spare, layout, &length);
  char* text = out.row(static_cast<size_t>(length) + 1);
  std::memcpy(text, line, static_cast<size_t>(length));
  text[length] = '\0';
  return text;
}
