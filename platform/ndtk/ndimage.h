// Icons of resource modules and the image areas (IArea) that show them.
#pragma once

#include <memory>
#include <string>

#include "platform/ndtk/ndwgt.h"

class NDPanel;
class QPixmap;

class NDIcon {
 public:
  // Icon "name" of a resource module: the image "<folder>/<module>.<name>.png"; null when the
  // file is missing.
  static NDIcon Res(const char* module, const char* name);
  NDIcon();
  ~NDIcon();
  NDIcon(const NDIcon& other);
  NDIcon& operator=(const NDIcon& other);
  bool IsNull() const;
  const std::string& Name() const { return name_; }
  const QPixmap& Pixmap() const { return *pixmap_; }

 private:
  std::string name_;
  std::unique_ptr<QPixmap> pixmap_;
};

// IArea: a picture from the layout, or an icon set by code.
class NDIArea : public NDWgt {
 public:
  static NDIArea* Create(NDPanel* parent, const std::string& name, const NDBox& box,
                         const NDIcon& icon);
  using NDWgt::NDWgt;
  void SetIcon(const NDIcon& icon);
  const std::string& QueryIconName() const { return icon_; }

 private:
  std::string icon_;
};
