// Controls that follow the right and bottom edges of their window as it is resized, and the
// window's first size as its smallest: the layout of the resizable dialogs and the detail forms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/afx.h"

class CAnchorLayout {
 public:
  // Anchor flags.
  static constexpr unsigned kMoveRight = 1;
  static constexpr unsigned kMoveDown = 2;
  static constexpr unsigned kStretchRight = 4;  // wins over kMoveRight
  static constexpr unsigned kStretchDown = 8;   // wins over kMoveDown

  // Flags 0 add nothing.
  void Add(unsigned id, unsigned flags);
  // Some control was added.
  bool IsActive() const { return active_; }
  void SetMinimum(int cx, int cy) { minimum_ = {cx, cy}; }
  CSize Minimum() const { return minimum_; }
  // A size notification of the window (client size): the first one becomes the smallest size;
  // later ones move the controls by the change (with raise, a size below the smallest counts as
  // the smallest). True when the controls were moved. Nothing while inactive or minimised.
  bool OnSize(CWnd& window, unsigned type, int cx, int cy, bool raise);
  // The smallest tracking size; false when there is none to give.
  bool GetMinMaxInfo(MINMAXINFO* info) const;

 private:
  std::vector<uint32_t> entries_;  // id in the low 16 bits, flags in the high 16 bits
  bool active_ = false;
  CSize minimum_{0, 0};
  CSize last_{0, 0};
};
