#include "validation/core/include/testlib.h"

#include <ostream>

#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/include/tvktestcard.h"

namespace {

constexpr char kSource[] = "testlib";

#define TESTLIB_ASSERT(condition) \
  if (!(condition)) throw TVKAssertion(kSource, #condition, __LINE__)

void Entering(const char* routine) { BErr::DbgPrint("Entering %s\n", routine); }

// The test's card at index, or the assertion on what.
TVKTestCard* CardAt(TVKTestBase* test, int index) {
  return static_cast<TVKTestCard*>(test->GetCardList()[index]);
}

TVKTestCard* FirstCard(TVKTestBase* test) {
  TESTLIB_ASSERT(test);
  TVKTestCard* theCard = CardAt(test, 0);
  TESTLIB_ASSERT(theCard);
  return theCard;
}

const char* Caption(TVKTestBase* test) {
  const STestFct* function = test->GetTestFct();
  return function && function->caption ? function->caption : "";
}

// "address.space" by its text: io 1, conf 2, anything else memory 0.
int SpaceByText(TVKTestBase* test) {
  const BString text = test->CheckProp(pAddressSpace)
                           ? BString(static_cast<const char*>(test->GetPropA(pAddressSpace)))
                           : BString("mem");
  const BString lower = text.Lower();
  if (lower == "io") return BAddress::as_IO;
  if (lower == "conf") return BAddress::as_CONF;
  return BAddress::as_MEM;
}

// -1 without "address.prefetch", else 1 or 0.
int Prefetch(TVKTestBase* test) {
  if (!test->CheckProp(pAddressPrefetch)) return -1;
  return static_cast<bool>(test->GetPropA(pAddressPrefetch)) ? 1 : 0;
}

void SettingUp(TVKTestBase* test, TVKTestCard* card, const BAddress& address) {
  test->Log().GetOStream() << "Setting up card " << card->GetID() << " with address " << address
                           << " for " << Caption(test) << std::endl;
}

}  // namespace

void sysmemread_init(TVKTestBase* test) {
  Entering("sysmemread_init");
  TVKTestCard* card = FirstCard(test);
  card->MasterReadSetup(static_cast<BAddress>(test->GetPropA(pAddress)));
}

void peer2peer_init(TVKTestBase* test) {
  Entering("peer2peer_init");
  TESTLIB_ASSERT(test);
  TVKTestCard* firstCard = CardAt(test, 0);
  TESTLIB_ASSERT(firstCard);
  TVKTestCard* secondCard = CardAt(test, 1);
  TESTLIB_ASSERT(secondCard);
  if (firstCard->GetSystemID() != secondCard->GetSystemID()) {
    test->Log().GetOStream() << "Cards are not in same system, Peer To Peer not possible"
                             << std::endl;
  }
  const int space = SpaceByText(test);
  const int prefetch = Prefetch(test);
  BAddress address;
  secondCard->GetAddress(space, prefetch, address);
  SettingUp(test, firstCard, address);
  firstCard->MasterWRCSetup(address);
  const STestFct* function = test->GetTestFct();
  if (function && BString(function->shortName) == pMaster2Target) {
    secondCard->TargetTestSetup();
    return;
  }
  firstCard->GetAddress(space, prefetch, address);
  SettingUp(test, secondCard, address);
  secondCard->MasterWRCSetup(address);
}

void busload_init(TVKTestBase* test) {
  Entering("busload_init");
  TVKTestCard* card = FirstCard(test);
  BAddress address;
  card->GetAddress(SpaceByText(test), Prefetch(test), address);
  SettingUp(test, card, address);
  card->MasterWriteSetup(address);
}

void cpu2card_init(TVKTestBase* test) {
  Entering("cpu2card_init");
  TVKTestCard* card = FirstCard(test);
  const int space = test->CheckProp(pAddressSpace)
                        ? static_cast<int>(static_cast<uint32_t>(test->GetPropA(pAddressSpace)))
                        : -1;
  const int prefetch = Prefetch(test);
  test->Log().GetOStream() << "Setting up card " << card->GetID() << " for " << Caption(test)
                           << std::endl;
  card->CPUTargetSetup(space, prefetch, test->GetTestFct());
}

void card2sysmem_init(TVKTestBase* test) {
  Entering("card2sysmem_init");
  TVKTestCard* card = FirstCard(test);
  card->MasterWRCSetup(card->AllocateBuffer(static_cast<uint32_t>(test->GetPropA(pSize))));
}

void card2sysmemuser_init(TVKTestBase* test) {
  Entering("card2sysmemuser_init");
  TVKTestCard* card = FirstCard(test);
  card->MasterWRCSetup(static_cast<BAddress>(test->GetPropA(pAddress)));
}

void cpucard2sysmem_init(TVKTestBase* test) {
  Entering("cpucard2sysmem_init");
  TVKTestCard* card = FirstCard(test);
  if (!card->IsInternal()) {
    throw BErr(BErr::es_TESTERROR, "Cannot run this test with remote connection", 0);
  }
  const BAddress buffer = card->AllocateBuffer(static_cast<uint32_t>(test->GetPropA(pSize)));
  card->MasterWRCSetup(BAddress(buffer.Lo(), buffer.Hi(), buffer.Space(), buffer.Size() / 2));
}

void protocolcheck_init(TVKTestBase* test) {
  Entering("protocolcheck_init");
  FirstCard(test)->ObserverTestSetup();
}

void configscan_init(TVKTestBase* test) {
  Entering("configscan_init");
  TVKTestCard* card = FirstCard(test);
  card->CPUTestSetup(test->GetTestFct());
}

void configscan_run(TVKThread* thread) {
  Entering("configscan_run");
  TESTLIB_ASSERT(thread->GetObjectType() == T_CPUTEST);
  TVKTestCard* card = static_cast<TVKTestCard*>(thread->GetParent());
  TESTLIB_ASSERT(card);
  card->Log().GetOStream() << card->ConfigScan() << std::flush;
}
