// Display looks of the program and the look window that picks one.
#pragma once

class NDLookW {
 public:
  // Looks: 0 standard, 2 classic, 4 dark.
  static constexpr int Standard = 0, Classic = 2, Dark = 4;
  static void SetLook(int look);
  static int QueryLook();

  // Opens the look window (or raises the open one): a radio button per look that sets it.
  static void LoadInit();
};
