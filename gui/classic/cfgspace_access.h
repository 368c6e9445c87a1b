// The classic card's configuration space as the windows reach it: the registers of the
// session's configuration-space image (value and writable mask by byte offset), the whole
// 16-register header in one record, and the store of the settings as power-up defaults.
#pragma once

#include <cstdint>
#include <optional>

constexpr int kHeaderRegisters = 16;

// A type-0 header: word i belongs to the register at byte offset 4 * i.
struct ConfigHeaderWords {
  uint32_t values[kHeaderRegisters] = {};
  uint32_t masks[kHeaderRegisters] = {};
};

// Each sends one command without the wait cursor; a failed read gives nothing (its error left
// in CmdError), the setters do not look at the error.
std::optional<uint32_t> GetCfgValue(uint32_t offset);
std::optional<uint32_t> GetCfgMask(uint32_t offset);
void SetCfgValue(uint32_t offset, uint32_t value);
void SetCfgValueRw(uint32_t offset, uint32_t value);
void SetCfgMask(uint32_t offset, uint32_t mask);

// The header of the card (hardware) or of the settings into words; false after an error,
// which is left in CmdError. The header travels in the command's data slot.
bool ReadHardwareHeader(ConfigHeaderWords* words);
bool ReadSettingsHeader(ConfigHeaderWords* words);

// The masks are equal and the values agree where the masks let the system write.
bool HeadersMatch(const ConfigHeaderWords& hardware, const ConfigHeaderWords& settings);

// Stores the settings as the card's power-up defaults; fromDecoder also takes the base
// addresses the system wrote into the card and the configuration decoder's state. The first
// error is shown and ends the sequence; false then.
bool StorePowerUpDefaults(bool fromDecoder);
