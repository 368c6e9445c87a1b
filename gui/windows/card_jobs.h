// What a program's variant takes from the shared windows as it is: the progress jobs of the
// performance evaluation and the trace listers, and the waveform save's range dialog.
#pragma once

#include <span>

#include "gui/shell/variant.h"

std::span<const ProgressJob> CardWindowJobs();
// ShellVariant::saveRange.
int ChooseWaveformRange(int* choice, long* from, long* to, int noSelection, long lower, long upper);
