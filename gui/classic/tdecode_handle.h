// The classic frame's handle of the decoder windows: the target decoder window on cards with
// hardware meta flag 0, the address map window on the others. It remembers the kind it opened
// and swaps the windows when the card's kind changed.
#pragma once

#include "gui/windows/tdecode_win.h"

namespace classic {

class ClassicTDecodeHandle : public ::WinTDecodeHandle {
 public:
  using ::WinTDecodeHandle::WinTDecodeHandle;
  // The open decoder window of the card's current kind.
  NDWin* Window() const override;
  void Refresh() override;
  void Close() override;

 protected:
  NDWin* Open() override;

 private:
  static bool CurrentKind();
  // The open window of either kind.
  static NDWin* AnyWindow();

  bool kindKnown_ = false;
  bool kind_ = false;
};

// The program's handle, or null when it has none of this kind.
ClassicTDecodeHandle* TDecodeHandle();

}  // namespace classic
