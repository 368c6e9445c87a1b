// vornx's configuration space: the header layouts that the window lists (layout B on cards
// with hardware meta flag 0, without the ECC registers), and the register and decoder tasks
// the configuration space and target decoder windows share.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct CfgRow {
  int offset;  // kNoRegister for a heading or a blank row
  const char* name;
};
constexpr int kNoRegister = -1;
constexpr int kCfgRows = 32;

std::span<const CfgRow, kCfgRows> CfgLayout(bool metaFlag0);
// The offset column: "%lx\h", or "---" without a register.
std::string OffsetText(int offset);

// One ConfigRegControl task ("CONF_REGGET", ...): the answer as a number, 0 when the command
// failed (its error text in *error when given, else "" there).
uint32_t ConfigRegTask(const char* task, uint32_t offset, uint32_t value = 0,
                       std::string* error = nullptr);
// The settings as the card's power-up defaults; false after an error.
bool StoreDecoderPowerUp();
