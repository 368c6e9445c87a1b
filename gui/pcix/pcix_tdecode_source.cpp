/*
 * Feeds the decoder table from the card session and writes edits back, one text command per value.
 * Rebuild fetches the decoders and their properties and gives each cell a state; UpdateRow then
 * derives the states and row types from location and size, and runs again after each edit. A
 * memory BAR takes two rows: the low half holds its properties, and the row below shows only the
 * upper base address, read through the row above. Rows and columns count from 1, the arrays behind
 * them from 0.
 */
#include "gui/pcix/pcix_tdecode_source.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "gui/pcix/cfgspace_regs.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"

namespace {

// kSizes travels as an exponent but is shown as text; kSplit has its own get and set tasks instead
// of a property.
enum class Kind { kList, kSizes, kBool, kNumber, kSplit };
struct Column {
  const char* title;
  const char* prop;  // null: no property
  Kind kind;
};
// clang-format off
constexpr Column kTable[TDecodeTableSource::kColumns] = {
    {"Location",     "location", Kind::kList},
    {"Size",         "size",     Kind::kSizes},
    {"Prefetchable", "prefetch", Kind::kBool},
    {"",             nullptr,    Kind::kList},
    {"Resource",     "resource", Kind::kList},
    {"Res. Base",    "resbase",  Kind::kNumber},
    {"Res. Size",    "ressize",  Kind::kSizes},
    {"Data Compare", "compare",  Kind::kBool},
    {"",             nullptr,    Kind::kList},
    {"Base Addr.",   "baseaddr", Kind::kNumber},
    {"Split",        nullptr,    Kind::kSplit},
};
// clang-format on
constexpr int kLocationColumn = 1, kPrefetchColumn = 3;
constexpr const char* kSplitChoices = "Off;On;Custom";
constexpr const char* kHighHalfProp = "baseaddrhi";
// Split applies to rows 1 to 6, that is three pairs of neighbours, each sharing one setting.
constexpr int kSplitRows = 6;
constexpr size_t kMaxProperties = 12;
// These are exponents of two: 2 is 4 bytes, 7 is 128 bytes and 32 is 4 GB.
constexpr uint32_t kSmallestBar = 2, kSmallestLowHalf = 7, kLargest32Bit = 32;
// From here on SizeText writes powers, because its unit letters end with G, which covers 30 to 39.
constexpr uint32_t kPowerExponents = 40;

// Does no range check: the column must lie between 1 and kColumns.
const Column& Col(int column) { return kTable[column - 1]; }

bool StartsWith(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// A part of a decoder command: the command language has no quoting here, so a part that could
// end the parameter or start another one is refused.
bool IsCommandWord(const std::string& part) {
  // "0x1000" passes, while "a b" and "a=b" are refused. The unsigned char parameter matters, as
  // isalnum is undefined for negative values.
  return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.' || c == '^' || c == '-';
  });
}

// "count<separator>name,second;name,second;...": at most limit pairs.
std::vector<std::pair<std::string, std::string>> ParsePairs(const std::string& answer,
                                                            size_t limit) {
  const char* end = nullptr;
  size_t count = StrToULong(answer.c_str(), &end, 0);
  std::vector<std::pair<std::string, std::string>> pairs;
  // A number with nothing after it has no list. Otherwise exactly one separator character is
  // skipped.
  if (!end || !*end) return pairs;
  for (const std::string& entry : TDecodeTableSource::Split(end + 1, ';')) {
    // Stops at the announced count even if more entries follow; an entry without a comma is
    // skipped and does not count.
    if (pairs.size() >= std::min(count, limit)) break;
    const size_t comma = entry.find(',');
    if (comma == std::string::npos) continue;
    pairs.emplace_back(entry.substr(0, comma), entry.substr(comma + 1));
  }
  return pairs;
}

}  // namespace

// Exponents 0 and 1 are switch positions, not sizes. Otherwise the remainder by 10 gives the
// number and the quotient the unit: 32 gives 1 << 2 and G, so "4Gbyte"; 7 gives "128 byte"; 40
// gives "2^40byte".
std::string SizeText(uint32_t exponent) {
  if (exponent == 0) return "Disabled";
  if (exponent == 1) return "Enabled";
  if (exponent >= kPowerExponents) return "2^" + std::to_string(exponent) + "byte";
  return std::to_string(1u << (exponent % 10)) + " KMG"[exponent / 10] + "byte";
}

