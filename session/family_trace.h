// The trace library of the card family a session layer is built for:
// sesslibx runs over the PCI-X analyzer, sesslibp (built with
// VORN_CLASSIC_FAMILY) over the classic one. Both offer the analyzer under
// the same name and with the calls the session makes.
#pragma once

#ifdef VORN_CLASSIC_FAMILY
#include "trace/pci/logic_analyzer.h"
#else
#include "trace/logic_analyzer.h"
#endif
