/*
 * Asks a modal question whose buttons end the modal run with an encoded answer, which Run decodes.
 */
#include "gui/windows/addmap_close.h"

#include <cstdint>

#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndnotify.h"

namespace {

// Results travel as pointers; answer + 1 keeps them apart from the null of a close box.
void* AsResult(int answer) { return reinterpret_cast<void*>(intptr_t(answer) + 1); }

}  // namespace

int AddmapMessageClose::Run() {
  void* result = RunModal(new AddmapMessageClose);
  // kDownload is 0 but travels as 1, so it is not null and decodes to 0 again.
  return result ? int(reinterpret_cast<intptr_t>(result) - 1) : kCancel;
}

AddmapMessageClose::AddmapMessageClose() : NDWin("addmap", "MessageClose", nullptr) {
  constexpr std::pair<const char*, int> kButtons[] = {{"PButDownload", kDownload},
                                                      {"PButDownloadStore", kDownloadStore},
                                                      {"PButClose", kClose},
                                                      {"PButCancel", kCancel}};
  // The init-capture copies answer into each handler, because the handlers run long after this
  // loop and its array are gone.
  for (const auto& [name, answer] : kButtons)
    SetWgtNfyHandler(GetNamedWgt(name), NDNfy::Pressed,
                     [this, answer = answer](NDWgt*, NDEvent*) { ModalReturn(AsResult(answer)); });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}
