// Nodes of the settings dependency graph. Every node carries a change stamp
// taken from one process-wide counter, so "newer" means "stamped later"; a
// node is reprogrammed only when something it depends on is as new as it.
#pragma once

#include <string>

#include "hwlayer/errorclass.h"

class XrefNode {
 public:
  static constexpr int kMaxDependencies = 32;

  // With a null name the node is named after its address ("@" and hex digits).
  explicit XrefNode(const char* name = nullptr);
  XrefNode(const XrefNode&) = delete;
  XrefNode& operator=(const XrefNode&) = delete;
  virtual ~XrefNode() = default;

  // Lets a node look at the card and re-stamp itself when something changed.
  virtual void refresh() {}
  // Programs the node's settings into the card; the base has nothing to do.
  virtual ErrorClass program() { return ErrorClass(VX_OK); }

  // Makes the node newer than every node stamped before.
  void stamp();
  // Back to "never stamped", so the next update programs the node.
  void clear_stamp() { stamp_ = 0; }
  // The stamp after the node has had its look at the card.
  int refreshed_stamp();
  // Appends a dependency; a null node or a full list is refused with an
  // error and the list left as it was.
  ErrorClass add_dependency(XrefNode* node);
  // Make-like: brings the dependencies up to date, then programs the node
  // when one of them is at least as new as it; a successful program stamps
  // the node. Answers the first error met; a cycle is an error.
  ErrorClass update();

  int change_stamp() const { return stamp_; }
  const char* name() const { return name_.c_str(); }
  int dependency_count() const { return dependency_count_; }
  XrefNode* dependency(int index) const {
    return index >= 0 && index < dependency_count_ ? dependencies_[index] : nullptr;
  }
  ErrorClass& error() { return error_; }

  // The process-wide change counter: 0 at load, never reset.
  static int change_counter() { return counter_; }

 protected:
  int stamp_ = 0;
  int dependency_count_ = 0;
  std::string name_;
  ErrorClass error_;
  XrefNode* dependencies_[kMaxDependencies] = {};

 private:
  ErrorClass update_from_dependencies();

  bool updating_ = false;
  static int counter_;
};

// A setting: one key/value entry of a property store, and a graph node whose
// stamp moves whenever its value changes.
class XrefProperty : public XrefNode {
 public:
  XrefProperty(const char* key, const char* value);

  // Stores a copy of the value (null stays null) and stamps the node.
  void set_value(const char* value);

  const char* key() const { return key_.c_str(); }
  // The value text; it stays valid until the value is set again.
  const char* value() const { return has_value_ ? value_.c_str() : nullptr; }

 private:
  std::string key_;
  std::string value_;
  bool has_value_ = false;
};
