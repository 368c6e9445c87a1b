// Test API of the simulated agent that the default mailbox provider of
// fsiclass.h reaches: one agent for every card, answering at once. Not for
// production callers.
#pragma once

#include <cstdint>
#include <vector>

// Back to the start: agent present, the figures below, no scripts, no log.
void fsisim_reset();
// Without agent the mailbox stays silent: no handshake, no replies.
void fsisim_present(bool present);
// The location the agent answers for a card handle (default 0x0218: bus 2
// device 3 function 0).
void fsisim_location(int handle, uint16_t packed);
// Default 0x5A17.
void fsisim_system_id(uint32_t id);
// Physical address of the buffers the agent hands out; 0: allocation fails.
void fsisim_buffer_base(uint64_t physical);
// The answers of the next requests of a command (protocol code), in order;
// afterwards the defaults: start 1, status 1, stop 0.
void fsisim_script(uint32_t code, const std::vector<uint16_t>& answers);
// The command words the agent received, in order.
std::vector<uint32_t> fsisim_commands();
