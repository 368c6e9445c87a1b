/*
 * Turns addresses into text and back, checks user input, and gives memory addresses host bytes to
 * work on. Those bytes sit in regions listed by one process-wide BusMemory, which AllocateBuffer
 * and Map go through. The list holds weak references while the addresses hold shared ones, so a
 * region lives until the last address using it lets go. An address keeps its offset into the
 * region, and View turns the two into a pointer.
 */
#include "platform/servkit/baddress.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "service/berr.h"
#include "service/bnumber.h"

// The bytes are sized once, when the region is added, so pointers from View stay valid while the
// region lives.
struct BAddress::Region {
  uint64_t base;
  std::vector<uint8_t> bytes;
};

namespace {

struct SpaceName {
  BAddress::EAddressSpace space;
  const char* name;
};
// Serves both directions. NONE is listed so that the text of an address without a space can be
// read back; Validate turns it down separately.
constexpr SpaceName kSpaces[] = {
    {BAddress::as_MEM, "MEM"},
    {BAddress::as_IO, "IO"},
    {BAddress::as_CONF, "CONF"},
    {BAddress::as_NONE, "NONE"},
};

constexpr uint64_t kLastIoPort = 0xFFFF;
// Where buffers of this machine are placed in the simulated bus memory.
constexpr uint64_t kBufferBase = 0x10000000;
constexpr uint64_t kBufferEnd = 0xF0000000;
constexpr uint64_t kPage = 4096;

const char* NameOf(BAddress::EAddressSpace space) {
  for (const SpaceName& s : kSpaces) {
    if (s.space == space) return s.name;
  }
  return "NONE";
}

bool SpaceOf(const char* name, BAddress::EAddressSpace* space) {
  for (const SpaceName& s : kSpaces) {
    if (BString::StrIEq(name, s.name)) {
      *space = s.space;
      return true;
    }
  }
  return false;
}

// A whole hexadecimal number of at most 64 bits.
bool ReadNumber(const char* text, uint64_t* value) {
  const char* end = nullptr;
  bool overflow = false;
  *value = StrToU64(text, &end, 16, &overflow);
  // The whole text must be consumed. The last test rejects an empty text, where the end is reached
  // without a digit.
  return end && *end == '\0' && !overflow && end != text;
}

// The simulated bus memory: every live buffer and window.
class BusMemory {
 public:
  std::shared_ptr<BAddress::Region> Allocate(uint32_t size) {
    std::lock_guard lock(m_mutex);
    // Rounds up to whole pages: 5000 bytes take 8192. Widening first keeps sizes near 4 GB from
    // overflowing.
    const uint64_t room = (static_cast<uint64_t>(size) + kPage - 1) / kPage * kPage;
    if (m_next + room > kBufferEnd) m_next = kBufferBase;
    auto region = Add(m_next, size);
    m_next += room;
    return region;
  }
  // The live region that holds [base, base + size), else a new one.
  std::shared_ptr<BAddress::Region> Find(uint64_t base, uint32_t size) {
    std::lock_guard lock(m_mutex);
    for (auto& weak : m_regions) {
      auto region = weak.lock();
      // The window must lie wholly inside the region; one that only partly overlaps gets bytes of
      // its own.
      if (region && region->base <= base && base + size <= region->base + region->bytes.size()) {
        return region;
      }
    }
    return Add(base, size);
  }

 private:
  // The caller must hold m_mutex, as Allocate and Find do; locking it again here would deadlock.
  // Entries whose addresses are all gone are dropped on the way.
  std::shared_ptr<BAddress::Region> Add(uint64_t base, uint32_t size) {
    std::erase_if(m_regions, [](const auto& weak) { return weak.expired(); });
    auto region = std::make_shared<BAddress::Region>();
    region->base = base;
    region->bytes.assign(size, 0);
    m_regions.push_back(region);
    return region;
  }

  std::mutex m_mutex;
  std::vector<std::weak_ptr<BAddress::Region>> m_regions;
  uint64_t m_next = kBufferBase;
};

BusMemory& Memory() {
  static BusMemory memory;
  return memory;
}

// Widened before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Whole(uint32_t low, uint32_t high) { return static_cast<uint64_t>(high) << 32 | low; }

}  // namespace

BAddress::BAddress() = default;

BAddress::BAddress(uint32_t low, uint32_t high, EAddressSpace space, uint32_t size)
    : m_low(low), m_high(high), m_space(space), m_size(size) {}

