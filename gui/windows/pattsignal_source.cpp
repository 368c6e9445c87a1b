/*
 * Holds one editable value text per signal and converts between these values and pattern texts.
 * ParsePattern fills the values from a stored text, the grid callbacks show and change them, and
 * BuildPattern writes them out again. Values that mean "don't care" are left out of the output.
 * Signal type 0 is a single bit, type 1 a choice of named values, and other types are treated as
 * bus values with a radix suffix. Grid rows and columns count from 1, the vectors from 0.
 */
#include "gui/windows/pattsignal_source.h"

#include <cstdio>
#include <cstring>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"

namespace {

// clang-format off
constexpr std::pair<const char*, const char*> kClassicBusDefaults[] = {
    {"AD32",     "xxxxxxxx\\h"},
    {"AD64",     "xxxxxxxx\\h"},
    {"CBE3_0",   "x\\h"},
    {"CBE7_4",   "x\\h"},
    {"m_marker", "x\\h"},
    {"t_marker", "x\\h"},
};
// clang-format on

constexpr size_t kNameColumnWidth = 30;

// Keeps empty pieces: "a;;b" gives three items, and an empty text gives one empty item, never an
// empty vector.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

}  // namespace

// With -1 as its orKind, this model joins the terms of every other kind with '&'.
const PatternSignalModel kClassicSignalModel{kClassicBusDefaults, "||", -1, false};

// values_ runs parallel to signals_: the same index means the same signal, and neither changes its
// size afterwards. SetDefaults then gives the values their start state.
PattSignalSource::PattSignalSource(const PatternSignalModel& model, long kind,
                                   std::vector<SignalRow> rows)
    : model_(model), kind_(kind), signals_(std::move(rows)), values_(signals_.size()) {
  // The signal list is debug output: it shows only while the debug output window is open.
  if (model_.listSignals && TheFrame)
    for (size_t i = 0; i < signals_.size(); ++i) {
      const SignalRow& s = signals_[i];
      char line[256];
      // The buffer is fixed, and snprintf cuts a line that a long signal name would make too
      // large.
      std::snprintf(line, sizeof line, "Signals[%zu]: %s Type: %d Min/Max: %u/%u Bits: %u\n", i,
                    s.name.c_str(), s.type, s.minimum, s.maximum, s.width);
      TheFrame->DebugOut(line);
    }
  SetDefaults();
}

// Null means that the model has no default for the signal; callers have to test for it.
const char* PattSignalSource::BusDefault(const std::string& name) const {
  for (const auto& [signal, value] : model_.busDefaults)
    if (name == signal) return value;
  return nullptr;
}

// The defaults are the values that BuildPattern leaves out, so a source fresh from here builds the
// pattern "1". A bus signal without a default is still empty after construction and is left out as
// well.
void PattSignalSource::SetDefaults() {
  for (size_t i = 0; i < signals_.size(); ++i) {
    switch (signals_[i].type) {
      case 0:
        values_[i] = "x";
        break;
      case 1:
        values_[i] = kDontCare;
        break;
      default:
        if (const char* d = BusDefault(signals_[i].name))
          values_[i] = d;
        else
          std::fprintf(stderr, "ERROR: unknown signal: %s\n", signals_[i].name.c_str());
    }
  }
}

// For a named signal the position in this list is the number stored in the pattern, so the order
// of valueNames matters. A type 0 signal without names offers x, 0 and 1.
std::vector<std::string> PattSignalSource::Choices(size_t i) const {
  const SignalRow& s = signals_[i];
  if (s.valueNames.empty())
    return s.type == 0 ? std::vector<std::string>{"x", "0", "1"} : std::vector<std::string>{};
  return Split(s.valueNames, ';');
}

// With the names "A;B;C" the value "2" becomes "C". A value that is not a plain number or lies
// past the list, such as "7", stays as it is, and BuildPattern can write it back.
std::string PattSignalSource::IndexToValueName(size_t i, const std::string& value) const {
  if (signals_[i].type != 1) return value;
  const char* end = nullptr;
  const unsigned long n = ParseRadixNumber(value.c_str(), &end, 10);
  const std::vector<std::string> names = Choices(i);
  if (end == value.c_str() || *end != '\0' || n >= names.size()) return value;
  return names[n];
}

