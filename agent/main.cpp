// fsiagent: serves the test cards of the machine it runs on. The card
// libraries find the cards; configuration space comes from the machine's
// own PCI topology, read-only.
#include <iostream>

#include "agent/agent.h"
#include "platform/pcidrv/sysfs.h"

int main(int argc, char** argv) {
  pcidrv::LinuxPciSource machine;
  fsiagent::AgentParts parts{&fsiagent::classic_library(),
                             &fsiagent::pcix_library(),
                             &machine,
                             &HostClock::Get(),
                             &std::cout,
                             &std::cin};
  fsiagent::Agent agent(parts);
  return agent.main(argc, argv);
}
