// The test-function table and the time units of the tests' progress lines.
#include "validation/core/include/propdef.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/testlib.h"
#include "validation/core/include/tvktestbase.h"

// clang-format off
const BUnit TVKTimeUnits[] = {
    {"\xC2\xB5s", 1000}, {"ms", 1000}, {"s", 60}, {"min", 60}, {"h", 24}, {"d", 365},
    {"a", 100}, {"centuries", 10}, {"milleniums", 0}, {nullptr, 0},
};

// The row of null pointers ends every search and has to stay last. A row with a run function has a
// processor side: its init hands the row on, so that a CPU test can call the function from its
// thread. The other rows need no more than their init. Both two-card rows share peer2peer_init,
// which tells them apart by pMaster2Target. UserTransfer knows its rows by their init pointer, so
// a new row with sysmemread_init or card2sysmemuser_init counts as a test on a user-given address
// too.
const STestFct TVKTestBase::ms_testFcts[] = {
    {"System Memory Read", pSysMemRead, sysmemread_init, nullptr, nullptr, 1, 1,
     "Reads from main memory", 0x17},
    {"Peer-To-Peer Traffic", pPeer2Peer, peer2peer_init, nullptr, nullptr, 2, 2,
     "Two Testcards access eachother's memory or I/O space\r\n\t(Master-Target traffic in both directions)\r\n\tUse test cards on different buses to test PCI/PCI bridges\r\n\tData Path: Testcard #1 [<--> PCI/PCI-Bridge(s)] <--> Testcard #2\r\n\tTested Devices: PCI/PCI Bridges, Arbitration Units", 0x19},
    {"Master-To-Target Traffic", pMaster2Target, peer2peer_init, nullptr, nullptr, 2, 2,
     "One Testcard accesses another Testcard's memory or I/O space\r\n\t(Master-Target traffic in one direction)\r\n\tFirst card in list is master only, second is target only\r\n\tUse test cards on different buses to test bridges\r\n\tData Path: Testcard [--> PCI/PCI-Bridge(s)] --> Testcard memory\r\n\tTested Devices: PCI/PCI Bridges, Arbitration Units", 0x19},
    {"Busload Generator", pBusload, busload_init, nullptr, nullptr, 1, 1,
     "Testcard generating self-traffic to stress the bus with additional bus load (self-traffic)\r\nNOTE: disable ZQT for testcard for correct bandwidth results\r\n\tData Path: Testcard master --> Testcard target\r\n\tTested Devices: Arbitration Units, other PCI devices on same bus", 0x19},
    {"CPU to Testcard address space", pCpu2Card, cpu2card_init, cpu2card_run, nullptr, 1, 1,
     "Access Testcard's memory or I/O space via virtual mem from the CPU\r\n\tData Path: CPU --> Host/PCI-Bridge --> Testcard memory\r\n\tTested Devices: Host Bridge, Host memory controller", 0x09},
    {"Testcard to system memory", pCard2SysMem, card2sysmem_init, nullptr, nullptr, 1, 1,
     "Access System memory from the PCI Bus\r\n\tData Path: Testcard --> Host/PCI-Bridge --> Host Memory\r\n\tTested Devices: Host Bridge, Host memory controller, Arbitration Unit", 0x14},
    {"CPU+Testcard to system memory", pCpuCard2SysMem, cpucard2sysmem_init, cpucard2sysmem_run, nullptr, 1, 1,
     "Access system memory space via virtual memory (from CPU) and from PCI-Bus (Testcard acting as master)\r\n\tSame address range with interleaved addresses is used in order to stress cache controller.\r\n\tNOTE: This test can be run using internal control only.\r\n\tData Paths: CPU --> Host Memory\r\n\t            Testcard --> Host/PCI-Bridge --> Host Memory\r\n\tTested Devices: Host Bridge, Host memory controller, Arbitration Unit", 0x14},
    {"Protocol Checker", pProtocolCheck, protocolcheck_init, nullptr, nullptr, 1, 1,
     "Testcard used as observing device only\r\n\tProtocol Checking, Analyzer and Performance measures taken", 0},
    {"PCI Configuration scan", pConfigScan, configscan_init, configscan_run, nullptr, 1, 1,
     "Scan whole configuration space of bus\r\n\tTested Devices: All devices on same and subsequent busses\r\n\t\tconfiguration is scanned and properties reported", 0},
    {"Testcard to system memory - User Address", pCard2SysMemUser, card2sysmemuser_init, nullptr, nullptr, 1, 1,
     "Access (User-Defined) System memory from the PCI Bus\r\nCAUTION: May cause system to hang if OS is present!\r\n\tData Path: Testcard --> Host/PCI-Bridge --> Host Memory\r\n\tTested Devices: Host Bridge, Host memory controller, Arbitration Unit", 0x17},
    {"SIG Cardtest", pCardTest, cardtest_init, nullptr, nullptr, 1, 1,
     "SIG test of the configuration space of an add-on card ", 0x27},
    {"SIG Posttest", pPostTest, posttest_init, nullptr, nullptr, 1, 1, "SIG Posttest ", 0x40},
    {"MCT Test", pMCTTest, wrklatencytest_init, nullptr, nullptr, 1, 1, "Maximum Completion Time ", 0},
    {"SIG Interrupt routing test", pInterruptTest, SIGInterrupttest_init, nullptr, nullptr, 1, 1,
     "SIG Interrupt routing test ", 0x80},
    {"CPU to Testcard address space and Testcard to system memory", pCpu2Card_Card2SysMem, cpu2card_card2sysmem_init, cpu2card_card2sysmem_run, nullptr, 1, 1,
     "Access Testcard's memory or I/O space via virtual mem from the CPU\r\nand system memory from the PCI Bus\r\n\tData Path: CPU --> Host/PCI-Bridge --> Testcard memory\r\n\t      and: Testcard --> Host/PCI-Bridge --> Host Memory\r\n\tTested Devices: Host Bridge, Host memory controller", 0x1d},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, 0},
};
// clang-format on

const char* CPropDef::GetFuncDescFromShortName(const char* shortName) {
  // A null name is answered with null before the loop, so that no comparison gets a null pointer
  // and a caller may pass on a name it does not have.
  if (!shortName) return nullptr;
  // The loop stops on a null short name rather than on a count, so rows can be added or taken out
  // without a change here. A row without a short name in the middle would hide those after it.
  for (const STestFct* f = TVKTestBase::ms_testFcts; f->shortName; ++f) {
    // The comparison goes by text and not by pointer, so a name read from a settings file, such as
    // configscan, finds the row of pConfigScan. The first match wins, so a second row with the
    // same short name would not be found. What comes back is a string literal of the table: it
    // stays valid for the whole run and is not to be freed.
    if (BString::StrIEq(f->shortName, shortName)) return f->description;
  }
  // An unknown name gives null as well, so a caller cannot tell it from a null name and has to
  // check the result before printing it.
  return nullptr;
}
