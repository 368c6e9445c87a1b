/*
 * Carries table values between the grid's source and the text on screen, with one class per kind
 * of cell. Load leads to the kind's Read, which fills the stored value, the format and display_.
 * An edit then runs through the grid's shared line editor and ends in Commit, or through editor_,
 * which reports back to Choose; MultiChoiceCell does its whole edit inside OpenEditor. New values
 * reach the source by a Set call and then CellChanged, so the source already holds the value when
 * told of the change. Objects are reused during scrolling, so Read resets its members before
 * asking the source.
 */
#include "gui/widgets/gridcell.h"

#include <QString>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "gui/widgets/dualchooser.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/grideditor.h"
#include "gui/widgets/gridhost.h"
#include "gui/widgets/gridtext.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndpopup.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr int kEditorDefaultLength = 256;  // the line editor's own limit
constexpr int kSuffixed32Length = 34;      // 32 digits and a suffix
constexpr int kSuffixed64Length = 66;      // 64 digits and a suffix
constexpr const char* kInvalidChar = "Invalid character!";
constexpr const char* kOutOfRange = "Input is out of range!";

std::string DigitsMessage(int digits) {
  return "Error:\nMaximum allowed length is " + std::to_string(digits) + " digits";
}

std::string CharactersMessage(int chars) {
  return "Error:\nMaximum allowed length is " + std::to_string(chars) + " characters";
}

// Counts UTF-16 units, as QString does, not UTF-8 bytes: "é" is two bytes but counts as one.
// CutChars cuts in the same unit, so a text it has cut passes a check made with this count.
int Chars(const std::string& s) { return int(QString::fromStdString(s).size()); }

std::string CutChars(const std::string& s, int n) {
  return QString::fromStdString(s).left(n).toStdString();
}

uint64_t Join(uint32_t high, uint32_t low) { return uint64_t(high) << 32 | low; }

// Bit counts come from the source. Holding them in 1..64 keeps every digit count at least 1 and
// the shifts made while formatting below 64.
int ClampBits(int bits) { return bits < 1 ? 1 : bits > 64 ? 64 : bits; }

// Digits of the text in base, as one value; false when it does not fit 64 bits.
bool Convert(const std::string& digits, int base, uint64_t& value) {
  // Empty digits succeed with the value 0. Callers check the characters first; nothing here
  // rejects a digit that the base does not have.
  value = 0;
  for (char c : digits) {
    const uint64_t d = uint64_t(HexDigitValue(c));
    // Tested before multiplying, because unsigned overflow would wrap unnoticed. In base 10,
    // 18446744073709551615 passes: before the last digit, value equals (UINT64_MAX - 5) / 10. With
    // a last digit of 6 the quotient is one smaller and the text is refused.
    if (value > (UINT64_MAX - d) / uint64_t(base)) return false;
    value = value * uint64_t(base) + d;
  }
  return true;
}

// Shifting a 64-bit value by 64 is undefined, so full width is answered first. For 8 bits, 255 >>
// 8 is 0 and fits, while 256 >> 8 is 1 and does not.
bool FitsBits(uint64_t value, int bits) { return bits >= 64 || value >> bits == 0; }

// Rounds up, so the largest value always has room: 6 bits need 2 hex digits, and 8 bits need 3
// decimal ones (2.41 rounded up). Three decimal digits also admit 999, so a length check has to be
// followed by FitsBits.
int MaskDigits(int bits, int base) {
  switch (base) {
    case 2:
      return bits;
    case 16:
      return (bits + 3) / 4;
    default:
      return int(std::ceil(bits * std::log10(2.0)));
  }
}

}  // namespace

GridCell::GridCell(Grid& grid, int kind) : grid_(grid), kind_(kind) {}

// Defined here rather than in the header because destroying editor_ needs the complete CellEditor
// type, which the header only declares.
GridCell::~GridCell() = default;

void GridCell::Load(int row, int column) {
  if (row == row_ && column == col_) return;
  // The position is set before Read runs, since JoinList uses row_ to size the row.
  row_ = row;
  col_ = column;
  Read(row, column);
}

int GridCell::Choose(int64_t, int) { return 1; }

// Serves the kinds without a line editor. For them the silent form changes nothing, as Revert
// returns at once when the cell is not line edited.
int GridCell::Commit(bool silent) {
  if (silent) {
    Revert();
    return 0;
  }
  grid_.FinishEdit(false);
  return 1;
}

