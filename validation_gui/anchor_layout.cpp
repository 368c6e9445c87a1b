/*
 * Packs each control's id and anchor flags into one 32-bit entry and moves or stretches the
 * controls by the difference between the last client size and the new one.
 */
#include "validation_gui/anchor_layout.h"

#include <algorithm>

void CAnchorLayout::Add(unsigned id, unsigned flags) {
  if (!flags) return;
  active_ = true;
  // Id 1000 with flags 3 is stored as 0x000303E8.
  entries_.push_back((flags << 16) | (id & 0xFFFF));
}

bool CAnchorLayout::OnSize(CWnd& window, unsigned type, int cx, int cy, bool raise) {
  if (!active_ || type == SIZE_MINIMIZED) return false;
  // A width of 0 means no size was seen yet; the first one only sets the baseline.
  const bool first = last_.cx == 0;
  if (first) {
    minimum_ = {cx, cy};
  } else {
    if (raise) {
      // The raised size also goes into last_: with a minimum of 300, shrinking from 320 to 280
      // moves controls by -20, and growing back to 300 moves nothing.
      cx = std::max(cx, minimum_.cx);
      cy = std::max(cy, minimum_.cy);
    }
    const int dx = cx - last_.cx, dy = cy - last_.cy;
    for (const uint32_t entry : entries_) {
      const unsigned flags = entry >> 16;
      CWnd* control = window.GetDlgItem(entry & 0xFFFF);
      if (!control) continue;
      CRect r;
      control->GetWindowRect(&r);
      // MoveWindow expects the parent's client coordinates, not screen ones.
      window.ScreenToClient(&r);
      if (flags & kStretchRight)
        r.right += dx;
      else if (flags & kMoveRight)
        r.OffsetRect(dx, 0);
      if (flags & kStretchDown)
        r.bottom += dy;
      else if (flags & kMoveDown)
        r.OffsetRect(0, dy);
      control->MoveWindow(r, true);
    }
  }
  last_ = {cx, cy};
  return !first;
}

bool CAnchorLayout::GetMinMaxInfo(MINMAXINFO* info) const {
  if (!active_ || minimum_.cx == 0) return false;
  info->ptMinTrackSize = CPoint{minimum_.cx, minimum_.cy};
  return true;
}
