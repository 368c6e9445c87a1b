// The simulated-cards file named by the environment variable CARDAPIA_SIM,
// read when the library first starts, so that a person can run a program
// "online" without a card. One card a line, '#' starts a comment:
//   card port=RS232 number=1 type=T4472B speed=33333333 width=64 serial=SIMC000002
// port and type are needed; the other figures default to the model's
// (cpci= the hot swap mode, geo= the slot of a CompactPCI model). Ports:
// RS232 PARALLEL FASTHIF PCI PCI_IO; numbers decimal or 0x hex. A line that
// does not read is reported on standard error and skipped. cardasim_reset
// (tests) goes back to a library without the file's cards.
#pragma once

#include <string>

#include "platform/cardapia/src/sim.h"

namespace cardapia {

// Places the cards of the file on their ports; answers the skipped lines
// as text.
std::string place_file_cards(State& s, const std::string& name);
// The file CARDAPIA_SIM names, if any; skipped lines go to standard error.
void place_environment_cards(State& s);

}  // namespace cardapia
