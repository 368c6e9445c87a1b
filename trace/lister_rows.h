// Lister rows: one text field per lister column, turned into a display
// line, a comma-separated line or a blank-separated line, and a table of
// such rows that remembers the trace line each row starts at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The first and the last sizeof(T) bytes: together all of sizeof(T) to
// 2 * sizeof(T) bytes.
template <class T>
inline void copy_ends(char* to, const char* from, size_t length) {
  T head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + length - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

// memcpy for the short texts of a row: for a few bytes the call and its
// dispatch on the length cost more than the copy.
inline void copy_short(char* to, const char* from, size_t length) {
  if (length >= 16) {
    std::memcpy(to, from, length);
  } else if (length >= 8) {
    copy_ends<uint64_t>(to, from, length);
  } else if (length >= 4) {
    copy_ends<uint32_t>(to, from, length);
  } else if (length > 0) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  }
}

// Copy of a text in new[] storage (free with delete[]); null gives "".
char* copy_text(const char* text);
// The same of the first `length` characters.
char* copy_text(const char* text, size_t length);
// Frees the first count texts of a row array (copy_text texts) and nulls them.
void free_texts(char** rows, uint32_t count);

class Fld_Array {
 public:
  explicit Fld_Array(int field_count);
  // Absent fields of the other row become empty texts.
  Fld_Array(const Fld_Array& other);
  Fld_Array& operator=(const Fld_Array&) = delete;
  ~Fld_Array();

  // Takes ownership of a new[] text; the field's old text is freed.
  void insert(char* text, int field);
  // Joins with one blank; null or empty text changes nothing.
  void append(const char* text, int field) {
    if (text && *text && valid(field)) join(field, ' ', text, std::strlen(text));
  }
  // The same for the first `length` characters of a text.
  void append(const char* text, size_t length, int field) {
    if (text && length != 0 && valid(field)) join(field, ' ', text, length);
  }
  // Every field absent again; the fields keep their room for the next row.
  void clear();
  // Joins with "+", at most once per name.
  void add_error(const char* name, int field);
  const char* show_field(int field) const {
    return valid(field) && fields_[field].set ? fields_[field].text : nullptr;
  }
  // The length of a field's text, 0 when it is absent.
  unsigned field_length(int field) const { return valid(field) ? fields_[field].length : 0; }
  // The fields of the first 64 with text, a bit each.
  uint64_t text_fields() const { return with_text_; }
  // -1 when every field is null, else 0.
  int untouched() const;
  // 1 when that field is null.
  int untouched(int field) const;
  int get_field_count() const { return count_; }
  // Length of the comma-separated line.
  unsigned excel_length() const;
  // Comma-separated line in the row's own buffer; null for 0 fields.
  const char* print();
  // The same into a caller buffer of length + 1 bytes; null when too short.
  char* print(char* buffer, unsigned length) const;
  // Blank-separated line (each non-empty field and one blank); null for 0 fields.
  const char* print_pure();
  // The blank-separated line appended to out.
  void pure_into(std::string& out) const;

 private:
  // A field's text in its own growing buffer; absent until it is set.
  struct Field {
    char* text = nullptr;
    uint32_t length = 0;
    uint32_t room = 0;
    bool set = false;
    bool listed = false;  // in the touched list
  };
  bool valid(int field) const { return field >= 0 && field < count_; }
  // The text after the separator when the field has text, else in place of it.
  void join(int field, char separator, const char* text, size_t length) {
    Field& f = fields_[field];
    const size_t at = f.set && f.length > 0 ? f.length + 1 : 0;
    if (at + length + 1 > f.room) grow(f, at + length + 1);
    if (at > 0) f.text[at - 1] = separator;
    copy_short(f.text + at, text, length);
    f.text[at + length] = '\0';
    f.length = static_cast<uint32_t>(at + length);
    f.set = true;
    touch(field);
  }
  // Room for `need` bytes, the text kept.
  static void grow(Field& f, size_t need);
  void touch(int field) {
    Field& f = fields_[field];
    if (!f.listed) touched_[touched_count_++] = field;
    f.listed = true;
    if (field < 64)
      with_text_ = (with_text_ & ~(uint64_t{1} << field)) | (uint64_t{f.length > 0} << field);
  }
  void excel_line(std::string& out) const;
  const char* keep(const std::string& line);

  // The fields of the first 64 with text, a bit each.
  uint64_t with_text_ = 0;
  Field* fields_;
  int* touched_;  // the fields set since the last clear, touched_count_ of them
  int touched_count_ = 0;
  char* text_ = nullptr;
  int count_;
};

// The two listers.
constexpr int kBusCycleLister = 10;
constexpr int kTransactionLister = 11;

// Column flags of a lister layout.
constexpr int kColumnShown = 0x1;
constexpr int kColumnUnplaced = 0x2;
constexpr int kColumnMarked = 0x4;
constexpr int kColumnFixed = 0x8;

// A column layout worked out once: of its first 64 columns, those shown
// and those that take room without text.
struct ColumnLayout {
  ColumnLayout(const int* flags, const int* widths, int count);
  const int* flags;
  const int* widths;
  int count;
  uint64_t shown = 0, padded = 0;
};

class Lister_Table {
 public:
  explicit Lister_Table(int capacity);
  Lister_Table(const Lister_Table&) = delete;
  Lister_Table& operator=(const Lister_Table&) = delete;
  ~Lister_Table();

  // Both take ownership and answer -1; 0 leaves the row with the caller.
  int set_row(int index, Fld_Array* row);
  int push_row(Fld_Array* row);
  int row_count() const { return rows_; }
  uint32_t line_number(int row) const;
  int key(int row) const;
  Fld_Array* row(int row) const;
  char* field(int row, int field) const;
  void append(int row, const char* text, int field);
  char* copy_field(int row, int field) const;
  // An empty field leaves an empty buffer and answers null.
  const char* field_into(int row, int field, char* buffer) const;
  const char* find_in_field(int row, int field, const char* pattern) const;
  // Key of every row = that field read as hexadecimal (0 when empty).
  void parse_keys(int field);
  const char* csv_row(int row);
  // Display line in the library's shared line buffer, valid until the next call.
  static const char* format_row(const Fld_Array* row, const int* flags, const int* widths);
  // The same by a layout worked out before; `length` the line's.
  static const char* format_row(const Fld_Array* row, const ColumnLayout& layout, int* length);
  const char* format_row(int row, const int* flags, const int* widths) const;

  // Size of the shared line buffer and the line length that ends in "...".
  static constexpr int kLineBuffer = 1024;
  static constexpr int kLineLimit = 1020;

 private:
  struct Entry {
    uint32_t line = 0;
    int key = 0;
    Fld_Array* row = nullptr;
  };
  bool used(int row) const { return row >= 0 && row < rows_ && entries_[row].row; }
  void store(int index, Fld_Array* row);

  std::vector<Entry> entries_;
  int rows_ = 0;
  std::vector<char> format_;  // grown to the longest comma-separated line
};
