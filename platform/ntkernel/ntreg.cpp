/*
 * Answers registry calls from two maps in one process-wide Registry: the keys with their values,
 * and the statuses to return in place of doing the work. Paths and names are lower-cased before
 * they are used for lookup, which makes matching case-insensitive. A handle holds just the
 * lower-case path, so setting a value or deleting looks the key up again under the lock. The ntsim
 * functions let a test read the same maps or arm a failure in them.
 */
#include "platform/ntkernel/ntreg.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/ntkernel/ntsim.h"
#include "platform/ntkernel/ntstate.h"

namespace {

const char* const kFixedKeys[] = {"\\Registry", "\\Registry\\Machine",
                                  "\\Registry\\Machine\\Hardware",
                                  "\\Registry\\Machine\\Hardware\\DeviceMap"};

struct Key {
  bool is_volatile = false;
  std::map<std::string, NtsimRegValue> values;  // by lower-case name
};

struct Registry {
  Registry() { add_fixed_keys(); }
  void add_fixed_keys() {
    // operator[] adds the key when it is missing and leaves an existing one alone.
    for (const char* path : kFixedKeys) keys[ntkernel::lower_case(path)];
  }
  std::mutex lock;
  std::map<std::string, Key> keys;           // by lower-case path
  std::map<std::string, NTSTATUS> failures;  // "path" or "path|value"
};

Registry& registry() {
  static Registry r;
  return r;
}

struct KeyHandle {
  std::string path;  // lower case
};

// Gives an empty string for a path such as "\foo", and as no key has that name, a new root cannot
// be created.
std::string parent_of(const std::string& path) {
  const size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Callers hold the registry lock already; std::mutex is not recursive, so it must not be taken
// again here.
NTSTATUS ntreg_armed_failure(const std::string& key) {
  auto it = registry().failures.find(key);
  return it == registry().failures.end() ? STATUS_SUCCESS : it->second;
}

NTSTATUS open_key(HANDLE* key, const std::string& path, bool create, uint32_t options) {
  *key = nullptr;
  const std::string name = ntkernel::lower_case(path);
  std::lock_guard guard(registry().lock);
  if (NTSTATUS failure = ntreg_armed_failure(name)) return failure;
  if (!registry().keys.count(name)) {
    if (!create) return STATUS_OBJECT_NAME_NOT_FOUND;
    if (!registry().keys.count(parent_of(name))) return STATUS_OBJECT_NAME_NOT_FOUND;
    // Reached for a new key only, so opening an existing one leaves its volatile flag as it was.
    registry().keys[name].is_volatile = options & REG_OPTION_VOLATILE;
  }
  *key = new KeyHandle{name};
  return STATUS_SUCCESS;
}

}  // namespace

NTSTATUS ZwCreateKey(HANDLE* key, const std::string& path, uint32_t options) {
  return open_key(key, path, true, options);
}

NTSTATUS ZwOpenKey(HANDLE* key, const std::string& path) { return open_key(key, path, false, 0); }

NTSTATUS ZwSetValueKey(HANDLE key, const std::string& name, uint32_t type, const void* data,
                       uint32_t size) {
  if (!key) return STATUS_INVALID_HANDLE;
  const std::string& path = static_cast<KeyHandle*>(key)->path;
  const std::string value = ntkernel::lower_case(name);
  std::lock_guard guard(registry().lock);
  if (NTSTATUS failure = ntreg_armed_failure(path + "|" + value)) return failure;
  auto it = registry().keys.find(path);
  // The key may have been deleted through this or another handle since it was opened.
  if (it == registry().keys.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
  NtsimRegValue& v = it->second.values[value];
  v.type = type;
  v.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return STATUS_SUCCESS;
}

NTSTATUS ZwDeleteKey(HANDLE key) {
  if (!key) return STATUS_INVALID_HANDLE;
  const std::string& path = static_cast<KeyHandle*>(key)->path;
  std::lock_guard guard(registry().lock);
  auto it = registry().keys.find(path);
  if (it == registry().keys.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
  // The trailing backslash matters because '0' sorts before '\': with keys "a", "a0" and "a\b",
  // the entry right after "a" is "a0", which would hide the subkey. Searching from "a\" lands on
  // "a\b".
  const std::string below = path + "\\";
  auto sub = registry().keys.lower_bound(below);
  if (sub != registry().keys.end() && sub->first.rfind(below, 0) == 0) return STATUS_CANNOT_DELETE;
  registry().keys.erase(it);
  return STATUS_SUCCESS;
}

NTSTATUS ZwClose(HANDLE key) {
  if (!key) return STATUS_INVALID_HANDLE;
  // Frees the handle alone; the key and its values stay in the map.
  delete static_cast<KeyHandle*>(key);
  return STATUS_SUCCESS;
}

bool ntsim_reg_exists(const std::string& path) {
  std::lock_guard guard(registry().lock);
  return registry().keys.count(ntkernel::lower_case(path));
}

bool ntsim_reg_volatile(const std::string& path) {
  std::lock_guard guard(registry().lock);
  auto it = registry().keys.find(ntkernel::lower_case(path));
  return it != registry().keys.end() && it->second.is_volatile;
}

std::optional<NtsimRegValue> ntsim_reg_value(const std::string& path, const std::string& name) {
  std::lock_guard guard(registry().lock);
  auto key = registry().keys.find(ntkernel::lower_case(path));
  if (key == registry().keys.end()) return std::nullopt;
  auto value = key->second.values.find(ntkernel::lower_case(name));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second;
}

void ntsim_reg_fail(const std::string& path, const std::string& value_name, NTSTATUS status) {
  std::string key = ntkernel::lower_case(path);
  if (!value_name.empty()) key += "|" + ntkernel::lower_case(value_name);
  std::lock_guard guard(registry().lock);
  registry().failures[key] = status;
}

// Open handles survive this, but those to keys that are now gone get STATUS_OBJECT_NAME_NOT_FOUND.
void ntkernel::registry_reset() {
  std::lock_guard guard(registry().lock);
  registry().failures.clear();
  registry().keys.clear();
  registry().add_fixed_keys();
}
