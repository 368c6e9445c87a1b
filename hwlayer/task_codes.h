// Task codes of the card connection's task switches, each named once. The
// numbers are the switches' own and travel unchanged from the command
// language through the session. Lists the command language offers by name
// are X-lists: X(name, number) once per task, so the enum and the language's
// value list are made from the same line.
#pragma once

#define VORN_TASK_ENUMERATOR(name, number) name = number,

// performance_ctr_control perftask: the session runs P_CTRRUN itself, the
// card connection the others.
#define VX_PERFCNTPROG_TASKS(X) \
  X(P_CTRRUN, 0)                \
  X(P_CTRSTOP, 1)               \
  X(P_CTRUPDATE, 2)             \
  X(P_CTRREAD, 3)               \
  X(P_CTRSTATUS, 4)             \
  X(P_CTRSELECT, 5)             \
  X(P_CTRMODE, 6)
enum vx_perfcntprogtype : int { VX_PERFCNTPROG_TASKS(VORN_TASK_ENUMERATOR) };

#define VX_CONFPROG_TASKS(X) \
  X(CONF_REGSET, 0)          \
  X(CONF_REGSETRW, 1)        \
  X(CONF_REGGET, 2)          \
  X(CONF_REGREAD, 3)         \
  X(CONF_MASKSET, 4)         \
  X(CONF_MASKGET, 5)         \
  X(CONF_PROG, 6)            \
  X(CONF_READ, 7)            \
  X(CONF_CHECKMATCH, 8)      \
  X(CONF_GETRESPECTBIOS, 9)  \
  X(CONF_SETRESPECTBIOS, 10)
enum vx_confprogtype : int { VX_CONFPROG_TASKS(VORN_TASK_ENUMERATOR) };

#define VX_DECPROG_TASKS(X) \
  X(DEC_PROPSET, 0)         \
  X(DEC_PROPGET, 1)         \
  X(DEC_INFO, 2)            \
  X(DEC_DECINFO, 3)         \
  X(DEC_PROPINFO_LIST, 4)   \
  X(DEC_PROPINFO_MINMAX, 5) \
  X(DEC_PROG, 6)            \
  X(DEC_PROGPU, 7)          \
  X(DEC_READ, 8)            \
  X(DEC_CHECKMATCH, 9)      \
  X(DEC_SPLITSET, 10)       \
  X(DEC_SPLITGET, 11)
enum vx_decprogtype : int { VX_DECPROG_TASKS(VORN_TASK_ENUMERATOR) };

#define VX_POWERUP_TASKS(X) \
  X(DLL_POWERUP_STORE, 0)   \
  X(DLL_POWERUP_DEFAULT, 1) \
  X(DLL_POWERUP_LA, 2)      \
  X(DLL_POWERUP_OBS, 3)     \
  X(DLL_POWERUP_WDX, 4)     \
  X(DLL_POWERUP_LOAD, 5)
enum vx_poweruptype : int { VX_POWERUP_TASKS(VORN_TASK_ENUMERATOR) };

