/*
 * Holds rows of text fields and renders them as quoted comma-separated, blank-separated or padded
 * display lines. A row joins text into per-field buffers that survive a clear, and tracks which
 * fields were touched and which of the first 64 have text, so clearing and printing can skip the
 * rest. The table owns its rows and takes a row's line number from field 0 at the moment it is
 * stored. Display lines are built column by column in a fixed buffer and end in "..." when they
 * run out of room.
 */
#include "trace/lister_rows.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

char* copy_text(const char* text) {
  if (!text) text = "";
  const size_t len = std::strlen(text);
  char* copy = new char[len + 1];
  std::memcpy(copy, text, len + 1);
  return copy;
}

// Reads exactly length characters, so the source needs no terminator.
char* copy_text(const char* text, size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

void free_texts(char** rows, uint32_t count) {
  for (uint32_t i = 0; rows && i < count; ++i) {
    delete[] rows[i];
    rows[i] = nullptr;
  }
}

// ---- Fld_Array ----

Fld_Array::Fld_Array(int field_count)
    : fields_(new Field[field_count > 0 ? field_count : 0]),
      touched_(new int[field_count > 0 ? field_count : 0]),
      count_(field_count > 0 ? field_count : 0) {}

// Joining an empty text still marks the field as set, which turns an absent field into "". The
// printed-line buffer is not copied.
Fld_Array::Fld_Array(const Fld_Array& other)
    : fields_(new Field[other.count_]), touched_(new int[other.count_]), count_(other.count_) {
  for (int i = 0; i < count_; ++i) {
    const Field& f = other.fields_[i];
    join(i, ' ', f.set ? f.text : "", f.set ? f.length : 0);
  }
}

Fld_Array::~Fld_Array() {
  for (int i = 0; i < count_; ++i) delete[] fields_[i].text;
  delete[] fields_;
  delete[] touched_;
  delete[] text_;
}

// Visits just the touched fields, so the cost follows what the last row used and not the field
// count. The old characters stay in the buffers, hidden by set and length.
void Fld_Array::clear() {
  for (int n = 0; n < touched_count_; ++n) {
    Field& f = fields_[touched_[n]];
    f.set = f.listed = false;
    f.length = 0;
  }
  touched_count_ = 0;
  with_text_ = 0;
}

// Doubling the room keeps repeated appends cheap. The terminator is not carried over, because join
// writes a new one. The old buffer is freed here, so the text being joined must not point into it.
void Fld_Array::grow(Field& f, size_t need) {
  const size_t room = std::max<size_t>({need, size_t{f.room} * 2, 32});
  char* grown = new char[room];
  if (f.set && f.length > 0) std::memcpy(grown, f.text, f.length);
  delete[] f.text;
  f.text = grown;
  f.room = static_cast<uint32_t>(room);
}

// Ownership passes even when the field number is out of range, hence the delete. A null text makes
// the field absent again.
void Fld_Array::insert(char* text, int field) {
  if (!valid(field)) {
    delete[] text;
    return;
  }
  Field& f = fields_[field];
  delete[] f.text;
  f.text = text;
  f.length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
  f.room = text ? f.length + 1 : 0;
  f.set = text != nullptr;
  touch(field);
}

// Presence is tested by substring: adding "A1", "B2" and "A1" again leaves "A1+B2".
void Fld_Array::add_error(const char* name, int field) {
  if (!name || !*name || !valid(field)) return;
  const Field& f = fields_[field];
  if (f.set && f.length > 0 && std::strstr(f.text, name)) return;
  join(field, '+', name, std::strlen(name));
}

int Fld_Array::untouched() const {
  for (int i = 0; i < count_; ++i)
    if (fields_[i].set) return 0;
  return -1;
}

int Fld_Array::untouched(int field) const { return valid(field) && fields_[field].set ? 0 : 1; }

// Each field costs two quotes and a comma, less the comma missing after the last. Lengths 2, 0 and
// 5 give 7 + 9 - 1 = 15. This must stay in step with excel_line, since print checks and csv_row
// sizes buffers by it.
unsigned Fld_Array::excel_length() const {
  if (count_ == 0) return 0;
  unsigned n = 0;
  for (int i = 0; i < count_; ++i) n += fields_[i].length + 3;
  return n - 1;
}

void Fld_Array::excel_line(std::string& out) const {
  for (int i = 0; i < count_; ++i) {
    if (i) out += ',';
    out += '"';
    out.append(fields_[i].text ? fields_[i].text : "", fields_[i].length);
    out += '"';
  }
}

// Runs over the fields twice, first to measure and then to write, so the output is resized once.
// Clearing the lowest set bit on each turn visits the fields in ascending order.
void Fld_Array::pure_into(std::string& out) const {
  // The fields with text in order: the first 64 by their bits.
  const auto each = [&](auto&& take) {
    for (uint64_t bits = with_text_; bits != 0; bits &= bits - 1)
      take(fields_[std::countr_zero(bits)]);
    for (int i = 64; i < count_; ++i)
      if (fields_[i].length > 0) take(fields_[i]);
  };
  size_t length = 0;
  each([&](const Field& f) { length += f.length + 1; });
  size_t at = out.size();
  out.resize(at + length);
  each([&](const Field& f) {
    std::memcpy(out.data() + at, f.text, f.length);
    at += f.length;
    out[at++] = ' ';
  });
}

// Both print() and print_pure() store their line here, so either call invalidates the pointer
// returned by the one before.
const char* Fld_Array::keep(const std::string& line) {
  delete[] text_;
  text_ = copy_text(line.c_str());
  return text_;
}

const char* Fld_Array::print() {
  if (count_ == 0) return nullptr;
  std::string line;
  excel_line(line);
  return keep(line);
}

char* Fld_Array::print(char* buffer, unsigned length) const {
  if (!buffer || count_ == 0 || length < excel_length()) return nullptr;
  std::string line;
  excel_line(line);
  std::memcpy(buffer, line.c_str(), line.size() + 1);
  return buffer;
}

const char* Fld_Array::print_pure() {
  if (count_ == 0) return nullptr;
  std::string line;
  pure_into(line);
  return keep(line);
}

// ---- Lister_Table ----

Lister_Table::Lister_Table(int capacity) : entries_(capacity > 0 ? capacity : 0) {}

Lister_Table::~Lister_Table() {
  for (Entry& e : entries_) delete e.row;
}

void Lister_Table::store(int index, Fld_Array* row) {
  Entry& e = entries_[index];
  // Storing the row that is already in the slot must not free it.
  if (e.row != row) delete e.row;
  e.row = row;
  // Field 0 starts with the signed line number relative to the trigger.
  const char* f0 = row ? row->show_field(0) : nullptr;
  // The sign survives as a wrapped value: "-5" is kept as 4294967291. Later changes to field 0 do
  // not reach this copy.
  e.line = f0 && *f0 ? static_cast<uint32_t>(std::strtol(f0, nullptr, 10)) : 0;
}

// Setting an index past the end leaves empty slots in between; they count in row_count, and the
// accessors treat them as unused.
int Lister_Table::set_row(int index, Fld_Array* row) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return 0;
  store(index, row);
  if (rows_ < index + 1) rows_ = index + 1;
  return -1;
}

