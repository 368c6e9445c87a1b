// Value lists of the catalogue's choice parameters and enumerated results.
#pragma once

#include <span>

#include "cmdlang/value_list.h"

// Gives the catalogue tables the lists that turn a word typed for a choice parameter into the
// number the card function expects. Each list is a span, so its length travels with the pointer,
// but the span owns none of its entries: they must outlive whatever uses it. The extern is needed
// because a const at namespace scope would otherwise be private to each source file that includes
// this header.
extern const std::span<const ValueEntry> kVxAgen;
extern const std::span<const ValueEntry> kVxCardapi;
extern const std::span<const ValueEntry> kVxVersion;
// kVxVersion with the further spelling "serial" for the serial number.
extern const std::span<const ValueEntry> kVxVersionSerial;
extern const std::span<const ValueEntry> kVxPatt;
extern const std::span<const ValueEntry> kVxAddrspace;
extern const std::span<const ValueEntry> kVxReslock;
extern const std::span<const ValueEntry> kVxRigen;
extern const std::span<const ValueEntry> kVxRiblk;
extern const std::span<const ValueEntry> kVxRibeh;
extern const std::span<const ValueEntry> kVxCtgen;
extern const std::span<const ValueEntry> kVxCtbeh;
extern const std::span<const ValueEntry> kVxCtsplit;
extern const std::span<const ValueEntry> kVxTrace;
extern const std::span<const ValueEntry> kVxFw;
extern const std::span<const ValueEntry> kVxTriggen;
extern const std::span<const ValueEntry> kVxTrigtran;
extern const std::span<const ValueEntry> kVxTrigcond;
extern const std::span<const ValueEntry> kVxSig;
extern const std::span<const ValueEntry> kVxObsrule;
extern const std::span<const ValueEntry> kVxPort;
extern const std::span<const ValueEntry> kVxPerfgen;
extern const std::span<const ValueEntry> kVxPerftran;
extern const std::span<const ValueEntry> kVxPerfcond;
extern const std::span<const ValueEntry> kVxPattterm;
extern const std::span<const ValueEntry> kVxDec;
extern const std::span<const ValueEntry> kVxDecp;
extern const std::span<const ValueEntry> kVxEgen;
extern const std::span<const ValueEntry> kVxCigen;
extern const std::span<const ValueEntry> kVxCibeh;
extern const std::span<const ValueEntry> kVxRtgen;
extern const std::span<const ValueEntry> kVxRtbeh;
extern const std::span<const ValueEntry> kVxBoard;
extern const std::span<const ValueEntry> kVxSelftst;
extern const std::span<const ValueEntry> kVxStat;
extern const std::span<const ValueEntry> kZqtGen;
extern const std::span<const ValueEntry> kZqtReport;
// Shared by the permutation set and get commands of the CI, RI, CT and RT parts, so a changed
// entry reaches eight commands at once.
extern const std::span<const ValueEntry> kZqtBehperm;
extern const std::span<const ValueEntry> kZqtBehres;    // the RT, CI and CT parts' results
extern const std::span<const ValueEntry> kZqtRiBehres;  // the requester initiator's
extern const std::span<const ValueEntry> kZqtRiblkperm;
// Feeds the blkprop choice of the three block list commands. The block's permutation commands take
// kZqtRiblkperm instead; both have the same type, so the compiler does not notice a swap.
extern const std::span<const ValueEntry> kZqtRiblk;
extern const std::span<const ValueEntry> kZqtRiblkres;
extern const std::span<const ValueEntry> kZqtRiblkgap;
