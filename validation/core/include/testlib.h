// The built-in test functions: init routines that tell a test's cards what to
// do in the test (called once per run by the test's preparation), and the run
// routine of the configuration scan's processor side.
#pragma once

#include "platform/servkit/baddress.h"

class TVKTestBase;
class TVKThread;

// The range the test's first card moves as master from the test's own
// "address" and "size"; false for a function that takes no such range.
bool UserTransfer(TVKTestBase* test, BAddress& range);

void sysmemread_init(TVKTestBase* test);
// peer2peer and master2target.
void peer2peer_init(TVKTestBase* test);
void busload_init(TVKTestBase* test);
void cpu2card_init(TVKTestBase* test);
void card2sysmem_init(TVKTestBase* test);
void card2sysmemuser_init(TVKTestBase* test);
void cpucard2sysmem_init(TVKTestBase* test);
void protocolcheck_init(TVKTestBase* test);
void configscan_init(TVKTestBase* test);
// The card's configuration-scan text into the card's log.
void configscan_run(TVKThread* thread);
// The data-pattern passes of a CPU test over its address (memory or I/O
// space) until a stop is requested.
void cpu2card_run(TVKThread* thread);
// The same over the second half of the CPU test's buffer; the card works on
// the first half.
void cpucard2sysmem_run(TVKThread* thread);
// The compliance tests of the first card (sigkit), with the test's settings.
void cardtest_init(TVKTestBase* test);
void posttest_init(TVKTestBase* test);
void wrklatencytest_init(TVKTestBase* test);
void SIGInterrupttest_init(TVKTestBase* test);
// The card's system-memory test and the processor's test of the card's
// window at once; the run routine is cpu2card_run's.
void cpu2card_card2sysmem_init(TVKTestBase* test);
void cpu2card_card2sysmem_run(TVKThread* thread);
