#include "hwlayer/prop.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/hostpath/hostpath.h"
#include "platform/hostpath/regular_file.h"

namespace {

const char kHeader[] = "#\n# Marvole T4463 configuration file\n#\n[Marvole T4463]";
const char kNotFound[] = "Property not found. Could not delete.";
const char kStr2ValNotFound[] = "Prop::str2val: String Not Found";
const char kKeyNotCarried[] =
    "Property key cannot be saved: it is empty, begins or ends with a blank, or holds '=', a tab "
    "or a line break.";

bool put(FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

void trim_trailing_blanks(std::string_view& text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
}

// A value that the plain "key = value" form would not give back unchanged.
bool needs_quotes(std::string_view value) {
  if (value.empty()) return false;
  const char first = value.front();
  return first == ' ' || first == '"' || first == '\t' || first == '=' || value.back() == ' ' ||
         value.find_first_of("\r\n") != std::string_view::npos;
}

// A line without its line break; a CR before the LF belongs to the break.
std::string_view line_at(const std::string& text, size_t pos, size_t& next) {
  size_t end = text.find('\n', pos);
  next = end == std::string::npos ? text.size() : end + 1;
  if (end == std::string::npos) end = text.size();
  if (end > pos && end < text.size() && text[end - 1] == '\r') --end;
  return std::string_view(text.data() + pos, end - pos);
}

// Reads a quoted value from the text after its opening quote. A backslash
// directly before a quote stands for the quote; every other backslash stays.
// An unclosed line continues on the next line of the file. Backslashes right
// after the closing quote belong to the value (the writer puts a value's
// trailing backslashes there, since inside the quotes they would escape it).
// In a file with CRLF line ends a CR before a LF belongs to the line break.
// pos: in = just after the opening quote; out = start of the next line.
std::string read_quoted(const std::string& text, size_t& pos, bool crlf) {
  std::string value;
  while (pos < text.size()) {
    const char c = text[pos];
    if (crlf && c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
      ++pos;
      continue;
    }
    if (c == '\\' && pos + 1 < text.size() && text[pos + 1] == '"') {
      value += '"';
      pos += 2;
      continue;
    }
    ++pos;
    if (c == '"') {
      size_t next = 0;
      std::string_view after = line_at(text, pos, next);
      trim_trailing_blanks(after);
      if (!after.empty() && after.find_first_not_of('\\') == std::string_view::npos) value += after;
      pos = next;
      return value;
    }
    value += c;
  }
  return value;
}

}  // namespace

Prop::Prop(const Prop& other) { *this = other; }

Prop& Prop::operator=(const Prop& other) {
  if (this == &other) return *this;
  entries_.clear();
  index_.clear();
  for (const auto& e : other.entries_) append(e->key(), e->value());
  filename_ = other.filename_;
  writeback_ = other.writeback_;
  modified_ = other.modified_;
  capacity_ = other.capacity_;
  defaults_ = other.defaults_;
  return *this;
}

XrefProperty* Prop::find(const char* key) const {
  if (!key) return nullptr;
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : it->second;
}

const char* Prop::get_default(const char* key) const {
  if (!key || !defaults_) return nullptr;
  for (const prop_default_t* row = defaults_; row->key; ++row) {
    if (std::strcmp(row->key, key) == 0) return row->value;
  }
  return nullptr;
}

const char* Prop::_get(const char* key, int store_only) {
  if (XrefProperty* e = find(key)) return e->value();
  return store_only ? nullptr : get_default(key);
}

void Prop::reserve_for_props(int index) {
  // The room is counted in chunks; the array itself grows geometrically, so
  // filling a large store stays linear.
  if (index >= capacity_ * kChunk) ++capacity_;
}

void Prop::append(const char* key, const char* value) {
  reserve_for_props(count());
  entries_.push_back(std::make_unique<XrefProperty>(key, value));
  index_.emplace(entries_.back()->key(), entries_.back().get());
}

void Prop::store(const char* key, const char* value) {
  if (!value) value = "";
  if (XrefProperty* e = find(key)) {
    if (std::strcmp(e->value() ? e->value() : "", value) != 0) {
      e->set_value(value);
      modified_ = 1;
    }
    return;
  }
  modified_ = 1;
  append(key, value);
}

const char* Prop::key_error(const char* key) {
  if (!key) return kKeyNotCarried;
  const std::string_view k(key);
  // The reader cuts these from a key or ends the key at them.
  if (k.empty() || k.front() == ' ' || k.front() == '\t' || k.back() == ' ' ||
      k.find_first_of("=\t\r\n") != std::string_view::npos) {
    return kKeyNotCarried;
  }
  return nullptr;
}

int Prop::_set(const char* key, const char* value) {
  if (!key) return 0;
  if (key_error(key)) return -1;
  store(key, value);
  return writeback_ ? write(nullptr) : 0;
}

int Prop::_set_number(const char* key, uint64_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRIx64 "\\h", value);
  return _set(key, buf);
}

XrefProperty* Prop::giveprop(const char* key) {
  if (XrefProperty* e = find(key)) return e;
  const char* def = get_default(key);
  if (!def) return nullptr;
  append(key, def);
  return entries_.back().get();
}

const char* Prop::remove(const char* key) {
  XrefProperty* e = find(key);
  if (!e) return kNotFound;
  index_.erase(e->key());
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->get() == e) {
      entries_.erase(it);
      break;
    }
  }
  return nullptr;
}