void GridCell::Revert() {
  if (!IsLineEdited()) return;
  grid_.LineEditor()->SetText(display_);
  grid_.FinishEdit(false);
}

bool GridCell::IsEditorVisible() const { return editor_ && editor_->IsVisible(); }

void GridCell::HideEditor() {
  if (editor_) editor_->Hide();
}

void GridCell::SetChoiceText(const std::optional<std::string>& text, std::string_view delims) {
  // Only the text is compared, not delims. That holds as long as a given text is always split the
  // same way: the delimiter is either fixed or, in MultiChoiceCell, derived from the text itself.
  if (text == choiceText_) return;
  choiceText_ = text;
  choices_ = SplitList(text, delims);
}

void GridCell::JoinList(const std::vector<std::string>& items, std::string_view separator) {
  display_ = JoinItems(items, separator);
  // Only two or more items ask for extra lines; with fewer, the row's line count is left as it is.
  if (multiLine_ && items.size() >= 2) grid_.SetRowLines(row_, int(items.size()));
}

std::string GridCell::EditedText() const { return grid_.LineEditor()->QueryText(); }

int GridCell::Refuse(bool silent, const std::string& message, bool beep, int caret) {
  if (silent) {
    Revert();
    return 0;
  }
  if (beep) GridBeep();
  grid_.ShowCellMessage(message);
  if (caret >= 0) grid_.LineEditor()->SetInsertPos(caret);
  return 0;
}

// A cell object is reused for the table cells scrolled under it: one that gets no text shows
// none rather than its previous cell's.
void LabelCell::Read(int row, int column) {
  std::optional<std::string> text;
  // Row 0 and column 0 hold labels and the rest is ordinary text. The corner cell (0, 0) falls
  // into the column 0 branch, so it is fetched as the label of row 0.
  if (row != 0 && column != 0) {
    GridParams params;
    grid_.Source().GetParams(row, column, params);
    text = params.text;
    colour_ = text ? params.colour : 255;
  } else if (column == 0) {
    grid_.Source().GetLabels(row, text, 0);
  } else {
    grid_.Source().GetLabels(column, text, 1);
  }
  SetChoiceText(text, ";");
  JoinList(choices_, "");
}

void TextCell::Read(int row, int column) {
  params_ = GridParams{};
  grid_.Source().GetParams(row, column, params_);
  display_ = params_.text.value_or("");
  // Commit compares the typed text with this shortened one, so leaving an overlong text untouched
  // stores nothing and the source keeps its full text.
  if (params_.maxLength > 0 && Chars(display_) > params_.maxLength)
    display_ = CutChars(display_, params_.maxLength);
}

void TextCell::PrepareLineEditor() {
  grid_.LineEditor()->SetMaxLength(params_.maxLength > 0 ? params_.maxLength
                                                         : kEditorDefaultLength);
}

int TextCell::Commit(bool silent) {
  GridTextChange change{EditedText(), 0};
  // The line editor already limits the length, but the text is checked again before it reaches the
  // source. A silent refusal ends the edit with FinishEdit(true) instead of going through Refuse.
  if (params_.maxLength > 0 && Chars(change.text) > params_.maxLength) {
    if (silent)
      grid_.FinishEdit(true);
    else
      grid_.ShowCellMessage(CharactersMessage(params_.maxLength));
    return 0;
  }
  // Copied so that the calls below still name the edited cell, whatever happens to row_ and col_
  // on the way.
  const int row = row_, col = col_;
  if (change.text != display_) {
    grid_.Source().SetParams(row, col, change);
    grid_.Source().CellChanged(row, col);
    display_ = change.text;
  }
  grid_.FinishEdit(false);
  // The source sets reread in SetParams when it wants its own form of the text shown. Read is
  // called directly because Load would skip a cell that is already loaded.
  if (change.reread) {
    Read(row, col);
    grid_.ListBox()->Invalidate();
  }
  return 1;
}

std::string RangeCell::Format(uint32_t value, int base) {
  char buf[48];
  switch (base) {
    case 2: {
      std::string bits;
      // Puts each lowest bit in front of the ones before it, so 5 gives "101" without leading
      // zeros. Zero never enters the loop and gets its "0" below.
      for (uint32_t v = value; v; v >>= 1) bits.insert(bits.begin(), char('0' + (v & 1)));
      return (bits.empty() ? "0" : bits) + "\\b";
    }
    case 10:
      std::snprintf(buf, sizeof buf, "%u", value);
      return buf;
    case 16:
      std::snprintf(buf, sizeof buf, "%x\\h", value);
      return buf;
    default:
      return "";
  }
}

