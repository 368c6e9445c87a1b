// The settings store of the card stack: an ordered, indexed list of key/value texts,
// loaded from and saved to the ini-style property file, with a fall-back
// table of defaults. Every entry is a settings-graph node, so storing a new
// value marks it as changed. Keys are case-sensitive.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hwlayer/xrefnode.h"
#include "platform/cardapix/cardapix.h"

// One row of a default table; a row with a null key ends the table.
struct prop_default_t {
  const char* key;
  const char* value;
  int kind;  // 0 boolean, 1 number, 2 text or choice, 3 pattern list; not read by the store
};

// Version word written into the header of every property file.
constexpr uint32_t PROP_FILE_VERSION = 0x03000006;

class Prop {
 public:
  Prop() = default;
  // Copies are deep: each store owns its own entries; the default table is shared.
  Prop(const Prop& other);
  Prop& operator=(const Prop& other);
  ~Prop() { remove_all(); }

  // 0 on success and for "NOLOAD", -1 when the file cannot be opened.
  int read(const char* path);
  // 0 success, 1 a write failed, -1 no usable file.
  int write(const char* path);
  // Header and entries to a stream the caller owns; 0 success, 1 a write failed.
  int write_on(FILE* stream);

  const char* get(const char* key) { return _get(key, 0); }
  const char* _get(const char* key, int store_only);
  const char* get_default(const char* key) const;

  // -1 for a key the property file cannot carry (key_error), which is not stored.
  int set(const char* key, const char* value) { return _set(key, value); }
  int _set(const char* key, const char* value);
  // Null for a key that a written file gives back unchanged, else the reason.
  static const char* key_error(const char* key);
  // Numbers are stored as lower-case hexadecimal with the "\h" suffix.
  template <std::integral T>
  int _set(const char* key, T value) {
    if constexpr (sizeof(T) <= sizeof(uint32_t)) {
      return _set_number(key, static_cast<uint32_t>(value));
    } else {
      return _set_number(key, static_cast<uint64_t>(value));
    }
  }

  // The entry for wiring into the settings graph; a key known only to the
  // default table gets an entry with its default value first.
  XrefProperty* giveprop(const char* key);
  // Null on success, else the reason.
  const char* remove(const char* key);
  void remove_all();
  int is_true(const char* key);
  void list() const;

  void writeback(int on) { writeback_ = on; }
  void touch() { modified_ = 1; }
  int modified() const { return modified_; }
  const char* filename() const { return filename_ ? filename_->c_str() : nullptr; }
  void set_prop_default(const prop_default_t* table) { defaults_ = table; }
  // Makes room for an entry at that index.
  void reserve_for_props(int index);

  int count() const { return static_cast<int>(entries_.size()); }
  XrefProperty* entry(int index) const {
    return index >= 0 && index < count() ? entries_[index].get() : nullptr;
  }

  // Name of the first list row with that value; null when none.
  static const char* val2str(const vx_param_stringlisttype* list, uint32_t value);
  // A value name (prefix, any case) or a number with an optional radix suffix.
  // Null on success, else "Prop::str2val: String Not Found".
  static const char* str2val(const vx_param_stringlisttype* list, const char* text,
                             uint32_t& value);

 private:
  static constexpr int kChunk = 32;

  int _set_number(const char* key, uint64_t value);
  // Stores without the write-back save.
  void store(const char* key, const char* value);
  XrefProperty* find(const char* key) const;
  void append(const char* key, const char* value);
  int write_entries(FILE* stream) const;

  std::optional<std::string> filename_;
  int writeback_ = 0;
  int modified_ = 0;
  std::vector<std::unique_ptr<XrefProperty>> entries_;
  // Key to entry; the views point into the entries' own keys.
  std::unordered_map<std::string_view, XrefProperty*> index_;
  int capacity_ = 0;  // in chunks of 32 entries
  const prop_default_t* defaults_ = nullptr;
};
