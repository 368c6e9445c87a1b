// Port input and output of this machine's I/O space. Here the ports are a
// simulated space: a port never written reads 0xFF, and a 16- or 32-bit
// access covers the ports from the given one on, lowest byte first.
// Safe to call from several threads.
#pragma once

#include <cstdint>

uint8_t IoReadBYTE(uint32_t port);
uint16_t IoReadWORD(uint32_t port);
uint32_t IoReadDWORD(uint32_t port);
void IoWriteBYTE(uint32_t port, uint8_t value);
void IoWriteWORD(uint32_t port, uint16_t value);
void IoWriteDWORD(uint32_t port, uint32_t value);