void RangeCell::Read(int row, int column) {
  range_ = GridRange{};
  range_.base = 10;
  grid_.Source().GetRange(row, column, range_);
  value_ = 0;
  grid_.Source().GetRangeValue(row, column, value_);
  // A stepped cell is always decimal, which matches SpinCellEditor: it takes nothing but decimal
  // digits and passes them to Choose as a plain number.
  if (range_.step) range_.base = 10;
  display_ = Format(value_, range_.base);
  // An editor built for an earlier cell stays with this object, so it has to be refilled with the
  // new value.
  if (editor_) editor_->Update(0);
}

bool RangeCell::IsLineEdited() const { return !editor_ && range_.step == 0; }

void RangeCell::PrepareLineEditor() {
  if (!editor_) grid_.LineEditor()->SetMaxLength(kSuffixed32Length);
}

void RangeCell::OpenEditor() {
  if (!range_.step) return;
  if (!editor_) editor_ = std::make_unique<SpinCellEditor>(grid_, *this);
  editor_->Update(0);
  editor_->Show();
}

int RangeCell::Commit(bool silent) {
  // With a spin editor there is nothing left to store, since Choose has handed over each value as
  // it was picked.
  if (editor_) return 1;
  const std::string typed = EditedText();
  std::string digits = typed;
  int base = 10;
  const int bad = ParseBaseSuffix(digits, base, false);
  if (bad >= 0) return Refuse(silent, kInvalidChar, true, bad);
  uint64_t v = 0;
  // v stays 64 bits wide until it has passed the limits; narrowed earlier, 4294967296 would turn
  // into 0 and could be accepted.
  if (!Convert(digits, base, v) || v > UINT32_MAX || v < range_.minimum || v > range_.maximum)
    return Refuse(silent,
                  std::string(kOutOfRange) + "\nValid values are " +
                      Format(range_.minimum, range_.base) + " to " +
                      Format(range_.maximum, range_.base) + ".",
                  false, -1);
  const int row = row_, col = col_;
  display_ = Format(uint32_t(v), range_.base);  // in the cell's radix, as every other value
  grid_.FinishEdit(false);
  // The source hears only of real changes. Retyping the same number in another radix, such as
  // "10\h" over 16, just ends the edit.
  if (uint32_t(v) != value_) {
    value_ = uint32_t(v);
    grid_.Source().SetRangeValue(row, col, value_);
    grid_.Source().CellChanged(row, col);
  }
  return 1;
}

// Unsigned arithmetic as the range is: a step that would pass an end beeps.
int RangeCell::Choose(int64_t value, int how) {
  // Held in 64 signed bits, so a step below zero gives a negative number that the final range
  // check can see, not a huge unsigned one.
  int64_t next = value;
  if (how == 1) {
    // Compares the room left instead of the sum, which could wrap: with maximum 4294967295, value
    // 4294967290 and step 10, the room is 5 and the step is refused.
    if (range_.maximum - value_ < range_.step) {
      GridBeep();
      return 0;
    }
    next = int64_t(value_) + range_.step;
  } else if (how == 2) {
    if (range_.step >= range_.minimum && value_ < range_.step) {
      GridBeep();
      return 0;
    }
    next = int64_t(value_) - range_.step;
  }
  // Also judges values typed in the spin editor (how 0) and steps that passed the tests above:
  // minimum 20, value 22 and step 5 give 17, which is refused.
  if (next < int64_t(range_.minimum) || next > int64_t(range_.maximum)) return 0;
  value_ = uint32_t(next);
  display_ = Format(value_, range_.base);
  grid_.Source().SetRangeValue(row_, col_, value_);
  grid_.Source().CellChanged(row_, col_);
  return 1;
}

