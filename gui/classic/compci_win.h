// The CompactPCI hot-swap debug window: the card's hot-swap mode, the INS, EXT, LOO and EIM bits
// of its hot-swap register and the ENUM#, HEALTHY# and BD_SEL# signals, polled every second; the
// buttons set and clear the bits and drive the signals through the card session.
#pragma once

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class CompciWinCPci : public NDWin {
 public:
  // The ids of the layout's menu entries.
  static constexpr StandardMenu kMenu{.close = 101, .about = 121};
  // The mode notebook on its CompactPCI page.
  static constexpr int kMenuMode = 111;
  static constexpr const char* kFullName = "compci.WinCPci";
  static constexpr int kPollMs = 1000;
  CompciWinCPci();

  // The card session's hot-swap control: an error text, or null with the read tasks' result in
  // *value. Cards without one answer its absence.
  virtual const char* CompactControl(unsigned long task, unsigned long* value);
  // Reads the seven bits and signals into their value areas; stops at the first error.
  void UpdateBits();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void UpdateMode();
  void Write(unsigned long task, unsigned long value);
  // The call and its error shown; false after an error.
  bool Call(unsigned long task, unsigned long* value);
};

class WinCPciHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override;
};
