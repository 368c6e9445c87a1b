// The timing checker's figures: the setup and hold ranges for a bus speed, the choices of the
// time dialog, and which status word and bit holds a signal's error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One time in psec: its range, the value in use and the PCI default for the bus speed.
struct TimingRange {
  int16_t minimum;
  int16_t maximum;
  int16_t current;
  int16_t def;
};

TimingRange SetupRange(uint32_t busSpeedHz, int current);
TimingRange HoldRange(int current);

// The dialog's choices, from the maximum down to the minimum in steps of 250.
std::vector<int> TimingChoices(const TimingRange& r);
// The current value when it is one of the choices, else the default.
int ChosenTiming(const TimingRange& r);
// The unit label of a time field.
const char* TimingUnit(int value, const TimingRange& r, const char* specText);

// The status task of a signal's error word (3 for signals 0 to 31 ... 6 from 96 on) and its bit.
int StatusTask(uint32_t signal);
inline uint32_t StatusBit(uint32_t signal) { return signal % 32; }

// The bus speed in MHz, "%.6f".
std::string BusSpeedText(uint32_t hz);
