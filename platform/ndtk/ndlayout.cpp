/*
 * Loads a window's .ui file into Qt widgets and picks the toolkit wrapper for each one.
 * NDLoadLayout builds the widget tree with a loader that creates the toolkit's own classes and
 * tags them with their class name. NDMakeWgt later reads that tag, the widget's name and its Qt
 * type to choose the wrapper class and kind. Both pass their findings on in an NDWgtInit. A layout
 * that cannot be loaded throws NDLayoutError, while a widget that needs no wrapper gives a null
 * pointer.
 */
#include "platform/ndtk/ndlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QUiLoader>
#include <stdexcept>

#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndimage.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndrclas.h"
#include "platform/ndtk/ndsareaview.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr const char* kClassProp = "ndClass";

// Creates our own classes where a layout names them.
class Loader : public QUiLoader {
 public:
  // Class names that are neither built in nor registered with NDRClas go to Qt's own loader and
  // get no tag.
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    QWidget* w = nullptr;
    if (className == "NDLBox" || className == "NDSArea") {
      w = new NDSAreaView(parent);
    } else if (className == "NDChart") {
      w = new NDChartView(parent);
    } else if (NDRClas::Find(className.toStdString())) {
      w = new QWidget(parent);
    } else {
      return QUiLoader::createWidget(className, parent, name);
    }
    w->setObjectName(name);
    // The tag is needed because the Qt type is not enough: NDLBox and NDSArea share NDSAreaView,
    // and a registered class is a plain QWidget.
    w->setProperty(kClassProp, className);
    return w;
  }
};

// Writes the kind into the caller's init before building W, since one wrapper class can serve
// several kinds, as NDButton does for four.
template <class W>
std::unique_ptr<NDWgt> Make(NDWgtInit& init, NDWgtKind kind) {
  init.kind = kind;
  return std::make_unique<W>(init);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.starts_with(prefix); }

}  // namespace

// A valid "ndName" property wins over the object name, even when its text is empty.
std::string NDWgtName(const QObject* qt) {
  const QVariant v = qt->property("ndName");
  return (v.isValid() ? v.toString() : qt->objectName()).toStdString();
}

NDWgtInit NDLoadLayout(const std::string& module, const std::string& window, NDWin* win) {
  const std::string name = module + "." + window + ".ui";
  const std::string path = NDRLib::FindFile(name);
  QFile file(QString::fromStdString(path));
  // The path is tested first, so open() is not tried without a file. Both failures report the
  // layout's name, not a path.
  if (path.empty() || !file.open(QFile::ReadOnly)) throw NDLayoutError("layout not found: " + name);
  Loader loader;
  // The widget is loaded without a parent, so whoever takes init.qt must see to its deletion.
  QWidget* top = loader.load(&file);
  if (!top)
    throw NDLayoutError("layout unreadable: " + path + ": " + loader.errorString().toStdString());
  NDWgtInit init;
  init.qt = top;
  init.win = win;
  init.kind = NDWgtKind::Window;
  init.module = module;
  init.window = window;
  return init;
}

std::unique_ptr<NDWgt> NDMakeWgt(QWidget* qt, NDWin* win, const std::string& module,
                                 const std::string& window) {
  const std::string name = NDWgtName(qt);
  // Widgets without a name cannot be addressed, and Qt gives "qt_" names to its internal helpers.
  // Menus and menu bars get no wrapper from here either.
  if (name.empty() || StartsWith(name, "qt_") || qobject_cast<QMenu*>(qt) ||
      qobject_cast<QMenuBar*>(qt))
    return nullptr;
  // Panel is only a starting value; each branch below sets its own kind.
  NDWgtInit init{qt, win, NDWgtKind::Panel, module, window, name, {}};
  const std::string cls = qt->property(kClassProp).toString().toStdString();
  // Tagged classes must be settled before the Qt type tests, where a registered class, being a
  // plain QWidget, would end up as a panel.
  if (cls == "NDLBox") {
    init.kind = NDWgtKind::LBox;
    return std::make_unique<NDLBox>(init);
  }
  if (cls == "NDChart") {
    init.kind = NDWgtKind::Chart;
    return std::make_unique<NDChart>(init);
  }
  if (cls == "NDSArea") {
    init.kind = NDWgtKind::SArea;
    return std::make_unique<NDSArea>(init);
  }
  if (const NDRClas::Entry* entry = NDRClas::Find(cls)) {
    init.kind = NDWgtKind::Custom;
    for (const NDRClas::Attr& a : entry->attrs) {
      const QVariant v = qt->property(a.name.c_str());
      // An attribute the layout does not set stays out of attrs, so the class can tell it from an
      // empty one.
      if (!v.isValid()) continue;
      bool ok = true;
      const QString text = v.toString();
      // A Short must parse as a 16-bit number: "120" is kept as text, while "40000" or "abc"
      // leaves the attribute out, as if it were not set.
      if (a.type == NDRClas::AttrType::Short) text.toShort(&ok);
      if (ok) init.attrs[a.name] = text.toStdString();
    }
    // The unique_ptr takes over the object that create returns.
    return std::unique_ptr<NDWgt>(entry->create(init));
  }
  if (qobject_cast<QToolButton*>(qt)) return Make<NDButton>(init, NDWgtKind::IBut);
  if (qobject_cast<QPushButton*>(qt)) return Make<NDButton>(init, NDWgtKind::PBut);
  if (qobject_cast<QRadioButton*>(qt)) return Make<NDButton>(init, NDWgtKind::RBut);
  if (qobject_cast<QCheckBox*>(qt)) return Make<NDButton>(init, NDWgtKind::CBut);
  if (qobject_cast<QLineEdit*>(qt)) {
    // The line edit inside an editable combo box is part of that box, which gets its own NDCBox.
    if (qobject_cast<QComboBox*>(qt->parent())) return nullptr;
    // The name prefix alone separates the two kinds: "FTEd1" gives FTEd, any other name STEd.
    return Make<NDSTEd>(init, StartsWith(name, "FTEd") ? NDWgtKind::FTEd : NDWgtKind::STEd);
  }
  if (qobject_cast<QPlainTextEdit*>(qt)) return Make<NDMTEd>(init, NDWgtKind::MTEd);
  if (qobject_cast<QComboBox*>(qt)) return Make<NDCBox>(init, NDWgtKind::CBox);
  if (qobject_cast<QTabWidget*>(qt)) return Make<NDNBook>(init, NDWgtKind::NBook);
  if (qobject_cast<QSlider*>(qt)) return Make<NDRangeWgt>(init, NDWgtKind::Slider);
  if (qobject_cast<QScrollBar*>(qt)) return Make<NDRangeWgt>(init, NDWgtKind::Sb);
  // A label counts as a picture or a text area by its name, not by what it shows.
  if (qobject_cast<QLabel*>(qt))
    return StartsWith(name, "IArea") ? Make<NDIArea>(init, NDWgtKind::IArea)
                                     : Make<NDTArea>(init, NDWgtKind::TArea);
  // Whatever matched nothing above, such as a frame or group box, is treated as a panel.
  return Make<NDPanel>(init, NDWgtKind::Panel);
}
