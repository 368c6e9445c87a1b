// Test API of the simulated classic permutation library: call log, fault
// injection and the contexts. Not for production callers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/permlibp/permlibp.h"

// No contexts, no log, no faults.
void permsim_reset();
// Call log: one line per call, "Name(arg, ...)", texts quoted.
void permsim_log_enable(bool on);
std::vector<std::string> permsim_log();
// The next call of the named function (or every call) fails with code.
void permsim_fault(const std::string& function, b_errtype code, bool always = false);
// Whether the handle has a context.
bool permsim_has_context(int handle);
// The variation lists of a context's group ("master", "target"): id to text.
std::map<uint32_t, std::string> permsim_variations(int handle, const std::string& group);
