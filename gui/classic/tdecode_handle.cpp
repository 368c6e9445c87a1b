/*
 * Picks between two decoder windows by the card's hardware meta flag 0 and finds open ones by
 * class name rather than by a kept pointer. Opening closes any open decoder window first, and
 * Refresh() either updates the open window or has it replaced when the flag no longer matches
 * kind_.
 */
#include "gui/classic/tdecode_handle.h"

#include "gui/classic/addmap_win.h"
#include "gui/classic/classic_tdecode.h"
#include "gui/shell/appframe.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndwin.h"

namespace classic {

namespace {

constexpr const char* kNotCompliant =
    "The config space is not PCI compliant any more. You may close the window or continue by "
    "returning to factory defaults.";

}  // namespace

ClassicTDecodeHandle* TDecodeHandle() {
  return TheFrame->HandleAs<ClassicTDecodeHandle>(WinKind::TDecode);
}

bool ClassicTDecodeHandle::CurrentKind() { return TheFrame->hw.meta[0] != 0; }

NDWin* ClassicTDecodeHandle::AnyWindow() {
  if (NDWin* w = AppFrame::FindTopLevelWin(TdecodeWinTDecode::kFullName)) return w;
  return AppFrame::FindTopLevelWin(AddmapWinAddMap::kFullName);
}

// Null while only the window of the other kind is open; AnyWindow() finds that one.
NDWin* ClassicTDecodeHandle::Window() const {
  return AppFrame::FindTopLevelWin(CurrentKind() ? TdecodeWinTDecode::kFullName
                                                 : AddmapWinAddMap::kFullName);
}

NDWin* ClassicTDecodeHandle::Open() {
  // The window of the card's former kind closes first, through its own close.
  if (NDWin* stale = AnyWindow()) {
    stale->RequestTerminate();
    NDEvent::ProcessPending();
    // A window still there after the pending events is returned as it is. kind_ then keeps its old
    // value, so the next Refresh() notices the mismatch again.
    if (NDWin* kept = AnyWindow()) return kept;
  }
  kind_ = CurrentKind();
  kindKnown_ = true;
  if (kind_) return TdecodeWinTDecode::Open<ClassicTDecode>();
  changed = downloaded = false;
  return AddmapWinAddMap::Open();
}

void ClassicTDecodeHandle::Refresh() {
  NDWin* open = AnyWindow();
  if (!open) return;
  if (!kindKnown_ || CurrentKind() != kind_) {
    PopUp();
    return;
  }
  if (auto* decoders = dynamic_cast<TdecodeWinTDecode*>(open)) {
    decoders->Reload();
    return;
  }
  auto* map = dynamic_cast<AddmapWinAddMap*>(open);
  if (!map) return;
  if (IsConfigSpacePciCompliant()) {
    map->UpdateEnabling();
    map->ReloadCells();
    return;
  }
  const int answer = ShowMessage(kNotCompliant, "Continue", "Close");
  AppFrame::SetCursorAll(false);
  if (answer == 0) {
    map->Reset();
    return;
  }
  // Set around this one request only, so later closes ask their questions again.
  closeWithoutQuestions = true;
  map->RequestTerminate();
  closeWithoutQuestions = false;
}

void ClassicTDecodeHandle::Close() {
  if (NDWin* w = AnyWindow()) w->RequestTerminate();
}

}  // namespace classic
