// The list of test cards: the card pool's and a test's. With cards
// attached it builds itself from the port scans of both card libraries, one
// driver object per card found, cards found on several ports merged into
// one; in offline mode it makes its cards from the card sections of the
// settings file. The drivers register the factories that turn a scanned
// record into a card.
#pragma once

#include "platform/cardapia/b_scan.h"
#include "platform/cardapix/vx_types.h"
#include "validation/core/include/tvklist.h"

class TVKTestCard;

class TVKCardList : public TVKList {
 public:
  explicit TVKCardList(TVKBase* owner) : TVKList(owner, T_TESTCARD) {}
  // A node continuing the chain behind previous.
  explicit TVKCardList(const TVKList& previous) : TVKList(previous) {}

  using ClassicFactory = TVKTestCard* (*)(TVKBase* owner, const b_device_data& record);
  using PCIXFactory = TVKTestCard* (*)(TVKBase* owner, const vx_device_data& record);
  // Registers (or with null removes) the driver of a library's records; answers the one it
  // replaces.
  static ClassicFactory RegisterClassicFactory(ClassicFactory factory);
  static PCIXFactory RegisterPCIXFactory(PCIXFactory factory);

 protected:
  // Online: both scans (a failing scan throws es_CARDERROR with the
  // library's text), then each card numbered, defaulted and bound; a card
  // that cannot be made or bound is collected and thrown at the end.
  // Offline: one card per card section, the first error thrown at once.
  void BuildList() override;

 private:
  void BuildFromScans();
  void BuildFromSections();
  // Inserts the card the factory makes of a record; true when it was made.
  // Its error goes into errors.
  template <class Record>
  bool InsertScanned(BErr& errors, TVKTestCard* (*make)(TVKBase*, const Record&),
                     const Record& record);
};
