// The arrow widget: a connecting line with optional arrow heads inside its box, placed by
// window layouts between the buttons of overview windows. Layout attributes:
//   "Direction"  E, W, S, N, NE, SW, NW, SE or ALL (any case; default ALL: four lines)
//   "Point"      LINE (no heads, default), SIMPLE (a head at the pointed end), DOUBLE (both)
//   "Thick"      2 draws with the double-width pen
// A layout names the class like a custom widget: <widget class="Arrow" name="ArrowHostBoard">.
#pragma once

#include <string>

#include "platform/ndtk/ndwgt.h"

class Arrow : public NDWgt {
 public:
  explicit Arrow(const NDWgtInit& init);

  // The redraw handler.
  void Draw(NDWgt*, NDEvent*);

 private:
  void Head(int tipX, int tipY, int ax, int ay, int bx, int by);
};

// Makes the class known to the toolkit; once, before the first window that uses it is built.
void RegisterArrowClass();
