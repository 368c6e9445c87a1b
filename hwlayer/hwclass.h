// One card session's connection to its test card. It reads how to reach the
// card from the host settings, opens the card on its port (or a simulated
// card when the port is OFFLINE) and wraps every card operation so that it
// opens the card on demand and answers an ErrorClass.
#pragma once

#include <cstdint>
#include <string>

#include "hwlayer/boardtable.h"
#include "hwlayer/errorclass.h"
#include "hwlayer/functionptr.h"
#include "hwlayer/prop.h"
#include "hwlayer/task_codes.h"
#include "platform/cardapix/cardapix.h"

// How OpenVorn finds the card: from the host settings, or from its arguments.
enum hw_opentype : int {
  HW_OPEN_FROM_SETTINGS = 0,
  HW_OPEN_GIVEN = 1,
};

// Connection states.
enum hw_statetype : int {
  HW_CLOSED = 0,
  HW_ONLINE = 1,
  HW_OFFLINE = 2,
};

// A property id of the exerciser units, passed on as the unit takes it.
using cardapiPropType = uint32_t;

// Room TDecoderControl needs in its text out.
constexpr size_t HW_DEC_TEXT_SIZE = VX_VALUELIST_SIZE;

// Flags of TrcTriggerInfo and ReadWfmFile.
constexpr int HW_TRC_RUNNING = 0x1;
constexpr int HW_TRC_TRIGGERED = 0x2;
constexpr int HW_TRC_GAP_CLOCKS = 0x4;  // gap lines carry clock counts (classic cards)

class Hwclass {
 public:
  Hwclass(Prop* host, FunctionPtr* callbacks, Prop* card);
  ~Hwclass();
  Hwclass(const Hwclass&) = delete;
  Hwclass& operator=(const Hwclass&) = delete;

  // ---- connection ----
  ErrorClass OpenVorn(hw_opentype how, vx_porttype port, uint32_t portnum, uint32_t baud);
  ErrorClass CloseVorn();
  // Lends the open card to another library, which drives it directly until
  // ReleaseHwHandle.
  ErrorClass GiveHwHandle(int* handle);
  ErrorClass ReleaseHwHandle();
  static vx_porttype MapString2Port(const char* name);
  ErrorClass HwPing(vx_porttype port, uint32_t portnum, uint32_t baud, const char** text);
  ErrorClass BoardConnectionCheck();
  ErrorClass HwVornBoardReset();
  ErrorClass DebugMode(int on);
  // Descriptors of a parameter group; opens the card, falling back to a
  // simulated one (and telling the user) when the configured port fails.
  ErrorClass DynamicDataGet(vx_paramtype group, const vx_generic_infotype** generic, uint32_t param,
                            uint32_t mode, const vx_param_infotype** info);
  ErrorClass GetOS(const char** text);
  int HwIsOffline() const { return state_ == HW_OFFLINE; }
  int HwIsMode2();
  int HwIsQDR();
  int HwIsQuandrel();
  int HwIsOrvel();
  void set_pmode(int mode) { pmode_ = mode; }
  int get_pmode() const { return pmode_; }
  void set_longs_per_lines(int longs) { longs_per_line_ = longs; }
  const char* the_error() const { return last_error_.ErrStr(); }

  int handle() const { return handle_; }
  hw_statetype state() const { return state_; }
  // Trace uploads of a performance scan use the card's continuing read.
  void set_scan_upload(int on) { scan_upload_ = on; }
  // The next upload is the first of a new trace.
  void set_first_upload() { first_upload_ = 1; }

  // ---- board identity and status ----
  ErrorClass CurrHwSupport(uint32_t* mask);
  ErrorClass HwTableCount(int* count);
  ErrorClass HwTableInfo(vx_hwmetainfotype column, int row, const char** text);
  ErrorClass HWMetaInfo(vx_metainfotype question, int* answer, vx_hwseriestype* series,
                        vx_hwtype* type, const char** text);
  ErrorClass BoardInfo(vx_versiontype kind, const char** text);
  ErrorClass StatusRead(uint32_t reg, uint32_t* value);
  ErrorClass StatusClear(uint32_t reg);
  // Bus figures: from the card when it answers them itself, else (offline or
  // with a waveform file) from the card settings.
  ErrorClass SystemInfo(vx_statustype kind, uint32_t* value);
  ErrorClass GetBoardStatus(uint32_t* word);
  ErrorClass IsBoardReset(int* answer);
  // "0x%04x,%04x,%04x" per device, comma-separated; text holds 32768 characters.
  ErrorClass PciScanDevices(char* text);

  // ---- waveform files and trace upload ----
  // A file replaces the card as trace source; null, empty or too long a
  // path makes the card the source again.
  void UseWfmFile(const char* path);
  const char* wfm_path() const { return wfm_path_.c_str(); }
  ErrorClass TrcTriggerInfo(uint32_t* trigger, uint32_t* lines, int* flags, int* mode);
  ErrorClass TrcUploadData(uint32_t first, uint32_t count, uint32_t* buffer);
  // The lines of the "Trace.WfmSaveMode" window, else the whole trace.
  ErrorClass CreateWfmFile(const char* file, int (*progress)(int), int mode);
  // The lines from `before` lines before the trigger to `after` lines after
  // it; a negative count takes every line on that side.
  ErrorClass CreateWfmFile(const char* file, int32_t before, int32_t after, int (*progress)(int),
                           int mode);
  ErrorClass ReadWfmFile(uint32_t* trigger, uint32_t* lines, int* flags, int* mode, uint32_t first,
                         uint32_t count, uint32_t* buffer);

