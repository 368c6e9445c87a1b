// Offline cards of both families for the validation runs: the lines a
// setup file gives each card, and what the system's start-up would have
// done for a PCI-X card.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cardapix/cardapix.h"

// The setup lines of an offline PCI-X card. The simulated card names its
// bus commands otherwise than the default list of the requester blocks'
// permutation does.
inline constexpr char kOfflinePcixCard[] =
    "card.model = \"T4475A\"\ncard.location = \"Bus 2 Device 3 Function 0\"\n"
    "zqt.ri.blk.buscmd.list = \"MEM_READBLOCK,MEM_WRITEBLOCK,MEM_READDWORD,MEM_WRITE\"\n";

// The setup with lines added at the top of a card's section.
inline std::string WithCardLines(std::string setup, const std::string& card,
                                 const std::string& lines) {
  const std::string section = "[Testcard " + card + "]\n";
  const size_t at = setup.find(section);
  if (at != std::string::npos) setup.insert(at + section.size(), lines);
  return setup;
}

// The offline PCI-X cards enable nothing by themselves: a memory decoder,
// and memory and I/O space enabled.
inline void PcixSystemSetUp() {
  int h = 0;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, 0x52000), VX_OK) << "the cards' session";
  VornXTDecoderSet(h, VX_DEC_BAR0, VX_DECP_LOCATION, 0);
  VornXTDecoderSet(h, VX_DEC_BAR0, VX_DECP_SIZE, 12);
  VornXTDecoderSet(h, VX_DEC_BAR0, VX_DECP_RESSIZE, 12);
  VornXTDecoderProg(h);
  VornXConfRegWrite(h, 0x4, 0x7);
}
