#include "hwlayer/xrefnode.h"

#include <cinttypes>
#include <cstdio>

int XrefNode::counter_ = 0;

XrefNode::XrefNode(const char* name) {
  if (name) {
    name_ = name;
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "@%08" PRIxPTR, reinterpret_cast<uintptr_t>(this));
  name_ = buf;
}

void XrefNode::stamp() { stamp_ = ++counter_; }

XrefProperty::XrefProperty(const char* key, const char* value) : XrefNode(key), key_(key ? key : "") {
  set_value(value);
}

void XrefProperty::set_value(const char* value) {
  has_value_ = value != nullptr;
  value_ = value ? value : "";
  stamp();
}
