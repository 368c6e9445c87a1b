/*
 * Turns the text of a simulated-cards file into entries of State::placed, keyed by port and
 * number. place_environment_cards gets the file's name and hands it to place_file_cards, which
 * reads the whole file and passes each line that is neither blank nor a comment to read_line with
 * a fresh FileCard. read_line settles the type first and then runs the other keys through the
 * kKeys table. A card reaches the map only when its whole line read well. Errors travel back as
 * text, so that one bad line does not stop those after it.
 */
#include "platform/cardapia/src/simfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/cardapia/src/models.h"
#include "platform/hostpath/regular_file.h"

namespace cardapia {

namespace {

// A "card" line as it is read.
struct FileCard {
  // B_PORT_NONE means that no port= was seen; read_line tests for it at the end.
  b_porttype port = B_PORT_NONE;
  uint32_t number = 0;
  cardasim_figures figures;
  // Set by type_of, since the figures alone do not tell whether a model was found.
  bool typed = false;
};

// Decimal, or hex after "0x".
bool number_of(const std::string& text, uint32_t& out) {
  const bool hex = text.rfind("0x", 0) == 0;
  const std::string digits = hex ? text.substr(2) : text;
  // The digits are checked first because strtoull itself would take leading blanks, a sign or a
  // second "0x". A bare "0x" leaves no digits and fails here.
  if (digits.empty() ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
    return false;
  // strtoull sets errno on overflow but does not clear it, so an old value would reject a good
  // number.
  errno = 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // 4294967295 passes and 4294967296 fails, even where the parse itself has room for it. On
  // failure out keeps its value.
  if (errno || v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// The match is exact, case included; an unknown name leaves out untouched.
bool port_of(const std::string& text, b_porttype& out) {
  // clang-format off
  static const std::pair<const char*, b_porttype> kPorts[] = {
      {"RS232", B_PORT_RS232}, {"PARALLEL", B_PORT_PARALLEL}, {"FASTHIF", B_PORT_FASTHIF},
      {"PCI", B_PORT_PCI},     {"PCI_IO", B_PORT_PCI_IO}};
  // clang-format on
  for (const auto& [name, port] : kPorts)
    if (text == name) return out = port, true;
  return false;
}

// The type's model with its own figures.
bool type_of(const std::string& text, FileCard& card) {
  for (uint32_t i = 0; const Model* m = model_at(i); ++i) {
    if (text != m->name) continue;
    // This replaces every figure at once, so it has to run before the keys that change single
    // ones.
    card.figures = cardasim_model_figures(m->offline_word);
    return card.typed = true;
  }
  return false;
}

using Setter = std::function<bool(const std::string&, FileCard&)>;

// The keys of a line after type=, which sets the figures they change.
const std::pair<const char*, Setter> kKeys[] = {
    {"port", [](const std::string& v, FileCard& c) { return port_of(v, c.port); }},
    {"number", [](const std::string& v, FileCard& c) { return number_of(v, c.number); }},
    {"speed",
     [](const std::string& v, FileCard& c) { return number_of(v, c.figures.bus_speed_hz); }},
    {"width",
     [](const std::string& v, FileCard& c) {
       // The value is stored before it is checked. That does no harm because place_file_cards
       // drops the whole card when a key fails.
       return number_of(v, c.figures.bus_width) &&
              (c.figures.bus_width == 32 || c.figures.bus_width == 64);
     }},
    {"serial",
     [](const std::string& v, FileCard& c) { return !v.empty() && (c.figures.serial = v, true); }},
    {"cpci",
     [](const std::string& v, FileCard& c) {
       return number_of(v, c.figures.cpci_mode) && c.figures.cpci_mode >= 1 &&
              c.figures.cpci_mode <= 5;
     }},
    {"geo", [](const std::string& v, FileCard& c) { return number_of(v, c.figures.geo_address); }},
};

// One line that is no comment; an empty answer when it reads, else why not.
std::string read_line(const std::string& line, FileCard& card) {
  // Words split at white space, so no value can hold a blank, and the carriage return of a DOS
  // line end vanishes.
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (word != "card") return "a line starts with \"card\"";
  std::vector<std::pair<std::string, std::string>> pairs;
  while (words >> word) {
    // The first '=' splits the word: "serial=A=1" gives the value "A=1".
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return "expected key=value, found \"" + word + "\"";
    pairs.emplace_back(word.substr(0, eq), word.substr(eq + 1));
  }
  // The type first: the other figures change the model's.
  for (const auto& [key, value] : pairs)
    if (key == "type" && !type_of(value, card)) return "unknown type \"" + value + "\"";
  // The pairs run in file order, so a key given twice keeps its last value.
  for (const auto& [key, value] : pairs) {
    if (key == "type") continue;
    const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&key = key](const auto& k) { return key == k.first; });
    if (known == std::end(kKeys)) return "unknown key \"" + key + "\"";
    if (!known->second(value, card)) return "bad value for " + key + ": \"" + value + "\"";
  }
  if (card.port == B_PORT_NONE || !card.typed) return "a card line needs port= and type=";
  return {};
}

}  // namespace

std::string place_file_cards(State& s, const std::string& name) {
  std::string text;
  if (!ReadRegularFile(name.c_str(), text))
    return "CARDAPIA_SIM: cannot read " + name + "; no simulated cards placed\n";
  std::istringstream in(text);
  std::string report, line;
  // Blank and comment lines count too, so that the reported number matches the one an editor
  // shows.
  for (int n = 1; std::getline(in, line); ++n) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    FileCard card;
    const std::string why = read_line(line, card);
    if (why.empty()) {
      // A later line for the same port and number replaces the earlier card.
      s.placed[{card.port, card.number}] = card.figures;
    } else {
      report += "CARDAPIA_SIM: " + name + " line " + std::to_string(n) + " skipped: " + why + "\n";
    }
  }
  return report;
}

void place_environment_cards(State& s) {
  const char* name = std::getenv("CARDAPIA_SIM");
  if (!name || !*name) return;
  const std::string report = place_file_cards(s, name);
  if (!report.empty()) std::fputs(report.c_str(), stderr);
}

}  // namespace cardapia
