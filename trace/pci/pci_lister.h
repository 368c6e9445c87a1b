// The lister engine of the card generation whose trace carries decoded
// bus-state labels: bus-cycle rows (lister type 10) and transaction rows
// (type 11) formatted from the decoded labels, with its own protocol checker.
#pragma once

#include <cstdint>

class Data_Container;
class Hwclass;
class Prop;

class PciLister {
 public:
  PciLister(Hwclass* card, Prop* host);
  // Takes the trace of a new capture; null, or the card's error text.
  const char* attach(Data_Container* cache);
  // Rows from `first` into the count slots; every other type does nothing.
  const char* list(int type, uint32_t first, uint32_t count, char** rows);

 private:
  Hwclass* card_;
  Prop* host_;
  Data_Container* cache_ = nullptr;
};