  // ---- analyzer control ----
  // Builds the trigger from the capture settings (unless the sequencer
  // mode keeps the programmed sequencer), programs the trigger position and
  // runs the analyzer.
  ErrorClass LaRun();
  // The same with the sequencer as it was programmed before, in every mode: for card families
  // whose session programs the trigger from their own capture settings.
  ErrorClass LaRunProgrammed();
  ErrorClass LaStop();
  ErrorClass TrcPatternSet(const char* expression, vx_patttype term);
  ErrorClass TrcPatternGet(const char** expression, vx_patttype term);
  ErrorClass TrcPatternDefSet();
  ErrorClass TriggerMode(vx_triggermodetype mode, uint32_t value);

  // ---- firmware ----
  // Mode 0 checks the configured board, 1 updates, 2 checks the board on the
  // port. *text points to the connection's message buffer.
  ErrorClass HwUpdate(vx_porttype port, uint32_t portnum, const char* directory, int mode,
                      int* count, const char** text);

  // ---- task switches ----
  ErrorClass ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t first,
                              uint32_t second, uint32_t* out);
  // count in bytes; buffer holds them.
  ErrorClass DataMemControl(vx_memprogtype task, uint32_t start, uint32_t count, uint32_t* buffer);
  ErrorClass ConfigControl(vx_confprogtype task, uint32_t reg, uint32_t* value);
  // text_out holds HW_DEC_TEXT_SIZE characters.
  ErrorClass TDecoderControl(vx_decprogtype task, vx_dectype decoder, vx_decproptype prop,
                             const char* text_in, char* text_out);
  ErrorClass PerformanceControl(vx_perfcntprogtype task, uint32_t counter, uint32_t second,
                                uint32_t* out);
  ErrorClass TrigSeqControl(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran,
                            vx_trigcondtype cond, uint32_t line, const char** expression,
                            uint32_t* value);
  ErrorClass SequencerControl(vx_sequencerprogtype task, vx_trigtrantype tran, vx_trigcondtype cond,
                              uint32_t term, const char* expression, uint32_t value, uint32_t line);
  ErrorClass SeqPerfCntControl(vx_sequencerprogtype task, uint32_t counter, vx_perftrantype tran,
                               vx_perfcondtype cond, uint32_t term, const char* expression,
                               uint32_t value, uint32_t line);
  ErrorClass ObserverControl(int task, int rule, uint32_t* value);
  ErrorClass ObserverError(uint32_t rule, const char** text);
  // "name,number" of every rule the board checks in its mode, comma-joined;
  // the list is shared by all connections and lasts until the next call.
  ErrorClass obs_err_list(const char** list);
  ErrorClass PowerUpControl(vx_poweruptype task, uint32_t unused);
  // Task 3 answers the holder's port and, through locked, whether the
  // resource is locked at all.
  ErrorClass ResourceLockControl(vx_reslocktype task, vx_resourcetype res, vx_porttype* port,
                                 int* locked = nullptr);
  ErrorClass InterruptGenerate(uint32_t mask, int on);

 private:
  // Opens from the settings when closed; the card is then in use.
  ErrorClass implicit_open();
  // The opening of a card operation: the implicit open, then err bound to the card; false,
  // with the open's error in err, when the open failed.
  bool opened(ErrorClass& err);
  hw_statetype DetectPort(vx_porttype* port, uint32_t* portnum, uint32_t* baud);
  const vx_hwinfo_type& CurrHwInfoStruct() const;
  static const char* MapBoard2String(vx_hwtype type) { return hw_board_name(type); }
  static vx_hwtype MapString2Board(const char* name) { return hw_board_by_name(name).type; }
  void set_boardtype(vx_hwtype type);
  bool host_true(const char* key) const;
  // Reads a status register of the open card, bound to its handle.
  ErrorClass read_status(vx_statustype reg, uint32_t* value);
  ErrorClass wfm_fail(const char* text);
  // Parts of the task switches.
  ErrorClass exerciser_program();
  ErrorClass decoder_list(vx_paramtype group, char* text_out, bool* empty);
  ErrorClass split_condition(vx_decprogtype task, vx_dectype decoder, const char* text_in,
                             char* text_out);
  // The settings graph's storage qualifier rules applied to an expression.
  std::string storage_expression(const char* expression, vx_patttype term) const;
  bool card_is(const char* key, const char* text) const;
  const char* card_get(const char* key) const;
  bool sequencer_mode() const;
  ErrorClass start_analyzer(bool build_trigger);

  // Counts this connection among the users of its card handle; answers
  // whether others still use the handle once this one stops.
  void count_handle_user();
  bool handle_used_by_others();

  int handle_ = VX_NO_HANDLE;
  int counted_handle_ = VX_NO_HANDLE;  // the handle this connection is counted for
  ErrorClass last_error_;
  vx_porttype port_ = VX_PORT_OFFLINE;
  uint32_t baud_ = 0;
  uint32_t portnum_ = 0;
  int exclusive_ = 0;
  Prop* host_;
  Prop* card_;
  FunctionPtr* callbacks_;
  std::string wfm_path_;
  std::string message_;  // texts handed out by HwPing, HwTableInfo
  int pmode_ = 0;
  hw_statetype state_ = HW_CLOSED;
  int board_reset_pending_ = 1;
  int longs_per_line_ = 3;
  int scan_upload_ = 0;
  int first_upload_ = 1;
  uint32_t read_state_ = 0;
  int reset_code_known_ = 0;
  uint32_t reset_code_ = 0;
  // Geometry of the waveform file last parsed by this connection.
  uint32_t wfm_record_len_ = 0;
  bool wfm_compressed_ = false;
};
