#include "platform/ndtk/ndplace.h"

#include <algorithm>

namespace {

int Clamp(int v, int low, int high) { return std::max(low, std::min(v, high)); }

bool Inside(const NDBox& b, const NDBox& area) {
  return b.x >= area.x && b.y >= area.y && b.x + b.w <= area.x + area.w &&
         b.y + b.h <= area.y + area.h;
}

// The box moved along the axis its side does not fix, so that it lies inside the area there.
NDBox ClampedInto(NDBox b, const NDBox& area) {
  b.x = Clamp(b.x, area.x, area.x + area.w - b.w);
  b.y = Clamp(b.y, area.y, area.y + area.h - b.h);
  return b;
}

// Off the menu bar when the box covers it: below it, else above it, else in the taller of the
// two bands, made as high as that band.
NDBox OffMenuBar(NDBox b, const NDPlaceRequest& r) {
  if (!r.keepClear || !NDBoxesOverlap(b, *r.keepClear)) return b;
  const int below = r.keepClear->y + r.keepClear->h;
  const int bottom = r.area.y + r.area.h;
  const int above = r.keepClear->y - r.area.y;
  if (below + b.h <= bottom) {
    b.y = below;
  } else if (b.h <= above) {
    b.y = r.keepClear->y - b.h;
  } else if (bottom - below >= above) {
    b.y = below;
    b.h = bottom - below;
  } else {
    b.y = r.area.y;
    b.h = above;
  }
  return b;
}

}  // namespace

bool NDBoxesOverlap(const NDBox& a, const NDBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

NDBox NDPlaceFrame(const NDPlaceRequest& r) {
  NDBox b = r.frame;
  b.w = std::min(b.w, r.area.w);
  b.h = std::min(b.h, r.area.h);
  if (!r.beside || !r.anchor) return OffMenuBar(ClampedInto(b, r.area), r);
  const NDBox& a = *r.anchor;
  const NDBox sides[] = {
      {a.x + a.w, a.y, b.w, b.h},  // right
      {a.x, a.y + a.h, b.w, b.h},  // below
      {a.x - b.w, a.y, b.w, b.h},  // left
      {a.x, a.y - b.h, b.w, b.h},  // above
  };
  for (const NDBox& side : sides) {
    const NDBox c = ClampedInto(side, r.area);
    // Only the free axis may move: a box pushed back over the anchor does not fit there.
    if (Inside(c, r.area) && !NDBoxesOverlap(c, a)) return c;
  }
  return OffMenuBar(ClampedInto(sides[1], r.area), r);
}
