/*
 * Saves a window's normal rectangle and its minimized or maximized state as six profile integers,
 * and puts them back later. Both functions share the key names above them, so a value is read
 * under the key it was written with. Without an application object or a readable placement, both
 * return without doing anything.
 */
#include "validation_gui/window_placement.h"

namespace {

constexpr char kPosX[] = "posX";
constexpr char kPosY[] = "posY";
constexpr char kSizeX[] = "sizeX";
constexpr char kSizeY[] = "sizeY";
constexpr char kIconic[] = "iconic";
constexpr char kMaximized[] = "maximized";

}  // namespace

void RestorePlacement(CWnd& window, const std::string& section) {
  WINDOWPLACEMENT wp;
  CWinApp* app = AfxGetApp();
  if (!app || !window.GetWindowPlacement(&wp)) return;
  // This refers into wp, so the defaults must be read before the rectangle is overwritten below.
  const CRect& normal = wp.rcNormalPosition;
  const int y = app->GetProfileInt(section, kPosY, normal.top);
  const int x = app->GetProfileInt(section, kPosX, normal.left);
  const int cx = app->GetProfileInt(section, kSizeX, normal.Width());
  const int cy = app->GetProfileInt(section, kSizeY, normal.Height());
  const bool iconic = app->GetProfileInt(section, kIconic, 0) != 0;
  const bool maximized = app->GetProfileInt(section, kMaximized, 0) != 0;
  // Sizes are stored, not edges: x 100 and cx 640 give a right edge of 740.
  wp.rcNormalPosition = CRect{x, y, x + cx, y + cy};
  wp.flags = 0;
  if (iconic) {
    wp.showCmd = SW_SHOWMINIMIZED;
    if (maximized) wp.flags = WPF_RESTORETOMAXIMIZED;
  } else {
    wp.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  window.SetWindowPlacement(&wp);
}

void StorePlacement(const CWnd& window, const std::string& section) {
  WINDOWPLACEMENT wp;
  CWinApp* app = AfxGetApp();
  if (!app || !window.GetWindowPlacement(&wp)) return;
  int iconic = 0, maximized = 0;
  // A minimized window shows only in the flags whether it will return to maximized.
  if (wp.showCmd == SW_SHOWMINIMIZED) {
    iconic = 1;
    maximized = (wp.flags & WPF_RESTORETOMAXIMIZED) ? 1 : 0;
  } else if (wp.showCmd == SW_SHOWMAXIMIZED) {
    maximized = 1;
  }
  const CRect& normal = wp.rcNormalPosition;
  app->WriteProfileInt(section, kIconic, iconic);
  app->WriteProfileInt(section, kMaximized, maximized);
  app->WriteProfileInt(section, kPosX, normal.left);
  app->WriteProfileInt(section, kPosY, normal.top);
  app->WriteProfileInt(section, kSizeX, normal.Width());
  app->WriteProfileInt(section, kSizeY, normal.Height());
}