// Base 2 and 16 show every digit of the bit count, 'x' where the mask says don't care, so the
// text commits back to the same value and mask.
std::string MaskCell::Format(const GridMaskValue& value, const GridNumberFormat& format) {
  if (format.base == 10) return std::to_string(format.bits > 32 ? 0u : value.low);
  if (format.base != 2 && format.base != 16) return "Unknown format";
  const int bitsPerDigit = format.base == 2 ? 1 : 4;
  const uint64_t digitMask = format.base == 2 ? 1 : 0xF;
  const uint64_t v = Join(value.high, value.low), m = Join(value.maskHigh, value.maskLow);
  std::string out;
  // Runs from the highest digit down. With 8 bits in base 16, value 0xF0 and mask 0xF0, digit 1
  // reads "f" and digit 0 has no mask bit set, giving "fx\h". A hex digit becomes 'x' only when
  // all four of its mask bits are 0.
  for (int i = MaskDigits(ClampBits(format.bits), format.base) - 1; i >= 0; --i) {
    const int shift = i * bitsPerDigit;
    out += (m >> shift & digitMask) == 0 ? 'x' : "0123456789abcdef"[v >> shift & digitMask];
  }
  return out + (format.base == 2 ? "\\b" : "\\h");
}

void MaskCell::Read(int row, int column) {
  value_ = GridMaskValue{};
  grid_.Source().GetMaskValue(row, column, value_);
  format_ = GridNumberFormat{32, 10};
  grid_.Source().GetMaskFormat(row, column, format_);
  // Text supplied by the source is shown as it stands, before any formatting or adjustment of the
  // value.
  if (value_.text) {
    display_ = *value_.text;
    return;
  }
  // Brings the value to the form Commit builds from decimal input, with high word 0 and masks all
  // ones, so committing an unchanged decimal finds no difference.
  if (format_.base == 10) {
    if (format_.bits > 32) value_.low = 0;
    value_.high = 0;
    value_.maskLow = value_.maskHigh = 0xFFFFFFFFu;
  }
  display_ = Format(value_, format_);
}

void MaskCell::PrepareLineEditor() {
  grid_.LineEditor()->SetMaxLength(format_.bits <= 32 ? kSuffixed32Length : kSuffixed64Length);
}

int MaskCell::Commit(bool silent) {
  const std::string typed = EditedText();
  std::string digits = typed;
  int base = 10;
  const int bad = ParseBaseSuffix(digits, base, true);
  if (bad >= 0) return Refuse(silent, kInvalidChar, true, bad);
  const int bits = ClampBits(format_.bits);
  // The limit follows the radix the user typed, not the cell's own: an 8-bit cell takes 8 binary,
  // 2 hex or 3 decimal digits.
  const int maxDigits = MaskDigits(bits, base);
  if (int(digits.size()) > maxDigits) return Refuse(silent, DigitsMessage(maxDigits), true, -1);
  GridMaskValue next;  // value 0, masks all ones
  // The ten-digit comparison works on strings because texts of equal length sort like their
  // numbers. FitsBits then catches values too wide for the cell, such as 300 in 8 bits.
  if (base == 10) {
    uint64_t v = 0;
    // Only the low word holds a decimal mask.
    if ((digits.size() == 10 && digits > "4294967295") || !Convert(digits, 10, v) ||
        v > UINT32_MAX || !FitsBits(v, bits))
      return Refuse(silent, kOutOfRange, true, -1);
    next.low = uint32_t(v);
  } else {
    const int bitsPerDigit = base == 2 ? 1 : 4;
    const int perWord = 32 / bitsPerDigit;
    const uint32_t digitMask = base == 2 ? 1 : 0xF;
    // Reversed so that index i is the digit's place from the right. "fx\h" becomes "xf": place 0
    // clears mask bits 0 to 3, and place 1 sets bits 4 to 7 of the value. Places nobody typed stay
    // 0 and cared for.
    const std::string reversed(digits.rbegin(), digits.rend());
    const int n = std::min(maxDigits, int(reversed.size()));
    for (int i = 0; i < n; ++i) {
      if (i >= perWord && bits <= 32) break;
      uint32_t& word = i < perWord ? next.low : next.high;
      uint32_t& mask = i < perWord ? next.maskLow : next.maskHigh;
      const int shift = (i % perWord) * bitsPerDigit;
      const char c = reversed[size_t(i)];
      if (c == 'x' || c == 'X')
        mask &= ~(digitMask << shift);
      else
        word |= uint32_t(HexDigitValue(c)) << shift;
    }
  }
  bool changed = false;
  if (next.low != value_.low || next.maskLow != value_.maskLow) {
    value_.low = next.low;
    value_.maskLow = next.maskLow;
    changed = true;
  }
  if (next.high != value_.high || next.maskHigh != value_.maskHigh) {
    value_.high = next.high;
    value_.maskHigh = next.maskHigh;
    changed = true;
  }
  const int row = row_, col = col_;
  display_ = typed;
  grid_.FinishEdit(false);
  if (changed) {
    // The typed text travels with the value, so the source can return it in value_.text and Read
    // will show the same spelling again.
    value_.text = typed;
    grid_.Source().SetMaskValue(row, col, value_);
    grid_.Source().CellChanged(row, col);
  }
  return 1;
}

