// The place of a device on the PCI bus (bus, device, function) with the bus
// speed and width of its slot, its text form 'Bus 2 Device 5 Function 0'
// and the reading of that form; and the value-with-unit formatter that
// prints the bus speed.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "service/bstring.h"

// One unit of a unit table: its name and the factor that leads to the next
// unit. A table ends with an entry whose name is null.
struct BUnit {
  const char* name;
  double factor;
};

// Hz, kHz, MHz, GHz, THz.
extern const BUnit BFrequencyUnits[];

// Writes "%.5lg %s": the value scaled to the largest unit it reaches and
// that unit's name. Returns the number of characters written (the text is
// cut to fit size).
int FormatWithUnit(char* buffer, size_t size, double value, const BUnit* table);

class BLocation {
 public:
  // Not valid.
  BLocation() : BLocation(false) {}
  // A packed address: bus bits 15-8, device bits 7-3, function bits 2-0; valid.
  explicit BLocation(uint16_t packed);
  // The given valid flag, no bus number, device and function 0.
  template <std::same_as<bool> B>
  explicit BLocation(B valid) : m_valid(valid) {}
  // A location read from its text form.
  explicit BLocation(const BString& text) { *this = text; }

  // Reads the text form (see blocation.cpp); speed and width stay.
  const BLocation& operator=(const BString& text);
  // "Bus %d Device %u Function %u", "Bus <unknown> Device %u Function %u"
  // without bus number, "Unknown" when not valid.
  operator const BString() const;
  // Same bus, device and function; speed and width take no part.
  bool operator==(const BLocation& other) const;

  BString BusSpeedStr() const;
  void SetBusSpeed(double hz) { m_busSpeed = hz; }
  void SetBusWidth(uint8_t bits) { m_busWidth = bits; }

  bool IsValid() const { return m_valid; }
  int32_t Bus() const { return m_bus; }
  uint8_t Device() const { return m_device; }
  uint8_t Function() const { return m_function; }
  double BusSpeed() const { return m_busSpeed; }
  uint8_t BusWidth() const { return m_busWidth; }

 private:
  bool m_valid = false;
  int32_t m_bus = -1;
  uint8_t m_device = 0;
  uint8_t m_function = 0;
  double m_busSpeed = 0;
  uint8_t m_busWidth = 0;
};
