// Base types of the card function library: result codes, ports, hardware
// types, version records, status items and the port-scan record.
#pragma once

#include <cstdint>

// Result of every card operation: 0 success, anything else an error whose
// text VornXErrorStringGet gives. 39 is reserved for callers' free-text
// errors and is never returned by the library.
enum vx_errtype : int {
  VX_OK = 0,
  // Codes that the permutation library returns through our numbering.
  VX_ERR_ADB_LIMIT = 1,
  VX_ERR_SESSION_LOST = 2,  // 2, 41, 42: callers reopen; only fault injection
  VX_ERR_OPEN_REFUSED = 11,
  VX_ERR_OPEN_CORE = 15,
  VX_ERR_RESOURCE_LOCKED = 17,
  VX_ERR_NO_TEXT_OUTPUT = 23,
  VX_ERR_GAP_INDEX = 25,
  VX_ERR_PARAM_NOT_FOUND = 27,
  VX_ERR_LIST_SYNTAX = 28,
  VX_ERR_PERM_BELOW_ZERO = 30,
  VX_ERR_PERM_TOO_MANY = 31,
  VX_ERR_REPORT_FILE = 36,
  VX_ERR_NO_MEMORY = 38,
  VX_ERR_FREE_TEXT = 39,
  VX_ERR_SESSION_LOST_2 = 41,
  VX_ERR_SESSION_LOST_3 = 42,
  VX_ERR_NO_FURTHER_CARD = 52,
  VX_ERR_NO_OUTPUT_POINTER = 73,
  VX_ERR_NO_CONTEXT = 76,
  VX_ERR_TOO_MANY_VALUES = 77,
  VX_ERR_MIXED_IO = 78,
  // The simulator's own codes.
  VX_ERR_INVALID_HANDLE = 100,
  VX_ERR_NO_CARD = 101,  // nothing answers on that port
  VX_ERR_NULL_POINTER = 102,
  VX_ERR_RANGE = 103,  // value outside the descriptor's limits
  VX_ERR_UNKNOWN_GROUP = 104,
  VX_ERR_BAD_ARGUMENT = 105,  // unknown item, kind, mode or line
  VX_ERR_NOT_PRESENT = 106,   // the board lacks that unit
  VX_ERR_FILE = 107,
  VX_ERR_NAME_NOT_FOUND = 108,
  VX_ERR_BUFFER_TOO_SMALL = 109,
  VX_ERR_CAPABILITY = 110,
  VX_ERR_NOT_CONNECTED = 111,
  VX_ERR_CANCELLED = 112,            // the caller's progress callback asked to stop
  VX_ERR_IMAGE_FILE = 113,           // a firmware image file cannot be read
  VX_ERR_IMAGE_SET = 114,            // a firmware image of another board's set
  VX_ERR_RESOURCE_OWN_LOCK = 10005,  // already locked by this caller
};

enum vx_porttype : int {
  VX_PORT_RS232 = 0,
  VX_PORT_PARALLEL = 1,
  VX_PORT_FASTHIF = 2,
  VX_PORT_PCI_CONF = 3,
  VX_PORT_PCI_IO = 4,
  VX_PORT_USB = 5,
  VX_PORT_OFFLINE = 6,
  VX_PORT_PRODUCTION = 7,
  VX_PORT_COUNT = 8,
  VX_PORT_CURRENT = 9,
  VX_PORT_UNKNOWN = 255,
};

// Types 0-5 carry the Quandrel logic, 6-9 the Orvel logic.
enum vx_hwtype : int {
  VX_HW_T4475A = 0,
  VX_HW_T4475A_DEEP = 1,
  VX_HW_T4466A = 2,
  VX_HW_T4475B = 3,
  VX_HW_T4475B_DEEP = 4,
  VX_HW_T4466B = 5,
  VX_HW_T4481A = 6,
  VX_HW_T4467A = 7,
  VX_HW_T4481B = 8,
  VX_HW_T4467B = 9,
  VX_HW_NONE = 255,
};

// Board series: the A and B revisions of the family.
enum vx_hwseriestype : int {
  VX_HWSERIES_A = 0,
  VX_HWSERIES_B = 1,
  VX_HWSERIES_UNKNOWN = 255,
};

// Columns of the hardware layer's board table.
enum vx_hwmetainfotype : int {
  VX_HW_PRODUCT_STRING = 0,
  VX_HW_NODEEP_PRODUCT_STRING = 1,
  VX_HW_ENHANCED_PRODUCT_STRING = 2,
  VX_HW_SUPPORT_FLAG = 3,
  VX_HW_OPTIONS_FLAG = 4,
  VX_HW_TOOLTIP = 5,
};

// Questions about the board.
enum vx_metainfotype : int {
  VX_HW_HAS_QUANDREL = 0,
  VX_HW_IS_7731_SERIES = 1,
  VX_HW_HAS_DEEP = 2,
  VX_HW_IS_COMPACT = 3,
  VX_HW_IS_7731_DEEP = 4,
  VX_HW_GIVE_REAL_HW = 5,
  VX_HW_GIVE_SERIES = 6,
  VX_HW_SUPPORTS_ANALYZER = 7,
  VX_HW_SUPPORTS_EXERCISER = 8,
  VX_HW_SUPPORTS_PERFORMANCE = 9,
  VX_HW_SUPPORTS_WDX = 10,
  VX_HW_SUPPORTS_ZQT = 11,
  VX_HW_ENHANCED_DESCR = 12,
};

