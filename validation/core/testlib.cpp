/*
 * Sets up and runs the validation tests named in the test-function table. An init function gets
 * the test, takes its cards and settings, and programs the card or, for the compliance tests, runs
 * the whole check at once. The tests with a processor side pass their table row on to a CPU test,
 * whose thread later calls the matching run function. Those functions write patterns and read them
 * back until a stop is asked, apart from the configuration scan, which is done after one pass.
 * Broken preconditions end in a TVKAssertion.
 */
#include "validation/core/include/testlib.h"

#include <algorithm>
#include <ostream>

#include "platform/servkit/brandomdata.h"
#include "platform/servkit/portio.h"
#include "platform/sigkit/sigkit.h"
#include "validation/core/include/tvkcputest.h"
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
  // The cast is unchecked and the entry may be null, so each caller asserts on the result before
  // using it.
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
  // The text is lowered before it is compared, so IO and io both give I/O space; an unknown word
  // falls back to memory without an error.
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

// The test's "address", of "size" bytes.
BAddress Transfer(TVKTestBase* test) {
  BAddress address = static_cast<BAddress>(test->GetPropA(pAddress));
  address.SetSize(test->GetPropA(pSize));
  return address;
}

void SettingUp(TVKTestBase* test, TVKTestCard* card, const BAddress& address) {
  test->Log().GetOStream() << "Setting up card " << card->GetID() << " with address " << address
                           << " for " << Caption(test) << std::endl;
}

// The test's CPU test, or the assertion.
TVKCPUTest* CpuTest(TVKThread* tvkThread) {
  TESTLIB_ASSERT(tvkThread->GetObjectType() == T_CPUTEST);
  return static_cast<TVKCPUTest*>(tvkThread);
}

// The three memory passes over size bytes at bytes, until a stop is asked.
// Each read covers only what the write before it wrote, so that the last
// bytes of a size that is not a multiple of 4 never compare with stale data.
void MemoryPasses(TVKCPUTest* test, volatile uint8_t* bytes, uint32_t size) {
  // Every pass writes in one width and reads back in another, each with its own random data. For a
  // size of 7, n4 is 1 and n2 is 3: the first pass writes 4 bytes and reads 2 words, the second
  // writes 7 bytes and reads 1 dword, the third writes 3 words and reads 6 bytes.
  auto* dwords = reinterpret_cast<volatile uint32_t*>(bytes);
  auto* words = reinterpret_cast<volatile uint16_t*>(bytes);
  const BRandomData r1(size), r2(size), r3(size);
  const uint32_t n4 = size / 4;
  const uint32_t n2 = size / 2;
  const auto at = [](volatile const void* p) { return reinterpret_cast<uintptr_t>(p); };
  // The stop is looked at between rounds, so a round once begun runs through all three passes.
  while (!test->RequestStop()) {
    const uint32_t* d1 = r1;
    const uint16_t* w1 = r1;
    for (uint32_t i = 0; i < n4; ++i) dwords[i] = d1[i];
    for (uint32_t i = 0; i < 2 * n4; ++i) {
      // Read once into a local, so the value reported is the one that was compared; a second read
      // of the memory could differ.
      const uint16_t value = words[i];
      if (value != w1[i]) test->DataCompareError(at(&words[i]), value, w1[i]);
    }
    const uint8_t* b2 = r2;
    const uint32_t* d2 = r2;
    for (uint32_t i = 0; i < size; ++i) bytes[i] = b2[i];
    for (uint32_t i = 0; i < n4; ++i) {
      const uint32_t value = dwords[i];
      if (value != d2[i]) test->DataCompareError(at(&dwords[i]), value, d2[i]);
    }
    const uint16_t* w3 = r3;
    const uint8_t* b3 = r3;
    for (uint32_t i = 0; i < n2; ++i) words[i] = w3[i];
    for (uint32_t i = 0; i < 2 * n2; ++i) {
      const uint8_t value = bytes[i];
      if (value != b3[i]) test->DataCompareError(at(&bytes[i]), value, b3[i]);
    }
  }
}

// I/O ports are 16 bits.
constexpr uint32_t kPortSpace = 0x10000;

