// Parameter descriptors of the card function library: parameter groups,
// one descriptor per parameter, value-name lists, and the functions that
// hand them out, search and convert them. Every descriptor the library hands
// out is library-owned, read-only and valid for the whole process; the
// descriptors of one group form one contiguous array in parameter order.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

// One value name: an array of these ends with a null name.
struct vx_param_stringlisttype {
  const char* name;
  uint32_t value;
};

// One parameter group.
struct vx_generic_infotype {
  const char* name;
  uint32_t size;          // depth: lines of a memory, bytes of the data
                          // memory, trace lines, number of decoders
  uint32_t count;         // number of parameter descriptors in the group
  uint32_t bytesperline;  // trace labels group: bytes of one trace line
  uint32_t addrmask;      // data memory: address alignment mask
};

// One parameter.
struct vx_param_infotype {
  const char* longname;    // long name; trace label / signal name; rule name
  const char* shortname;   // short name, table column title; rule description
  const char* definename;  // card-settings key of the parameter
  uint32_t min;
  uint32_t max;
  uint32_t defaultval;                        // default; trace labels and signals: width in bits
  const char* defaultname;                    // name of the default value, or null
  uint32_t flags;                             // VX_PARAMFLAG_* / signal mask / observer-rule bits
  uint32_t propid;                            // id passed to the Set/Get calls; labels: VX_SIG code
  const vx_param_stringlisttype* valuenames;  // null-name ended, or null
  uint32_t groupbits;                         // bit i = behaviour group i; decoders: property
                                              // group; trace labels: bit position; rules: bit
  uint32_t further;                           // free for the table's owner
};

// Flags of a parameter descriptor.
constexpr uint32_t VX_PARAMFLAG_VARIABLE = 0x800;  // permutations may vary it
// The property holds a text (pattern language); defaultname is its default.
constexpr uint32_t VX_PARAMFLAG_TEXT = 0x1000;
// Trace signals (group VX_PARAM_TRACE_SIGNALS).
constexpr uint32_t VX_SIGFLAG_BUS = 0x1;
constexpr uint32_t VX_SIGFLAG_STORAGE = 0x2;
constexpr uint32_t VX_SIGFLAG_CONDSTART = 0x4;
constexpr uint32_t VX_SIGFLAG_OBSERVER = 0x8;
constexpr uint32_t VX_SIGFLAG_ERROR = 0x10;
// Observer rules (group VX_PARAM_OBSRULES).
constexpr uint32_t VX_RULEFLAG_QUANDREL = 0x1;
constexpr uint32_t VX_RULEFLAG_MODE1 = 0x2;
constexpr uint32_t VX_RULEFLAG_MODE2 = 0x4;

enum vx_paramtype : int {
  VX_PARAM_EGEN = 1,
  VX_PARAM_BOARD = 2,
  VX_PARAM_RIGEN = 3,
  VX_PARAM_CTGEN = 4,
  VX_PARAM_CIGEN = 5,
  VX_PARAM_RTGEN = 6,
  VX_PARAM_RIBLK = 7,
  VX_PARAM_CTBEH = 8,
  VX_PARAM_RIBEH = 10,
  VX_PARAM_CIBEH = 11,
  VX_PARAM_RTBEH = 12,
  VX_PARAM_DECODERS = 13,       // entries' groupbits = VX_PARAM_DECPROP
  VX_PARAM_DECODER_COUNT = 14,  // size = number of decoders
  VX_PARAM_DECPROP = 15,        // properties of a decoder (VX_DECP_*), a line per decoder
  VX_PARAM_CONFREG = 16,        // configuration registers, a line per 32-bit register
  VX_PARAM_CTSPLIT = 17,        // split conditions of the completer target
  VX_PARAM_DATA_MEM = 18,
  VX_PARAM_TRACE = 20,          // trace labels, see vx_trace.h
  VX_PARAM_TRACE_SIGNALS = 21,  // signals of the pattern editors
  VX_PARAM_OBSRULES = 28,       // also the observer masks: line 0, property = rule
  VX_PARAM_PATTERNS = 30,       // pattern terms (texts)
  VX_PARAM_TRIGGEN = 31,        // trigger sequencer generics
  VX_PARAM_TRIGTRAN = 32,       // trigger sequencer transitions, a line per sequencer line
  VX_PARAM_TRIGCOND = 33,       // trigger sequencer conditions (texts)
  VX_PARAM_PERFGEN = 34,        // performance sequencer generics, a line per measure
  VX_PARAM_PERFTRAN = 35,       // performance transitions: line = measure x VX_PERF_LINES + line
  VX_PARAM_PERFCOND = 36,       // performance conditions (texts), lines as transitions
  VX_PARAM_TRACEPROG = 37,      // trace memory programming (VX_TRACE_*)
};

