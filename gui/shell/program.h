// The run of a GUI program, from its command line to its exit code.
#pragma once

#include "gui/shell/options.h"
#include "gui/shell/variant.h"

// The whole program: options (the usage text and 1 for a wrong one), the toolkit with the
// program's layouts, then RunProgram.
int ProgramMain(int argc, char** argv, const ShellVariant& variant);

// With the toolkit running: the frame, the start-up check, the main window and the event loop
// until the main window has closed, then the frame's end. 0; 1 when the start-up check failed
// in batch mode.
int RunProgram(const ShellVariant& variant, const ShellOptions& options);
