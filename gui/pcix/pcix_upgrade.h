// vornx's firmware update window: the parallel port's button stands for USB, the port numbers
// are those of the PCI-X cards and read with C prefixes, and USB 0 is chosen at first. The BIOS
// number is hexadecimal, as its hint says and as the PCI card selection gives it.
#pragma once

#include "gui/shell/upgrade_win.h"

const UpdatePorts& PcixUpdatePorts();