// Exerciser units: requester-initiator (RI), completer-target (CT),
// completer-initiator (CI), requester-target (RT).
enum vx_exeprogtype : int {
  EXE_GEN_SET = 0,
  EXE_GEN_DEFAULT = 1,
  EXE_GEN_GET = 2,
  EXE_RUN = 3,
  EXE_CONTINUE = 4,
  EXE_STOP = 5,
  EXE_RESET = 6,
  EXE_BREAK = 7,
  EXE_PROG = 8,
  EXE_RI_GEN_SET = 9,
  EXE_RI_GEN_DEFAULT = 10,
  EXE_RI_GEN_GET = 11,
  EXE_RI_BLOCK_SET = 12,
  EXE_RI_BLOCK_DEFAULT = 13,
  EXE_RI_BLOCK_GET = 14,
  EXE_RI_BLOCK_COPY = 15,
  EXE_RI_BEH_SET = 16,
  EXE_RI_BEH_DEFAULT = 17,
  EXE_RI_BEH_GET = 18,
  EXE_RI_BEH_COPY = 19,
  EXE_CT_GEN_SET = 20,
  EXE_CT_GEN_DEFAULT = 21,
  EXE_CT_GEN_GET = 22,
  EXE_CT_BEH_SET = 23,
  EXE_CT_BEH_DEFAULT = 24,
  EXE_CT_BEH_GET = 25,
  EXE_CT_BEH_COPY = 26,
  EXE_CI_GEN_SET = 27,
  EXE_CI_GEN_DEFAULT = 28,
  EXE_CI_GEN_GET = 29,
  EXE_CI_BEH_SET = 30,
  EXE_CI_BEH_DEFAULT = 31,
  EXE_CI_BEH_GET = 32,
  EXE_CI_BEH_COPY = 33,
  EXE_RT_GEN_SET = 34,
  EXE_RT_GEN_DEFAULT = 35,
  EXE_RT_GEN_GET = 36,
  EXE_RT_BEH_SET = 37,
  EXE_RT_BEH_DEFAULT = 38,
  EXE_RT_BEH_GET = 39,
  EXE_RT_BEH_COPY = 40,
  EXE_BOARD_SET = 41,
  EXE_BOARD_GET = 42,
  // 43 is no task.
  EXE_BOARD_READ = 44,
  EXE_BOARD_PROG = 45,
};

enum vx_memprogtype : int {
  DM_READ = 0,
  DM_WRITE = 1,
  DM_FILL_ZERO = 2,
  DM_FILL_RANDOM = 3,  // seeded with the current time
  DM_FILL_COUNTER = 4,
  DM_FILL_WALK0 = 5,
  DM_FILL_WALK1 = 6,
};

enum vx_trigseqprogtype : int {
  TRIGSEQ_GEN_DEFAULT = 0,
  TRIGSEQ_GEN_GET = 1,
  TRIGSEQ_GEN_SET = 2,
  TRIGSEQ_DEFAULT = 3,
  TRIGSEQ_TRAN_DEFAULT = 4,
  TRIGSEQ_COND_GET = 5,
  TRIGSEQ_COND_SET = 6,
  TRIGSEQ_TRAN_GET = 7,
  TRIGSEQ_TRAN_SET = 8,
  TRIGSEQ_PROG = 9,
  TRIGSEQ_LINES_GET = 10,
  TRIGSEQ_LINES_SET = 11,
};

// Programming steps of the trigger sequencer and of a performance counter's
// sequencer.
enum vx_sequencerprogtype : int {
  SEQ_DEFAULT = 0,
  SEQ_TRAN_DEFAULT = 1,
  SEQ_TRAN_SET = 2,
  SEQ_COND_SET = 3,
  SEQ_PATTERN_PROG = 4,
  SEQ_GEN_SET = 5,
  SEQ_PROG = 6,
};

enum vx_reslocktype : int {
  LOCK_RESOURCE = 0,
  LOCK_RELEASE = 1,
  LOCK_RELEASE_ALL = 2,
  LOCK_QUERY = 3,
};

enum vx_triggermodetype : int {
  TRIGMODE_HEARTBEAT = 0,
  TRIGMODE_NO_HEARTBEAT = 1,
  TRIGMODE_HISTORY = 2,
  // Settings the card connection takes without programming anything.
  TRIGMODE_DIFFERENTIAL = 3,
  TRIGMODE_TRIGGER = 4,
};

// The protocol observer's tasks (ObserverControl takes them as int).
enum ObserverTask : int {
  OBS_MASK_SET = 0,
  OBS_MASK_GET = 1,
  OBS_READ = 2,
  OBS_FIRST_ERROR_GET = 3,
  OBS_ACCU_ERROR_GET = 4,
  OBS_STATUS_READ = 5,
  OBS_STATUS_CLEAR = 6,
  OBS_PROG = 7,
};
