// The simulated-cards file named by the environment variable CARDAPIX_SIM,
// read once when the library starts. One card a line, '#' starts a comment:
//   card port=USB number=0 type=T4475A speed=133000000 width=64 reset=8 serial=SIM0000001
//   offline speed=66000000 width=64
// A "card" line places a card on a port (port and type required; the other
// figures default to the offline card's); an "offline" line sets the figures
// the offline port opens with. Ports: RS232 PARALLEL FASTHIF PCI_CONF PCI_IO
// USB. A line that does not read is reported on standard error and skipped.
#pragma once

#include <string>

#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/src/sim.h"

namespace cardapix {

struct SimCard {
  bool offline = false;
  bool has_port = false;
  bool has_type = false;
  vx_porttype port = VX_PORT_USB;
  uint32_t number = 0;
  cardsim_figures figures;
};

// One line (not a comment) over the given base figures; false with the reason.
bool parse_sim_line(const std::string& line, const cardsim_figures& base, SimCard& card,
                    std::string& why);

// Places the file's cards into s; answers the lines it skipped, as text.
std::string load_sim_file(State& s, const std::string& name);
// At start-up: the file CARDAPIX_SIM names, if any; skipped lines go to stderr.
void load_sim_file_from_environment(State& s);

}  // namespace cardapix
