// What the card families do differently in the hardware layer. One set of
// hwlayer sources serves both families; each build links the family's own
// definitions of these and its board table rows (boardtable.h): hwlayx the
// PCI-X family (family_pcix.cpp), hwlayp the classic one (classic/).
#pragma once

class Hwclass;

// The third (flags) and fourth (mode) figures of Hwclass::TrcTriggerInfo as
// the family reports them. In: for a live trace the running and trigger
// bits and the mode word given to Hwclass::set_pmode; for a waveform file
// the header's trigger bit and mode word. Either pointer may be null.
void family_trace_figures(Hwclass& card, bool from_file, int* flags, int* mode);