// Reverses SizeText and also takes typed sizes: "4Gbyte" gives 2 for the 4 plus 30 for G, so 32,
// and "2^40byte" gives 40 directly. A number that is no power of two is rounded down, so "100"
// gives 6.
uint32_t SizeExponent(const std::string& text) {
  if (StartsWith(text, "Disabled")) return 0;
  if (StartsWith(text, "Enabled")) return 1;
  const char* end = nullptr;
  const unsigned long number = StrToULong(text.c_str(), &end, 0);
  if (end && *end == '^') return uint32_t(StrToULong(end + 1, nullptr, 0));
  uint32_t exponent = 0;
  for (unsigned long n = number; n > 1; n >>= 1) ++exponent;
  constexpr const char* kUnits = "KMGTPY";
  // The test of *end is needed because strchr also finds the terminating null, which would add 70
  // to the exponent of a bare number.
  if (end && *end)
    if (const char* unit = std::strchr(kUnits, *end)) exponent += 10 * uint32_t(unit - kUnits + 1);
  return exponent;
}

// Returns nullopt when a part is refused or the command fails, after queuing a message; a success
// without an answer gives an empty string. Callers can thus tell failure from an empty value.
std::optional<std::string> PcixTDecodeSource::Task(const char* task, const std::string& designation,
                                                   const char* prop, const std::string& value) {
  std::string command = std::string("TDecoderControl task=") + task;
  const std::pair<const char*, std::string> parts[] = {
      {" decoder=", designation}, {" prop=", prop ? prop : ""}, {" value=", value}};
  for (const auto& [name, part] : parts) {
    // An empty part is left out of the command altogether, so setting an empty text sends no value
    // parameter.
    if (part.empty()) continue;
    if (!IsCommandWord(part)) {
      DeferMessage("The card's decoder text \"" + part + "\" cannot be sent.", "OK", false);
      return std::nullopt;
    }
    command += name + part;
  }
  TheFrame->SendCommand(command.c_str());
  if (CmdError && *CmdError) {
    DeferMessage(CmdError, "OK", false);
    return std::nullopt;
  }
  return std::string(CmdAnswer ? CmdAnswer : "");
}

bool PcixTDecodeSource::IsBar(int row) const {
  return Designation(row).find("bar") != std::string::npos;
}

// Works in two passes: the first finds out which cells exist, the second derives their states from
// the current values.
void PcixTDecodeSource::Rebuild() {
  respectBios_ = ConfigRegTask("CONF_GETRESPECTBIOS", 0) != 0;
  decoders_.clear();
  const std::optional<std::string> info = Task("DEC_INFO");
  if (!info) return;
  for (const auto& [title, designation] : ParsePairs(*info, size_t(-1))) {
    Decoder d{title, designation, kUnseen, {}};
    // Cells start as absent, and SetState never changes that, so only what is made editable below
    // can take part later.
    std::fill(std::begin(d.state), std::end(d.state), int(kAbsent));
    decoders_.push_back(d);
  }
  if (decoders_.empty()) DeferMessage("Target Decode Window is empty", "OK", false);
  for (int row = 1; row <= Rows(); ++row) {
    Decoder& d = decoders_[row - 1];
    // The column's property name must begin with the card's text, so a shortened name matches too:
    // "res" enables resource, resbase and ressize. An empty text would match each property and is
    // therefore skipped.
    if (const std::optional<std::string> props = Task("DEC_DECINFO", d.designation))
      for (const auto& pair : ParsePairs(*props, kMaxProperties))
        for (int column = 1; column <= kColumns; ++column)
          if (!pair.second.empty() && Col(column).prop &&
              StartsWith(Col(column).prop, pair.second.c_str()))
            d.state[column - 1] = kEditable;
    d.type = kPlain;
    const bool bar = IsBar(row);
    // Overrides the property list for the base address. Read-only cells are kept by SetState, so
    // respecting the BIOS locks them until the next Rebuild.
    if (bar || StartsWith(d.designation, "exprom"))
      d.state[kBaseAddrColumn - 1] = respectBios_ ? kReadOnly : kEditable;
    if (bar && row <= kSplitRows) d.state[kSplitColumn - 1] = kEditable;
  }
  // Needs its own loop: a memory BAR marks the next row as its high half, and the first loop would
  // reset that mark to kPlain.
  for (int row = 1; row <= Rows(); ++row) UpdateRow(row, 0, false);
  // The session answers 1 when the settings and the card differ.
  const std::optional<std::string> check = Task("DEC_CHECKMATCH");
  // A failed check is reported as a mismatch.
  sink_.ShowMatch(check && StrToULong(check->c_str(), nullptr, 0) == 0);
}

// Absent and read-only cells keep their state whatever is asked for; only Rebuild sets them anew.
void PcixTDecodeSource::SetState(int row, int column, int state) {
  int& s = decoders_[row - 1].state[column - 1];
  if (s != kAbsent && s != kReadOnly) s = state;
}

