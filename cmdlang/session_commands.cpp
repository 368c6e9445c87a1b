// The session command table: parameters, value lists and answer formats of
// every session command, each calling the session method of its name.
#include "cmdlang/session_commands.h"

#include "cmdlang/catalogue_values.h"
#include "cmdlang/ignore_case.h"
#include "cmdlang/session_rows.h"

namespace {

// The BHWSupport row casts these numbers to vx_hwsupporttype, so each must stay equal to the
// enumerator it names.
constexpr ValueEntry kSupportQuestions[] = {
    {"VX_HW_SUPPORTS_ANALYZER", "", 0},    {"VX_HW_SUPPORTS_EXERCISER", "", 1},
    {"VX_HW_SUPPORTS_PERFORMANCE", "", 2}, {"VX_HW_SUPPORTS_WDX", "", 3},
    {"VX_HW_SUPPORTS_ZQT", "", 4},         {"VX_HW_HAS_QUANDREL", "", 5},
};
// This list and the next three are expanded from shared task macros, so a task added to a macro
// becomes a valid parameter value here without further change. The matching rows cast the numbers
// to the session's task types.
constexpr ValueEntry kCounterTasks[] = {VX_PERFCNTPROG_TASKS(VORN_VALUE_ENTRY)};
constexpr ValueEntry kExerciserTasks[] = {EXERCISER_COMMANDS(VORN_VALUE_ENTRY)};
constexpr ValueEntry kConfigTasks[] = {VX_CONFPROG_TASKS(VORN_VALUE_ENTRY)};
constexpr ValueEntry kPowerUpTasks[] = {VX_POWERUP_TASKS(VORN_VALUE_ENTRY)};
// These numbers are cast to vx_metainfotype and differ from those in kSupportQuestions: the
// analyzer question is 7 here and 0 there. The two lists therefore cannot stand in for each other.
constexpr ValueEntry kMetaQuestions[] = {
    {"HW_HAS_QUANDREL", "", 0},       {"HW_IS_7731_SERIES", "", 1},
    {"HW_HAS_DEEP", "", 2},           {"HW_IS_COMPACT", "", 3},
    {"HW_IS_7731_DEEP", "", 4},       {"HW_GIVE_REAL_HW", "", 5},
    {"HW_GIVE_SERIES", "", 6},        {"HW_SUPPORTS_ANALYZER", "", 7},
    {"HW_SUPPORTS_EXERCISER", "", 8}, {"HW_SUPPORTS_PERFORMANCE", "", 9},
    {"HW_SUPPORTS_WDX", "", 10},      {"HW_SUPPORTS_ZQT", "", 11},
    {"HW_ENHANCED_DESCR", "", 12},
};
// The GUI shell's bus questions; the card has no CompactPCI geographic address to give.
constexpr int kNoGeoAddress = -1;
// Two entries hold vx_statustype values, and the third holds the marker -1, which the SystemInfo
// row must catch before it casts the number.
constexpr ValueEntry kSystemInfoKinds[] = {
    {"speed", "", VX_STAT_BUSSPEED},
    {"width", "", VX_STAT_BUSWIDTH},
    {"cpciga", "", kNoGeoAddress},
};
// Returned in place of a session error, so the command fails with this text and no answer is
// written.
constexpr const char* kGeoAddressUnknown = "ERROR: The card has no geographic address.";

// The BHWTableInfo row casts these numbers to vx_hwmetainfotype, so they must follow that type's
// values.
constexpr ValueEntry kTableColumns[] = {
    {"VX_HW_PRODUCT_STRING", "", 0},
    {"VX_HW_NODEEP_PRODUCT_STRING", "", 1},
    {"VX_HW_ENHANCED_PRODUCT_STRING", "", 2},
    {"VX_HW_SUPPORT_FLAG", "", 3},
    {"VX_HW_OPTIONS_FLAG", "", 4},
    {"VX_HW_TOOLTIP", "", 5},
};

using namespace session_rows;

// Each row gives the command name, its parameters, the answer format and the call. A parameter's
// place in the braces is its index in both v.text and v.number, so reordering parameters means
// changing the call as well. At most one parameter per row is marked in_slot, and where there is
// one it is the last; two would both read the same slot value.
const SessionCommand kSessionCommandsCommands[] = {
    {"BHWSupport",
     {choice("quest", kSupportQuestions)},
     AnswerFormat::kInt,
     [](Vornclass& s, V v, A a) {
       // The number comes from the matched entry of kSupportQuestions. An unknown name is refused
       // before the call, so the cast only sees listed values. The same holds for the other choice
       // parameters, none of which can come from the slot.
       return int_answer(&Vornclass::BHWSupport, s, a, static_cast<vx_hwsupporttype>(v.number[0]));
     }},
    {"SetIniProp",
     {text("property"), text("value").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.SetIniProp(v.text[0], v.text[1]); }},
    {"SetVrnProp",
     {text("property"), text("value").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.SetVrnProp(v.text[0], v.text[1]); }},
    {"SetVrnPropChecked",
     {text("property"), text("value").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.SetVrnPropChecked(v.text[0], v.text[1]); }},
    {"GetIniProp",
     {text("property").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) { return text_answer(&Vornclass::GetIniProp, s, a, v.text[0]); }},
    {"GetVrnProp",
     {text("property").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) { return text_answer(&Vornclass::GetVrnProp, s, a, v.text[0]); }},
    {"GetVrnPropChecked",
     {text("property").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // When the property name arrives in the slot, the answer goes to the result text, because
       // the slot is already in use. When the name is in the command string and the slot is empty,
       // the answer goes into the slot.
       return text_answer(&Vornclass::GetVrnPropChecked, s, a, v.text[0]);
     }},
    {"DelVrnProp",
     {text("property").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.DelVrnProp(v.text[0]); }},
    {"GetVrnDefaultProp",
     {text("property").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       return text_answer(&Vornclass::GetVrnDefaultProp, s, a, v.text[0]);
     }},
    {"vrn_file_saveload",
     {text("filename"), num("action").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.vrn_file_saveload(v.text[0], v.number[1]); }},
    {"vrn_reset", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.vrn_reset(); }},
    {"VrnPropModified",
     {},
     AnswerFormat::kInt,
     [](Vornclass& s, V, A a) { return int_answer(&Vornclass::VrnPropModified, s, a); }},
    {"VrnPropTouch", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.VrnPropTouch(); }},
    {"GetOS",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::GetOS, s, a); }},
    {"GetTriggerMode",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::GetTriggerMode, s, a); }},
    {"reset_new_hw", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.reset_new_hw(); }},
    {"PingPort",
     {text("port"), num("portnum"), num("baudrate").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // Only the baud rate can come from the slot. A slot value of 9600 makes v.number[2] equal
       // to 9600, while v.text[2] then holds the same value as a pointer that must not be read as
       // text.
       return text_answer(&Vornclass::PingPort, s, a, v.text[0], u(v, 1), u(v, 2));
     }},
    {"start_la", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.start_la(); }},
    {"stop_la", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.stop_la(); }},
    {"trigger_info",
     {},
     AnswerFormat::kTrigger,
     [](Vornclass& s, V, A a) {
       // The session writes the flag through an int pointer, so it passes through a local
       // variable. Position and line count go directly into the answer, and run_session_command
       // prints them ahead of the flag.
       int triggered = 0;
       const char* error = s.trigger_info(&a.position, &a.lines, &triggered);
       // Copied even when the call failed, which does no harm because run_session_command returns
       // the error before it looks at the answer.
       a.number = triggered;
       return error;
     }},
    {"la_status",
     {},
     AnswerFormat::kInt,
     [](Vornclass& s, V, A a) { return int_answer(&Vornclass::la_status, s, a); }},
    {"GetMaxTraceSize",
     {},
     AnswerFormat::kLong,
     [](Vornclass& s, V, A a) { return u32_answer(&Vornclass::GetMaxTraceSize, s, a); }},
    {"GetDataMemSize",
     {},
     AnswerFormat::kLong,
     [](Vornclass& s, V, A a) { return u32_answer(&Vornclass::GetDataMemSize, s, a); }},
    // The main window names the flags "options".
    {"la_result",
     {text("load_file"), text("save_file"), num("perfbit").also("options").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.la_result(v.text[0], v.text[1], v.number[2]); }},
    {"get_obs_mask",
     {num("obsrule").in_slot()},
     AnswerFormat::kInt,
     [](Vornclass& s, V v, A a) {
       // The mask is printed as a signed decimal, so a mask with just bit 31 set appears as
       // -2147483648.
       return int_answer(&Vornclass::get_obs_mask, s, a, v.number[0]);
     }},
    {"set_obs_mask",
     {num("obsrule"), num("val").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.set_obs_mask(v.number[0], v.number[1]); }},
    {"prog_obs", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.prog_obs(); }},
    {"read_obs", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.read_obs(); }},
    {"obs_clear_err",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.obs_clear_err(); }},
    {"get_obs_status",
     {num("task"), num("bitpos").in_slot()},
     AnswerFormat::kULong,
     [](Vornclass& s, V v, A a) {
       // Bit position 0 cannot be passed through the slot, since a slot holding 0 counts as empty.
       // It has to be in the command string, and the answer then goes into that slot.
       return u32_answer(&Vornclass::get_obs_status, s, a, v.number[0], v.number[1]);
     }},
    {"obs_err_list",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::obs_err_list, s, a); }},
    {"obs_err_str",
     {num("errornum").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) { return text_answer(&Vornclass::obs_err_str, s, a, u(v, 0)); }},
    {"performance_start",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.performance_start(); }},
    {"performance_stop",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.performance_stop(); }},
    {"performance_reset",
     {text("load_file"), text("save_file"), num("options").in_slot()},
     AnswerFormat::kLong,
     [](Vornclass& s, V v, A a) {
       // The session method reports through an int32_t pointer, so the value is collected in a
       // local and copied. Starting at 0 gives a defined answer even if the session leaves it
       // alone.
       int32_t out = 0;
       const char* error = s.performance_reset(v.text[0], v.text[1], v.number[2], &out);
       a.number = out;
       return error;
     }},
    // The main window asks for the plain report without naming the mode.
    {"performance_report",
     {num("httpmode").or_number(0).in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // With neither a slot value nor the parameter in the command string, the number is 0. The
       // slot stays free in that case, so a caller who passes an empty one receives the report
       // there.
       return text_answer(&Vornclass::performance_report, s, a, v.number[0]);
     }},
    // The session fills neither answer; they show as an empty text and 0.
    {"performance_lister",
     {num("linenum").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // If the pointer stays null, the formatted answer is an empty text. With an empty slot the
       // slot simply remains NULL, so a caller must be ready for that.
       char* out = nullptr;
       const char* error = s.performance_lister(u(v, 0), &out);
       a.text = out;
       return error;
     }},
    {"performance_busactlines",
     {},
     AnswerFormat::kLong,
     [](Vornclass& s, V, A a) {
       // A count of 0 written to the slot is a null pointer value, so the caller cannot tell it
       // from a slot that was never filled and should check the returned error text instead.
       int32_t out = 0;
       const char* error = s.performance_busactlines(&out);
       a.number = out;
       return error;
     }},
    {"performance_busacthash",
     {num("dir"), num("linenum").in_slot()},
     AnswerFormat::kLong,
     [](Vornclass& s, V v, A a) {
       // Both numbers are passed as signed values in the order dir, linenum. Only the line number
       // can come from the slot, so the direction is always read from the command string.
       int32_t out = 0;
       const char* error = s.performance_busacthash(v.number[0], v.number[1], &out);
       a.number = out;
       return error;
     }},
    {"performance_ctr_control",
     {choice("perftask", kCounterTasks), num("measure"), num("in_value").in_slot()},
     AnswerFormat::kHex8,
     [](Vornclass& s, V v, A a) {
       // The first parameter is matched against kCounterTasks and the other two are plain numbers.
       // The answer is padded to eight hex digits, so 26 is returned as "0000001a".
       return u32_answer(&Vornclass::performance_ctr_control, s, a,
                         static_cast<vx_perfcntprogtype>(v.number[0]), v.number[1], u(v, 2));
     }},
    {"start_exe",
     {choice("task", kExerciserTasks)},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.start_exe(static_cast<ExerciserCommand>(v.number[0])); }},
    {"stop_exe", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.stop_exe(); }},
    {"get_compiler_err",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::get_compiler_err, s, a); }},
    {"read_data_mem",
     {num("addr").in_slot()},
     AnswerFormat::kHex,
     [](Vornclass& s, V v, A a) { return u32_answer(&Vornclass::read_data_mem, s, a, u(v, 0)); }},
    {"write_data_mem",
     {num("addr"), num("data").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.write_data_mem(u(v, 0), u(v, 1)); }},
    {"up_down_load_data_mem",
     {num("task").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.up_down_load_data_mem(v.number[0]); }},
    {"up_down_load_data_mem_range",
     {num("task"), num("start"), num("end").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) {
       // The task and the start must be in the command string, because the slot can supply only
       // the end. The indexes 0, 1 and 2 follow the order of the parameters in the row.
       return s.up_down_load_data_mem_range(v.number[0], u(v, 1), u(v, 2));
     }},
    {"DebugMode",
     {num("debug").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.DebugMode(v.number[0]); }},
    {"set_data_range",
     {num("start"), num("end").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.set_data_range(u(v, 0), u(v, 1)); }},
    {"reset_data_mem",
     {num("val").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.reset_data_mem(u(v, 0)); }},
    {"save_load_data_mem",
     {num("task"), text("filename").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.save_load_data_mem(v.number[0], v.text[1]); }},
    {"ConfigRegControl",
     {choice("task", kConfigTasks), num("offset", "offs").or_number(0),
      num("inValue", "value").or_number(0).in_slot()},
     AnswerFormat::kHex,
     [](Vornclass& s, V v, A a) {
       // The offset and the value default to 0, so a task that needs neither can be given alone. A
       // filled slot overrides an inValue in the command string. The answer is hex without
       // padding, so 26 is returned as "1a".
       return u32_answer(&Vornclass::ConfigRegControl, s, a,
                         static_cast<ConfigRegTaskType>(v.number[0]), u(v, 1), u(v, 2));
     }},
    {"vorn_status_get",
     {},
     AnswerFormat::kHex8,
     [](Vornclass& s, V, A a) { return u32_answer(&Vornclass::vorn_status_get, s, a); }},
    {"power_up_properties",
     {choice("task", kPowerUpTasks), num("value").or_number(0).in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) {
       // The parameter name "task" is shared by several rows but has a separate meaning in each:
       // here it is looked up in kPowerUpTasks, in ConfigRegControl in kConfigTasks, and in rows
       // such as StatusRead it is a plain number.
       return s.power_up_properties(static_cast<vx_poweruptype>(v.number[0]), u(v, 1));
     }},
    {"generate_interrupt",
     {num("assert").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.generate_interrupt(v.number[0]); }},
    {"disconnect_hardware",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.disconnect_hardware(); }},
    {"HwInfo",
     {choice("vertyp", kVxVersionSerial)},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // The choice is read from the command string alone, so a slot can only receive the answer
       // here. If the slot already holds something, it is left as it is and the text goes to the
       // result instead.
       return text_answer(&Vornclass::HwInfo, s, a, static_cast<vx_versiontype>(v.number[0]));
     }},
    {"CheckHw",
     {text("Port"), num("Portnum").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // The two arrays share one index per parameter: the port is text 0 and the port number is
       // number 1, not number 0.
       return text_answer(&Vornclass::CheckHw, s, a, v.text[0], u(v, 1));
     }},
    {"HwUpdate",
     {text("Port"), num("Portnum").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       return text_answer(&Vornclass::HwUpdate, s, a, v.text[0], u(v, 1));
     }},
    {"HwCheck",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::HwCheck, s, a); }},
    {"hw_connection_check",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.hw_connection_check(); }},
    {"pci_search_list",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::pci_search_list, s, a); }},
    {"BHWMetaInfoBool",
     {choice("metainfo", kMetaQuestions)},
     AnswerFormat::kInt,
     [](Vornclass& s, V v, A a) {
       // The session's integer is shown as a signed decimal and is not reduced to 0 or 1, which
       // matters for questions such as HW_GIVE_SERIES.
       return int_answer(&Vornclass::BHWMetaInfoBool, s, a,
                         static_cast<vx_metainfotype>(v.number[0]));
     }},
    {"BHWTableInfo",
     {choice("quest", kTableColumns), num("index").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       // The column is limited to the entries of kTableColumns, while the index goes to the
       // session as given. Index 0 must be written in the command string, since a slot holding 0
       // counts as empty.
       return text_answer(&Vornclass::BHWTableInfo, s, a,
                          static_cast<vx_hwmetainfotype>(v.number[0]), v.number[1]);
     }},
    {"BHWMetaCount",
     {},
     AnswerFormat::kInt,
     [](Vornclass& s, V, A a) { return int_answer(&Vornclass::BHWMetaCount, s, a); }},
    {"StatusRead",
     {num("task").in_slot()},
     AnswerFormat::kHex0x,
     [](Vornclass& s, V v, A a) { return u32_answer(&Vornclass::StatusRead, s, a, u(v, 0)); }},
    {"SystemInfo",
     {choice("infotyp", kSystemInfoKinds)},
     AnswerFormat::kULong,
     [](Vornclass& s, V v, A a) {
       // Has to come before the cast below, because the marker is no value of vx_statustype and
       // must not reach the session.
       if (v.number[0] == kNoGeoAddress) return kGeoAddressUnknown;
       // The answer is printed unsigned, so a value with the top bit set stays positive.
       return u32_answer(&Vornclass::SystemInfo, s, a, static_cast<vx_statustype>(v.number[0]));
     }},
    {"StatusClear",
     {num("task").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.StatusClear(u(v, 0)); }},
};

}  // namespace

// The span refers to the static table, so the rows it yields, and pointers to them, stay valid for
// the whole run.
std::span<const SessionCommand> session_commands() { return kSessionCommandsCommands; }

// Returns the row for a command name, ignoring case, so "hwinfo" finds HwInfo. The result is null
// when neither table has the name, and the caller must check for that.
const SessionCommand* find_session_command(const char* name) {
  // The family table is searched first, so a row there hides a row of the same name in the general
  // table. Swapping the two would change which call such a command runs.
  for (auto table : {family_session_commands(), session_commands()})
    for (const SessionCommand& row : table)
      if (equals_ignore_case(name, row.name)) return &row;
  return nullptr;
}
