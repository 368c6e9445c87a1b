// The event a notify handler receives, and the calls that pump pending events.
#pragma once

#include <string>

class NDWgt;

class NDEvent {
 public:
  static constexpr int KeyEventType = 203;  // type seen by the dispatch procedure

  explicit NDEvent(int type = 0) : type_(type) {}
  int Type() const { return type_; }

  int MouseUserGetButton() const { return button_; }  // 1 left, 2 right, 3 middle
  int MouseX() const { return x_; }                   // in the widget's coordinates
  int MouseY() const { return y_; }
  char KbUserGetAsciiChar() const { return ascii_; }  // 0 for keys without a character
  int KbUserGetKey() const { return key_; }           // NDKey code, 0 for others
  int KbUserGetModifiers() const { return modifiers_; }
  int AlarmGetData() const { return alarmData_; }

  void MarkHandled() { handled_ = true; }
  bool Handled() const { return handled_; }

  void SetMouse(int button, int x, int y);
  void SetKey(char ascii, int key, int modifiers);
  void SetAlarmData(int data) { alarmData_ = data; }

  // Delivers every pending event (input, timers, repaints) and returns; safe inside handlers.
  static void ProcessPending();
  // Delivers only pending repaints.
  static void ProcessInval();

  // The dispatch procedure sees every key event before any widget; a non-zero answer
  // swallows the event.
  using DispatchProc = int (*)(NDEvent* ev, NDWgt* target);
  static DispatchProc GetDispatchProc();
  static void SetDispatchProc(DispatchProc proc);

 private:
  int type_;
  int button_ = 0;
  int x_ = 0;
  int y_ = 0;
  char ascii_ = 0;
  int key_ = 0;
  int modifiers_ = 0;
  int alarmData_ = 0;
  bool handled_ = false;
};
