// Popup menu: a one-off list of items picked at a point of a widget.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ndtk/nddraw.h"

class NDWgt;

class NDPopMnu {
 public:
  void AddItem(const std::string& label, int id) { items_.emplace_back(label, id); }
  // Opens the menu at a point of over and waits for the pick; the picked item's id, or -1
  // when the menu was closed without one.
  int Process(NDWgt* over, NDPoint at);

 private:
  std::vector<std::pair<std::string, int>> items_;
};
