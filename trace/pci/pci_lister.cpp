#include "trace/pci/pci_lister.h"

PciLister::PciLister(Hwclass* card, Prop* host) : card_(card), host_(host) {}

const char* PciLister::attach(Data_Container* cache) {
  cache_ = cache;
  return nullptr;
}

// The engine's row formatting and rule machines are not built yet: its rows
// stay empty and it says so.
const char* PciLister::list(int, uint32_t, uint32_t count, char** rows) {
  for (uint32_t i = 0; i < count; ++i) rows[i] = nullptr;
  return "Listing decoded bus-state traces is not available yet.";
}
