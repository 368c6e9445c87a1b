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
  // Key lists: 4 the copy keys, 5 the paste keys.
  static constexpr int CopyKeys = 4, PasteKeys = 5;
  bool KbMatchesKeyList(int list) const { return (keyLists_ >> list) & 1; }
  // Element of a combo box notification (choice 172, string request 175).
  int ElementIndex() const { return element_; }
  // Answer of a string request (list box cell 223, combo element 175).
  void SetReplyText(const std::string& text) { reply_ = text; }
  const std::string& ReplyText() const { return reply_; }

  void MarkHandled() { handled_ = true; }
  bool Handled() const { return handled_; }

  void SetMouse(int button, int x, int y);
  void SetKey(char ascii, int key, int modifiers);
  void SetAlarmData(int data) { alarmData_ = data; }
  void SetKeyLists(int bits) { keyLists_ = bits; }
  void SetElementIndex(int index) { element_ = index; }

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
  int keyLists_ = 0;
  int element_ = -1;
  std::string reply_;
  bool handled_ = false;
};
