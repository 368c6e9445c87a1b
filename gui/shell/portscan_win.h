// The port scan window: every card the card library finds on any port, with its port and
// product name; the chosen card's port record goes back to the connection window.
#pragma once

#include <cstdint>

#include "gui/shell/list_choice.h"
#include "platform/cardapix/cardapix.h"
#include "platform/ndtk/ndwin.h"

class NDLBox;

class PortscanWinPortScan : public NDWin {
 public:
  // The chosen record (valid until the next scan), or null: cancelled, or no card on any port
  // (said so). current (may be null) preselects the row of its port kind and number.
  static const vx_device_data* Open(const vx_device_data* current);

 private:
  explicit PortscanWinPortScan(const vx_device_data* current);
  void OnInit(NDWgt*, NDEvent*);
  void OnOK(NDWgt*, NDEvent*);
  void OnCellClick(NDWgt*, NDEvent*);
  void OnDrawCell(NDWgt*, NDEvent*);

  NDLBox* list_;
  const vx_device_data* current_;
  uint32_t count_ = 0;
  vx_device_data* records_ = nullptr;
  bool found_ = false;
  ListDoubleClick click_;
};
