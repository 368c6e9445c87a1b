/*
 * Asks which units should start after power-up and carries the answer out of the modal loop as a
 * small integer cast to a pointer. OK returns kOk plus one bit for each ticked box, while Cancel
 * returns null, so OK with nothing ticked (1) stays distinct from a cancel (0).
 */
#include "gui/shell/powerup_win.h"

#include <cstdint>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

PowerupPUChoices::PowerupPUChoices() : NDWin("powerup", "PUChoices", nullptr) {
  static_cast<NDButton*>(GetNamedWgt("ConfRestore"))->SetValue(true);
  SetWgtNfyHandler(GetNamedWgt("PButOk"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    auto on = [this](const char* name) {
      return static_cast<NDButton*>(GetNamedWgt(name))->QueryValue();
    };
    // With the trace and restore boxes ticked this gives 1 | 4 | 8 = 13.
    const intptr_t bits = kOk | (on("ObsRun") ? kObsRun : 0) | (on("TraceRun") ? kTraceRun : 0) |
                          (on("ConfRestore") ? kConfRestore : 0);
    ModalReturn(reinterpret_cast<void*>(bits));
  });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

int PowerupPUChoices::Run() {
  auto* w = new PowerupPUChoices;
  AppFrame::PlaceWin(w);
  if (TheFrame->hw.meta[0]) w->GetNamedWgt("ObsRun")->SetVisible(false);
  w->Show();
  const int bits = int(reinterpret_cast<intptr_t>(w->ModalProcess()));
  w->Terminate();
  return bits;
}