void PattSignalSource::ParsePattern(const std::string& text, const PatternWarning& warn) {
  // "1" is what BuildPattern writes when nothing is restricted, so there are no terms to read. The
  // values are not reset here; signals that the text does not name keep what they hold.
  if (text.empty() || text[0] == '1') return;
  const std::string* previous = nullptr;
  for (const PatternTerm& t : SplitTerms(NormalizePattern(text, warn))) {
    for (size_t i = 0; i < signals_.size(); ++i) {
      if (signals_[i].name != t.name) continue;
      const std::string value = IndexToValueName(i, t.value);
      // The first term of a signal replaces its default, and terms of the same signal directly
      // after it are added with ';'. With the names "A;B;C", "s=1|s=2" is held as "B;C". Terms for
      // unknown signals are ignored.
      if (previous && *previous == t.name)
        values_[i] += ";" + value;
      else
        values_[i] = value;
      previous = &signals_[i].name;
      break;
    }
  }
}

// A bus value b8\h for AD32 and the choices B and C of a signal s with the names "A;B;C" give the
// pattern "AD32=b8\h&(s=1|s=2)". In a model with "||" as its choice separator the display text is
// "AD32=b8\h && s=B||C".
PatternTexts PattSignalSource::BuildPattern() const {
  const bool ored = kind_ == model_.orKind;
  const std::string bitJoin = ored ? "|" : "&", bitShown = ored ? " || " : " && ";
  PatternTexts out;
  for (size_t i = 0; i < signals_.size(); ++i) {
    const SignalRow& s = signals_[i];
    const std::string& v = values_[i];
    if (s.type == 1) {
      if (v.empty()) continue;  // nothing chosen
      std::vector<std::string> pieces;
      bool dontCare = false;
      for (std::string piece : Split(v, ';')) {
        // Blanks in front of a choice are removed so that it compares equal to its name.
        piece.erase(0, piece.find_first_not_of(' '));
        dontCare = dontCare || piece == kDontCare;
        pieces.push_back(piece);
      }
      // One don't-care entry among the choices lifts the restriction, so the whole signal is left
      // out.
      if (dontCare) continue;
      const std::vector<std::string> names = Choices(i);
      std::vector<std::string> terms;
      for (const std::string& piece : pieces) {
        std::string index = "fehler";
        for (size_t k = 0; k < names.size(); ++k)
          if (names[k] == piece) index = std::to_string(k);
        // A stored number that names no value goes back as it came.
        if (index == "fehler" && !piece.empty() &&
            piece.find_first_not_of("0123456789") == std::string::npos)
          index = piece;
        terms.push_back(s.name + "=" + index);
      }
      // The parentheses keep the alternatives of one signal together next to the '&' that follows.
      out.pattern += terms.size() > 1 ? "(" + Join(terms, "|") + ")" : terms[0];
      out.pattern += "&";
      out.display += s.name + "=" + Join(pieces, model_.choiceSeparator) + " && ";
      continue;
    }
    // An empty bus value (a signal without a default) would make the text unreadable.
    if (s.type == 0 ? v == "x" : v.empty() || (BusDefault(s.name) && v == BusDefault(s.name)))
      continue;
    out.pattern += s.name + "=" + v + bitJoin;
    out.display += s.name + "=" + v + bitShown;
  }
  // Every term added its operator behind it, so the last one is surplus: one character in the
  // pattern, four in the display text, whether " && " or " || ".
  if (!out.pattern.empty()) out.pattern.pop_back();
  out.display.resize(out.display.size() >= 4 ? out.display.size() - 4 : 0);
  // No restriction at all is written as "1" and shown as "TRUE"; ParsePattern recognises the "1".
  if (out.pattern.empty()) out.pattern = "1";
  if (out.display.empty()) out.display = "TRUE";
  return out;
}

