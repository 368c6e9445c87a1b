// Simulated cards online: the file named by CARDAPIX_SIM places cards on ports
// when the library first starts, so a person can run a program "online" without
// hardware. cardsim_reset (tests) goes back to a state without the file.
#include "platform/cardapix/src/simfile.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/cardapix/src/hardware.h"
#include "platform/hostpath/regular_file.h"

namespace cardapix {

namespace {

// clang-format off
constexpr struct { std::string_view name; vx_porttype port; } kPorts[] = {
    {"RS232", VX_PORT_RS232},       {"PARALLEL", VX_PORT_PARALLEL}, {"FASTHIF", VX_PORT_FASTHIF},
    {"PCI_CONF", VX_PORT_PCI_CONF}, {"PCI_IO", VX_PORT_PCI_IO},     {"USB", VX_PORT_USB},
};
// clang-format on

bool parse_port(std::string_view text, vx_porttype& port) {
  // Names match exactly, case included, so "usb" is refused. On a miss port keeps the value it
  // had.
  for (const auto& p : kPorts)
    if (p.name == text) return port = p.port, true;
  return false;
}

bool parse_hw(std::string_view text, vx_hwtype& hw) {
  // The table index doubles as the enum value, and the first index without an entry ends the
  // search, so a gap in the type numbers would hide the types after it.
  for (int t = 0; hw_info(t); ++t)
    if (text == hw_info(t)->name) return hw = static_cast<vx_hwtype>(t), true;
  return false;
}

// Plain decimal digits only: no sign, blank or hex prefix. Ten characters is the length of
// 4294967295, so v cannot overflow its 64 bits, and 4294967296 passes the loop but fails the range
// check. value is written only on success.
bool parse_u32(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// One "key=value" word into the figures or the port; false with a reason.
bool apply_word(std::string_view word, SimCard& card, std::string& why) {
  // Only the first '=' splits the word, so "serial=A=B" gives the serial "A=B".
  size_t eq = word.find('=');
  if (eq == std::string_view::npos)
    return why = "expected key=value, found \"" + std::string(word) + "\"", false;
  std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
  bool ok = false;
  if (key == "port")
    ok = card.has_port = parse_port(value, card.port);
  else if (key == "number")
    ok = parse_u32(value, card.number);
  else if (key == "type")
    ok = card.has_type = parse_hw(value, card.figures.hw);
  else if (key == "speed")
    ok = parse_u32(value, card.figures.bus_speed_hz);
  else if (key == "width")
    ok = parse_u32(value, card.figures.bus_width) &&
         (card.figures.bus_width == 32 || card.figures.bus_width == 64);
  else if (key == "reset")
    ok = parse_u32(value, card.figures.reset_code);
  else if (key == "serial")
    ok = !value.empty() && (card.figures.serial = std::string(value), true);
  else
    return why = "unknown key \"" + std::string(key) + "\"", false;
  // A refused value may already sit in card (width=48 is stored before it is tested), so a caller
  // must drop the card on false.
  if (!ok) why = "bad value for " + std::string(key) + ": \"" + std::string(value) + "\"";
  return ok;
}

}  // namespace

// Starts from a fresh card over base, so one SimCard can serve many lines. When a key comes twice,
// the later word wins.
bool parse_sim_line(const std::string& line, const cardsim_figures& base, SimCard& card,
                    std::string& why) {
  std::istringstream words(line);
  std::string kind, word;
  words >> kind;
  card = SimCard{};
  card.figures = base;
  if (kind == "offline")
    card.offline = true;
  else if (kind != "card")
    return why = "a line starts with \"card\" or \"offline\"", false;
  // Words split at white space, so a serial cannot hold a blank, and a '#' after the first word is
  // refused like any other word without '='.
  while (words >> word)
    if (!apply_word(word, card, why)) return false;
  if (!card.offline && !(card.has_port && card.has_type))
    return why = "a card line needs port= and type=", false;
  return true;
}

std::string load_sim_file(State& s, const std::string& name) {
  std::string text;
  if (!ReadRegularFile(name.c_str(), text)) {
    return "CARDAPIX_SIM: cannot read " + name + "; no simulated cards placed\n";
  }
  std::istringstream in(text);
  std::string report, line;
  // n also counts blank and comment lines, so the reported number is the one an editor shows.
  for (int n = 1; std::getline(in, line); ++n) {
    // Without this, an empty line in a file with CRLF ends would look like content and be
    // reported.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    SimCard card;
    std::string why;
    // The base is s.offline as it stands now, so an "offline" line changes the defaults only of
    // card lines below it.
    if (!parse_sim_line(line, s.offline, card, why)) {
      report += "CARDAPIX_SIM: " + name + " line " + std::to_string(n) + " skipped: " + why + "\n";
      continue;
    }
    if (card.offline)
      s.offline = card.figures;
    else
      s.placed[{card.port, card.number}] = card.figures;
  }
  return report;
}

void load_sim_file_from_environment(State& s) {
  const char* name = std::getenv("CARDAPIX_SIM");
  // Unset and empty both mean that no file is wanted, and nothing is reported.
  if (!name || !*name) return;
  std::string report = load_sim_file(s, name);
  if (!report.empty()) std::fputs(report.c_str(), stderr);
}

}  // namespace cardapix
