/*
 * Switches the whole application between looks, each a Qt style paired with a light or dark
 * palette. The kLooks table drives both SetLook and the radio buttons, so a row added there
 * becomes a choice in the window. The variable current holds the last look set; an unknown id
 * leaves it and the display as they are.
 */
#include "platform/ndtk/ndlook.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

namespace {

int current = NDLookW::Standard;

struct Look {
  int id;
  const char* label;
  const char* style;
  bool dark;
};
constexpr Look kLooks[] = {{NDLookW::Standard, "Standard", "Fusion", false},
                           {NDLookW::Classic, "Classic", "Windows", false},
                           {NDLookW::Dark, "Dark", "Fusion", true}};

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(53, 53, 53));
  p.setColor(QPalette::WindowText, Qt::white);
  p.setColor(QPalette::Base, QColor(35, 35, 35));
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Button, QColor(53, 53, 53));
  p.setColor(QPalette::ButtonText, Qt::white);
  return p;
}

}  // namespace

void NDLookW::SetLook(int look) {
  for (const Look& l : kLooks) {
    if (l.id != look) continue;
    current = look;
    QApplication::setStyle(QStyleFactory::create(l.style));
    // The style is set first because standardPalette is asked of the new one; setting it also
    // replaces the dark palette when leaving that look.
    QApplication::setPalette(l.dark ? DarkPalette() : QApplication::style()->standardPalette());
  }
}

int NDLookW::QueryLook() { return current; }

void NDLookW::LoadInit() {
  // Closing deletes the window and QPointer then turns null, so the next call builds a new one.
  static QPointer<QWidget> win;
  if (!win) {
    win = new QWidget;
    win->setObjectName("NDLookW");
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setWindowTitle("Look and Feel");
    auto* layout = new QVBoxLayout(win);
    for (const Look& l : kLooks) {
      auto* b = new QRadioButton(l.label, win);
      b->setObjectName(QString("RButLook%1").arg(l.id));
      b->setChecked(l.id == current);
      QObject::connect(b, &QRadioButton::clicked, [id = l.id] { SetLook(id); });
      layout->addWidget(b);
    }
  }
  win->show();
  win->raise();
}