// Don't care and a real value exclude each other. When both arrive in one list, the don't-care
// entry goes together with its ';' and the value stays; alone it has no ';' beside it and is kept.
void PattSignalSource::SetChoiceText(size_t i, std::string text) {
  const std::string tail = std::string(";") + kDontCare, head = std::string(kDontCare) + ";";
  if (const size_t p = text.find(tail); p != std::string::npos) text.erase(p, tail.size());
  if (const size_t p = text.find(head); p != std::string::npos) text.erase(p, head.size());
  values_[i] = std::move(text);
}

void PattSignalSource::Reload(int row) {
  // There may be no grid, as when a text is converted without a dialog. Column 2 is the value
  // column, the one that edits change.
  if (QueryGrid()) QueryGrid()->ReloadCell(row, 2);
}

void PattSignalSource::GetSize(int& rows, int& columns) {
  rows = int(signals_.size());
  columns = 2;
}

void PattSignalSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (!columnTitle)
    text = "";
  else
    text = index == 1 ? "Signal" : index == 2 ? "Value" : "";
}

void PattSignalSource::GetCellType(int row, int column, int& kind) {
  // For a row outside the table kind keeps the value the caller gave it.
  if (row < 1 || size_t(row) > signals_.size()) return;
  if (column == 1)
    kind = 0;
  else if (column == 2)
    kind = signals_[size_t(row - 1)].type == 2 ? 3 : 7;
}

void PattSignalSource::GetParams(int row, int column, GridParams& params) {
  // Cutting the name to the column width affects the display alone; the pattern is built from the
  // full name.
  if (column == 1 && row >= 1 && size_t(row) <= signals_.size())
    params.text = signals_[size_t(row - 1)].name.substr(0, kNameColumnWidth);
}

void PattSignalSource::GetMultiChoiceInfo(int row, int, GridChoiceInfo& info) {
  const size_t i = size_t(row - 1);
  std::vector<std::string> items = Choices(i);
  // Don't care comes first in the offered list, which shifts the other entries by one. The stored
  // numbers are unaffected, because BuildPattern counts in Choices, which does not contain this
  // entry.
  if (signals_[i].type == 1) items.insert(items.begin(), kDontCare);
  info.separator = model_.choiceSeparator;
  info.list = Join(items, ";");
  info.menu = signals_[i].type == 0;
}

void PattSignalSource::GetMultiChoiceValue(int row, int, std::optional<std::string>& value) {
  // row must lie between 1 and the number of signals; the index is not checked here or in the
  // other value callbacks.
  value = values_[size_t(row - 1)];
}

void PattSignalSource::SetMultiChoiceValue(int row, int, const std::string& value) {
  SetChoiceText(size_t(row - 1), value);
  // The stored text can differ from the entered one once SetChoiceText has removed the don't-care
  // entry, so the cell is loaded again.
  Reload(row);
}

void PattSignalSource::GetMaskFormat(int row, int, GridNumberFormat& format) {
  format.bits = short(signals_[size_t(row - 1)].width);
  format.base = 16;
}

void PattSignalSource::GetMaskValue(int row, int, GridMaskValue& value) {
  value.text = values_[size_t(row - 1)];
}

void PattSignalSource::SetMaskValue(int row, int, const GridMaskValue& value) {
  // A cell without a text leaves the stored value as it is.
  if (!value.text) return;
  std::string text = *value.text;
  // The cell's radix is hexadecimal; the stored text says so.
  const bool suffixed =
      text.size() >= 2 && (text[text.size() - 2] == '\\' || text[text.size() - 2] == '/');
  // "b8" is stored as "b8\h", while "b8\h" stays as it is. The suffix also lets a fully open entry
  // match its bus default, so that BuildPattern leaves it out: for AD32 "xxxxxxxx" becomes
  // "xxxxxxxx\h".
  values_[size_t(row - 1)] = suffixed ? text : text + "\\h";
  Reload(row);
}