// Search modes of VornXParamInfoGet / VornXParamSearch.
constexpr uint32_t VX_INDEX_SEARCH = 1;
constexpr uint32_t VX_ID_SEARCH = 2;

// Property ids per unit (the group's parameter ids).
enum vx_egentype : int {
  VX_EGEN_COMPLIANT,
  VX_EGEN_ERR_SOURCE,
  VX_EGEN_ERR_NUM,
  VX_EGEN_ERR_PHASE,
  VX_EGEN_ERR_WRPAR,
  VX_EGEN_ERR_WRPAR64,
  VX_EGEN_ERR_PERR,
  VX_EGEN_ERR_SERR,
  VX_EGEN_ERR_ECC,
  VX_EGEN_ERR_SUBPHASE,
  VX_EGEN_INT_SOURCE,
  VX_EGEN_INT_NUM,
  VX_EGEN_INT_DELAYA,
  VX_EGEN_INT_DELAYB,
  VX_EGEN_INT_DELAYC,
  VX_EGEN_INT_DELAYD,
  VX_EGEN_INT_RDONE,
  VX_EGEN_TRIG_SOURCE,
  VX_EGEN_TRIG_NUM,
  VX_EGEN_ARB,
  VX_EGEN_ARBRI,
  VX_EGEN_ARBCI,
  VX_EGEN_DATAGEN,
  VX_EGEN_DATAFIX,
  VX_EGEN_PARTCOMP,
  VX_EGEN_DATASEED,
};

enum vx_rigentype : int {
  VX_RIGEN_NUMBLK,
  VX_RIGEN_REPEATBLK,
  VX_RIGEN_NUMBEH,
  VX_RIGEN_NUMBEHG0,
  VX_RIGEN_NUMBEHG9 = VX_RIGEN_NUMBEHG0 + 9,
  VX_RIGEN_SKIPREG1,
  VX_RIGEN_SKIPREG7 = VX_RIGEN_SKIPREG1 + 6,
  VX_RIGEN_TABORT,
  VX_RIGEN_IABORT,
  VX_RIGEN_MENABLE,
};
// Values of VX_RIGEN_IABORT / VX_RIGEN_TABORT: on an abort the run goes on
// with the next block; and of VX_RIGEN_REPEATBLK: the blocks repeat until
// the requester is stopped.
constexpr uint32_t VX_RIGEN_IABORT_SKIP = 1;
constexpr uint32_t VX_RIGEN_TABORT_SKIP = 1;
constexpr uint32_t VX_RIGEN_REPEATBLK_INFINITE = 0;

enum vx_riblktype : int {
  VX_RIBLK_BUSADDR_LO,
  VX_RIBLK_BUSADDR_HI,
  VX_RIBLK_BUSCMD,
  VX_RIBLK_BYTEN,
  VX_RIBLK_INTADDR,
  VX_RIBLK_NUMBYTES,
  VX_RIBLK_CONDSTART,
  VX_RIBLK_COMPLETION,
  VX_RIBLK_RELAXORDER,
  VX_RIBLK_NOSNOOP,
  VX_RIBLK_RESERVED31,
  VX_RIBLK_QUEUE,
  VX_RIBLK_RESOURCE,
  VX_RIBLK_DATACMP,
};
// Values of requester block fields: the data memory as VX_RIBLK_RESOURCE,
// no compare as VX_RIBLK_DATACMP, configuration cycles as VX_RIBLK_BUSCMD.
constexpr uint32_t VX_RIBLK_RESOURCE_DATAMEM = 0;
constexpr uint32_t VX_RIBLK_DATACMP_OFF = 0;
constexpr uint32_t VX_RIBLK_BUSCMD_CONFIG_READ = 10;
constexpr uint32_t VX_RIBLK_BUSCMD_CONFIG_WRITE = 11;

