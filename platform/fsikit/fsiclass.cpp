/*
 * Turns each call into one command word and reads its reply from the mailbox before returning.
 * Connect takes the mailbox from the provider, or from the simulated agent, and keeps it only
 * after the handshake. Location, SystemID and AllocateBuffer go through Require, which throws when
 * Request fails; the test calls go through TestRequest, which reports the same failure as a
 * status.
 */
#include "platform/fsikit/fsiclass.h"

#include <atomic>

#include "platform/fsikit/fsiprotocol.h"
#include "service/berr.h"

using namespace fsiagent;

// The simulated agent's mailboxes (fsisim.cpp).
std::unique_ptr<FSIMailbox> FSISimMailbox(bool pcix, int handle);

namespace {

// Null selects the simulated agent; atomic because a provider may be set while another thread
// connects.
std::atomic<FSIMailboxProvider> g_provider{nullptr};

// The exponent of the smallest power of two that holds size bytes.
uint16_t SizeExponent(uint32_t size) {
  // 4096 gives 12 and 4097 gives 13; 0 and 1 both give 0. Stopping at 31 keeps the shift within
  // the 32-bit type.
  uint16_t exponent = 0;
  while (exponent < 31 && (uint32_t{1} << exponent) < size) ++exponent;
  return exponent;
}

constexpr int kBarCount = 6;

}  // namespace

void FSISetMailboxProvider(FSIMailboxProvider provider) { g_provider = provider; }

int FSIClass::Connect(bool pcix, int handle) {
  Close();
  const FSIMailboxProvider provider = g_provider.load();
  std::unique_ptr<FSIMailbox> mailbox =
      provider ? provider(pcix, handle) : FSISimMailbox(pcix, handle);
  uint32_t word = 0;
  // The mailbox is still local here, so a failed handshake leaves the object closed and sends no
  // EXIT.
  if (!mailbox || !mailbox->Receive(word) || word != kHandshakeWord) return 1;
  m_mailbox = std::move(mailbox);
  return 0;
}

void FSIClass::Close() {
  if (!m_mailbox) return;
  // The goodbye reply is not read, since the mailbox is dropped at once.
  m_mailbox->Send(EXIT);
  m_mailbox.reset();
}

bool FSIClass::Request(uint32_t code, uint16_t value, uint32_t kind, uint16_t& answer,
                       uint32_t data[2]) {
  // ALLOCATE_BUFFER with exponent 12 goes out as 0x000C0003.
  if (!m_mailbox || !m_mailbox->Send(code | uint32_t{value} << 16)) return false;
  uint32_t reply = 0;
  if (!m_mailbox->Receive(reply) || (reply & 0xFF) != kind) return false;
  const int words = kind == kReplyOneData ? 1 : kind == kReplyTwoData ? 2 : 0;
  // Data words are collected here first, so a missing second word leaves the caller's answer and
  // data as they were.
  uint32_t received[2] = {0, 0};
  for (int i = 0; i < words; ++i) {
    if (!m_mailbox->Receive(received[i])) return false;
  }
  answer = static_cast<uint16_t>(reply >> 16);
  for (int i = 0; i < words; ++i) data[i] = received[i];
  return true;
}

void FSIClass::Require(const char* what, uint32_t code, uint16_t value, uint32_t kind,
                       uint16_t& answer, uint32_t data[2]) {
  if (Request(code, value, kind, answer, data)) return;
  throw BErr(BErr::es_FATAL, BString(what) + ": no answer from the agent", 0);
}

uint16_t FSIClass::Location() {
  uint16_t answer = 0;
  uint32_t data[2] = {0, 0};
  Require("Location", LOCATION, 0, kReplyValue, answer, data);
  return answer;
}

uint32_t FSIClass::SystemID() {
  uint16_t answer = 0;
  uint32_t data[2] = {0, 0};
  Require("SystemID", SYSTEMID, 0, kReplyOneData, answer, data);
  return data[0];
}

BAddress FSIClass::AllocateBuffer(uint32_t size) {
  uint16_t answer = 0;
  uint32_t data[2] = {0, 0};
  Require("AllocateBuffer", ALLOCATE_BUFFER, SizeExponent(size), kReplyTwoData, answer, data);
  // An address of 0 is the agent's way of saying that it has no buffer.
  if (data[0] == 0 && data[1] == 0) {
    BString text;
    text.Format("AllocateBuffer: the agent has no buffer of %u bytes", size);
    throw BErr(BErr::es_OUTOFMEMORY, text, 0);
  }
  return BAddress(data[0], data[1], BAddress::as_MEM, size);
}

_fsi_teststatus_type FSIClass::TestRequest(uint32_t code, uint16_t value) {
  uint16_t answer = FSI_TEST_GENERAL_ERROR;
  uint32_t data[2] = {0, 0};
  if (!Request(code, value, kReplyValue, answer, data)) return FSI_TEST_GENERAL_ERROR;
  return static_cast<_fsi_teststatus_type>(answer);
}

_fsi_teststatus_type FSIClass::TestStart(int bar, uint32_t size) {
  if (bar < 0 || bar >= kBarCount || size == 0) return FSI_TEST_GENERAL_ERROR;
  // The BAR takes bits 0-2 and the size exponent starts at bit 3: BAR 2 with 4096 bytes gives 2 |
  // 12 << 3 = 0x62.
  return TestRequest(FSI_TEST_START, static_cast<uint16_t>(bar | SizeExponent(size) << 3));
}

_fsi_teststatus_type FSIClass::TestStatus() { return TestRequest(FSI_TEST_STATUS, 0); }

_fsi_teststatus_type FSIClass::TestStop() { return TestRequest(FSI_TEST_STOP, 0); }