void PcixTDecodeSource::Redraw(int row, int column) {
  if (Grid* g = QueryGrid()) g->ReloadCell(row, column);
}

// Computes the wanted state of each cell from the row's type, location and size, applies it
// through SetState and passes a change of type on to the next row. With redraw set, cells whose
// state changed are reloaded. An editedColumn of 0 means that no cell was edited.
void PcixTDecodeSource::UpdateRow(int row, int editedColumn, bool redraw) {
  Decoder& d = decoders_[row - 1];
  int before[kColumns];
  std::copy(std::begin(d.state), std::end(d.state), before);
  const int oldType = d.type;
  int wanted[kColumns];
  std::copy(std::begin(d.state), std::end(d.state), wanted);
  if (d.type == kHighHalfRow) {
    for (int c = 1; c <= kColumns; ++c)
      wanted[c - 1] = c == kBaseAddrColumn ? kEditable : kHighHalf;
  } else {
    const uint32_t exponent = SizeExponent(Get(row, kSizeColumn).value_or(""));
    if (exponent == 0) d.type = kPlain;
    if (IsBar(row)) {
      const std::string location = Get(row, kLocationColumn).value_or("");
      std::fill(std::begin(wanted), std::end(wanted),
                StartsWith(location, "locationoff") ? int(kOff) : int(kEditable));
      // Location stays editable even when the BAR is off; otherwise it could not be switched on
      // again.
      wanted[kLocationColumn - 1] = kEditable;
      if (StartsWith(location, "locationio")) {
        wanted[kPrefetchColumn - 1] = kOff;
        d.type = kPlain;
      } else if (StartsWith(location, "locationmem")) {
        wanted[kPrefetchColumn - 1] = kEditable;
        d.type = kLowHalf;
      }
    } else {
      std::fill(std::begin(wanted), std::end(wanted), exponent ? int(kEditable) : int(kOff));
      // Size plays the same part for other decoders: at 0 it is the one cell left to enable them.
      wanted[kSizeColumn - 1] = kEditable;
    }
  }
  for (int c = 1; c <= kColumns; ++c) SetState(row, c, wanted[c - 1]);
  if (redraw && IsBar(row) && d.type != kHighHalfRow) {
    if (editedColumn == kSizeColumn)
      for (int c = 1; c <= kColumns; ++c) Redraw(row, c);
    if (editedColumn == kSplitColumn) {
      // Both rows of a pair show one split setting, so an edit in row 3 also redraws row 4, and
      // the reverse.
      const int partner = row % 2 ? row + 1 : row - 1;
      if (partner >= 1 && partner <= Rows()) Redraw(partner, kSplitColumn);
    }
  }
  if (d.type != oldType && row < Rows()) {
    // Index row is the next row here, since the vector counts from 0.
    decoders_[row].type = d.type == kLowHalf ? kHighHalfRow : kPlain;
    if (redraw)
      if (Grid* g = QueryGrid()) {
        g->RedrawCells(row, 0);
        g->RedrawCells(row + 1, 0);
      }
    // The next row may change its type in turn and go on to the one after it. Each call moves one
    // row down, so this ends at the last row.
    UpdateRow(row + 1, 0, redraw);
  }
  if (redraw)
    for (int c = 1; c <= kColumns; ++c)
      if (c != editedColumn && d.state[c - 1] != before[c - 1]) Redraw(row, c);
}

// Reads the value from the session on each call, without a cache. Cells that are empty, absent or
// off return an empty text without sending a command.
std::optional<std::string> PcixTDecodeSource::Get(int row, int column) {
  if (row < 1 || row > Rows()) return "";
  const int state = CellState(row, column);
  if (state == kEmpty || state == kAbsent || state == kOff) return "";
  if (RowType(row) == kHighHalfRow) {
    if (column != kBaseAddrColumn) return "";
    // The upper address belongs to the decoder of the row above, under a property of its own.
    return Task("DEC_PROPGET", Designation(row - 1), kHighHalfProp).value_or("");
  }
  const Column& c = Col(column);
  if (c.prop) {
    const std::string text = Task("DEC_PROPGET", Designation(row), c.prop).value_or("");
    // The session answers with the exponent, so 20 is shown as "1Mbyte".
    if (c.kind == Kind::kSizes) return SizeText(uint32_t(StrToULong(text.c_str(), nullptr, 0)));
    return text;
  }
  if (c.kind == Kind::kSplit && row <= kSplitRows)
    return Task("DEC_SPLITGET", Designation(PairFirst(row))).value_or("");
  return "";
}

