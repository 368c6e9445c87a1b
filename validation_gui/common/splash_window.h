// The start-up picture: a borderless popup over the main window for at most 1.5 seconds; any
// key or mouse press closes it early and is consumed.
#pragma once

#include "platform/afx/afx.h"

struct MSG;

class CSplashWindow : public CWnd {
 public:
  ~CSplashWindow() override;

  // Switches the picture on or off; bitmapId is the program's picture resource.
  static void EnableSplash(bool enable, unsigned bitmapId);
  // Shows the picture over parent when enabled and none is shown.
  static void ShowSplash(CWnd* parent);
  // A key or button press while the picture shows closes it; true consumes the press.
  static bool DismissOnInput(const MSG* msg);
  // The picture shown now, or null.
  static CSplashWindow* Current();

  int OnCreate(CREATESTRUCT* cs) override;
  void OnPaint(CDC* dc) override;
  void OnTimer(unsigned id) override;
  void PostNcDestroy() override { delete this; }

 private:
  CSplashWindow() = default;
  // Loads the picture and makes the popup of its size; false without the picture.
  bool Create(CWnd* parent);
  void Hide();

  CBitmap bitmap_;
};
