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

int XrefNode::refreshed_stamp() {
  refresh();
  return stamp_;
}

ErrorClass XrefNode::add_dependency(XrefNode* node) {
  ErrorClass err;
  // A missing node (a key no store knows) would crash the next update.
  if (!node) {
    err = ("The settings graph node " + name_ + " cannot depend on a missing node.").c_str();
    return err;
  }
  if (dependency_count_ >= kMaxDependencies) {
    err = ("The settings graph node " + name_ + " cannot take more dependencies.").c_str();
    return err;
  }
  dependencies_[dependency_count_++] = node;
  return err;
}

ErrorClass XrefNode::update() {
  ErrorClass err;
  // A node reached again while it updates lies on a cycle, which would
  // recurse without end.
  if (updating_) {
    err = ("The settings graph node " + name_ + " depends on itself.").c_str();
    return err;
  }
  updating_ = true;
  err = update_from_dependencies();
  updating_ = false;
  return err;
}

ErrorClass XrefNode::update_from_dependencies() {
  ErrorClass err;
  for (int i = 0; i < dependency_count_; ++i) {
    err = dependencies_[i]->update();
    if (err.Error()) return err.unbound();
  }
  // Every dependency has its look at the card before the node is judged, so
  // a change one of them finds is not left for a later node to see.
  bool newer = false;
  for (int i = 0; i < dependency_count_; ++i) {
    // Stamps are compared unsigned, as the counter's values are.
    newer |=
        static_cast<unsigned>(dependencies_[i]->refreshed_stamp()) >= static_cast<unsigned>(stamp_);
  }
  if (newer) {
    err = program();
    if (!err.Error()) stamp();
  }
  return err.unbound();
}

XrefProperty::XrefProperty(const char* key, const char* value)
    : XrefNode(key), key_(key ? key : "") {
  set_value(value);
}

void XrefProperty::set_value(const char* value) {
  has_value_ = value != nullptr;
  value_ = value ? value : "";
  stamp();
}