// The three I/O passes over size ports from port on, up to the end of the
// port space.
void IoPasses(TVKCPUTest* test, uint32_t port, uint32_t size) {
  if (port >= kPortSpace) return;
  // With port 0xFFF0 and size 0x20, 0x10 ports remain and size becomes 0x10. The test above comes
  // before the subtraction, which would wrap around for a port beyond the space.
  size = std::min(size, kPortSpace - port);
  const BRandomData r1(size), r2(size), r3(size);
  const uint32_t n4 = size / 4;
  const uint32_t n2 = size / 2;
  while (!test->RequestStop()) {
    const uint8_t* b1 = r1;
    const uint16_t* w1 = r1;
    for (uint32_t i = 0; i < size; ++i) IoWriteBYTE(port + i, b1[i]);
    for (uint32_t i = 0; i < n2; ++i) {
      const uint16_t value = IoReadWORD(port + 2 * i);
      if (value != w1[i]) test->DataCompareError(port + 2 * i, value, w1[i]);
    }
    const uint32_t* d2 = r2;
    const uint8_t* b2 = r2;
    for (uint32_t i = 0; i < n4; ++i) IoWriteDWORD(port + 4 * i, d2[i]);
    for (uint32_t i = 0; i < 4 * n4; ++i) {
      const uint8_t value = IoReadBYTE(port + i);
      if (value != b2[i]) test->DataCompareError(port + i, value, b2[i]);
    }
    const uint16_t* w3 = r3;
    const uint32_t* d3 = r3;
    for (uint32_t i = 0; i < n2; ++i) IoWriteWORD(port + 2 * i, w3[i]);
    for (uint32_t i = 0; i < n4; ++i) {
      const uint32_t value = IoReadDWORD(port + 4 * i);
      if (value != d3[i]) test->DataCompareError(port + 4 * i, value, d3[i]);
    }
  }
}

// The compliance settings of the test.
SigTestParams SigParams(TVKTestBase* test) {
  static constexpr const char* kData[kSigBars] = {pBAR0Data, pBAR1Data, pBAR2Data,
                                                  pBAR3Data, pBAR4Data, pBAR5Data};
  static constexpr const char* kMask[kSigBars] = {pBAR0Mask, pBAR1Mask, pBAR2Mask,
                                                  pBAR3Mask, pBAR4Mask, pBAR5Mask};
  SigTestParams params;
  // One index serves both key tables and the result, so the table entries must stay in BAR order.
  for (int bar = 0; bar < kSigBars; ++bar) {
    params.barData[bar] = test->GetPropA(kData[bar]);
    params.barMask[bar] = test->GetPropA(kMask[bar]);
  }
  params.commandData = test->GetPropA(pCommandData);
  params.commandMask = test->GetPropA(pCommandMask);
  params.interruptPin = test->GetPropA(pInterruptPin);
  return params;
}

}  // namespace

// Tells whether the test runs on an address from its own settings, judged by the init function in
// its table row. range is written only when the answer is true.
bool UserTransfer(TVKTestBase* test, BAddress& range) {
  const STestFct* function = test->GetTestFct();
  if (!function || (function->init != sysmemread_init && function->init != card2sysmemuser_init)) {
    return false;
  }
  range = Transfer(test);
  return true;
}

void sysmemread_init(TVKTestBase* test) {
  Entering("sysmemread_init");
  TVKTestCard* card = FirstCard(test);
  card->MasterReadSetup(Transfer(test));
}

// The first card becomes master on the second card's address. For pMaster2Target the second card
// is then set up as target and the work ends; otherwise the roles are swapped and the second card
// becomes master on the first card's address. Cards in different systems are noted in the log, and
// the setup goes on.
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

// Passes -1 for a space or prefetch setting that is absent, where SpaceByText would fall back to
// memory. The table row goes along so that the CPU test can find its run function.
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

// Unlike card2sysmem_init, this allocates nothing: the card is pointed at the address and size
// from the test's settings.
void card2sysmemuser_init(TVKTestBase* test) {
  Entering("card2sysmemuser_init");
  TVKTestCard* card = FirstCard(test);
  card->MasterWRCSetup(Transfer(test));
}

