// One card session: the host and card settings of one test card, its card
// connection, the trace analyzer and the performance analysis over it.
// Every method that answers a text answers null for success; a text is
// owned by the session (or by the analyzer or performance object it came
// from) and stays valid until the next method that replaces it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hwlayer/errorclass.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "session/hw_table.h"
#include "session/performance_port.h"
#include "trace/dig_data_access.h"
#include "trace/functionptr.h"

class LogicAnalyzer;

// Task numbers passed through to the card connection unchanged.
using ConfigRegTaskType = vx_confprogtype;
using TDecodeTaskType = vx_decprogtype;
// The answer to a decoder task the family does not know.
inline constexpr char kIllegalDecoderTask[] = "Illegal task in TDecoderControl";
// The dwords of a configuration header.
inline constexpr uint32_t kConfigHeaderDwords = 16;
// start_exe's commands; the first three check for a pending error before the
// exerciser starts.
#define EXERCISER_COMMANDS(X) \
  X(START_EXE, 0)             \
  X(START_MASTER, 1)          \
  X(REINIT, 2)                \
  X(COMPILE, 3)               \
  X(INIT_TARGET, 4)           \
  X(DECODE_RELOAD, 5)
enum ExerciserCommand : int { EXERCISER_COMMANDS(VORN_TASK_ENUMERATOR) };
// The exerciser memories.
enum vx_ememtype : int {
  VX_EMEM_RIBLK = 0,  // requester block
  VX_EMEM_RIBEH = 1,  // requester behaviour
  VX_EMEM_CTBEH = 2,  // completer-target behaviour
  VX_EMEM_CIBEH = 3,  // completer-initiator behaviour
  VX_EMEM_RTBEH = 4,  // requester-target behaviour
};

// Room GetTableParam needs for a column name, GetTableData for a value name.
constexpr size_t VRN_TABLE_NAME_SIZE = 64;
constexpr size_t VRN_TABLE_TEXT_SIZE = VRN_TABLE_NAME_SIZE;

class Vornclass {
 public:
  // Owns callbacks. A null settings file means "vorn.ini", "NOLOAD" the
  // defaults only. The card is opened while the analyzer is made; when the
  // configured port fails, the user is told and the session goes on with a
  // simulated card.
  Vornclass(const char* settings_file, std::unique_ptr<FunctionPtr> callbacks,
            PerformanceFactory make_performance = make_performance_port);
  // Writes the host settings back to their file and closes the card.
  ~Vornclass();
  Vornclass(const Vornclass&) = delete;
  Vornclass& operator=(const Vornclass&) = delete;

  dig_data_access* waveclass();
  // The caller keeps the text alive.
  void set_compiler_err(const char* text) { compiler_err_ = text; }

  // ---- settings ----
  // Getters answer the stored value, else the default, else an empty text;
  // the text lives until the key is set or removed.
  const char* SetIniProp(const char* key, const char* value);
  const char* SetVrnProp(const char* key, const char* value);
  const char* SetVrnPropChecked(const char* key, const char* value);
  const char* GetIniProp(const char* key, const char** value);
  const char* GetVrnProp(const char* key, const char** value);
  const char* GetVrnPropChecked(const char* key, const char** value);
  // Only keys in the store can be removed, not those known only as defaults.
  const char* DelVrnProp(const char* key);
  const char* GetVrnDefaultProp(const char* key, const char** value);
  const char* VrnPropModified(int* modified);
  const char* VrnPropTouch();
  // The card back to its power-up settings and an empty card store.
  const char* vrn_reset();
  const char* GetOS(const char** text);

  // ---- card settings files ----
  // load != 0: the file replaces the card store and programs the card; a
  // file that cannot be read changes nothing. load 0: reads the card back
  // into the store and saves the store to the file.
  const char* vrn_file_saveload(const char* file, int load);
  // Runs the translators in their fixed order and stops at the first error.
  // Direction 1 (any non-zero) programs the card from the store, 0 reads the
  // card back into the store.
  const char* VrnProp2Cardapi(int direction);
  const char* VrnEMEM2Cardapi(int direction);
  const char* VrnEGEN2Cardapi(int direction);
  const char* VrnRIGEN2Cardapi(int direction);
  const char* VrnCTGEN2Cardapi(int direction);
  const char* VrnCIGEN2Cardapi(int direction);
  const char* VrnRTGEN2Cardapi(int direction);
  const char* VrnPATT2Cardapi(int direction);
  const char* VrnTRIG2Cardapi(int direction);
  const char* VrnBOARD2Cardapi(int direction);
  const char* VrnCTDEC2Cardapi(int direction);
  const char* VrnCONF2Cardapi(int direction);