enum vx_ribehtype : int {
  VX_RIBEH_QUEUE,
  VX_RIBEH_TAG,
  VX_RIBEH_BYTECOUNT,
  VX_RIBEH_DISCONNECT,
  VX_RIBEH_DELAY,
  VX_RIBEH_STEPS,
  VX_RIBEH_REQ64,
  VX_RIBEH_RELREQ,
  VX_RIBEH_REPEAT,
  VX_RIBEH_SKIP,
};

enum vx_ctgentype : int {
  VX_CTGEN_NUMBEH,
  VX_CTGEN_NUMBEHG0,
  VX_CTGEN_NUMBEHG4 = VX_CTGEN_NUMBEHG0 + 4,
};

enum vx_ctbehtype : int {
  VX_CTBEH_DECSPEED,
  VX_CTBEH_ACK64,
  VX_CTBEH_INITIAL,
  VX_CTBEH_LATENCY,
  VX_CTBEH_SUBSEQ,
  VX_CTBEH_SUBSEQPHASE,
  VX_CTBEH_SPLITLATENCY,
  VX_CTBEH_SPLITENABLE,
  VX_CTBEH_REPEAT,
};

enum vx_cigentype : int {
  VX_CIGEN_NUMBEH,
  VX_CIGEN_NUMBEHG0,
  VX_CIGEN_NUMBEHG8 = VX_CIGEN_NUMBEHG0 + 8,
  VX_CIGEN_MESSAGE_AD,
  VX_CIGEN_ADDR7,
  VX_CIGEN_ADDR30,
  VX_CIGEN_ADDR31,
  VX_CIGEN_ATTR24,
  VX_CIGEN_ATTR28 = VX_CIGEN_ATTR24 + 4,
};

enum vx_cibehtype : int {
  VX_CIBEH_QUEUE,
  VX_CIBEH_ADDR7,
  VX_CIBEH_ADDR30,
  VX_CIBEH_ADDR31,
  VX_CIBEH_ATTR24,
  VX_CIBEH_ATTR28 = VX_CIBEH_ATTR24 + 4,
  VX_CIBEH_ERRMESSAGE,
  VX_CIBEH_PARTITION,
  VX_CIBEH_CONDSTART,
  VX_CIBEH_DELAY,
  VX_CIBEH_STEPS,
  VX_CIBEH_REQ64,
  VX_CIBEH_RELREQ,
  VX_CIBEH_REPEAT,
};

enum vx_rtgentype : int {
  VX_RTGEN_NUMBEH,
  VX_RTGEN_NUMBEHG0,
  VX_RTGEN_NUMBEHG4 = VX_RTGEN_NUMBEHG0 + 4,
};

enum vx_rtbehtype : int {
  VX_RTBEH_DECSPEED,
  VX_RTBEH_ACK64,
  VX_RTBEH_INITIAL,
  VX_RTBEH_LATENCY,
  VX_RTBEH_SUBSEQ,
  VX_RTBEH_SUBSEQPHASE,
  VX_RTBEH_REPEAT,
};

enum vx_boardtype : int {
  VX_BOARD_RESPECTBIOS,
  VX_BOARD_BUSCLOCK,
  VX_BOARD_DISPLAY,
  VX_BOARD_TRIGIO0_MODE,
  VX_BOARD_TRIGIO3_MODE = VX_BOARD_TRIGIO0_MODE + 3,
  VX_BOARD_TRIGIO0_OUT,
  VX_BOARD_TRIGIO3_OUT = VX_BOARD_TRIGIO0_OUT + 3,
  VX_BOARD_PCIXCAP,
  VX_BOARD_M66EN,
};
// A value of VX_BOARD_TRIGIOn_MODE (the line driven open drain) and of
// VX_BOARD_TRIGIOn_OUT (the line follows the trace memory's trigger).
constexpr uint32_t VX_BOARD_TRIGIO_MODE_OPENDRAIN = 2;
constexpr uint32_t VX_BOARD_TRIGIO_OUT_TRACETRIG = 1;

