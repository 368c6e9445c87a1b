// Task switches of the exerciser and configuration registers.
#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

const char kWrongExerciser[] = "Wrong Exerciser command.";
const char kWrongConfig[] = "Wrong Config Access.";
const char kSpeedWarning[] =
    "Warning: Busspeed is too fast for decodespeed A (target behavior).Your settings will be "
    "preserved, butcard will only respond with decode speed B.";
const char kMasterEnable[] = "Shall I always set the master enable bit for you, if necessary ?";
// Compared with a strict "greater than", so a bus speed of exactly this figure gives no warning.
constexpr uint32_t kDecodeSpeedALimit = 67000000;

// Shortens the casts in the task switch, where one property argument stands for a different
// enumeration in each group. Nothing checks that the number belongs to the target type.
template <class E>
E as(uint32_t v) {
  return static_cast<E>(v);
}

// Whether a behaviour memory has a line with decode speed A (property 0 =
// 0) before its first such line; lines are read until one answers 0.
template <class GenGet, class BehGet>
vx_errtype has_speed_a(int h, GenGet gen_get, BehGet beh_get, bool* found) {
  uint32_t lines = 0;
  if (vx_errtype rc = gen_get(h, lines)) return rc;
  for (uint32_t line = 0; line < lines; ++line) {
    // Starts at a value other than 0, so only an answer of 0 from the card counts as speed A.
    uint32_t speed = 1;
    if (vx_errtype rc = beh_get(h, line, speed)) return rc;
    if (speed == 0) {
      *found = true;
      break;
    }
  }
  return VX_OK;
}

}  // namespace

