// vornx, the GUI program for PCI-X cards, as the shared shell sees it.
#pragma once

#include "gui/shell/variant.h"

// The program's version, and the card function library's it expects: 3.0.0.6 both.
const ShellVariant& PcixVariant();
