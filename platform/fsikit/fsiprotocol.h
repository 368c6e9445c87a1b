// The mailbox command protocol between a card and the agent: command
// codes, reply kinds, word layouts and the handshake word.
#pragma once

#include <cstdint>

namespace fsiagent {

// Written into a card's mailbox to connect to it; the card side knows the
// same word ("FSIA").
constexpr uint32_t kHandshakeWord = 0x46534941;

// Agent version 1.10; VERSION answers it as 110.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 10;
constexpr uint16_t kVersionValue = 110;

enum Command : uint32_t {
  CONNECT = 0,
  VERSION = 1,
  LOCATION = 2,
  ALLOCATE_BUFFER = 3,
  DEALLOCATE_BUFFER = 4,
  FSI_TEST_START = 5,
  FSI_TEST_STATUS = 6,
  FSI_TEST_STOP = 7,
  SYSTEMID = 8,
  EXIT = 9,
  TERMINATE = 10,
  POST_REBOOT = 11,
  POST_CHECKMAP = 12,
  // 13 and 14 are ignored; anything above is unknown.
  kLastIgnored = 14,
};

enum ReplyKind : uint32_t {
  kReplyNone = 0,
  kReplyValue = 1,
  kReplyOneData = 2,
  kReplyTwoData = 3,
  kReplyGoodbye = 4,  // the card's connection ends
};

// Command word: code in bits 0-7, a byte parameter no command reads in
// bits 8-15, the 16-bit parameter in bits 16-31.
inline uint32_t command_code(uint32_t word) { return word & 0xFF; }
inline uint16_t command_value(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

// First reply word: the kind in bits 0-7 and, unless it is 0, the value in
// bits 16-31.
inline uint32_t reply_word(uint32_t kind, uint16_t value) {
  return kind == kReplyNone ? 0 : (kind & 0xFF) | uint32_t{value} << 16;
}

}  // namespace fsiagent