int Lister_Table::push_row(Fld_Array* row) {
  if (rows_ >= static_cast<int>(entries_.size())) return 0;
  store(rows_++, row);
  return -1;
}

uint32_t Lister_Table::line_number(int row) const { return used(row) ? entries_[row].line : 0; }

int Lister_Table::key(int row) const { return used(row) ? entries_[row].key : 0; }

Fld_Array* Lister_Table::row(int row) const { return used(row) ? entries_[row].row : nullptr; }

char* Lister_Table::field(int row, int field) const {
  return used(row) ? const_cast<char*>(entries_[row].row->show_field(field)) : nullptr;
}

void Lister_Table::append(int row, const char* text, int field) {
  if (used(row)) entries_[row].row->append(text, field);
}

char* Lister_Table::copy_field(int row, int field) const {
  const char* f = this->field(row, field);
  return f ? copy_text(f) : nullptr;
}

// The buffer's size is not passed, so the caller must provide room for the field's text and its
// terminator.
const char* Lister_Table::field_into(int row, int field, char* buffer) const {
  const char* f = this->field(row, field);
  if (!f || !*f) {
    buffer[0] = '\0';
    return nullptr;
  }
  std::strcpy(buffer, f);
  return buffer;
}

const char* Lister_Table::find_in_field(int row, int field, const char* pattern) const {
  const char* f = this->field(row, field);
  return f && pattern ? std::strstr(f, pattern) : nullptr;
}

// Parsing stops at the first character that is not a hex digit, so a joined field such as "1F 20"
// gives 31. Keys are not updated when a row is stored or appended to, so this has to run after the
// fields are filled.
void Lister_Table::parse_keys(int field) {
  for (int r = 0; r < rows_; ++r) {
    const char* f = this->field(r, field);
    entries_[r].key = f && *f ? static_cast<int>(std::strtoul(f, nullptr, 16)) : 0;
  }
}

const char* Lister_Table::csv_row(int row) {
  Fld_Array* r = this->row(row);
  if (!r) return nullptr;
  const unsigned length = r->excel_length();
  // The extra byte is for the terminator that print writes after length characters.
  if (format_.size() < length + 1) format_.resize(length + 1);
  return r->print(format_.data(), length);
}

