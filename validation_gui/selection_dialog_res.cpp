// The selection dialog's template and the arrows of its Add and Remove buttons.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "platform/afx/afx.h"
#include "validation_gui/tvkgui_ids.h"

namespace tvkgui {

namespace {

// The points in Arrow run from 1 to 15, so a smaller side would cut the arrows off and a larger
// one would leave them in the top left corner.
constexpr int kIcon = 16;

// An arrow pointing up (towards the selected list) or down.
QImage Arrow(bool up) {
  QImage image(kIcon, kIcon, QImage::Format_ARGB32);
  // A new QImage starts with undefined pixels, so the fill has to come before any drawing; it also
  // keeps the area around the arrow see-through.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(20, 60, 120));
  p.setBrush(up ? QColor(60, 140, 60) : QColor(190, 60, 50));
  // The down arrow is the up arrow mirrored top to bottom, y becoming 16 - y: the tip (8, 1) turns
  // into (8, 15) and the foot (11, 15) into (11, 1).
  const QPolygon arrow = up ? QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(11, 8), QPoint(11, 15),
                                        QPoint(5, 15), QPoint(5, 8), QPoint(1, 8)})
                            : QPolygon({QPoint(8, 15), QPoint(15, 8), QPoint(11, 8), QPoint(11, 1),
                                        QPoint(5, 1), QPoint(5, 8), QPoint(1, 8)});
  p.drawPolygon(arrow);
  return image;
}

}  // namespace

void RegisterSelectionResources() {
  AfxResources::AddIcon(IDI_SELECT_ADD, Arrow(true));
  AfxResources::AddIcon(IDI_SELECT_REMOVE, Arrow(false));
  using R = AfxControlRes;
  using C = AfxCtl;
  // Shared by the two group boxes, so neither can be looked up by it; the bounds' group has an id
  // of its own because it starts hidden, with its labels and fields, and must be found to be
  // shown.
  constexpr int kStatic = -1;
  // clang-format off
  AfxResources::AddDialog({IDD_SELECTION, "Select From Available Items", 330, 250, "MS Sans Serif", 0, 0, {
      R{C::GroupBox, kStatic, " &Selected ", 5, 4, 258, 100},
      R{C::ListView, IDC_SELECT_SELECTED, "", 11, 16, 246, 82},
      R{C::PushButton, IDC_SELECT_ADD, "A&dd", 90, 108, 40, 16},
      R{C::PushButton, IDC_SELECT_REMOVE, "&Remove", 138, 108, 40, 16},
      R{C::GroupBox, kStatic, " A&vailable ", 5, 128, 258, 116},
      R{C::ListView, IDC_SELECT_AVAILABLE, "", 11, 140, 246, 98},
      R{C::PushButton, IDOK, "OK", 272, 8, 52, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "&Cancel", 272, 26, 52, 14},
      R{C::PushButton, IDC_SELECT_APPLY, "&Apply", 272, 44, 52, 14},
      R{C::GroupBox, IDC_SELECT_BOUNDS, " Se&lection ", 268, 66, 58, 50, WS_HIDDEN},
      R{C::Text, IDC_SELECT_MIN_LABEL, "Min", 274, 80, 18, 8, WS_HIDDEN},
      R{C::Edit, IDC_SELECT_MIN, "", 294, 78, 26, 12, ES_READONLY | WS_HIDDEN},
      R{C::Text, IDC_SELECT_MAX_LABEL, "Max", 274, 98, 18, 8, WS_HIDDEN},
      R{C::Edit, IDC_SELECT_MAX, "", 294, 96, 26, 12, ES_READONLY | WS_HIDDEN},
  }});
  // clang-format on
}

}  // namespace tvkgui
