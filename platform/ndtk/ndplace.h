// Where a window's frame goes on the screen when it opens: fully inside the screen's area
// (smaller when it is larger than the area), beside the program's first window where there is
// room, and never over that window's menu bar. All boxes are frames in screen coordinates.
#pragma once

#include <optional>

#include "platform/ndtk/nddraw.h"

struct NDPlaceRequest {
  NDBox frame;                     // where the window's frame is now, and its size
  NDBox area;                      // the usable area of the screen
  std::optional<NDBox> anchor;     // the first window's frame, when it is open
  std::optional<NDBox> keepClear;  // its menu bar
  bool beside = false;             // the program did not place the window itself
};

// The frame's new box: a window placed by the program keeps its spot as far as the area and the
// menu bar allow; one that is not goes to the right of the anchor, below it, to its left or above
// it, the first where it fits without covering the anchor, else as near below the anchor as the
// area allows.
NDBox NDPlaceFrame(const NDPlaceRequest& r);

bool NDBoxesOverlap(const NDBox& a, const NDBox& b);
