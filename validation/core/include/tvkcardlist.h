// The list of test cards: the card pool's and a test's. With cards
// attached it asks each registered driver's port scan for the cards its card
// library reaches, one driver object per card found, cards found on several
// ports merged into one; in offline mode it makes its cards from the card
// sections of the settings file.
#pragma once

#include <functional>

#include "platform/cardapia/b_scan.h"
#include "platform/cardapix/vx_types.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestcard.h"

class TVKCardList : public TVKList {
 public:
  explicit TVKCardList(TVKBase* owner) : TVKList(owner, T_TESTCARD) {}
  // A node continuing the chain behind previous.
  explicit TVKCardList(const TVKList& previous) : TVKList(previous) {}

  // Makes the card of one scanned record; throws what keeps it from being made.
  using MakeCard = std::function<TVKTestCard*()>;
  // Makes a found card a member of the list (merged into an equal one); an
  // error is collected. True when the card was made.
  using Found = std::function<bool(const MakeCard& make)>;
  // A driver's port scan: asks the driver's card library for the cards it
  // reaches (a refused scan throws es_CARDERROR with the library's text) and
  // hands each card of a usable record to found; answers the number of cards
  // it counts as found.
  using Scan = int (*)(TVKBase* owner, const Found& found);
  // Registers (or with null removes) the scan of a family's driver; bus names
  // the cards in the debug text ("Scanning PCI-X cards"). The list scans in
  // family order, the classic cards first.
  static void RegisterScan(TVKTestCard::ECardType family, const char* bus, Scan scan);
  // The error of a scan the card library refused, with the library's text.
  static BErr ScanRefused(const char* text);

  // The factories the drivers' scans make a library's records into cards
  // with; each registration gives back the factory it replaced. Without one
  // a record's card is refused with es_CARDNOTFOUND "No driver for model <model>".
  using ClassicFactory = TVKTestCard* (*)(TVKBase* owner, const b_device_data& record);
  using PCIXFactory = TVKTestCard* (*)(TVKBase* owner, const vx_device_data& record);
  static ClassicFactory RegisterClassicFactory(ClassicFactory factory);
  static PCIXFactory RegisterPCIXFactory(PCIXFactory factory);
  // The card of a record, made by the factory registered for its library.
  static TVKTestCard* MakeScanned(TVKBase* owner, const b_device_data& record);
  static TVKTestCard* MakeScanned(TVKBase* owner, const vx_device_data& record);

 protected:
  // Online: the registered scans (a failing scan throws es_CARDERROR with
  // the library's text), then each card numbered, defaulted and bound; a
  // card that cannot be made or bound is collected and thrown at the end.
  // Offline: one card per card section, the first error thrown at once.
  void BuildList() override;

 private:
  void BuildFromScans();
  void BuildFromSections();
  // Inserts the card make makes; true when it was made. Its error goes into errors.
  bool InsertScanned(BErr& errors, const MakeCard& make);
};
