// The lister search dialog "blister.WinSearch", which serves both listers: a text, whether case
// matters and where the first find starts (the visible line, the trigger or the beginning).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ndtk/ndwin.h"

// One lister's search settings and its find, in that lister's own line numbers.
class ListerSearchTarget {
 public:
  virtual ~ListerSearchTarget() = default;
  virtual std::string& SearchText() = 0;
  virtual int& IgnoreCase() = 0;
  virtual int& StartFrom() = 0;  // 1 visible line, 2 trigger, 3 beginning
  virtual int32_t& NextSearch() = 0;
  // The next search start for "no start yet" (the visible line), the trigger and the beginning.
  virtual int32_t VisibleStart() const = 0;
  virtual int32_t TriggerStart() const = 0;
  virtual int32_t BeginningStart() const = 0;
  // 1 when found.
  virtual int Find(const std::string& text) = 0;
};

class BlisterWinSearch : public NDWin {
 public:
  // Modal until "PButClose"; gives null.
  static void* Run(ListerSearchTarget* target);

 private:
  explicit BlisterWinSearch(ListerSearchTarget* target);
  void OnInit(NDWgt*, NDEvent*);
  void Find();
  void FindNext();

  ListerSearchTarget* target_;
};