const char* Lister_Table::format_row(int row, const int* flags, const int* widths) const {
  return format_row(this->row(row), flags, widths);
}

// The arrays are referenced, not copied, so they must outlive the layout. The masks are fixed
// here, and a later change to flags or widths would not reach them.
ColumnLayout::ColumnLayout(const int* column_flags, const int* column_widths, int count)
    : flags(column_flags), widths(column_widths), count(count) {
  for (int i = 0; i < count && i < 64; ++i) {
    if (!(flags[i] & kColumnShown)) continue;
    shown |= uint64_t{1} << i;
    if (widths[i] > 0) padded |= uint64_t{1} << i;
  }
}

namespace {

// The display line of a row, column by column; every append is bounded:
// widths come from the user's layout text.
class DisplayLine {
 public:
  explicit DisplayLine(char* line) : line_(line) { line_[0] = '\0'; }
  // False when the line is cut at this column.
  bool column(const char* text, int len, int flags, int width) {
    constexpr int kLimit = Lister_Table::kLineLimit;
    // Most columns: their text and a blank, without padding, well within the line.
    if (len > 0 && len >= width && !(flags & kColumnFixed) && at_ + len < kLimit) {
      copy_short(line_ + at_, text, static_cast<size_t>(len));
      at_ += len;
      line_[at_++] = ' ';
      line_[at_] = '\0';
      return true;
    }
    width = width > 0 ? width : 0;
    // From here on the whole text is known to fit up to the limit.
    if (len + at_ > kLimit) return cut();
    if (len > 0) {
      if (flags & kColumnFixed) {
        const int n = len < width ? len : width;
        copy_short(line_ + at_, text, n);
        at_ += n;
      } else {
        copy_short(line_ + at_, text, len);
        at_ += len;
        // The text ends right at the limit and leaves no room for its blank, so the line is cut.
        if (at_ == kLimit) return line_[at_] = '\0', cut();
        line_[at_++] = ' ';
        // The blank counts towards the width: 3 characters in width 8 take 3 + 1 + 4 pad. A fixed
        // column gets no such blank and is clipped to its width instead.
        ++len;
      }
    }
    if (width > len) {
      const int pad = width - len;
      if (at_ + pad > kLimit) {
        std::memset(line_ + at_, ' ', kLimit - at_);
        at_ = kLimit;
        return cut();
      }
      std::memset(line_ + at_, ' ', pad);
      at_ += pad;
    }
    line_[at_] = '\0';
    return true;
  }
  int length() const { return at_; }

 private:
  bool cut() {
    // at_ is at most 1020 here, so the dots and the terminator fill at most the last four bytes of
    // the 1024-byte buffer.
    std::memcpy(line_ + at_, "...", 4);
    at_ += 3;
    return false;
  }
  char* line_;
  int at_ = 0;
};

}  // namespace

const char* Lister_Table::format_row(const Fld_Array* row, const int* flags, const int* widths) {
  static char line[kLineBuffer];
  DisplayLine out(line);
  for (int i = 0; row && i < row->get_field_count(); ++i) {
    if (!(flags[i] & kColumnShown)) continue;
    const char* text = row->show_field(i);
    if (!out.column(text, text ? static_cast<int>(row->field_length(i)) : 0, flags[i], widths[i]))
      break;
  }
  return line;
}

const char* Lister_Table::format_row(const Fld_Array* row, const ColumnLayout& layout,
                                     int* length) {
  const int fields = row ? row->get_field_count() : 0;
  // The masks describe 64 columns at most, so a wider row takes the plain loop.
  if (fields > 64 || fields > layout.count) {
    const char* line = format_row(row, layout.flags, layout.widths);
    if (length) *length = static_cast<int>(std::strlen(line));
    return line;
  }
  static char line[kLineBuffer];
  DisplayLine out(line);
  // Shown columns without text or room add nothing.
  const uint64_t in_row = fields == 64 ? ~uint64_t{0} : (uint64_t{1} << fields) - 1;
  // With text bits 0b1101, padded 0b0010 and shown 0b0111, columns 0, 1 and 2 are visited: column
  // 1 for its padding alone, while column 3 has text but is hidden.
  for (uint64_t bits = (row->text_fields() | layout.padded) & layout.shown & in_row; bits != 0;
       bits &= bits - 1) {
    const int i = std::countr_zero(bits);
    const char* text = row->show_field(i);
    if (!out.column(text, text ? static_cast<int>(row->field_length(i)) : 0, layout.flags[i],
                    layout.widths[i]))
      break;
  }
  if (length) *length = out.length();
  return line;
}
