/*
 * Builds the decoder table from the card's answers and keeps it consistent while it is edited.
 * Rebuild asks for the decoder counts, lets the card compare, makes the rows and derives each
 * cell's state from the compare answer. Get, Choices and GetCellType then work from those states
 * and the row types, while Set writes a card setting and lets AfterSet adjust the cells that
 * depend on it. Commands leave their result in CmdError and CmdAnswer, so it has to be read before
 * the next command is sent. Rows and columns count from 1.
 */
#include "gui/classic/classic_tdecode_source.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"

namespace classic {

namespace {

using T = ClassicTDecodeSource;

// One decoder kind: its title, its name in commands and properties, and a flag for each column in
// the order of kTable.
struct Kind {
  const char* display;
  const char* prop;
  int flags[T::kColumns];  // 1 editable, 2 editable while fixed bits download, 4 setting, 0 hw
};
// clang-format off
constexpr Kind kKinds[] = {
    {"Config",   "config", {1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2}},
    {"BAR",      "std",    {1, 1, 1, 1, 1, 2, 1, 1, 1, 4, 2}},
    {"Exp. ROM", "exprom", {1, 1, 1, 1, 1, 2, 0, 0, 1, 4, 2}},
};
enum class Cell { kFixedList, kSourceList, kNumber, kText };
struct Column {
  const char* title;
  const char* prop;
  Cell cell;
  const char* fixedList;
};
// Enable and Size share the property "size": a decoder is enabled when its size is not zero.
// Default has no property, so code that builds a property name must not be given that column.
constexpr Column kTable[T::kColumns] = {
    {"Enable",       "size",     Cell::kFixedList,  "Disabled;Enabled"},
    {"Speed",        "speed",    Cell::kSourceList, nullptr},
    {"Resource",     "res",      Cell::kSourceList, nullptr},
    {"Res. Base",    "resbase",  Cell::kNumber,     nullptr},
    {"Res. Size",    "ressize",  Cell::kSourceList, nullptr},
    {"Base Addr.",   "base",     Cell::kNumber,     nullptr},
    {"Size",         "size",     Cell::kSourceList, nullptr},
    {"Location",     "loc",      Cell::kSourceList, nullptr},
    {"Prefetchable", "prefetch", Cell::kFixedList,  "No;Yes"},
    {"Behavior",     "behavior", Cell::kText,       nullptr},
    {"Default",      nullptr,    Cell::kFixedList,  "Default;Set"},
};
// clang-format on
constexpr size_t kMaxValueLength = 18;
constexpr size_t kMaxTokens = 11;
constexpr unsigned long kMaxDecodersOfAKind = 16;
// Both are exponents of two: SizeText(32) is "4Gbyte", the most a decoder outside a 64-bit pair is
// offered.
constexpr uint32_t kLargest32Bit = 32, kLargestExponent = 63;

const Column& Col(int column) { return kTable[column - 1]; }

bool StartsWith(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Empty parts are kept, so "a;;b" gives three and an empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, const char* separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of(separators, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// Cuts the entry that is the word (whole entry, any case) out of a ";" list.
std::string RemoveListEntry(const std::string& list, const char* word) {
  std::vector<std::string> entries = SplitAt(list, ";");
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) {
    return strcasecmp(e.c_str(), word) == 0;
  });
  if (it == entries.end()) return list;
  entries.erase(it);
  std::string joined;
  for (const std::string& e : entries) joined += (joined.empty() ? "" : ";") + e;
  return joined;
}

// The command's answer, or nullopt with the error text in *error.
std::optional<std::string> Answer(std::string* error = nullptr) {
  // Reads the result of the last command sent, so nothing else may be sent in between. A missing
  // answer without an error is an empty text, not a failure.
  if (CmdError && *CmdError) {
    if (error) *error = CmdError;
    return std::nullopt;
  }
  return std::string(CmdAnswer ? CmdAnswer : "");
}

uint32_t Number(const std::string& text) {
  return static_cast<uint32_t>(StrToULong(text.c_str(), nullptr, 0));
}

}  // namespace

bool DecoderToken::Has(const char* property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

DecoderToken ParseDecoderToken(const std::string& token) {
  DecoderToken t;
  for (const std::string& word : SplitAt(token, " ,")) {
    // Neighbouring separators leave empty words: "std1 size, base" gives the designation std1 and
    // the properties size and base.
    if (word.empty()) continue;
    if (t.designation.empty())
      t.designation = word;
    else
      t.properties.push_back(word);
  }
  return t;
}

// The exponent's tens choose the unit and its ones the number: 12 gives 1 << 2 with K, "4Kbyte",
// and 5 gives "32 byte". From 40 on the unit stays T, so 45 is "32Tbyte". Exponent 0 means
// disabled, which leaves no text for a single byte.
std::string T::SizeText(uint32_t exponent) {
  if (exponent == 0) return "Disabled";
  constexpr const char* kUnits = " KMGT";
  const uint32_t index = std::min<uint32_t>(exponent / 10, 4);
  const uint32_t power = index == 4 ? exponent - 40 : exponent % 10;
  char text[32];
  std::snprintf(text, sizeof text, "%u%cbyte", power < 32 ? 1u << power : 0u, kUnits[index]);
  return text;
}

// Counts the halvings down to 1 and adds ten for each unit step: "64KByte" is 6 + 10 = 16. A
// number that is no power of two is rounded down. Any text starting with "0" counts as disabled.
uint32_t T::SizeExponent(const std::string& text) {
  if (StartsWith(text, "Disabled") || StartsWith(text, "0")) return 0;
  const char* end = nullptr;
  uint32_t exponent = 0;
  for (unsigned long n = StrToULong(text.c_str(), &end, 0); n > 1; n >>= 1) ++exponent;
  constexpr const char* kUnits = "KMGTPY";
  // The test of *end matters: strchr also finds the terminating zero, and a plain number would
  // gain 70. The blank in "32 byte" is no unit and adds nothing.
  if (end && *end)
    if (const char* unit = std::strchr(kUnits, *end)) exponent += 10 * uint32_t(unit - kUnits + 1);
  return exponent;
}

// The ordinal is added only when the card has two or more of the kind: two base address decoders
// are std1 and std2, a single one is std. The counts must be known first.
std::string T::Designation(int row) const {
  const Row& r = rows_[row - 1];
  return std::string(kKinds[r.kind].prop) + (Count(r.kind) >= 2 ? std::to_string(r.ordinal) : "");
}

// The upper half of a 64-bit pair has no base property of its own: with std1 and std2 paired, the
// base address of row std2 is Target.Decoder.std1.basehi.
std::string T::PropertyName(int row, int column) const {
  const bool high = Type(row) == kHighHalf && column == kBaseAddr;
  return "Target.Decoder." + Designation(high ? row - 1 : row) + "." + Col(column).prop +
         (high ? "hi" : "");
}

void T::Rebuild() {
  rows_.clear();
  TheFrame->SendCommand("GetVrnProp property=\"Mode.Target.RunDownloadsFixedBits.Enabled\"");
  fixedBits_ = StartsWith(Answer().value_or(""), "TRUE");
  // The counts are cleared because the loop below stops at the first failed query and would leave
  // old ones standing.
  std::fill(std::begin(counts_), std::end(counts_), 0);
  std::string error;
  for (int k = 0; k < int(std::size(kKinds)); ++k) {
    TheFrame->Send(0, "GetVrnProp property=\"%s\"",
                   std::string("Target.Decoder.") + kKinds[k].prop + ".Number");
    const std::optional<std::string> count = Answer(&error);
    if (!count) break;
    counts_[k] = int(std::min(StrToULong(count->c_str(), nullptr, 0), kMaxDecodersOfAKind));
  }
  std::optional<std::string> check;
  if (error.empty()) {
    TheFrame->SendCommand("TDecoderControl task=upload_check", 1);
    AppFrame::SetCursorAll(false);
    check = Answer(&error);
  }
  // Reached after a failed count query as well as a failed compare; the table then stays without
  // rows.
  if (!check) {
    DeferMessage(error, "OK", false);
    sink_.SetCheckResult(2);
    return;
  }
  // Rows of a kind lie together in ordinal order. The pairing relies on it: the upper half is the
  // row right below its lower half.
  for (int k = 0; k < int(std::size(kKinds)); ++k)
    for (int ordinal = 1; ordinal <= counts_[k]; ++ordinal) rows_.push_back(Row{k, ordinal});
  std::vector<std::string> tokens = SplitAt(*check, ".");
  if (tokens.size() > kMaxTokens) tokens.resize(kMaxTokens);
  for (const std::string& text : tokens) {
    const DecoderToken token = ParseDecoderToken(text);
    for (int row = 1; row <= Rows(); ++row) {
      // Each token sets the states of the row it names. A row without a token stays kUnseen, with
      // its states unknown.
      if (strcasecmp(token.designation.c_str(), Designation(row).c_str()) != 0) continue;
      Row& r = rows_[row - 1];
      for (int c = 1; c <= kColumns; ++c) {
        const int flag = kKinds[r.kind].flags[c - 1];
        if (!Col(c).prop)
          r.state[c - 1] = kEditable;
        else if (!token.Has(Col(c).prop))
          r.state[c - 1] = kAbsent;
        else if (flag == 1 || (flag == 2 && fixedBits_))
          r.state[c - 1] = kEditable;
        else
          r.state[c - 1] = flag == 4 ? kSettingReadOnly : kHardwareReadOnly;
      }
      // A lower half has already typed the row below it as kHighHalf; that row's own token may set
      // its states but not make it plain again.
      if (r.type != kUnseen) continue;
      r.type = kPlain;
      if (StartsWith(Get(row, kBehavior).value_or(""), "custom")) r.type = kCustom;
      const std::string location = Get(row, kLocation).value_or("");
      if (StartsWith(location, "space64")) {
        // Only an odd decoder with another one after it can start a pair: of six, these are 1, 3
        // and 5. Elsewhere a space64 setting is changed to space32.
        if (r.ordinal % 2 == 1 && r.ordinal < Count(r.kind)) {
          r.type = kLowHalf;
          rows_[row].type = kHighHalf;
        } else {
          Set(row, kLocation, "space32");
        }
      } else if (StartsWith(location, "io")) {
        SetState(row, kPrefetch, kNotApplicable);
      }
      const std::string resource = Get(row, kResource).value_or("");
      // kHardware makes Get read these two cells from the card instead of the settings, and
      // GetCellType gives them no editor.
      const int resourceState =
          resource.empty() || StartsWith(resource, "data") ? kEditable : kHardware;
      SetState(row, kResBase, resourceState);
      SetState(row, kResSize, resourceState);
    }
  }
  sink_.ShowMatch(check->find("Mismatch") == std::string::npos);
}

// What the card's answer ruled out stays so: a change in a dependent cell cannot make an absent or
// hardware read-only cell editable. Only Rebuild writes these states, directly.
void T::SetState(int row, int column, int state) {
  int& s = rows_[row - 1].state[column - 1];
  if (s != kHardwareReadOnly && s != kAbsent) s = state;
}

std::optional<std::string> T::Get(int row, int column, const char* source) {
  if (row < 1 || row > Rows()) return "";
  const int state = CellState(row, column);
  if (state == kAbsent || state == kNotApplicable) return "";
  if (!Col(column).prop) return std::nullopt;
  // Editable cells and read-only settings show the stored setting, the others the hardware's
  // value, which is not queried while offline.
  if (!source) source = state == kEditable || state == kSettingReadOnly ? "VRNPROP" : "PROP";
  if (std::strcmp(source, "PROP") == 0 && sink_.IsOffline()) return "<offline>";
  const bool high = Type(row) == kHighHalf;
  if (high && column != kBaseAddr) return "see left";
  TheFrame->Send(0, "TDecoderControl task=GET%s decoder=%s prop=%s%s", source,
                 Designation(high ? row - 1 : row), Col(column).prop, high ? "hi" : "");
  std::string error;
  std::optional<std::string> text = Answer(&error);
  // Only a mismatch is passed on as nullopt; after any other error the cell is just empty.
  if (!text) return StartsWith(error, "mismatch") ? std::nullopt : std::optional<std::string>("");
  // Both columns read the same size: an answer of 20 becomes "1" under Enable and "1Mbyte" under
  // Size.
  if (column == kEnable && Number(*text) != 0) return "1";
  if (column == kResSize || column == kSize) return SizeText(Number(*text));
  return text;
}

std::optional<std::string> T::PropRaw(int row, int column, const char* suffix) {
  TheFrame->Send(0, "GetVrnProp property=\"%s\"", PropertyName(row, column) + "." + suffix);
  return Answer();
}

uint32_t T::PropNumber(int row, int column, const char* suffix) {
  // A failed query counts as 0, so a missing MaxVal leaves only "Disabled" in a size list.
  return Number(PropRaw(row, column, suffix).value_or("0"));
}

std::string T::PropValue(int row, int column, const char* suffix) {
  const std::optional<std::string> text = PropRaw(row, column, suffix);
  if (!text) return "empty";
  if (column == kEnable && Number(*text) != 0) return "1";
  if (column == kResSize || column == kSize) return SizeText(Number(*text));
  return *text;
}

std::string T::Choices(int row, int column) {
  if (const char* fixed = Col(column).fixedList) return fixed;
  if (row < 1 || row > Rows()) return "";
  const Row& r = rows_[row - 1];
  if (column == kResSize || column == kSize) {
    // MinVal and MaxVal are exponents: 4 and 6 give "Disabled;16 byte;32 byte;64 byte". The loop
    // starts at 1 or above because exponent 0 already heads the list. Only the lower half of a
    // 64-bit pair may go beyond 32.
    const uint32_t min = PropNumber(row, column, "MinVal");
    uint32_t max = std::min(PropNumber(row, column, "MaxVal"), kLargestExponent);
    if (Type(row) != kLowHalf) max = std::min(max, kLargest32Bit);
    std::string list = SizeText(0);
    for (uint32_t e = std::max(min, 1u); e <= max; ++e) list += ";" + SizeText(e);
    return list;
  }
  // No list from the card leaves nothing to choose: a made-up entry would be written as the
  // decoder's property.
  std::string list = Get(row, column, "PROPLIST").value_or("");
  if (list.empty()) return "";
  // space64 is offered only where a pair can start, by the same rule as in Rebuild.
  if (column == kLocation && (r.ordinal % 2 == 0 || r.ordinal == Count(r.kind)))
    list = RemoveListEntry(list, "space64");
  if (column == kSpeed && r.ordinal != 1)
    for (const char* word : {"fast", "pfast", "nodevsel"}) list = RemoveListEntry(list, word);
  if (column == kResource)
    for (const char* word : {"cpuhelp", "bus"}) list = RemoveListEntry(list, word);
  return list;
}

void T::Set(int row, int column, const std::string& text) {
  if (row < 1 || row > Rows()) return;
  // Any choice in the Default column resets the whole row. ResetRow stops short of this column, so
  // its calls of Set do not come back here.
  if (column == kDefault) {
    ResetRow(row);
    Reload(row, kDefault);
    return;
  }
  std::string value = text;
  // Enabling has to write a size, since that is the property behind the column, and takes the
  // default one.
  if (column == kEnable && !StartsWith(text, "0") && !StartsWith(text, "Disabled"))
    value = std::to_string(PropNumber(row, kSize, "Default"));
  if (column == kResSize || column == kSize) value = std::to_string(SizeExponent(text));
  if (value.size() > kMaxValueLength) {
    // Cut short it would be another value than the one typed.
    ShowMessage("ERROR: \"" + value + "\" is longer than " + std::to_string(kMaxValueLength) +
                    " characters and was not set.",
                "OK");
    Reload(row, column);
    return;
  }
  TheFrame->Send(0, "SetVrnProp property=\"%s\" value=\"%s\"", PropertyName(row, column), value);
  // The text goes on as chosen, because AfterSet compares it with words such as "io" and
  // "space64".
  AfterSet(row, column, text);
}

void T::AfterSet(int row, int column, const std::string& text) {
  switch (column) {
    case kEnable:
      Reload(row, kSize);
      break;
    case kSize:
      Reload(row, kEnable);
      break;
    case kResource:
      if (StartsWith(text, "data") || StartsWith(text, "comp")) {
        SetState(row, kResBase, kEditable);
        SetState(row, kResSize, kEditable);
      } else {
        // Other resources get a fixed window: 64KByte, written as exponent 16, at base 0. Both
        // values are set before the cells turn read-only and are reloaded. These inner calls of
        // Set end there, as AfterSet does nothing for the two columns.
        Set(row, kResSize, "64KByte");
        Set(row, kResBase, "0");
        SetState(row, kResBase, kSettingReadOnly);
        SetState(row, kResSize, kSettingReadOnly);
      }
      Reload(row, kResBase);
      Reload(row, kResSize);
      break;
    case kLocation: {
      const int before = CellState(row, kPrefetch);
      SetState(row, kPrefetch, StartsWith(text, "io") ? kNotApplicable : kEditable);
      // Compared with the state before, because SetState may have refused the change.
      if (CellState(row, kPrefetch) != before) Reload(row, kPrefetch);
      Row& r = rows_[row - 1];
      const bool wide = StartsWith(text, "space64");
      // rows_[row] is the row below, as the vector counts from 0; row < Rows() keeps it in range.
      // Only a plain row can become a lower half, and leaving space64 makes both rows plain again.
      const bool pairs = r.type == kPlain && wide && row < Rows();
      const bool unpairs = r.type == kLowHalf && !wide && row < Rows();
      if (pairs || unpairs) {
        r.type = pairs ? kLowHalf : kPlain;
        rows_[row].type = pairs ? kHighHalf : kPlain;
        Reload(row, 0);
        Reload(row, kSize);
        if (Grid* g = QueryGrid()) g->RedrawCells(row + 1, -1);
      }
      break;
    }
    default:
      break;
  }
}

void T::ResetRow(int row) {
  for (int column = 1; column < kDefault; ++column) {
    const std::string value = PropValue(row, column, "Default");
    // "empty" marks a failed query; such a property keeps its value.
    if (value == "empty") continue;
    Set(row, column, value);
    Reload(row, column);
  }
}

void T::Reload(int row, int column) {
  if (Grid* g = QueryGrid()) g->ReloadCell(row, column);
}

std::string T::Title(int index, bool column) const {
  if (column) return index >= 1 && index <= kColumns ? Col(index).title : "";
  if (index < 1 || index > Rows()) return "";
  const Row& r = rows_[index - 1];
  std::string title = kKinds[r.kind].display;
  char number[32] = "";
  // The numbers shown start at 0, and both halves carry the lower one's: ordinals 3 and 4 become 2
  // - LO and 2 - HI.
  if (r.type == kLowHalf)
    std::snprintf(number, sizeof number, " %2d - LO", r.ordinal - 1);
  else if (r.type == kHighHalf)
    std::snprintf(number, sizeof number, " %2d - HI", r.ordinal - 2);
  else if (Count(r.kind) >= 2)
    std::snprintf(number, sizeof number, " %2d", r.ordinal - 1);
  return title + number;
}

// ---- the grid ----

void T::GetCellType(int row, int column, int& kind) {
  kind = 0;
  if (row > Rows()) return;
  // Default can be chosen in every row, even where the row's type or the cell states lock the
  // rest.
  if (column == kDefault) {
    kind = 5;
    return;
  }
  const int type = Type(row);
  // Custom and unseen rows offer no editor, and an upper half only one for its part of the base
  // address.
  const bool editable =
      CellState(row, column) == kEditable &&
      (type == kLowHalf || type == kPlain || (type == kHighHalf && column == kBaseAddr));
  if (!editable) return;
  switch (Col(column).cell) {
    case Cell::kFixedList:
      kind = 5;
      break;
    case Cell::kSourceList:
      kind = 6;
      break;
    case Cell::kNumber:
      kind = 2;
      break;
    case Cell::kText:
      break;
  }
}

void T::GetRange(int row, int column, GridRange& range) {
  if (row < 1 || row > Rows()) return;
  range.minimum = PropNumber(row, column, "MinVal");
  range.maximum = PropNumber(row, column, "MaxVal");
  range.step = 0;
  range.base = 16;
}

void T::GetBoolValue(int row, int column, GridChoiceValue& value) {
  // Default has no property and Get gives nullopt for it, so it shows index 0, "Default".
  value.index = int(Number(Get(row, column).value_or("0")));
}

void T::CellChanged(int, int) { sink_.SetCheckResult(1); }

}  // namespace classic
