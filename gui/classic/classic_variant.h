// vorn2, the GUI program for classic PCI cards, as the shared shell sees it.
#pragma once

#include "gui/shell/variant.h"

// The release vorn2 expects of the interpreter.
constexpr const char* kClassicRelease = "R6.02.03";

const ShellVariant& ClassicVariant();