void Prop::remove_all() {
  index_.clear();
  entries_.clear();
  entries_.shrink_to_fit();
  capacity_ = 0;
  filename_.reset();
}

int Prop::is_true(const char* key) {
  const char* v = get(key);
  return v && v[0] != '\0' && std::strchr("1TYty", v[0]) != nullptr;
}

void Prop::list() const {
  for (const auto& e : entries_)
    std::fprintf(stderr, "<%s> <%s> \n", e->key(), e->value() ? e->value() : "");
}

int Prop::read(const char* path) {
  if (!path) path = "vorn.ini";
  if (std::strcmp(path, "NOLOAD") == 0) return 0;
  filename_ = path;
  std::string text;
  if (!ReadRegularFile(path, text)) return -1;
  // At most one key a line: the index is not rebuilt while it fills.
  index_.reserve(index_.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) +
                 1);

  // The first line break tells the file's line ends; this writer writes LF,
  // so a CR of its own values stays theirs.
  const size_t first_break = text.find('\n');
  const bool crlf =
      first_break != std::string::npos && first_break > 0 && text[first_break - 1] == '\r';
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = 0;
    const std::string_view line = line_at(text, pos, next);

    if (line.empty() || line[0] == '[' || line[0] == '#' || line[0] == '\r') {
      pos = next;
      continue;
    }
    const size_t key_start = line.find_first_not_of("= \t");
    const size_t sep = key_start == std::string_view::npos ? std::string_view::npos
                                                           : line.find_first_of("=\t\r", key_start);
    if (sep == std::string_view::npos || sep + 1 >= line.size()) {
      pos = next;
      continue;
    }
    std::string_view key = line.substr(key_start, sep - key_start);
    trim_trailing_blanks(key);
    std::string_view value = line.substr(sep + 1);
    const size_t value_start = value.find_first_not_of("= \t\r\n");
    value = value_start == std::string_view::npos ? std::string_view() : value.substr(value_start);
    // A key cut short at a NUL byte would be another key.
    if (key.empty() || key.find('\0') != std::string_view::npos) {
      pos = next;
      continue;
    }
    const std::string key_text(key);
    if (!value.empty() && value[0] == '"') {
      // Blanks inside the quotes are the value's own, also at a line end.
      size_t quoted = pos + (value.data() - line.data()) + 1;
      const std::string v = read_quoted(text, quoted, crlf);
      store(key_text.c_str(), v.c_str());
      pos = quoted;
      continue;
    }
    trim_trailing_blanks(value);
    store(key_text.c_str(), std::string(value).c_str());
    pos = next;
  }
  modified_ = 0;
  return 0;
}

int Prop::write_entries(FILE* stream) const {
  for (const auto& e : entries_) {
    const std::string_view key = e->key();
    const std::string_view value = e->value() ? e->value() : "";
    // Leading blanks are cut on reading, so an indented key is not a comment
    // or section line.
    const std::string_view indent = key.starts_with('#') || key.starts_with('[') ? " " : "";
    bool ok;
    if (!needs_quotes(value)) {
      ok = put(stream, indent) && put(stream, key) && put(stream, " = ") && put(stream, value) &&
           put(stream, "\n");
    } else {
      const size_t body_end = value.find_last_not_of('\\') + 1;
      std::string line(indent);
      line += key;
      line += " = \"";
      for (char c : value.substr(0, body_end)) {
        if (c == '"') line += '\\';
        line += c;
      }
      line += '"';
      line += value.substr(body_end);
      line += '\n';
      ok = put(stream, line);
    }
    if (!ok) return 1;
  }
  return 0;
}

int Prop::write_on(FILE* stream) {
  if (!stream) return 1;
  if (!put(stream, kHeader) || !put(stream, "\n")) return 1;
  return write_entries(stream);
}

int Prop::write(const char* path) {
  if (path) filename_ = path;
  if (!filename_) {
    modified_ = 0;
    return 0;
  }
  if (filename_->empty()) return -1;
  FILE* f = std::fopen(HostPath(filename_->c_str()).c_str(), "w");
  if (!f) return -1;
  modified_ = 0;
  char version[24];
  std::snprintf(version, sizeof version, " (%08" PRIx32 ")\n", PROP_FILE_VERSION);
  int result = put(f, kHeader) && put(f, version) ? write_entries(f) : 1;
  if (std::fclose(f) != 0) result = 1;
  return result;
}

const char* Prop::val2str(const vx_param_stringlisttype* list, uint32_t value) {
  if (!list) return nullptr;
  for (const vx_param_stringlisttype* row = list; row->name; ++row) {
    if (row->value == value) return row->name;
  }
  return nullptr;
}

const char* Prop::str2val(const vx_param_stringlisttype* list, const char* text, uint32_t& value) {
  value = 0;
  if (!text) return nullptr;
  const size_t len = std::strlen(text);
  if (list) {
    for (const vx_param_stringlisttype* row = list; row->name; ++row) {
      const bool match = len == 0 ? row->name[0] == '\0' : strncasecmp(row->name, text, len) == 0;
      if (match) {
        value = row->value;
        return nullptr;
      }
    }
  }
  int base = 0;
  for (const auto& [suffix, radix] : {std::pair{"/h", 16}, {"\\h", 16}, {"/b", 2}, {"\\b", 2}}) {
    if (std::strstr(text, suffix)) {
      base = radix;
      break;
    }
  }
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text, &end, base);
  if (end == text) return kStr2ValNotFound;
  value = static_cast<uint32_t>(number);
  return nullptr;
}
