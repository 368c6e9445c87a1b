/*
 * Draws a line with optional heads that fill the widget's box. The constructor hooks Draw to the
 * redraw notification, and Draw reads the layout attributes afresh each time, so no drawing state
 * is kept in the widget. RegisterArrowClass ties the class name used in layouts to this class and
 * declares the attributes that Draw asks for.
 */
#include "gui/widgets/arrow.h"

#include <QString>

#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndrclas.h"
#include "platform/ndtk/ndwin.h"

namespace {

// A straight head is 13 long and 5 to each side of the line; a diagonal head, turned by 45
// degrees, has its corners 13 and 6 from the tip, and its line ends 9 short of the corner.
constexpr int kHeadLength = 13;
constexpr int kHeadHalf = 5;
// The straight head's 13 and 5 turned by 45 degrees: (13 + 5) / 1.414 is about 12.7 and (13 - 5) /
// 1.414 about 5.7, rounded to 13 and 6.
constexpr int kDiagLong = 13;
constexpr int kDiagShort = 6;
// The middle of the head's base lies (13 + 6) / 2 = 9.5 from the corner in both directions, so the
// line meets the base there.
constexpr int kDiagInset = 9;
constexpr int kThickPen = 2;

std::string Upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

Arrow::Arrow(const NDWgtInit& init) : NDWgt(init) {
  init.win->SetWgtNfyHandler(this, NDNfy::Redraw, [this](NDWgt* w, NDEvent* ev) { Draw(w, ev); });
}

void Arrow::Head(int tipX, int tipY, int ax, int ay, int bx, int by) {
  DrawPolygon({{ax, ay}, {tipX, tipY}, {bx, by}}, 3);
}

void Arrow::Draw(NDWgt*, NDEvent*) {
  std::string point = Upper(QueryAttr("Point")), dir = Upper(QueryAttr("Direction"));
  if (point.empty()) point = "LINE";
  if (dir.empty()) dir = "ALL";
  // Another value of Point sets neither flag and draws a plain line; an unknown Direction draws
  // nothing.
  const bool simple = point == "SIMPLE", twin = point == "DOUBLE";
  SetPen(QueryAttr("Thick") == std::to_string(kThickPen) ? NDPen::DoubleSolid : NDPen::Solid);
  SetFgColor(NDColor::Id(0));
  SetBgColor(NDColor::Id(0));
  const int w = int(short(QueryExt().w)), h = int(short(QueryExt().h));
  const int mx = w / 2, my = h / 2;
  const int L = kHeadLength, S = kHeadHalf, D = kDiagLong, d = kDiagShort, n = kDiagInset;

  // In a box 100 wide and 20 high the tip is at (100, 10) and the corners are at (87, 5) and (87,
  // 15).
  auto headE = [&] { Head(w, my, w - L, my - S, w - L, my + S); };
  auto headW = [&] { Head(0, my, L, my - S, L, my + S); };
  auto headS = [&] { Head(mx, h, mx - S, h - L, mx + S, h - L); };
  auto headN = [&] { Head(mx, 0, mx - S, L, mx + S, L); };
  auto headNE = [&] { Head(w, 0, w - D, d, w - d, D); };
  auto headSW = [&] { Head(0, h, D, h - d, d, h - D); };
  auto headNW = [&] { Head(0, 0, D, d, d, D); };
  auto headSE = [&] { Head(w, h, w - D, h - d, w - d, h - D); };

  if (dir == "E" || dir == "W") {
    DrawLine(0, my, w, my);
    if (twin || (simple && dir == "E")) headE();
    if (twin || (simple && dir == "W")) headW();
  } else if (dir == "S" || dir == "N") {
    DrawLine(mx, 0, mx, h);
    if (twin || (simple && dir == "S")) headS();
    if (twin || (simple && dir == "N")) headN();
  } else if (dir == "NE" || dir == "SW") {
    // Both directions share one diagonal, and the line stops short only at an end with a head. In
    // a box of 40 by 40 a SIMPLE NE line runs from (0, 40) to (31, 9).
    if (twin)
      DrawLine(n, h - n, w - n, n);
    else if (simple && dir == "NE")
      DrawLine(0, h, w - n, n);
    else if (simple)
      DrawLine(w, 0, n, h - n);
    else
      DrawLine(0, h, w, 0);
    if (twin || (simple && dir == "NE")) headNE();
    if (twin || (simple && dir == "SW")) headSW();
  } else if (dir == "NW" || dir == "SE") {
    if (twin)
      DrawLine(n, n, w - n, h - n);
    else if (simple && dir == "NW")
      DrawLine(w, h, n, n);
    else if (simple)
      DrawLine(0, 0, w - n, h - n);
    else
      DrawLine(0, 0, w, h);
    if (twin || (simple && dir == "NW")) headNW();
    if (twin || (simple && dir == "SE")) headSE();
  } else if (dir == "ALL") {
    // Point has no effect here; the four lines are drawn without heads.
    DrawLine(0, my, w, my);
    DrawLine(mx, 0, mx, h);
    DrawLine(0, h, w, 0);
    DrawLine(0, 0, w, h);
  }
}

void RegisterArrowClass() {
  NDRClas::CPlusRegister("Arrow", &NDRClas::OperatorNew<Arrow>,
                         {{"Direction", NDRClas::AttrType::Text},
                          {"Point", NDRClas::AttrType::Text},
                          {"Thick", NDRClas::AttrType::Short}});
}
