/*
 * Keeps one process-wide table from class name to create function and attribute list, filled by
 * registration and read by lookup.
 */
#include "platform/ndtk/ndrclas.h"

#include <map>

namespace {
std::map<std::string, NDRClas::Entry>& Classes() {
  static std::map<std::string, NDRClas::Entry> classes;
  return classes;
}
}  // namespace

void NDRClas::CPlusRegister(const std::string& className, CreateFn create,
                            std::vector<Attr> attrs) {
  // Registering a name again replaces its earlier entry.
  Classes()[className] = Entry{std::move(create), std::move(attrs)};
}

const NDRClas::Entry* NDRClas::Find(const std::string& className) {
  const auto it = Classes().find(className);
  return it == Classes().end() ? nullptr : &it->second;
}
