/*
 * Parses the PCI ID list into two maps on the first lookup and answers later lookups from memory.
 * Vendors are keyed by their number, devices by the vendor and device pair. Returned names point
 * into these maps, so PciNamesUseFile, which discards them, ends their validity.
 */
#include "gui/shell/pci_names.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

namespace {

constexpr const char* kSystemList = "/usr/share/misc/pci.ids";
constexpr unsigned kEndMarker = 0xFFFF;

struct PciNames {
  std::map<unsigned, std::string> vendors;
  std::map<std::pair<unsigned, unsigned>, std::string> devices;
};

std::string& ListPath() {
  static std::string path = kSystemList;
  return path;
}

std::optional<PciNames>& Loaded() {
  static std::optional<PciNames> names;
  return names;
}

// "hhhh  name": the identifier and the name after it; nullopt for any other line.
std::optional<std::pair<unsigned, std::string>> IdLine(const std::string& line) {
  // Seven characters are the shortest valid line: four digits, two spaces and a one-letter name.
  if (line.size() < 7 || line[4] != ' ') return std::nullopt;
  const std::string digits = line.substr(0, 4);
  char* end = nullptr;
  const unsigned long id = std::strtoul(digits.c_str(), &end, 16);
  // Any character that is not a hex digit stops strtoul early and rejects the line.
  if (*end) return std::nullopt;
  const size_t name = line.find_first_not_of(' ', 4);
  if (name == std::string::npos) return std::nullopt;
  return std::make_pair(unsigned(id), line.substr(name));
}

// Vendors start in column 0, their devices follow after one tab; subsystems (two tabs) and the
// class list ("C ...") are not needed.
const PciNames& Names() {
  std::optional<PciNames>& names = Loaded();
  if (names) return *names;
  // Marks the list as loaded before the file is opened, so a missing file leaves empty maps and is
  // not tried again at each lookup.
  names.emplace();
  std::ifstream in(ListPath());
  std::optional<unsigned> vendor;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == 'C' && line.size() > 1 && line[1] == ' ') break;
    if (line[0] != '\t') {
      const auto id = IdLine(line);
      // A malformed vendor line clears the vendor, so that the device lines below it are not filed
      // under the previous one.
      vendor = id ? std::optional<unsigned>(id->first) : std::nullopt;
      // The emplace calls keep the first name when an identifier appears twice.
      if (id) names->vendors.emplace(id->first, id->second);
    } else if (vendor && line.size() > 1 && line[1] != '\t') {
      if (const auto id = IdLine(line.substr(1)))
        names->devices.emplace(std::make_pair(*vendor, id->first), id->second);
    }
  }
  return *names;
}

}  // namespace

void PciNamesUseFile(const std::string& path) {
  ListPath() = path;
  Loaded().reset();
}

const char* PciVendorName(unsigned vendor) {
  vendor &= 0xFFFF;
  if (vendor == kEndMarker) return nullptr;
  const auto& v = Names().vendors;
  const auto it = v.find(vendor);
  return it == v.end() ? nullptr : it->second.c_str();
}

const char* PciDeviceName(unsigned vendor, unsigned device) {
  vendor &= 0xFFFF;
  if (vendor == kEndMarker) return nullptr;
  const auto& d = Names().devices;
  const auto it = d.find({vendor, device & 0xFFFF});
  return it == d.end() ? nullptr : it->second.c_str();
}
