// The host's connection to the agent that runs on the system under test.
// Requests and answers travel as 32-bit words through the mailbox of the
// card the connection was opened for, in the agent's mailbox protocol
// (fsiprotocol.h): a command word out, a reply word and up to two data
// words back. Which mailbox a card has is the mailbox provider's choice;
// the default provider reaches the simulated agent of fsisim.h.
//
// Replies are outside input: a reply of the wrong kind, or none, is an
// error and changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/servkit/baddress.h"

// What the agent answers about its memory test.
enum _fsi_teststatus_type : int32_t {
  FSI_TEST_FINISHED = 0,
  FSI_TEST_RUNNING = 1,
  FSI_TEST_ALREADY_RUNNING = 2,
  FSI_TEST_DATA_ERROR = 3,
  FSI_TEST_GENERAL_ERROR = 4,  // also: no connection, no reply
  FSI_TEST_NO_BAR = 5,
  FSI_TEST_MAP_FAILED = 6,
};

// One card's mailbox as the host reaches it.
class FSIMailbox {
 public:
  virtual ~FSIMailbox() = default;
  // True when the card took the word.
  virtual bool Send(uint32_t word) = 0;
  // True when a word came within the mailbox's own time limit.
  virtual bool Receive(uint32_t& word) = 0;
};

// The mailbox of the card behind a handle of the classic (pcix false) or
// the PCI-X card library; null when the card has none.
using FSIMailboxProvider = std::unique_ptr<FSIMailbox> (*)(bool pcix, int handle);
// Replaces the provider; null restores the default one.
void FSISetMailboxProvider(FSIMailboxProvider provider);

class FSIClass {
 public:
  FSIClass() = default;
  ~FSIClass() { Close(); }
  FSIClass(const FSIClass&) = delete;
  FSIClass& operator=(const FSIClass&) = delete;

  // Connects through the mailbox of a classic card (Open) or a PCI-X card
  // (XOpen): the agent's handshake word must come first. 0 on success, else
  // 1; a connection already open is closed first.
  int Open(int handle) { return Connect(false, handle); }
  int XOpen(int handle) { return Connect(true, handle); }
  bool IsOpen() const { return m_mailbox != nullptr; }
  // Tells the agent goodbye and forgets the mailbox; nothing when closed.
  void Close();

  // The card's PCI location as the agent sees it: bus << 8 | device << 3 |
  // function. These three throw a BErr without connection or answer.
  uint16_t Location();
  uint32_t SystemID();
  // A buffer of at least size bytes on the system under test, at its
  // physical address (memory space).
  BAddress AllocateBuffer(uint32_t size);

  // The agent's memory test over size bytes of the card's BAR (0-5).
  _fsi_teststatus_type TestStart(int bar, uint32_t size);
  _fsi_teststatus_type TestStatus();
  _fsi_teststatus_type TestStop();

 private:
  int Connect(bool pcix, int handle);
  // Sends the command and reads the reply of the expected kind into value
  // and data; false (and the data untouched) on any other reply or none.
  bool Request(uint32_t code, uint16_t value, uint32_t kind, uint16_t& answer, uint32_t data[2]);
  // Request, throwing the BErr "<what>: no answer from the agent".
  void Require(const char* what, uint32_t code, uint16_t value, uint32_t kind, uint16_t& answer,
               uint32_t data[2]);
  _fsi_teststatus_type TestRequest(uint32_t code, uint16_t value);

  std::unique_ptr<FSIMailbox> m_mailbox;
};