int NumberCell::MaxDigits(const GridNumberFormat& format) {
  const int bits = ClampBits(format.bits);
  switch (format.base) {
    case 2:
      return bits;
    case 10:
      return int(std::floor(bits * std::log10(2.0) + 1));
    case 16:
      // Gives 5 digits for 16 bits, one more than the width needs. "10000" therefore passes the
      // length check in Commit and is refused by FitsBits, since 65536 >> 16 is 1.
      return bits / 4 + 1;
    default:
      return 0;
  }
}

std::string NumberCell::Format(const GridNumberValue& value, const GridNumberFormat& format) {
  const int bits = ClampBits(format.bits);
  // Up to 32 bits the high word is ignored, whatever the source put there.
  const uint64_t v = bits > 32 ? Join(value.high, value.low) : value.low;
  char buf[96];
  switch (format.base) {
    case 2: {
      std::string out;
      for (int i = bits - 1; i >= 0; --i) out += char('0' + (v >> i & 1));
      return out;
    }
    case 10:
      std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
      return buf;
    case 16:
      std::snprintf(buf, sizeof buf, "%*llx", bits / 16, static_cast<unsigned long long>(v));
      return buf;
    default:
      return "Illegal Bit Format";
  }
}

void NumberCell::Read(int row, int column) {
  format_ = GridNumberFormat{16, 16};
  grid_.Source().GetNumberFormat(row, column, format_);
  value_ = GridNumberValue{};
  grid_.Source().GetNumberValue(row, column, value_);
  display_ = Format(value_, format_);
}

void NumberCell::PrepareLineEditor() { grid_.LineEditor()->SetMaxLength(MaxDigits(format_)); }

int NumberCell::Commit(bool silent) {
  const std::string typed = EditedText();
  const int bad = FirstInvalidDigit(typed, format_.base, false);
  if (bad >= 0) return Refuse(silent, kInvalidChar, true, bad);
  const int maxDigits = MaxDigits(format_);
  // For a base other than 2, 10 or 16 MaxDigits is 0, so no text but an empty one gets past this
  // point.
  if (int(typed.size()) > maxDigits) return Refuse(silent, DigitsMessage(maxDigits), true, -1);
  uint64_t v = 0;
  if (!Convert(typed, format_.base, v) || !FitsBits(v, ClampBits(format_.bits)))
    return Refuse(silent, kOutOfRange, true, -1);
  const int row = row_, col = col_;
  // Stored and reported even when the number is the same as before, unlike in the other
  // line-edited cells. The text stays as typed, leading zeros included, until the next Read.
  value_ = {uint32_t(v), uint32_t(v >> 32)};
  grid_.Source().SetNumberValue(row, col, value_);
  grid_.Source().CellChanged(row, col);
  display_ = typed;
  grid_.FinishEdit(false);
  return 1;
}

void ChoiceCell::Read(int row, int column) {
  // Defaults for a source that gives no value: a list starts with no item (-1), a bool with item
  // 0.
  value_ = GridChoiceValue{IsList() ? -1 : 0, std::nullopt};
  GridChoices choices;
  if (IsList())
    grid_.Source().GetListChoices(row, column, choices);
  else
    grid_.Source().GetBoolChoices(row, column, choices);
  editable_ = choices.editable;
  if (!choices.list && !IsList()) choices.list = "False;True";
  SetChoiceText(choices.list, ";");
  if (IsList())
    grid_.Source().GetListValue(row, column, value_);
  else
    grid_.Source().GetBoolValue(row, column, value_);
  // Needs the choices split beforehand, as the source may name its value by index or by text.
  index_ = ResolveIndex(choices_, value_.index, value_.text);
  // The cast turns a negative index into a huge one, so this single test covers both ends and
  // shows an empty cell.
  display_ = size_t(index_) < choices_.size() ? choices_[size_t(index_)] : "";
  UpdateEditor();
}

void ChoiceCell::UpdateEditor() {
  if (editor_) editor_->Update(index_);
}

