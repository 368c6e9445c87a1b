// The exerciser overview: a diagram of the exerciser's parts whose buttons open their windows.
// It enables the target's parts and the interrupt generator by the card settings and shows the
// hot-swap part only on a CompactPCI card.
#pragma once

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class ExerciseWinExercise : public NDWin {
 public:
  // The ids of the layout's menu entries.
  static constexpr StandardMenu kMenu{.close = 101, .about = 121, .mode = 111};
  static constexpr const char* kFullName = "exercise.WinExercise";
  static ExerciseWinExercise* Open();
  // Enabling and visibility from the card settings and the card's facts.
  void Update();

 private:
  ExerciseWinExercise();
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
};

class WinExerciseHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

 protected:
  NDWin* Open() override { return ExerciseWinExercise::Open(); }
};