void PcixTDecodeSource::Set(int row, int column, const std::string& text) {
  if (row < 1 || row > Rows()) return;
  const Column& c = Col(column);
  std::optional<std::string> done;
  if (RowType(row) == kHighHalfRow) {
    if (column != kBaseAddrColumn) return;
    done = Task("DEC_PROPSET", Designation(row - 1), kHighHalfProp, text);
  } else if (c.prop) {
    // Sizes go back as exponents: "1Mbyte" is sent as 20.
    const std::string value = c.kind == Kind::kSizes ? std::to_string(SizeExponent(text)) : text;
    done = Task("DEC_PROPSET", Designation(row), c.prop, value);
  } else if (c.kind == Kind::kSplit) {
    done = Task("DEC_SPLITSET", Designation(PairFirst(row)), nullptr, text);
  }
  // After a refused edit the cell is reloaded, which replaces the typed text with the session's
  // value.
  if (!done) Redraw(row, column);
  UpdateRow(row, column, true);
  sink_.SetCheckResult(1);
}

// Leaves both limits at 0 when the query fails or the answer has no comma.
void PcixTDecodeSource::MinMax(int row, const char* prop, long* min, long* max) {
  *min = *max = 0;
  const int owner = RowType(row) == kHighHalfRow ? row - 1 : row;
  const std::optional<std::string> answer = Task("DEC_PROPINFO_MINMAX", Designation(owner), prop);
  const size_t comma = answer ? answer->find(',') : std::string::npos;
  if (comma == std::string::npos) return;
  *min = std::strtol(answer->c_str(), nullptr, 0);
  *max = std::strtol(answer->c_str() + comma + 1, nullptr, 0);
}

std::string PcixTDecodeSource::Choices(int row, int column) {
  const Column& c = Col(column);
  if (c.kind == Kind::kSplit) return kSplitChoices;
  if (row < 1 || row > Rows()) return "";
  if (CellState(row, column) == kAbsent || !c.prop) return "";
  if (c.kind != Kind::kSizes)
    return Task("DEC_PROPINFO_LIST", Designation(row), c.prop).value_or("");
  long min = 0, max = 0;
  MinMax(row, c.prop, &min, &max);
  std::string list;
  long start = min;
  if (IsBar(row)) {
    const bool lowHalf = RowType(row) == kLowHalf;
    // A memory BAR starts at 128 bytes and another BAR at 4 bytes, unless the card's own minimum
    // is higher. The cap of 32 applies only to the latter.
    start = std::max<long>(min, lowHalf ? kSmallestLowHalf : kSmallestBar);
    if (!lowHalf) max = std::min<long>(max, kLargest32Bit);
  } else if (min > 0) {
    // With a minimum above 0 the loop would not offer "Disabled", so it is added first; with a
    // minimum of 0 the loop lists it itself.
    list = SizeText(0);
  }
  for (long e = std::max(start, 0L); e <= max && e < 64; ++e)
    list += (list.empty() ? "" : ";") + SizeText(uint32_t(e));
  return list;
}

std::string PcixTDecodeSource::Title(int index, bool column) const {
  if (column) return index >= 1 && index <= kColumns ? Col(index).title : "";
  if (index < 1 || index > Rows()) return "";
  // A high half takes the title of the decoder above it: row 2 uses entry 0 and adds " - HI".
  if (RowType(index) == kHighHalfRow) return decoders_[index - 2].title + " - HI";
  return decoders_[index - 1].title + (RowType(index) == kLowHalf ? " - LO" : "");
}

// ---- the grid ----

void PcixTDecodeSource::GetCellType(int row, int column, int& kind) {
  // Kind 0 remains for each cell that cannot be edited, including columns with neither a property
  // nor a split setting.
  kind = 0;
  if (row > Rows() || CellState(row, column) != kEditable) return;
  if (RowType(row) == kHighHalfRow && column != kBaseAddrColumn) return;
  switch (Col(column).kind) {
    case Kind::kBool:
      kind = 5;
      break;
    case Kind::kNumber:
      kind = 2;
      break;
    default:
      kind = Col(column).prop || Col(column).kind == Kind::kSplit ? 6 : 0;
      break;
  }
}

void PcixTDecodeSource::GetRange(int row, int column, GridRange& range) {
  if (row < 1 || row > Rows()) return;
  long min = 0, max = 0;
  // For a high half, MinMax asks the decoder of the row above, so the property must be that of the
  // upper address.
  MinMax(row, RowType(row) == kHighHalfRow ? kHighHalfProp : Col(column).prop, &min, &max);
  range.minimum = uint32_t(min);
  range.maximum = uint32_t(max);
  range.step = 0;
  range.base = 16;
}

void PcixTDecodeSource::GetBoolValue(int row, int column, GridChoiceValue& value) {
  value.text = Get(row, column);
}
