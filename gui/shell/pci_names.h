// Vendor and device names of PCI identifiers from the system's PCI ID list (pci.ids), read once
// on first use. Without the list every lookup finds nothing and the windows show the numbers.
#pragma once

#include <string>

// The list file the lookups read; a later call takes effect at the next lookup.
void PciNamesUseFile(const std::string& path);
// Null when the identifier (its low 16 bits) has no name; 0xFFFF never has one.
const char* PciVendorName(unsigned vendor);
const char* PciDeviceName(unsigned vendor, unsigned device);
