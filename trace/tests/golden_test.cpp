// Whole listings and inverse-assembler dumps of small traces against golden
// files: the exact-text tests elsewhere check a few rows, these see every
// change of output as a diff.
#include "trace/tests/golden.h"

#include <sstream>

#include "trace/invasm.h"
#include "trace/lister_rows.h"
#include "trace/tests/invasm_fixture.h"
#include "trace/tests/trace_fixture.h"

namespace {

std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two rounds of the simulated PCI-X bus: every kind of transaction, burst,
// split completion, gap and termination the card's bus shows.
class GoldenPcix : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    card_trace(400, kTrigger);
    take();
  }
  static constexpr uint32_t kTrigger = 100;
};

TEST_F(GoldenPcix, BusCycleListing) {
  EXPECT_GOLDEN("pcix_bus_cycles.txt", golden::Joined(bus_cycles(kTrigger, 100)));
}

TEST_F(GoldenPcix, TransactionListing) {
  EXPECT_GOLDEN("pcix_transactions.txt", golden::Joined(transactions(kTrigger, 100)));
}

// A conventional PCI trace through the inverse assembler: a memory read and
// a two-phase memory write, then TRDY# on an idle line, which breaks a rule.
class GoldenPci : public TraceTest {
 protected:
  std::string pci_trace() {
    TraceLine idle = TraceLine::idle();
    for (vx_sigtype s : {VX_SIG_REQ, VX_SIG_GNT, VX_SIG_LOCK, VX_SIG_SERR, VX_SIG_PERR})
      idle.set(s, 1);
    std::vector<TraceLine> t(40, idle);
    t[10].set(VX_SIG_FRAME, 0).set(VX_SIG_bstate, 3).set(VX_SIG_CBE3_0, 6).set(VX_SIG_AD32, 0x1000);
    t[11].set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_bstate, 7);
    t[12].set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_TRDY, 0).set(VX_SIG_bstate, 8);
    t[12].set(VX_SIG_AD32, 0xCAFE);
    t[16].set(VX_SIG_FRAME, 0).set(VX_SIG_bstate, 3).set(VX_SIG_CBE3_0, 7).set(VX_SIG_AD32, 0x2000);
    t[17].set(VX_SIG_FRAME, 0).set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_TRDY, 0);
    t[17].set(VX_SIG_bstate, 8).set(VX_SIG_AD32, 0x11112222);
    t[18].set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_TRDY, 0).set(VX_SIG_bstate, 8);
    t[18].set(VX_SIG_AD32, 0x33334444);
    t[25].set(VX_SIG_TRDY, 0);
    return wfm(t, 5);
  }
  std::string listing(int type) {
    std::vector<char*> rows(36, nullptr);
    const char* e = analyzer().read_lister(type, 0, 36, rows.data(), nullptr);
    EXPECT_EQ(e, nullptr) << e;
    return golden::Joined(texts(rows));
  }
};

TEST_F(GoldenPci, BusCycleListing) {
  take(pci_trace());
  EXPECT_GOLDEN("pci_bus_cycles.txt", listing(kBusCycleLister));
}

TEST_F(GoldenPci, TransactionListing) {
  take(pci_trace());
  EXPECT_GOLDEN("pci_transactions.txt", listing(kTransactionLister));
}

// The row and state dumps of the inverse assembler over a read, a write
// with a wait and a target retry.
TEST(GoldenInvasm, RowAndStateDumps) {
  const std::filesystem::path dir = ::testing::TempDir() + "golden_invasm";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  InvasmOptions o = Disassembly::quiet();
  o.flags = 0x30;
  o.dump_dir = dir;
  Disassembly d(
      {PciLine("", kIdle), PciLine("", kIdle), PciLine("F", kAddr, 6, 0x1000),
       PciLine("ID", kWait, 0), PciLine("IDT", kData, 0, 0x41422325), PciLine("", kIdle),
       PciLine("F", kAddr, 7, 0x2000), PciLine("FI", kDecode, 0), PciLine("FID", kWait, 0, 0x55),
       PciLine("IDT", kData, 0, 0x55), PciLine("", kIdle), PciLine("F", kAddr, 7, 0x3000),
       PciLine("IDS", kData, 0), PciLine("", kIdle), PciLine("", kIdle), PciLine("", kIdle)},
      o, 2);
  EXPECT_GOLDEN("invasm_rows.inv", FileText(dir / "daten.inv"));
  EXPECT_GOLDEN("invasm_states.tab", FileText(dir / "daten.tab"));
  std::filesystem::remove_all(dir);
}

}  // namespace