// Bits of the board table's hardware-support mask.
enum vx_hwsupporttype : int {
  VX_HW_SUPP_ANALYZER = 0,
  VX_HW_SUPP_EXERCISER = 1,
  VX_HW_SUPP_PERFORMANCE = 2,
  VX_HW_SUPP_WDX = 3,
  VX_HW_SUPP_ZQT = 4,
  VX_HW_SUPP_HAS_QUANDREL = 5,
};

// Four-byte version record: major, minor, third, fourth.
struct vx_vertype {
  unsigned char major;
  unsigned char minor;
  unsigned char third;
  unsigned char fourth;
};

// The handle value callers use for "no card"; never handed out. Other
// callers use 128 and 32 the same way; those are never handed out either.
constexpr int VX_NO_HANDLE = 256;

// Flags the library takes as numbers.
constexpr uint32_t VX_FALSE = 0;
constexpr uint32_t VX_TRUE = 1;
constexpr uint32_t VX_NO = 0;
constexpr uint32_t VX_YES = 1;

enum vx_versiontype : int {
  VX_VERSION_PRODUCT = 0,
  VX_VERSION_SERIALNO = 1,  // at most 20 characters
  VX_VERSION_BOARDID = 2,
  VX_VERSION_XILINX = 3,
  VX_VERSION_FIRMWARE = 4,
  VX_VERSION_CORE = 5,
  VX_VERSION_ALTERA = 6,
  VX_VERSION_CARDAPI = 7,
  VX_VERSION_QUANDREL = 8,  // exerciser logic version, hex text; Quandrel boards
  VX_VERSION_PELM = 9,
  VX_VERSION_FIRMWARE_DATE = 10,
  VX_VERSION_ORVEL = 11,  // Orvel boards only
  VX_VERSION_TIBO = 12,
};

// Status items of VornXStatusRead / VornXStatusClear.
enum vx_statustype : int {
  VX_STAT_CMP_FAIL = 0,  // 1-17: details of the last compare failure
  VX_STAT_ERR_PERR = 18,
  VX_STAT_ERR_SERR = 19,
  VX_STAT_ERR_WRPAR = 20,
  VX_STAT_ERR_WRPAR64 = 21,
  VX_STAT_INTA = 22,
  VX_STAT_INTB = 23,
  VX_STAT_INTC = 24,
  VX_STAT_INTD = 25,
  VX_STAT_OBS_ERR = 26,
  VX_STAT_TRC_RUNNING = 27,
  VX_STAT_TRC_TRIGGER = 28,
  VX_STAT_TRC_MEMFULL = 29,
  VX_STAT_TRC_TRIGPOS = 30,
  VX_STAT_TRC_LINES = 31,
  VX_STAT_PCIXPOWER = 32,
  VX_STAT_PCIXMODE = 33,
  VX_STAT_PCIRESET = 34,
  VX_STAT_RESETCODE = 35,  // bit 3 set: 4-word trace lines; clear: mode 2
  VX_STAT_LASTRESET = 36,
  VX_STAT_BUSSPEED = 37,  // Hz
  VX_STAT_PLLSPEED = 38,  // Hz
  VX_STAT_BUSWIDTH = 39,  // bits
  VX_STAT_PIGGYBACKID = 40,
  VX_STAT_TRIGIO = 41,
  VX_STAT_INVISIBLE = 42,
  VX_STAT_USRSETT = 43,
  VX_STAT_STDRECOVR = 44,
  VX_STAT_IABORT = 45,
  VX_STAT_TABORT = 46,
  VX_STAT_TEST = 47,  // exerciser state bits VX_STAT_TEST_*
  VX_STAT_CFGSTAT = 48,
  VX_STAT_CLK = 49,
  VX_STAT_SPLITFAIL = 50,
  VX_STAT_DIAG_ASICTEMP = 51,
  VX_STAT_DIAG_LM87TEMP = 52,
  VX_STAT_DIAG_V5 = 53,  // 53-59 millivolts
  VX_STAT_DIAG_V12 = 54,
  VX_STAT_DIAG_VIO = 55,
  VX_STAT_DIAG_VCC = 56,
  VX_STAT_DIAG_VCORE = 57,
  VX_STAT_DIAG_VCCP2 = 58,
  VX_STAT_DIAG_VBOARD = 59,
  VX_STAT_DIAG_STATUS = 60,
  VX_STAT_DIAG_FANSPEED = 61,
  VX_STAT_COUNT = 62,
  VX_STAT_CLEAR_ALL_CMP = 128,  // accepted by StatusClear, no effect
};

constexpr uint32_t VX_STAT_TEST_STOPPED = 0x1;
constexpr uint32_t VX_STAT_TEST_WAITING = 0x2;
constexpr uint32_t VX_STAT_TEST_RUNNING = 0x4;
constexpr uint32_t VX_STAT_TEST_DONE = 0x20;

constexpr uint32_t VX_CAPABILITY_NONE = 0;
constexpr uint32_t VX_CAPABILITY_PERFORMANCE = 0x1000;
constexpr uint32_t VX_CAPABILITY_OBSERVER = 0x2000;
constexpr uint32_t VX_CAPABILITY_CARDAPI = 0x10000;
constexpr uint32_t VX_CAPABILITY_ANALYZER = 0x20000;
constexpr uint32_t VX_CAPABILITY_EXERCISER = 0x40000;
constexpr uint32_t VX_CAPABILITY_64_BIT = 0x100000;

constexpr int VX_CLOSE_RESERVED = 1;

// One card found by a port scan or a quick ping. The text fields always end
// with a zero; serial reads "INVALID" when it was not read.
struct vx_device_data {
  const char* model;  // model name, library-owned
  char serial[21];
  char portname[27];
  vx_porttype port;
  uint32_t portnum;
  const char* model2;  // model name again
  uint32_t hwcode;     // vx_hwtype
  uint32_t family;
};