  // ---- settings graph ----
  void make_xrefs();
  void destroy_xrefs();

  // ---- exerciser ----
  const char* start_exe(ExerciserCommand command);
  // The family's exerciser stop, else the session error's text.
  const char* stop_exe();
  // Always null; *text is the compiler error, or an empty text.
  const char* get_compiler_err(const char** text);
  const char* ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t value1,
                               uint32_t value2, uint32_t* result);

  // ---- exerciser memory tables: rows and columns count from 1 ----
  // Every out may be null.
  const char* GetTableRowCols(vx_ememtype memory, int32_t* lines, int32_t* columns);
  const char* SetTableRows(vx_ememtype memory, int32_t lines);
  // name holds VRN_TABLE_NAME_SIZE characters, values VX_VALUELIST_SIZE;
  // kind is 6 for a column with value names, else 2.
  const char* GetTableParam(vx_ememtype memory, int32_t column, char* name, int32_t* kind,
                            int32_t* minimum, int32_t* maximum, char* values);
  // text holds VRN_TABLE_TEXT_SIZE characters.
  const char* GetTableData(vx_ememtype memory, int32_t row, int32_t column, int32_t* value,
                           char* text);
  // A non-null text is a value name or number and wins over value.
  const char* SetTableData(vx_ememtype memory, int32_t row, int32_t column, int32_t value,
                           const char* text);

  // ---- data memory host copy: byte addresses, both range ends included ----
  const char* set_data_range(uint32_t start, uint32_t end);
  const char* read_data_mem(uint32_t address, uint32_t* value);
  const char* write_data_mem(uint32_t address, uint32_t value);
  const char* reset_data_mem(uint32_t value);
  // Direction 0 reads the card into the copy, 1 writes the copy to the card.
  const char* up_down_load_data_mem(int direction);
  const char* up_down_load_data_mem_range(int direction, uint32_t from, uint32_t to);
  // As text of hex bytes, four words a line.
  const char* save_load_data_mem(int load, const char* file);

  // ---- analyzer ----
  const char* start_la();
  const char* stop_la();
  const char* set_trigger(const char* pattern);
  const char* la_result(const char* read_file, const char* save_file, int flags);
  const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* flags);
  const char* la_status(int* status);
  // In units of 1024 lines.
  const char* GetMaxTraceSize(uint32_t* size);
  const char* read_data(int signal, uint32_t first, uint32_t count, uint32_t* values);
  void set_ana_sq_bit(int value);
  // "None", "Standard", "Advanced" or "Performance".
  const char* GetTriggerMode(const char** name);
  const char* DebugMode(int on);

  // ---- listers ----
  // Row texts belong to the caller until handed back with erase_lister.
  const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows);
  const char* read_transaction_lister(uint32_t line, uint32_t count, int forward, char** rows);
  const char* erase_lister(char** rows, uint32_t count);
  void split_search(uint32_t line, uint32_t* found, char** texts, int* result);

  // ---- signal list, patterns, trigger sequencer, interrupts ----
  // The trace signals whose group flags share a bit with mask; the list
  // ends with a row whose name is null and goes back with free_signal_list.
  const char* signal_list(uint32_t mask, hw_table_s** list, uint32_t* count);
  const char* free_signal_list(hw_table_s* list);
  const char* pattern_set(vx_patttype term, const char* text);
  const char* pattern_get(vx_patttype term, const char** text);
  const char* pattern_defset();
  const char* trigseq_control(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran,
                              vx_trigcondtype cond, uint32_t line, const char** text,
                              uint32_t* value);
  // 1 asserts, 0 releases the lines enabled in the IntGen settings.
  const char* generate_interrupt(int on);

  // ---- protocol observer ----
  const char* get_obs_mask(int rule, int* mask);
  const char* set_obs_mask(int rule, int mask);
  const char* prog_obs();
  const char* read_obs();
  const char* get_obs_status(int task, int index, uint32_t* value);
  const char* obs_clear_err();
  const char* obs_err_list(const char** text);
  const char* obs_err_str(uint32_t rule, const char** text);

  // ---- card connection, information and status ----
  const char* reset_new_hw();
  // Lends the card handle to a library that drives the card directly;
  // VX_NO_HANDLE when none can be given (the reason is in hw_error).
  int hw_handle();
  const char* rel_handle();
  const char* hw_error() const;
  const char* disconnect_hardware();
  const char* hw_connection_check();
  const char* HwInfo(vx_versiontype kind, const char** text);
  const char* SystemInfo(vx_statustype kind, uint32_t* value);
  const char* StatusRead(uint32_t reg, uint32_t* value);
  const char* StatusClear(uint32_t reg);
  const char* vorn_status_get(uint32_t* status);
  // The text is shared by all sessions until the next scan.
  const char* pci_search_list(const char** text);
  const char* GetDataMemSize(uint32_t* size);

  // ---- hardware support and board table ----
  const char* BHWSupport(vx_hwsupporttype kind, int* answer);
  const char* BHWMetaInfoBool(vx_metainfotype question, int* answer);
  const char* BHWTableInfo(vx_hwmetainfotype column, int row, const char** text);
  const char* BHWMetaCount(int* rows);

  // ---- firmware and ports ----
  const char* CheckHw(const char* port_name, uint32_t port_number, const char** text);
  const char* HwUpdate(const char* port_name, uint32_t port_number, const char** text);
  const char* HwCheck(const char** text);
  const char* PingPort(const char* port_name, uint32_t port_number, uint32_t value,
                       const char** text);

  // ---- configuration space, target decoder, power-up ----
  const char* ConfigRegControl(ConfigRegTaskType task, uint32_t offset, uint32_t value,
                               uint32_t* result);
  // *answer points to the session's decoder text, empty unless the task fills it.
  const char* TDecoderControl(TDecodeTaskType task, vx_dectype decoder, vx_decproptype prop,
                              const char* text, const char** answer);
  const char* power_up_properties(vx_poweruptype task, uint32_t value);

  // ---- performance ----
  const char* performance_start();
  const char* performance_stop();
  // Takes a new trace first unless flags has a bit of 0x64.
  const char* performance_reset(const char* read_file, const char* save_file, int flags,
                                int32_t* result);
  const char* performance_report(int html, const char** text);
  const char* performance_busacthash(int direction, int32_t value, int32_t* result);
  const char* performance_chartdata(int chart, int* count, double** values, int* valid);
  const char* performance_lister(uint32_t line, char** text);
  const char* performance_busactlines(int32_t* lines);
  // Task 0 brings the performance counters up to date through the settings
  // graph; the other tasks go to the card connection.
  const char* performance_ctr_control(vx_perfcntprogtype task, int value1, uint32_t value2,
                                      uint32_t* result);
  void update_counter() {}
  void set_useHardware(int) {}

  // ---- classic build only (sesslibp) ----
  // An error text exactly when the card answering is not the one seen
  // before; reset_new_hw forgets the card seen.
  const char* hw_serialnumber_check();
  // Protocol checker: mask 1 masked, 0 checked. Status tasks: 3 and 7 the
  // first-error bits 0-31 and 32-63, 4 and 8 the accumulated-error bits,
  // 5 the status word (bit 1: no status available).
  const char* read_obs_mask(int rule, int* mask);
  const char* write_obs_mask(int rule, int mask);
  const char* read_obs_status(int task, uint32_t* value);
  // The configuration-space image in the card settings, by byte offset:
  // task "C_VALUE" or "C_MASK"; a set also takes "C_VALUE_RW", which
  // changes only the bits the register's mask marks changeable.
  const char* td_info_get(const char* task, uint32_t offset, uint32_t* value);
  const char* td_info_set(const char* task, uint32_t offset, uint32_t value);
  const char* reset_config_space();
  // Upload: card to settings; download: settings to card.
  const char* up_down_load_config_space(int upload);
  // The configuration header (kConfigHeaderDwords values and masks) between the card and the
  // caller's arrays, and from the settings' image into them.
  const char* prim_up_down_load_config_space(int upload, uint32_t* values, uint32_t* masks);
  const char* prop_get_config_header(uint32_t* values, uint32_t* masks);
  // Target decoders: tasks download_hw, download_pu, upload_hw,
  // upload_check and GETVRNPROP, GETPROP, GETPROPLIST of a decoder
  // ("config", "exprom", "std<n>") and property. *answer stays valid until
  // the next call.
  const char* decoder_control(const char* task, const char* decoder, const char* prop,
                              const char** answer);
  // Timing checker. Signals "name,number" pairs joined by ","; status task
  // 7 the condition word (bit 1: no check possible), tasks 3 to 6 the
  // accumulated errors of signals 0-31 .. 96-127. Times in psec.
  const char* get_tc_siglist(const char** text);
  const char* read_tc_mask(int signal, int* mask);
  const char* write_tc_mask(int signal, int mask);
  const char* read_tc_status(int task, uint32_t* value);
  const char* clear_tc_err();
  const char* reset_tc();
  const char* get_tc_props(int* setup, int* hold, uint32_t* third);
  const char* set_tc_props(int setup, int hold);
  const char* get_tc_genprops(uint32_t* automatic);
  const char* set_tc_genprops(uint32_t automatic);
  // CompactPCI hot swap: 7 reads the mode, 8-11 write INS, EXT, LOO, EIM,
  // 12-15 read them, 16-18 drive BD_SEL#, ENUM#, HEALTHY# (0 asserts),
  // 19-21 read them; the mode window's 6 reads the preselected mode and 1
  // sets it.
  const char* CompactControl(int task, uint32_t* value);

 private:
  const char* session_text(const ErrorClass& err);
  const char* error_text() const { return error_.ErrStr(); }
  // The firmware folder under the host's HomeDirectory, with the given tail.
  std::string firmware_folder(const char* tail);
  void tell_host(const char* text);
  // Brings the graph's PerfCounterRun node and what it depends on up to date.
  ErrorClass update_perf_counter_run();
  // Writes the graph's trigger storage sequencer from the card settings: the user's program in
  // the sequencer trigger mode, else the built-in one with the trigger pattern.
  ErrorClass program_trigger_sequencer();
  template <class Node, class... Args>
  Node* add_xref(Args&&... args);
  // Whether a node of the graph depends on the card setting.
  bool graph_holds(const char* key) const;
  // A generic parameter group of the exerciser, programmed or read back.
  const char* exerciser_group(vx_paramtype group, vx_exeprogtype program_task,
                              vx_exeprogtype read_task, int direction);
  // Checks of the data-memory methods: the copy exists, the address is a
  // whole word inside the range.
  const char* data_address_check(uint32_t address) const;
  uint32_t* data_word(uint32_t address) { return &data_mem_[(address - data_start_) / 4]; }
  // What the family does on an exerciser start or stop; null when it went well.
  const char* exerciser_start(ExerciserCommand command);
  const char* exerciser_stop();

  Prop host_;
  Prop card_;
  ErrorClass error_;
  std::unique_ptr<FunctionPtr> callbacks_;
  std::unique_ptr<Hwclass> hw_;
  std::unique_ptr<LogicAnalyzer> analyzer_;
  std::unique_ptr<PerformancePort> perf_;
  char decoder_text_[HW_DEC_TEXT_SIZE] = {};
  const char* compiler_err_ = nullptr;
  std::vector<std::unique_ptr<XrefNode>> xrefs_;
  XrefNode* perf_counter_run_ = nullptr;
  XrefNode* trigger_sequencer_ = nullptr;
  // Empty until a range is set.
  std::vector<uint32_t> data_mem_;
  uint32_t data_start_ = 0;
  uint32_t data_end_ = 0;
  // Serial number of the card the classic poll saw last; empty when none.
  std::string seen_serial_;
  // The size choices of a classic decoder's size property in the settings.
  void size_limits(uint32_t decoder, const char* prop);
  // The classic timing checker's signal list as get_tc_siglist last answered it.
  std::string tc_signals_;
};
