/*
 * Holds the constant port table of the firmware update window and hands it out by reference. Each
 * row joins a button to its port name, prompt, number base, range and refusal text; the BIOS row
 * has -1 as its upper limit, and its text names no maximum.
 */
#include "gui/pcix/pcix_upgrade.h"

namespace {

// clang-format off
constexpr UpdatePorts kPorts = {
    {{"RButRS232",    "RS232", "COM: ",     0,  1, 32,  "Invalid Portnumber.\nValid COM values are between 1 and 32"},
     {"RButParallel", "USB",   "USB: ",     0,  0, 255, "Invalid Portnumber.\nValid USB values are 0-127 for T4481 and 128-255 for T4475"},
     {"RButFHIF",     "FHIF",  "Card No: ", 0,  0, 4,   "Invalid Portnumber.\nValid card numbers are between 0 and 4"},
     {"RButPCI",      "PCI",   "Bios No: ", 16, 0, -1,  "Invalid Bios No.\nValid values start from 0\\h"}},
    1, 0,
    "Set USB portnum to 0 (up to 127) for T4481\nand to 128 (up to 255) for T4475 cards"};
// clang-format on

}  // namespace

const UpdatePorts& PcixUpdatePorts() { return kPorts; }
