// The session's side of the settings graph. The nodes themselves, their
// wiring and their programs come with the graph; until then the session has
// no nodes and the counter update says so.
#include "session/vornclass.h"

namespace {

const char kNoGraph[] = "The settings graph is not available.";

}  // namespace

void Vornclass::make_xrefs() {
  // The display trigger-mode query leaves the session error empty.
  const char* mode = nullptr;
  GetTriggerMode(&mode);
}

void Vornclass::destroy_xrefs() {}

ErrorClass Vornclass::update_perf_counter_run() {
  ErrorClass err;
  err = kNoGraph;
  return err;
}
