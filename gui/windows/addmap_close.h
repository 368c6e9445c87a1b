// The close question of the configuration space and decoder windows while their settings
// differ from the card: download, download and store as power-up defaults, close, or stay.
#pragma once

#include "platform/ndtk/ndwin.h"

class AddmapMessageClose : public NDWin {
 public:
  static constexpr const char* kFullName = "addmap.MessageClose";
  enum Answer { kDownload = 0, kDownloadStore = 1, kClose = 2, kCancel = 3 };
  // Runs the question modally; the close box counts as Cancel.
  static int Run();

 private:
  AddmapMessageClose();
};
