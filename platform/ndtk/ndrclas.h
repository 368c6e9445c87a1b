// Widget classes of the program, created where a layout names them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ndtk/ndwgt.h"

class NDRClas {
 public:
  enum class AttrType { Text, Short };
  struct Attr {
    std::string name;
    AttrType type;
  };
  using CreateFn = std::function<NDWgt*(const NDWgtInit& init)>;

  // Registers className for layouts: a widget of that class in a .ui file becomes a plain
  // Qt widget, wrapped by what create returns (the window owns and deletes it). Its
  // attributes are the listed dynamic properties; a Short attribute that is not a number is
  // left unset. Register before the first window that uses the class is built.
  static void CPlusRegister(const std::string& className, CreateFn create, std::vector<Attr> attrs);
  // The create function that allocates a W for the layout widget.
  template <class W>
  static NDWgt* OperatorNew(const NDWgtInit& init) {
    return new W(init);
  }

  struct Entry {
    CreateFn create;
    std::vector<Attr> attrs;
  };
  static const Entry* Find(const std::string& className);
};