BAddress::BAddress(const BString& text) { *this = text; }

BAddress& BAddress::operator=(const BString& text) {
  const std::string t(text);
  const size_t colon = t.find(':');
  EAddressSpace space = as_NONE;
  uint64_t value = 0;
  // The length is tested first because front and back need a non-empty string. In
  // "<MEM:000b8000\h>" the colon is at 4, giving "MEM" and the ten characters "000b8000\h". A
  // throw leaves the address unchanged; success sets the size to 0 and drops any mapping.
  if (t.size() < 4 || t.front() != '<' || t.back() != '>' || colon == std::string::npos ||
      !SpaceOf(t.substr(1, colon - 1).c_str(), &space) ||
      !ReadNumber(t.substr(colon + 1, t.size() - colon - 2).c_str(), &value)) {
    throw BErr(BErr::es_TEXT, BString("Invalid address: ") + text, 0);
  }
  *this = BAddress(static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), space, 0);
  return *this;
}

BAddress::operator BString() const {
  BString text;
  text.Format("<%s:%s>", NameOf(m_space), static_cast<const char*>(GetNumberPart()));
  return text;
}

BString BAddress::GetNumberPart() const {
  BString text;
  if (m_high) {
    // The low word is padded to eight digits to keep its place: high 1 and low 0xb8000 give
    // "1000b8000\h".
    text.Format("%x%08x\\h", m_high, m_low);
  } else {
    text.Format("%08x\\h", m_low);
  }
  return text;
}

bool BAddress::operator==(const BAddress& other) const {
  return m_space == other.m_space && m_low == other.m_low && m_high == other.m_high;
}

uint8_t* BAddress::View() const {
  if (m_space == as_IO) return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(m_low));
  // operator+ may move an address past its region without a check; such an address yields null
  // here.
  if (m_space != as_MEM || !m_region || m_offset >= m_region->bytes.size()) return nullptr;
  return m_region->bytes.data() + m_offset;
}

void BAddress::AllocateBuffer() {
  // Let go first, so even size 0 ends without memory. Otherwise the space and address are
  // overwritten by those of the new buffer.
  m_region.reset();
  m_offset = 0;
  if (m_size == 0) return;
  m_region = Memory().Allocate(m_size);
  m_space = as_MEM;
  m_low = static_cast<uint32_t>(m_region->base);
  m_high = static_cast<uint32_t>(m_region->base >> 32);
}

void BAddress::Map(int /*bus*/) {
  if (m_space != as_MEM || m_size == 0) return;
  const uint64_t base = Whole(m_low, m_high);
  m_region = Memory().Find(base, m_size);
  // A window at 0x10001000 inside a region based at 0x10000000 gets offset 0x1000.
  m_offset = base - m_region->base;
}

// The first failed check decides the verdict, and error is set before any throw. An accepted
// address has size 0, so it needs SetSize before Map has an effect.
BAddress BAddress::Validate(const char* space, const char* number, EAddressError& error,
                            bool report) {
  EAddressSpace s = as_NONE;
  uint64_t value = 0;
  const char* problem = nullptr;
  const char* what = nullptr;
  if (!SpaceOf(space, &s) || s == as_NONE) {
    error = ae_SPACE;
    problem = "Invalid address space: ";
    what = space;
  } else if (!ReadNumber(number, &value)) {
    error = ae_NUMBER;
    problem = "Invalid address: ";
    what = number;
  } else if (s == as_IO && value > kLastIoPort) {
    error = ae_RANGE;
    problem = "I/O address out of range: ";
    what = number;
  } else {
    error = ae_OK;
    return BAddress(static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), s, 0);
  }
  if (report) throw BErr(BErr::es_TEXT, BString(problem) + what, 0);
  return BAddress();
}

BAddress operator+(const BAddress& address, uint32_t offset) {
  BAddress moved(address);
  // Added in 64 bits so that a carry reaches the high word: low 0xFFFFF000 plus 0x2000 gives low
  // 0x1000 and high one more. The size stays as it was.
  const uint64_t whole = Whole(address.m_low, address.m_high) + offset;
  moved.m_low = static_cast<uint32_t>(whole);
  moved.m_high = static_cast<uint32_t>(whole >> 32);
  moved.m_offset += offset;
  return moved;
}

std::ostream& operator<<(std::ostream& os, const BAddress& address) {
  return os << static_cast<BString>(address);
}