void ChoiceCell::OpenEditor() {
  // The editor class is picked on the first opening and kept from then on; later openings only
  // refill and show it.
  if (!editor_) {
    if (IsList())
      editor_ =
          editable_
              ? std::unique_ptr<CellEditor>(std::make_unique<EditableListComboEditor>(grid_, *this))
              : std::make_unique<ListComboEditor>(grid_, *this);
    else
      editor_ = editable_
                    ? std::unique_ptr<CellEditor>(std::make_unique<BoolComboEditor>(grid_, *this))
                    : std::make_unique<CheckCellEditor>(grid_, *this);
  }
  UpdateEditor();
  editor_->Show();
}

int ChoiceCell::Choose(int64_t value, int) {
  // An index outside the current choices is refused before anything changes, so value_ and
  // display_ keep the last accepted item.
  if (value < 0 || size_t(value) >= choices_.size()) return 0;
  index_ = int(value);
  value_ = GridChoiceValue{index_, choices_[size_t(index_)]};
  if (IsList())
    grid_.Source().SetListValue(row_, col_, value_);
  else
    grid_.Source().SetBoolValue(row_, col_, value_);
  grid_.Source().CellChanged(row_, col_);
  display_ = choices_[size_t(index_)];
  return 1;
}

void MultiChoiceCell::Read(int row, int column) {
  info_ = GridChoiceInfo{};
  grid_.Source().GetMultiChoiceInfo(row, column, info_);
  std::optional<std::string> value;
  grid_.Source().GetMultiChoiceValue(row, column, value);
  value_ = value.value_or("");
  // A single newline in the value switches the cell to newline-separated items. This must come
  // before JoinList, which consults multiLine_ to decide whether the row grows.
  multiLine_ = value_.find('\n') != std::string::npos;
  delimiter_ = multiLine_ ? "\n" : ";";
  SetChoiceText(value, delimiter_);
  JoinList(choices_, info_.separator.value_or(""));
}

void MultiChoiceCell::OpenEditor() {
  const std::vector<std::string> all = SplitList(info_.list, delimiter_);
  std::vector<std::string> chosen = SplitList(value_, delimiter_);
  NDLBox* box = grid_.ListBox();
  // Remembered so that the cursor can be put back on this cell after the menu or dialog.
  const int keepRow = box->QueryCurRow(), keepCol = box->QueryCurCol();
  if (info_.menu) {
    NDPopMnu menu;
    for (size_t i = 0; i < all.size(); ++i) menu.AddItem(all[i], int(i));
    const NDBox b = box->QueryCellBox(keepRow, keepCol);
    const int id = menu.Process(box, {b.x, b.y + b.h});
    // A menu closed without a pick gives an id outside the list, and the cell stays as it was.
    if (id < 0 || size_t(id) >= all.size()) return;
    chosen = {all[size_t(id)]};
    value_ = display_ = all[size_t(id)];
  } else {
    const QColor bg = box->QtWidget()->palette().color(QPalette::Base);
    if (!McdlgMcDlgWin::Run(NDColor::Rgb(bg.red(), bg.green(), bg.blue()), all, chosen)) {
      box->GoCell(keepRow, keepCol);
      return;
    }
    // The same items are joined twice: with the source's separator for display, and with the
    // delimiter for the stored value, so that it can be split again.
    JoinList(chosen, info_.separator.value_or(""));
    value_ = JoinItems(chosen, delimiter_);
  }
  // Kept in step with value_, so a later Read that gets the same text back need not split it
  // again.
  choiceText_ = value_;
  choices_ = chosen;
  const int row = row_, col = col_;
  grid_.Source().SetMultiChoiceValue(row, col, value_);
  grid_.Source().CellChanged(row, col);
  grid_.RedrawCellNow();
  box->GoCell(keepRow, keepCol);
}

// The caller owns the object and must expect nullptr for an unknown kind.
std::unique_ptr<GridCell> MakeGridCell(Grid& grid, int kind) {
  switch (kind) {
    case GridCell::Label:
      return std::make_unique<LabelCell>(grid);
    case GridCell::Text:
      return std::make_unique<TextCell>(grid);
    case GridCell::Range:
      return std::make_unique<RangeCell>(grid);
    case GridCell::Mask:
      return std::make_unique<MaskCell>(grid);
    case GridCell::Number:
      return std::make_unique<NumberCell>(grid);
    case GridCell::Bool:
      return std::make_unique<BoolCell>(grid);
    case GridCell::List:
      return std::make_unique<ListCell>(grid);
    case GridCell::MultiChoice:
      return std::make_unique<MultiChoiceCell>(grid);
    default:
      return nullptr;
  }
}
