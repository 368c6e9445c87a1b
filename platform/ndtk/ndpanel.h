// A panel groups widgets; it finds them by the names the layout gives.
#pragma once

#include <string>

#include "platform/ndtk/ndwgt.h"

class NDPanel : public NDWgt {
 public:
  explicit NDPanel(const NDWgtInit& init) : NDWgt(init) {}

  // "Name" is looked up among all widgets inside this panel; "Outer.Name" looks for Name
  // inside the widget named Outer. nullptr when there is none.
  NDWgt* GetNamedWgt(const std::string& name) const;
};
