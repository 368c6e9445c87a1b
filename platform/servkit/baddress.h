// An address in an address space (memory, I/O, configuration) with a size,
// as the validation family passes test addresses around; its text form is
// "<MEM:000b8000\h>". Memory addresses reach host memory only through
// AllocateBuffer (a buffer of this machine) or Map (a bus window made
// accessible); the pointer views are null otherwise. This machine has no
// bus of its own here: buffers and windows live in a simulated bus memory
// shared by all addresses that name them, for as long as one of them does.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "service/bstring.h"

class BAddress {
 public:
  enum EAddressSpace : int32_t { as_NONE = -1, as_MEM = 0, as_IO = 1, as_CONF = 2 };
  enum EAddressError : int32_t {
    ae_OK = 0,
    ae_SPACE = 1,   // no such address space
    ae_NUMBER = 2,  // not a hexadecimal number of at most 64 bits
    ae_RANGE = 3,   // beyond the space (I/O ports are 16 bits)
  };

  // No space, address 0, size 0.
  BAddress();
  BAddress(uint32_t low, uint32_t high, EAddressSpace space, uint32_t size);
  // Reads the text form; a text not in that form throws a BErr.
  explicit BAddress(const BString& text);
  BAddress& operator=(const BString& text);

  EAddressSpace Space() const { return m_space; }
  uint32_t Lo() const { return m_low; }
  uint32_t Hi() const { return m_high; }
  uint32_t Size() const { return m_size; }
  void SetSize(uint32_t size) { m_size = size; }

  // "<" space name ":" number ">": the number as GetNumberPart gives it.
  operator BString() const;
  // Hexadecimal with "\h": eight digits of the low word, the high word's
  // digits in front when it is not 0.
  BString GetNumberPart() const;

  // The address for access: host memory of a buffer or mapped window; in I/O
  // space the port number; null otherwise.
  operator uint8_t*() const { return View(); }
  operator uint16_t*() const { return reinterpret_cast<uint16_t*>(View()); }
  operator uint32_t*() const { return reinterpret_cast<uint32_t*>(View()); }

  // Same space and address; size and mapping take no part.
  bool operator==(const BAddress& other) const;

  // A zeroed host buffer of the address's size at a free memory address.
  void AllocateBuffer();
  // Makes a memory window accessible: an existing buffer or window that holds
  // it, else a new zeroed one. The bus number names the card's bus; all buses
  // see the one memory here.
  void Map(int bus);

  // An address from a space name ("mem", "io", "conf", any case) and a
  // hexadecimal number (an optional "\h" or "0x" allowed). error gets the
  // verdict; with report a rejection also throws a BErr naming it.
  static BAddress Validate(const char* space, const char* number, EAddressError& error,
                           bool report);

  struct Region;

 private:
  friend BAddress operator+(const BAddress& address, uint32_t offset);
  uint8_t* View() const;

  uint32_t m_low = 0;
  uint32_t m_high = 0;
  EAddressSpace m_space = as_NONE;
  uint32_t m_size = 0;
  std::shared_ptr<Region> m_region;  // the host memory behind a memory address
  uint64_t m_offset = 0;             // where the address lies in it
};

// The address moved by offset bytes; its mapping moves with it.
BAddress operator+(const BAddress& address, uint32_t offset);
std::ostream& operator<<(std::ostream& os, const BAddress& address);
