/*
 * Loads icons from the PNG files of resource modules and shows them in labels wrapped as NDIArea.
 * An NDIcon owns its pixmap through a pointer that is never null; a missing picture is an empty
 * pixmap.
 */
#include "platform/ndtk/ndimage.h"

#include <QLabel>
#include <QPixmap>

#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwin.h"

NDIcon::NDIcon() : pixmap_(std::make_unique<QPixmap>()) {}

NDIcon::~NDIcon() = default;

// A unique_ptr cannot be copied, so each icon gets a QPixmap object of its own.
NDIcon::NDIcon(const NDIcon& other)
    : name_(other.name_), pixmap_(std::make_unique<QPixmap>(*other.pixmap_)) {}

NDIcon& NDIcon::operator=(const NDIcon& other) {
  name_ = other.name_;
  *pixmap_ = *other.pixmap_;
  return *this;
}

NDIcon NDIcon::Res(const char* module, const char* name) {
  NDIcon icon;
  const std::string path = NDRLib::FindFile(std::string(module) + "." + name + ".png");
  // The name is set only after a successful load, so a null icon from here has an empty name.
  if (!path.empty() && icon.pixmap_->load(QString::fromStdString(path))) icon.name_ = name;
  return icon;
}

bool NDIcon::IsNull() const { return pixmap_->isNull(); }

NDIArea* NDIArea::Create(NDPanel* parent, const std::string& name, const NDBox& box,
                         const NDIcon& icon) {
  auto* q = new QLabel(parent->QtWidget());
  q->setObjectName(QString::fromStdString(name));
  q->setGeometry(box.x, box.y, box.w, box.h);
  q->show();
  // The cast holds only if the adopted wrapper is an NDIArea; NDMakeWgt picks that class for a
  // QLabel whose name starts with "IArea".
  auto* made = static_cast<NDIArea*>(parent->Win()->AdoptWgt(q));
  made->SetIcon(icon);
  return made;
}

void NDIArea::SetIcon(const NDIcon& icon) {
  icon_ = icon.Name();
  static_cast<QLabel*>(QtWidget())->setPixmap(icon.Pixmap());
}
