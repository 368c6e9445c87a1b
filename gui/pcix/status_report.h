// The reports of vornx's status window: the exerciser's compare and abort errors, the
// analyzer's trace state and protocol observer, and the card's connection, bus, switches,
// diagnostics and versions. Built from what a StatusSource reads, so tests can set the values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class StatusSource {
 public:
  virtual ~StatusSource() = default;
  // A card status value; nullopt when the read failed.
  virtual std::optional<uint32_t> Status(uint32_t code) = 0;
  // The answer of a card command; nullopt when it failed.
  virtual std::optional<std::string> CardCommand(const char* command) = 0;
  // A host setting; "" when it answers nothing.
  virtual std::string Ini(const char* key) = 0;
  // The frame's hardware name (the enhanced one of the status line).
  virtual std::string HardwareName() = 0;
};

std::string ExerciserReport(StatusSource& s);
std::string AnalyzerReport(StatusSource& s);
std::string CardReport(StatusSource& s);
