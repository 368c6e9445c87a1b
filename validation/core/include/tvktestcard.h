// What tests ask of a test card: the card operations that the test
// functions use to set a card up for one test, and the run set-up. The card
// drivers implement them; a card is an object of the tree of type T_TESTCARD
// that a test locks, prepares, starts, polls and stops like any other child.
#pragma once

#include <cstdint>

#include "platform/servkit/baddress.h"
#include "service/bstring.h"
#include "validation/core/include/tvkbase.h"

struct STestFct;

class TVKTestCard : public TVKBase {
 public:
  // Fills address with the card's own window in the space (BAddress space
  // value) with the prefetch choice (-1 none, 0 off, 1 on).
  virtual void GetAddress(int space, int prefetch, BAddress& address) = 0;
  // A system-memory buffer of size bytes that the card reaches; owned by the card.
  virtual BAddress AllocateBuffer(uint32_t size) = 0;
  virtual void MasterReadSetup(const BAddress& address) = 0;
  virtual void MasterWriteSetup(const BAddress& address) = 0;
  // Write, read back and compare.
  virtual void MasterWRCSetup(const BAddress& address) = 0;
  virtual void TargetTestSetup() = 0;
  virtual void ObserverTestSetup() = 0;
  // Opens the card's window to the processor with a processor side running
  // the function.
  virtual void CPUTargetSetup(int space, int prefetch, const STestFct* function) = 0;
  virtual void CPUTestSetup(const STestFct* function) = 0;
  // Equal for cards in one system.
  virtual uint32_t GetSystemID() = 0;
  // Driven through its internal connection.
  virtual bool IsInternal() = 0;
  // The text of the card's configuration-space scan.
  virtual BString ConfigScan() = 0;
  // The master's share of the bus, a fraction of 1.
  virtual void BandwidthSet(double fraction) = 0;
  // Programs the card for the run.
  virtual void CardSetup() = 0;

 protected:
  explicit TVKTestCard(TVKBase* parent) : TVKBase(parent, T_TESTCARD) {}
};