// What VX_BOARD_DISPLAY shows.
constexpr uint32_t VX_BOARD_DISPLAY_USER = 1;  // the text the host writes
constexpr uint32_t VX_BOARD_DISPLAY_DEF = 2;

enum vx_dectype : int {
  VX_DEC_BAR0,
  VX_DEC_BAR1,
  VX_DEC_BAR2,
  VX_DEC_BAR3,
  VX_DEC_BAR4,
  VX_DEC_BAR5,
  VX_DEC_EXPROM,
  VX_DEC_RT,
  VX_DEC_CONFIG,
};

enum vx_decproptype : int {
  VX_DECP_SIZE,
  VX_DECP_PREFETCH,
  VX_DECP_LOCATION,
  VX_DECP_BASEADDR,
  VX_DECP_BASEADDR_HI,
  VX_DECP_RESOURCE,
  VX_DECP_RESBASE,
  VX_DECP_RESSIZE,
  VX_DECP_COMPARE,
};
// Values of VX_DECP_LOCATION.
constexpr uint32_t VX_DECP_LOCATION_MEM = 0;
constexpr uint32_t VX_DECP_LOCATION_IO = 1;

// Group record of a card's parameter group.
vx_errtype VornXGenInfoGet(int handle, vx_paramtype group, const vx_generic_infotype** out);
// One descriptor of a group: mode VX_INDEX_SEARCH takes key as the index,
// VX_ID_SEARCH as the property id. On failure *out is left as it was.
vx_errtype VornXParamInfoGet(int handle, vx_paramtype group, uint32_t key,
                             const vx_param_infotype** out, uint32_t mode);
// A group's record and its whole descriptor array (each entry's long and
// short name form the group's list); either out may be null.
vx_errtype VornXInfoGet(int handle, vx_paramtype group, const vx_generic_infotype** info,
                        const vx_param_infotype** params);
// Descriptor of one property of a target decoder.
vx_errtype VornXTDecoderInfo(int handle, vx_dectype dec, vx_decproptype prop,
                             const vx_param_infotype** out);

// Search a table of count descriptors (the library's or a caller-built one)
// by index or id; VX_ERR_PARAM_NOT_FOUND when it is not there.
vx_errtype VornXParamSearch(const vx_param_infotype* table, uint32_t count, uint32_t key,
                            uint32_t mode, const vx_param_infotype** out);
// Fill record `place` of a caller-built table. Texts and the value-name
// list are referenced, not copied: they must outlive the table.
vx_errtype VornXAddParam(vx_param_infotype* table, uint32_t place, const char* longname,
                         const char* shortname, const char* definename, uint32_t min, uint32_t max,
                         uint32_t defaultval, const char* defaultname, uint32_t flags,
                         uint32_t propid, const vx_param_stringlisttype* valuenames,
                         uint32_t groupbits, uint32_t further);
// VX_OK when min <= value <= max (unsigned), else VX_ERR_RANGE. With
// VX_NO_HANDLE the check is recorded on no card.
vx_errtype VornXParamRangeCheck(int handle, const vx_param_infotype* desc, uint32_t value);

// Value of a name, compared without regard to case; VX_ERR_NAME_NOT_FOUND
// when the list lacks it.
vx_errtype VornXParamString2Value(const vx_param_stringlisttype* list, const char* name,
                                  uint32_t* value);
// First name with that value into buf (size bytes with the zero);
// VX_ERR_BUFFER_TOO_SMALL when it does not fit (buf then holds "").
vx_errtype VornXParamValue2String(const vx_param_stringlisttype* list, uint32_t value, char* buf,
                                  uint32_t size);
// Room callers give VornXParamValueListGet.
constexpr uint32_t VX_VALUELIST_SIZE = 1024;
// With value names: the names of values min..max joined by sep, each value
// once, by its first name (the one Value2String gives). Without:
// every value min..max, as a number. Writes at most VX_VALUELIST_SIZE bytes;
// a list that would not fit is cut at an entry and gives VX_ERR_BUFFER_TOO_SMALL.
vx_errtype VornXParamValueListGet(const vx_param_infotype* desc, uint32_t min, uint32_t max,
                                  const char* sep, char* buf);
