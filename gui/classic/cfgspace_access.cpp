/*
 * Reads and writes the card's configuration space through session commands, one register at a time
 * or as a whole header of values and masks. The commands report through the shared CmdError and
 * CmdAnswer, so these must be looked at before the next command is sent. The setters return
 * nothing; their failures show only there.
 */
#include "gui/classic/cfgspace_access.h"

#include <strings.h>

#include <cstdio>

#include "gui/shell/appframe.h"

namespace {

constexpr int kFirstBar = 4, kLastBar = 9;

// Offsets are sent in decimal, but the answer is parsed as hexadecimal.
std::optional<uint32_t> Read(const char* task, uint32_t offset) {
  TheFrame->Send(0, "td_info_get(task=\"%s\",offs=%lu)", task, static_cast<unsigned long>(offset));
  if ((CmdError && *CmdError) || !CmdAnswer) return std::nullopt;
  return static_cast<uint32_t>(StrToULong(CmdAnswer, nullptr, 16));
}

void Write(const char* task, uint32_t offset, uint32_t data) {
  TheFrame->Send(0, "td_info_set(task=\"%s\",offs=%lu,data=%lu)", task,
                 static_cast<unsigned long>(offset), static_cast<unsigned long>(data));
}

bool Ok() { return !CmdError || !*CmdError; }

bool Header(const char* command, ConfigHeaderWords* words) {
  void* data = words;
  AppFrame::SetCursorAll(true);
  TheFrame->SendWithData(command, &data);
  AppFrame::SetCursorAll(false);
  return Ok();
}

bool CardCommand(const char* command) {
  TheFrame->SendCommand(command, 0, kCardCommand);
  return Ok();
}

}  // namespace

std::optional<uint32_t> GetCfgValue(uint32_t offset) { return Read("C_VALUE", offset); }
std::optional<uint32_t> GetCfgMask(uint32_t offset) { return Read("C_MASK", offset); }
void SetCfgValue(uint32_t offset, uint32_t value) { Write("C_VALUE", offset, value); }
void SetCfgValueRw(uint32_t offset, uint32_t value) { Write("C_VALUE_RW", offset, value); }
void SetCfgMask(uint32_t offset, uint32_t mask) { Write("C_MASK", offset, mask); }

bool ReadHardwareHeader(ConfigHeaderWords* words) {
  return Header("prim_up_down_load_config_space task=UPLOAD", words);
}

bool ReadSettingsHeader(ConfigHeaderWords* words) {
  return Header("prop_setget_config_mask task=UPLOAD", words);
}

// Value bits outside the mask don't count: under mask 0xFFFFF000 the values 0xABCDE008 and
// 0xABCDE000 match.
bool HeadersMatch(const ConfigHeaderWords& hardware, const ConfigHeaderWords& settings) {
  for (int i = 0; i < kHeaderRegisters; ++i)
    if (hardware.masks[i] != settings.masks[i] ||
        (settings.values[i] & settings.masks[i]) != (hardware.values[i] & hardware.masks[i]))
      return false;
  return true;
}

bool StorePowerUpDefaults(bool fromDecoder) {
  ConfigHeaderWords settings, hardware;
  // Each step runs only if those before it succeeded, so at CheckCmdError the shared CmdError is
  // still that of the failed command.
  bool ok =
      ReadSettingsHeader(&settings) && ReadHardwareHeader(&hardware) && CardCommand("aprpload");
  // As an example, mask 0xFFFF0000, settings 0x0000000C and hardware 0x12345678 give 0x1234000C.
  if (ok && fromDecoder) {
    // The base addresses the system wrote into the card's writable bits.
    for (int i = kFirstBar; i <= kLastBar; ++i)
      settings.values[i] =
          (settings.masks[i] & hardware.values[i]) | (settings.values[i] & ~settings.masks[i]);
    ok = CardCommand("tdread dec=8");
    if (ok) {
      TheFrame->SendCommand("GetVrnProp(property=\"TargetDecode.Decoder[Config].Enabled\")", 1);
      ok = Ok();
    }
    if (ok) {
      // The answer is taken before CardCommand sends anything else.
      const bool enabled = CmdAnswer && strcasecmp(CmdAnswer, "TRUE") == 0;
      char command[32];
      std::snprintf(command, sizeof command, "tdprpset prop=size val=%d", enabled ? 1 : 0);
      ok = CardCommand(command) && CardCommand("tdprog dec=8");
    }
  }
  // settings now holds the merged header, or the settings just as read when fromDecoder is false.
  ok = ok && Header("prim_up_down_load_config_space task=DOWNLOAD", &settings) &&
       CardCommand("aprpstore");
  if (ok) {
    TheFrame->SendCommand("up_down_load_config_space task=UPLOAD", 1);
    ok = Ok();
  }
  if (!ok) TheFrame->CheckCmdError();
  AppFrame::SetCursorAll(false);
  return ok;
}