// The arguments change meaning with the group. For generic properties and the board, prop is the
// property and first its value. For blocks and behaviours, first is the line and second the value.
// The copy tasks take two lines and ignore prop. GET tasks answer through out.
ErrorClass Hwclass::ExerciserControl(vx_exeprogtype task, cardapiPropType prop, uint32_t first,
                                     uint32_t second, uint32_t* out) {
  implicit_open();  // the task runs even when this failed
  ErrorClass err(handle_);
  const int h = handle_;
  uint32_t scratch = 0;
  // GET tasks always have somewhere to write, so a caller may pass null when only the error
  // matters.
  if (!out) out = &scratch;
  const bool offline = HwIsOffline();
  switch (static_cast<int>(task)) {
    case EXE_GEN_SET:
      err = VornXExerciserGenSet(h, as<vx_egentype>(prop), first);
      break;
    case EXE_GEN_DEFAULT:
      err = VornXExerciserGenDefaultSet(h);
      break;
    case EXE_GEN_GET:
      err = VornXExerciserGenGet(h, as<vx_egentype>(prop), out);
      break;
    case EXE_RUN:
      // Offline, the five tasks that drive the running exerciser make no library call; the
      // property tasks are still passed on.
      if (offline) break;
      // The exerciser is cleared before each run, and a failed clear prevents the run.
      // EXE_CONTINUE does without the clear.
      err = VornXExerciserClear(h);
      if (!err.Error()) err = VornXExerciserRun(h);
      break;
    case EXE_CONTINUE:
      if (!offline) err = VornXExerciserContinue(h);
      break;
    case EXE_STOP:
      if (!offline) err = VornXExerciserStop(h);
      break;
    case EXE_RESET:
      if (!offline) err = VornXExerciserReset(h);
      break;
    case EXE_BREAK:
      if (!offline) err = VornXExerciserBreak(h);
      break;
    case EXE_PROG:
      // Programming has checks and questions of its own before the card is written, so it is kept
      // apart from the plain calls.
      return exerciser_program();
    case EXE_RI_GEN_SET:
      err = VornXRIGenSet(h, as<vx_rigentype>(prop), first);
      break;
    case EXE_RI_GEN_DEFAULT:
      err = VornXRIGenDefaultSet(h);
      break;
    case EXE_RI_GEN_GET:
      err = VornXRIGenGet(h, as<vx_rigentype>(prop), out);
      break;
    case EXE_RI_BLOCK_SET:
      err = VornXRIBlockSet(h, first, as<vx_riblktype>(prop), second);
      break;
    case EXE_RI_BLOCK_DEFAULT:
      err = VornXRIBlockDefaultSet(h, first);
      break;
    case EXE_RI_BLOCK_GET:
      err = VornXRIBlockGet(h, first, as<vx_riblktype>(prop), out);
      break;
    case EXE_RI_BLOCK_COPY:
      err = VornXRIBlockCopyLine(h, first, second);
      break;
    case EXE_RI_BEH_SET:
      err = VornXRIBehSet(h, first, as<vx_ribehtype>(prop), second);
      break;
    case EXE_RI_BEH_DEFAULT:
      err = VornXRIBehDefaultSet(h, first);
      break;
    case EXE_RI_BEH_GET:
      err = VornXRIBehGet(h, first, as<vx_ribehtype>(prop), out);
      break;
    case EXE_RI_BEH_COPY:
      err = VornXRIBehCopyLine(h, first, second);
      break;
    case EXE_CT_GEN_SET:
      err = VornXCTGenSet(h, as<vx_ctgentype>(prop), first);
      break;
    case EXE_CT_GEN_DEFAULT:
      err = VornXCTGenDefaultSet(h);
      break;
    case EXE_CT_GEN_GET:
      err = VornXCTGenGet(h, as<vx_ctgentype>(prop), out);
      break;
    case EXE_CT_BEH_SET:
      err = VornXCTBehSet(h, first, as<vx_ctbehtype>(prop), second);
      break;
    case EXE_CT_BEH_DEFAULT:
      err = VornXCTBehDefaultSet(h, first);
      break;
    case EXE_CT_BEH_GET:
      err = VornXCTBehGet(h, first, as<vx_ctbehtype>(prop), out);
      break;
    case EXE_CT_BEH_COPY:
      err = VornXCTBehCopyLine(h, first, second);
      break;
    case EXE_CI_GEN_SET:
      err = VornXCIGenSet(h, as<vx_cigentype>(prop), first);
      break;
    case EXE_CI_GEN_DEFAULT:
      err = VornXCIGenDefaultSet(h);
      break;
    case EXE_CI_GEN_GET:
      err = VornXCIGenGet(h, as<vx_cigentype>(prop), out);
      break;
    case EXE_CI_BEH_SET:
      err = VornXCIBehSet(h, first, as<vx_cibehtype>(prop), second);
      break;
    case EXE_CI_BEH_DEFAULT:
      err = VornXCIBehDefaultSet(h, first);
      break;
    case EXE_CI_BEH_GET:
      err = VornXCIBehGet(h, first, as<vx_cibehtype>(prop), out);
      break;
    case EXE_CI_BEH_COPY:
      err = VornXCIBehCopyLine(h, first, second);
      break;
    case EXE_RT_GEN_SET:
      err = VornXRTGenSet(h, as<vx_rtgentype>(prop), first);
      break;
    case EXE_RT_GEN_DEFAULT:
      err = VornXRTGenDefaultSet(h);
      break;
    case EXE_RT_GEN_GET:
      err = VornXRTGenGet(h, as<vx_rtgentype>(prop), out);
      break;
    case EXE_RT_BEH_SET:
      err = VornXRTBehSet(h, first, as<vx_rtbehtype>(prop), second);
      break;
    case EXE_RT_BEH_DEFAULT:
      err = VornXRTBehDefaultSet(h, first);
      break;
    case EXE_RT_BEH_GET:
      err = VornXRTBehGet(h, first, as<vx_rtbehtype>(prop), out);
      break;
    case EXE_RT_BEH_COPY:
      err = VornXRTBehCopyLine(h, first, second);
      break;
    case EXE_BOARD_SET:
      err = VornXBoardSet(h, as<vx_boardtype>(prop), first);
      break;
    case EXE_BOARD_GET:
      err = VornXBoardGet(h, as<vx_boardtype>(prop), out);
      break;
    case EXE_BOARD_READ:
      err = VornXBoardRead(h);
      break;
    case EXE_BOARD_PROG:
      err = VornXBoardProg(h);
      break;
    default:
      return text_error(kWrongExerciser);
  }
  return err.unbound();
}

