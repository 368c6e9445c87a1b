// Layout loading and widget wrapping, used by NDWin.
#pragma once

#include <memory>
#include <string>

#include "platform/ndtk/ndwgt.h"

class QObject;

// Loads "<folder>/module.window.ui"; the result describes the window's top widget.
NDWgtInit NDLoadLayout(const std::string& module, const std::string& window, NDWin* win);

// The wrapper of a layout widget, by its kind; nullptr for Qt widgets that are not wrapped
// (unnamed, Qt's own inner parts, menus).
std::unique_ptr<NDWgt> NDMakeWgt(QWidget* qt, NDWin* win, const std::string& module,
                                 const std::string& window);

// The name code looks a layout widget up by.
std::string NDWgtName(const QObject* qt);
