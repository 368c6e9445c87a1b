/*
 * Keeps the simulated port space as a map from port number to byte. The width functions pass
 * through one byte-wise read and one byte-wise write, so widths can be mixed freely on the same
 * ports. Read faults wait in a second map until a read covers them.
 */
#include "platform/servkit/portio.h"

#include <mutex>
#include <unordered_map>

#include "platform/servkit/servsim.h"

namespace {

constexpr uint8_t kFloatingPort = 0xFF;

std::mutex g_mutex;
std::unordered_map<uint32_t, uint8_t> g_ports;
std::unordered_map<uint32_t, uint8_t> g_faults;

// The lock spans the whole access, so a wide read cannot catch another thread's wide write half
// done.
uint32_t Read(uint32_t port, int bytes) {
  std::lock_guard lock(g_mutex);
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint32_t p = port + static_cast<uint32_t>(i);
    auto it = g_ports.find(p);
    uint8_t b = it == g_ports.end() ? kFloatingPort : it->second;
    // A fault also applies to a floating port: mask 0x0F turns 0xFF into 0xF0.
    if (auto fault = g_faults.find(p); fault != g_faults.end()) {
      b ^= fault->second;
      g_faults.erase(fault);
    }
    value |= static_cast<uint32_t>(b) << (8 * i);
  }
  return value;
}

void Write(uint32_t port, uint32_t value, int bytes) {
  std::lock_guard lock(g_mutex);
  for (int i = 0; i < bytes; ++i) {
    g_ports[port + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  }
}

}  // namespace

uint8_t IoReadBYTE(uint32_t port) { return static_cast<uint8_t>(Read(port, 1)); }
uint16_t IoReadWORD(uint32_t port) { return static_cast<uint16_t>(Read(port, 2)); }
uint32_t IoReadDWORD(uint32_t port) { return Read(port, 4); }
void IoWriteBYTE(uint32_t port, uint8_t value) { Write(port, value, 1); }
void IoWriteWORD(uint32_t port, uint16_t value) { Write(port, value, 2); }
void IoWriteDWORD(uint32_t port, uint32_t value) { Write(port, value, 4); }

void ServkitSimReset() {
  std::lock_guard lock(g_mutex);
  g_ports.clear();
  g_faults.clear();
}

void ServkitSimPortReadFault(uint32_t port, uint8_t mask) {
  std::lock_guard lock(g_mutex);
  g_faults[port] = mask;
}
