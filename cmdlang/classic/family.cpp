// The classic family of the interpreter: the session commands only vorn2
// sends (serial number check, protocol checker, configuration-space image,
// target decoders and timing checker in their classic form), the signal
// lists of its pattern editors and the trace library's version.
#include "cmdlang/family.h"

#include <cstdio>
#include <cstring>

#include "cmdlang/session_rows.h"
#include "cmdlang/version_check.h"
#include "trace/pci/version.h"

namespace {

using namespace session_rows;

constexpr ValueEntry kConfigDirections[] = {{"UPLOAD", "", 1}, {"DOWNLOAD", "", 0}};
constexpr ValueEntry kUploadOnly[] = {{"UPLOAD", "", 1}};
constexpr const char* kNoArrays =
    "ERROR: The configuration header goes to and from the caller's arrays only: none given.";

// The caller's configuration header arrays in the data slot: 16 values, then 16 masks.
uint32_t* header_words(V v) { return static_cast<uint32_t*>(v.slot); }

const SessionCommand kCommands[] = {
    {"hw_serialnumber_check",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.hw_serialnumber_check(); }},
    {"read_obs_mask",
     {num("obsrule").in_slot()},
     AnswerFormat::kInt,
     [](Vornclass& s, V v, A a) {
       return int_answer(&Vornclass::read_obs_mask, s, a, v.number[0]);
     }},
    {"write_obs_mask",
     {num("obsrule"), num("val").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.write_obs_mask(v.number[0], v.number[1]); }},
    {"read_obs_status",
     {num("task").in_slot()},
     AnswerFormat::kULong,
     [](Vornclass& s, V v, A a) {
       return u32_answer(&Vornclass::read_obs_status, s, a, v.number[0]);
     }},
    {"td_info_get",
     {text("task"), num("offs").in_slot()},
     AnswerFormat::kHex,
     [](Vornclass& s, V v, A a) {
       return u32_answer(&Vornclass::td_info_get, s, a, v.text[0], u(v, 1));
     }},
    {"td_info_set",
     {text("task"), num("offs"), num("data").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.td_info_set(v.text[0], u(v, 1), u(v, 2)); }},
    {"reset_config_space",
     {},
     AnswerFormat::kNone,
     [](Vornclass& s, V, A) { return s.reset_config_space(); }},
    {"up_down_load_config_space",
     {choice("task", kConfigDirections).in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.up_down_load_config_space(v.number[0]); }},
    {"prim_up_down_load_config_space",
     {choice("task", kConfigDirections)},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) {
       uint32_t* words = header_words(v);
       if (!words) return kNoArrays;
       return s.prim_up_down_load_config_space(v.number[0], words, words + kConfigHeaderDwords);
     }},
    {"prop_setget_config_mask",
     {choice("task", kUploadOnly)},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) {
       uint32_t* words = header_words(v);
       if (!words) return kNoArrays;
       return s.prop_get_config_header(words, words + kConfigHeaderDwords);
     }},
    {"TDecoderControl",
     {text("task"), text("decoder", "dec").or_text(""), text("prop").or_text("").in_slot()},
     AnswerFormat::kText,
     [](Vornclass& s, V v, A a) {
       return text_answer(&Vornclass::decoder_control, s, a, v.text[0], v.text[1], v.text[2]);
     }},
    {"get_tc_siglist",
     {},
     AnswerFormat::kText,
     [](Vornclass& s, V, A a) { return text_answer(&Vornclass::get_tc_siglist, s, a); }},
    {"read_tc_mask",
     {num("tcsig").in_slot()},
     AnswerFormat::kInt,
     [](Vornclass& s, V v, A a) {
       return int_answer(&Vornclass::read_tc_mask, s, a, v.number[0]);
     }},
    {"write_tc_mask",
     {num("tcsig"), num("val").in_slot()},
     AnswerFormat::kNone,
     [](Vornclass& s, V v, A) { return s.write_tc_mask(v.number[0], v.number[1]); }},
    {"read_tc_status",
     {num("task").in_slot()},
     AnswerFormat::kULong,
     [](Vornclass& s, V v, A a) {
       return u32_answer(&Vornclass::read_tc_status, s, a, v.number[0]);
     }},
    {"clear_tc_err", {}, AnswerFormat::kNone, [](Vornclass& s, V, A) { return s.clear_tc_err(); }},
};

}  // namespace

std::span<const SessionCommand> family_session_commands() { return kCommands; }

// vorn2's pattern editors ask by list: 0 trigger, 1 storage qualifier,
// 2 conditional start; another list has no signals.
uint32_t family_signal_groups(unsigned long list) {
  static constexpr uint32_t kGroups[] = {VX_SIGFLAG_BUS, VX_SIGFLAG_STORAGE, VX_SIGFLAG_CONDSTART};
  return list < std::size(kGroups) ? kGroups[list] : 0;
}

// The classic trace library names its release ("R6.02.03"): the release of
// this interpreter stands for its own version record, another reads as its
// numbers (R6.02.02 as 6.2.2.0), which no record of this family matches.
const vx_vertype* family_trace_version() {
  static vx_vertype record;
  const char* release = la_version();
  if (release && std::strcmp(release, kInterpreterRelease) == 0) {
    record = {kInterpreterVersion >> 24, kInterpreterVersion >> 16 & 0xFF,
              kInterpreterVersion >> 8 & 0xFF, kInterpreterVersion & 0xFF};
    return &record;
  }
  unsigned parts[3] = {};
  if (release) std::sscanf(release, "R%u.%u.%u", &parts[0], &parts[1], &parts[2]);
  record = {static_cast<unsigned char>(parts[0]), static_cast<unsigned char>(parts[1]),
            static_cast<unsigned char>(parts[2]), 0};
  return &record;
}
