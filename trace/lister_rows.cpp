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

Fld_Array::Fld_Array(const Fld_Array& other)
    : fields_(new Field[other.count_]), touched_(new int[other.count_]), count_(other.count_) {
  for (int i = 0; i < count_; ++i) {
    const Field& f = other.fields_[i];
    join(fields_[i], ' ', f.set ? f.text : "", f.set ? f.length : 0);
  }
}

Fld_Array::~Fld_Array() {
  for (int i = 0; i < count_; ++i) delete[] fields_[i].text;
  delete[] fields_;
  delete[] touched_;
  delete[] text_;
}

void Fld_Array::clear() {
  for (int n = 0; n < touched_count_; ++n) {
    Field& f = fields_[touched_[n]];
    f.set = f.listed = false;
    f.length = 0;
  }
  touched_count_ = 0;
  with_text_ = 0;
}

// The text after a blank or "+" when the field has text, else in place of it.
void Fld_Array::join(Field& f, char separator, const char* text, size_t length) {
  const size_t at = f.set && f.length > 0 ? f.length + 1 : 0;
  const size_t need = at + length + 1;
  if (need > f.room) {
    const size_t room = std::max<size_t>({need, size_t{f.room} * 2, 32});
    char* grown = new char[room];
    if (at > 0) std::memcpy(grown, f.text, f.length);
    delete[] f.text;
    f.text = grown;
    f.room = static_cast<uint32_t>(room);
  }
  if (at > 0) f.text[at - 1] = separator;
  std::memcpy(f.text + at, text, length);
  f.text[at + length] = '\0';
  f.length = static_cast<uint32_t>(at + length);
  f.set = true;
  touch(f);
  mark(f);
}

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
  touch(f);
  mark(f);
}

void Fld_Array::append(const char* text, int field) {
  if (!text || !*text || !valid(field)) return;
  join(fields_[field], ' ', text, std::strlen(text));
}

void Fld_Array::append(const char* text, size_t length, int field) {
  if (!text || length == 0 || !valid(field)) return;
  join(fields_[field], ' ', text, length);
}

void Fld_Array::add_error(const char* name, int field) {
  if (!name || !*name || !valid(field)) return;
  Field& f = fields_[field];
  if (f.set && f.length > 0 && std::strstr(f.text, name)) return;
  join(f, '+', name, std::strlen(name));
}

int Fld_Array::untouched() const {
  for (int i = 0; i < count_; ++i)
    if (fields_[i].set) return 0;
  return -1;
}

int Fld_Array::untouched(int field) const { return valid(field) && fields_[field].set ? 0 : 1; }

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
  if (e.row != row) delete e.row;
  e.row = row;
  // Field 0 starts with the signed line number relative to the trigger.
  const char* f0 = row ? row->show_field(0) : nullptr;
  e.line = f0 && *f0 ? static_cast<uint32_t>(std::strtol(f0, nullptr, 10)) : 0;
}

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
  if (format_.size() < length + 1) format_.resize(length + 1);
  return r->print(format_.data(), length);
}

const char* Lister_Table::format_row(int row, const int* flags, const int* widths) const {
  return format_row(this->row(row), flags, widths);
}

// Every append is bounded: widths come from the user's layout text.
const char* Lister_Table::format_row(const Fld_Array* row, const int* flags, const int* widths) {
  static char line[kLineBuffer];
  int at = 0;
  line[0] = '\0';
  auto cut = [&] { std::memcpy(line + at, "...", 4); };
  for (int i = 0; row && i < row->get_field_count(); ++i) {
    if (!(flags[i] & kColumnShown)) continue;
    const char* text = row->show_field(i);
    int len = text ? static_cast<int>(row->field_length(i)) : 0;
    const int width = widths[i] > 0 ? widths[i] : 0;
    if (len + at > kLineLimit) return cut(), line;
    if (len > 0) {
      if (flags[i] & kColumnFixed) {
        const int n = len < width ? len : width;
        std::memcpy(line + at, text, n);
        at += n;
      } else {
        std::memcpy(line + at, text, len);
        at += len;
        if (at == kLineLimit) return line[at] = '\0', cut(), line;
        line[at++] = ' ';
        ++len;
      }
    }
    if (width > len) {
      const int pad = width - len;
      if (at + pad > kLineLimit) {
        std::memset(line + at, ' ', kLineLimit - at);
        at = kLineLimit;
        return cut(), line;
      }
      std::memset(line + at, ' ', pad);
      at += pad;
    }
    line[at] = '\0';
  }
  return line;
}