void cpucard2sysmem_init(TVKTestBase* test) {
  Entering("cpucard2sysmem_init");
  TVKTestCard* card = FirstCard(test);
  // The processor and the card work on one buffer in this machine's memory, so a remote card is
  // refused before anything is allocated.
  if (!card->IsInternal()) {
    throw BErr(BErr::es_TESTERROR, "Cannot run this test with remote connection", 0);
  }
  const BAddress buffer = card->AllocateBuffer(static_cast<uint32_t>(test->GetPropA(pSize)));
  // The card gets the lower half and the CPU test the whole buffer, from which cpucard2sysmem_run
  // picks the upper half. With 4096 bytes the card works on 0 to 2047 and the processor on 2048 to
  // 4095.
  card->MasterWRCSetup(BAddress(buffer.Lo(), buffer.Hi(), buffer.Space(), buffer.Size() / 2));
  card->InsertObject(new TVKCPUTest(card, test->GetTestFct(), card->GetBuffer()));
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

// Works on the CPU test's parent, which has to be a card, and writes into that card's log instead
// of the test's. It makes one scan and returns without waiting for a stop.
void configscan_run(TVKThread* thread) {
  Entering("configscan_run");
  TESTLIB_ASSERT(thread->GetObjectType() == T_CPUTEST);
  TVKTestCard* card = static_cast<TVKTestCard*>(thread->GetParent());
  TESTLIB_ASSERT(card);
  const BString text = card->ConfigScan();
  std::ostream& log = card->Log().GetOStream();
  log << text;
  // A failed scan answers its error text alone: it ends its line too.
  if (text.Length() > 0 && text[text.Length() - 1] != '\n') log << '\n';
  log << std::flush;
}

void cpu2card_run(TVKThread* thread) {
  Entering("cpu2card_run");
  TVKCPUTest* test = CpuTest(thread);
  const BAddress& address = test->GetAddress();
  std::ostream& log = test->Log().GetOStream();
  log << "Entered Run Function" << std::endl;
  // Only memory and I/O space have views to test through.
  const BAddress::EAddressSpace space = address.Space();
  if (space != BAddress::as_MEM && space != BAddress::as_IO) {
    log << "Illegal address space" << std::endl;
    return;
  }
  uint8_t* bytes = address;
  if (!bytes) throw BErr(BErr::es_TESTERROR, "No address assigned", 0);
  if (space == BAddress::as_IO) {
    // For I/O space the pointer's value is the port number, which is passed on as a number and not
    // dereferenced.
    IoPasses(test, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes)), address.Size());
    return;
  }
  log << "Starting Test (cpu2card_run)" << std::endl;
  BErr::DbgPrint("DWORD pointer is %lx\n",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(bytes)));
  MemoryPasses(test, bytes, address.Size());
}

void cpucard2sysmem_run(TVKThread* thread) {
  TVKCPUTest* test = CpuTest(thread);
  const BAddress& address = test->GetAddress();
  std::ostream& log = test->Log().GetOStream();
  log << "Entered Run Function" << std::endl;
  Entering("cpucard2sysmem_run");
  // The processor's half starts on a 32-bit boundary at or after the middle,
  // so that none of its accesses reach into the card's half.
  const uint32_t half = address.Size() / 2;
  // Rounds up to a multiple of 4. For a size of 10, half is 5, start becomes 8, and 2 bytes are
  // left; for a size of 2, start is 4, past the end, and the size becomes 0 instead of wrapping
  // around.
  const uint32_t start = (half + 3) & ~uint32_t{3};
  const uint32_t size = address.Size() > start ? std::min(half, address.Size() - start) : 0;
  uint8_t* bytes = address;
  BErr::DbgPrint("Virtual BYTE ptr is %p\n", static_cast<void*>(bytes));
  if (!bytes) return;
  bytes += start;
  BErr::DbgPrint("New virtual BYTE ptr is %p\n", static_cast<void*>(bytes));
  log << "Starting Test (cpucard2sysmem_run)" << std::endl;
  MemoryPasses(test, bytes, size);
}

// The whole check runs during init, which is why its table row has no run function. The flush
// pushes the report out of the stream's buffer before the test goes on.
void cardtest_init(TVKTestBase* test) {
  Entering("cardtest_init");
  SigCardTest(*FirstCard(test), SigParams(test), test->Log().GetOStream());
  test->Log().GetOStream() << std::flush;
}

void posttest_init(TVKTestBase* test) {
  Entering("posttest_init");
  SigPostTest(*FirstCard(test), SigParams(test), test->Log().GetOStream());
  test->Log().GetOStream() << std::flush;
}

void wrklatencytest_init(TVKTestBase* test) {
  Entering("wrklatencytest_init");
  SigLatencyTest(*FirstCard(test), test->Log().GetOStream());
  test->Log().GetOStream() << std::flush;
}

void SIGInterrupttest_init(TVKTestBase* test) {
  Entering("SIGInterrupttest_init");
  SigInterruptTest(*FirstCard(test), SigParams(test), test->Log().GetOStream());
  test->Log().GetOStream() << std::flush;
}

void cpu2card_card2sysmem_init(TVKTestBase* test) {
  Entering("cpu2card_card2sysmem_init");
  // The buffer first: the window the processor tests then replaces it as
  // the card's buffer, while the master keeps its copy.
  card2sysmem_init(test);
  cpu2card_init(test);
}

// Just the processor side needs a loop here; the card's master was set up by card2sysmem_init
// beforehand.
void cpu2card_card2sysmem_run(TVKThread* thread) { cpu2card_run(thread); }
