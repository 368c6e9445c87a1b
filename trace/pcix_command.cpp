/*
 * Sorts PCI-X commands into DWORD, burst or neither, and turns a termination back into the
 * analyzer's code, one lower: P_TERM_RETRY (6) gives 5.
 */
#include "trace/pcix_command.h"

int pcix_command_kind(int command) {
  switch (command) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 10:
    case 11:
      return PCIX_KIND_DWORD;
    case 7:
    case 8:
    case 9:
    case 12:
    case 14:
    case 15:
      return PCIX_KIND_BURST;
    default:
      return PCIX_KIND_OTHER;
  }
}

int pcix_observer_term(p_term_type termination) {
  return termination >= P_TERM_M_ABORT && termination <= P_TERM_M_COMPL ? termination - 1 : 0;
}
