// Offline cards of both families for the validation runs: the lines a
// setup file gives each card.
#pragma once

#include <gtest/gtest.h>

#include <string>


// The setup lines of an offline PCI-X card.
inline constexpr char kOfflinePcixCard[] =
    "card.model = \"T4475A\"\ncard.location = \"Bus 2 Device 3 Function 0\"\n";

// The setup with lines added at the top of a card's section.
inline std::string WithCardLines(std::string setup, const std::string& card,
                                 const std::string& lines) {
  const std::string section = "[Testcard " + card + "]\n";
  const size_t at = setup.find(section);
  if (at != std::string::npos) setup.insert(at + section.size(), lines);
  return setup;
}