// Looks for settings the user should know about, asks through the host's callback, and only then
// programs the exerciser. A failed read at any stage ends it before the card is programmed.
ErrorClass Hwclass::exerciser_program() {
  ErrorClass err(handle_);
  const int h = handle_;
  // One flag for both memories: a line with speed A in either is enough for the warning.
  bool speed_a = false;
  err = has_speed_a(
      h, [](int hd, uint32_t& n) { return VornXCTGenGet(hd, VX_CTGEN_NUMBEH, &n); },
      [](int hd, uint32_t line, uint32_t& v) {
        return VornXCTBehGet(hd, line, VX_CTBEH_DECSPEED, &v);
      },
      &speed_a);
  if (err.Error()) return err.unbound();
  err = has_speed_a(
      h, [](int hd, uint32_t& n) { return VornXRTGenGet(hd, VX_RTGEN_NUMBEH, &n); },
      [](int hd, uint32_t line, uint32_t& v) {
        return VornXRTBehGet(hd, line, VX_RTBEH_DECSPEED, &v);
      },
      &speed_a);
  if (err.Error()) return err.unbound();
  // Without a question callback there is no warning, the bus speed isn't read, and the master
  // enable bit stays as it is; programming goes on all the same.
  const bool ask = callbacks_ && callbacks_->question;
  if (speed_a && ask) {
    uint32_t speed = 0;
    err = read_status(VX_STAT_BUSSPEED, &speed);
    if (err.Error()) return err.unbound();
    // The answer is ignored, as the message is only a notice and the settings are kept.
    if (speed > kDecodeSpeedALimit) callbacks_->question(kSpeedWarning, "OK", nullptr, nullptr);
  }
  uint32_t enable = 1;
  err = VornXRIGenGet(h, VX_RIGEN_MENABLE, &enable);
  if (err.Error()) return err.unbound();
  // The tests run left to right, so the question appears only when the bit is off and a callback
  // exists. Only an answer of 1 sets the bit; any other goes on to program with it off.
  if (enable == 0 && ask && callbacks_->question(kMasterEnable, "Yes", "No", nullptr) == 1) {
    err = VornXRIGenSet(h, VX_RIGEN_MENABLE, 1);
    if (err.Error()) return err.unbound();
  }
  // Offline the checks and the master enable change above still take place; just the programming
  // call is left out.
  if (!HwIsOffline()) err = VornXExerciserProg(h);
  return err.unbound();
}

// One pointer serves as input for the SET tasks and as output for the GET, READ and CHECKMATCH
// tasks. CONF_REGSETRW uses it both ways.
ErrorClass Hwclass::ConfigControl(vx_confprogtype task, uint32_t reg, uint32_t* value) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int t = static_cast<int>(task);
  // Guards the switch below, which has no default; it relies on CONF_REGSET and
  // CONF_SETRESPECTBIOS being the ends of the enumeration.
  if (t < CONF_REGSET || t > CONF_SETRESPECTBIOS) return text_error(kWrongConfig);
  if (!value && t != CONF_PROG && t != CONF_READ) return text_error(kNoAddress);
  const int h = handle_;
  switch (t) {
    case CONF_REGSET:
      err = VornXConfRegSet(h, reg, *value);
      break;
    case CONF_REGSETRW: {
      // Only bits set in the register's mask take the new value; the rest keep the current one.
      // With current 0x12345678, mask 0x0000FFFF and value 0x0000ABCD the result is 0x1234ABCD.
      // Both reads must succeed before *value is touched, and the caller gets the merged number
      // back through it.
      uint32_t mask = 0, current = 0;
      err = VornXConfRegMaskGet(h, reg, &mask);
      if (!err.Error()) err = VornXConfRegGet(h, reg, &current);
      if (err.Error()) break;
      *value = (current & ~mask) | (mask & *value);
      err = VornXConfRegSet(h, reg, *value);
      break;
    }
    case CONF_REGGET:
      err = VornXConfRegGet(h, reg, value);
      break;
    case CONF_REGREAD:
      err = VornXConfRegRead(h, reg, value);
      break;
    case CONF_MASKSET:
      err = VornXConfRegMaskSet(h, reg, *value);
      break;
    case CONF_MASKGET:
      err = VornXConfRegMaskGet(h, reg, value);
      break;
    case CONF_PROG:
      err = VornXTConfigProg(h);
      break;
    case CONF_READ:
      err = VornXTConfigRead(h);
      break;
    case CONF_CHECKMATCH: {
      uint32_t differs = 0;
      err = VornXTConfigCheck(h, &differs);
      // The answer is 1 when the configuration differs and 0 when it matches. On an error *value
      // keeps what the caller had in it.
      if (!err.Error()) *value = differs ? 1 : 0;
      break;
    }
    case CONF_GETRESPECTBIOS:
      err = VornXBoardGet(h, VX_BOARD_RESPECTBIOS, value);
      break;
    case CONF_SETRESPECTBIOS:
      err = VornXBoardSet(h, VX_BOARD_RESPECTBIOS, *value);
      break;
  }
  return err.unbound();
}
