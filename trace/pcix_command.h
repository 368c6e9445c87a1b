// How PCI-X transactions end and what kind of command they carry, as the
// performance analysis classifies them.
#pragma once

// The analyzer's termination code plus one; 0 when the code is unknown.
enum p_term_type : int {
  P_TERM_INVALID = 0,
  P_TERM_NONE = 1,
  P_TERM_M_ABORT = 2,
  P_TERM_SPLIT_RESP = 3,
  P_TERM_T_ABORT = 4,
  P_TERM_DISC_SDP = 5,
  P_TERM_RETRY = 6,
  P_TERM_DISC_ADB = 7,
  P_TERM_M_COMPL = 8,
};

// The only command that completes a request instead of starting or
// continuing one.
inline constexpr int PCIX_CMD_SPLIT_COMPLETION = 12;

inline constexpr int PCIX_KIND_DWORD = 0;
inline constexpr int PCIX_KIND_BURST = 1;
inline constexpr int PCIX_KIND_OTHER = 2;

// Kind of a 4-bit C/BE# command: DWORD, burst or neither.
int pcix_command_kind(int command);

// The analyzer's own termination code (1 to 7) of a termination; 0 for no or
// an unknown termination.
int pcix_observer_term(p_term_type termination);
