/*
 * Serves grid tables of id sets and address ranges whose rows live in the settings, not in the
 * sources. Every value shown is parsed from its property by Read, and every edit reads the row,
 * changes one field and writes the whole row back. Edits of a range's base, size or command pass
 * through Propose, which writes only if CheckOverlap finds no conflict with another row; name
 * edits are merely checked for commas. CellChanged clears the caller's flag that results are
 * current.
 */
#include "gui/windows/perf_sets.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/numparser.h"
#include "gui/windows/card_props.h"
#include "gui/windows/perf_settings.h"

namespace {

constexpr int kNameColumn = 1, kBaseColumn = 2, kSizeColumn = 3, kClassColumn = 4;
constexpr int kTextCell = 1, kRangeCell = 2, kListCell = 6;
constexpr short kRangeNameLength = 22;
constexpr short kWideLength = 22;
// A 64-bit field as the setting keeps it: two groups of eight hexadecimal digits and a blank.
constexpr size_t kWideFieldLength = 17;
// Skips the eight digits of the high word and the blank.
constexpr size_t kLowWordOffset = 9;
constexpr const char* kClassChoices[] = {"NONE", "IO", "MEM", "ANY"};
// Parallel to kClassChoices: a command class is an index into both, so the two must keep the same
// order. Class 0 is shown as "NONE" but stored as "NO", and kAnyClass is the index of "ANY".
constexpr const char* kClassValues[] = {"NO", "IO", "MEM", "ANY"};
constexpr int kAnyClass = 3;

// "00000001 80000000" gives 0x180000000. A field of any other length is read as one 32-bit number
// with a high word of 0. The masks keep each half to 32 bits where unsigned long is wider.
uint64_t ReadWide(const std::string& field) {
  if (field.size() == kWideFieldLength) {
    const uint64_t high = std::strtoul(field.substr(0, 8).c_str(), nullptr, 16) & 0xFFFFFFFFu;
    const uint64_t low =
        std::strtoul(field.substr(kLowWordOffset).c_str(), nullptr, 16) & 0xFFFFFFFFu;
    return high << 32 | low;
  }
  return std::strtoul(field.c_str(), nullptr, 16) & 0xFFFFFFFFu;
}

// With a blank between the halves this is the form ReadWide takes apart; with an empty string it
// is the 16 digits shown in a cell.
std::string WideField(uint64_t v, const char* between) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x%s%08x", unsigned(v >> 32), between, unsigned(v));
  return text;
}

// Command classes conflict unless one is none; I/O and memory only with themselves and any.
bool ClassesConflict(int c, int other) {
  // IO (1) against MEM (2) gives false, and IO against ANY (3) true in either order. Class 0
  // conflicts with nothing, not even ANY.
  return (c > 0 && (c == other || other == kAnyClass)) || (other > 0 && c == kAnyClass);
}

// Written without sums, which could wrap at the top of the address space.
bool RangesOverlap(uint64_t b, uint64_t s, uint64_t otherB, uint64_t otherS) {
  // The lower range overlaps only if it reaches past the other base. Base 0x1000 with size 0x1000
  // ends right before 0x2000, and 0x1000 > 0x1000 is false, so neighbours are allowed.
  if (b < otherB) return s > otherB - b;
  if (b > otherB) return b - otherB < otherS;
  // Equal bases count as an overlap whatever the sizes, zero included.
  return true;
}

// A setting joins its fields with commas, so a comma in a name would shift all fields behind it.
// True means refused, and the caller must not write.
bool RefuseComma(const std::string& text) {
  if (!HasComma(text)) return false;
  ShowMessage(kFieldHasComma, "OK");
  TheFrame->SetCursorAll(false);
  return true;
}

}  // namespace

// clang-format off
constexpr IdSetColumn kMasterColumns[] = {{"GNT# Pin", 15, 10}, {"REQ# Pin", 15, 10}};
constexpr IdSetColumn kRequesterColumns[] = {{"Bus", 0xFF, 16}, {"Device", kMaxDevice, 16}, {"Function", kMaxFunction, 16}};
// For row 3 the key is "PerfSetup.MasterSet.Master3", and "Master_3" is both the row title and the
// name used while none is stored.
const IdSetFamily MasterSetSource::kFamily = {
    "PerfSetup.MasterSet.Master%d", "Master_%d", "No", "Master Name", 20, kMasterColumns};
const IdSetFamily RequesterSetSource::kFamily = {
    "PerfSetup.RequesterSet.Requester%d", "Requester_%d", "No", "Requester Name", 20, kRequesterColumns};
const RangeSetFamily TargetSetSource::kFamily = {
    "PerfSetup.TargetSet.Target%d", "Target_%d", "Target", "Target Name"};
const RangeSetFamily CompleterSetSource::kFamily = {
    "PerfSetup.CompleterSet.Completer%d", "Completer_%d", "Target", "Completer Name"};
// clang-format on

// ---- id sets ----

IdSetSource::IdSetSource(const IdSetFamily& family, bool* resultsCurrent)
    : family_(family), resultsCurrent_(resultsCurrent) {}

// Starts from the default name and zeros, so fields missing from the setting keep these; surplus
// fields are ignored.
IdSetEntry IdSetSource::Read(int row) const {
  IdSetEntry e{Printed(family_.nameFormat, row), std::vector<int>(family_.numbers.size(), 0)};
  const std::vector<std::string> f = SplitFields(ReadVrnProp(Printed(family_.keyFormat, row)));
  if (!f.empty()) e.name = f[0];
  for (size_t i = 1; i < f.size() && i <= e.numbers.size(); ++i)
    e.numbers[i - 1] = int(std::strtol(f[i].c_str(), nullptr, 10));
  return e;
}

// Numbers are stored in decimal, whatever base their column has, which is what Read expects: name
// "Master_1" with 3 and 4 becomes "Master_1,3,4".
void IdSetSource::Write(int row, const IdSetEntry& entry) const {
  std::string value = entry.name;
  for (int n : entry.numbers) value += "," + std::to_string(n);
  WriteVrnProp(Printed(family_.keyFormat, row), value);
}

void IdSetSource::GetSize(int& rows, int& columns) {
  rows = kRows;
  columns = 1 + int(family_.numbers.size());
}

// Index 0 is the corner for rows and columns alike. Column 1 is the name, so the numbers start at
// column 2; an index past the last one leaves the text unset.
void IdSetSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (index == 0)
    text = family_.cornerTitle;
  else if (!columnTitle)
    text = Printed(family_.nameFormat, index);
  else if (index == kNameColumn)
    text = family_.nameTitle;
  else if (size_t(index - 2) < family_.numbers.size())
    text = family_.numbers[size_t(index - 2)].title;
}

void IdSetSource::GetCellType(int, int column, int& kind) {
  if (column == kNameColumn)
    kind = kTextCell;
  else if (column >= 2 && size_t(column - 2) < family_.numbers.size())
    kind = kRangeCell;
}

void IdSetSource::GetParams(int row, int column, GridParams& params) {
  if (column != kNameColumn) return;
  params.maxLength = family_.nameLength;
  params.text = Read(row).name;
}

// The column must be one of the number columns, as the index is not checked here.
void IdSetSource::GetRange(int, int column, GridRange& range) {
  const IdSetColumn& c = family_.numbers[size_t(column - 2)];
  range.minimum = 0;
  range.maximum = c.maximum;
  range.step = 0;
  range.base = c.base;
}

void IdSetSource::GetRangeValue(int row, int column, uint32_t& value) {
  value = uint32_t(Read(row).numbers[size_t(column - 2)]);
}

// A refused name is not written, so the stored one stays, and reread tells the grid so.
void IdSetSource::SetParams(int row, int, GridTextChange& change) {
  if (RefuseComma(change.text)) {
    change.reread = 1;
    return;
  }
  IdSetEntry e = Read(row);
  e.name = change.text;
  Write(row, e);
}

void IdSetSource::SetRangeValue(int row, int column, uint32_t value) {
  IdSetEntry e = Read(row);
  e.numbers[size_t(column - 2)] = int(value);
  Write(row, e);
}

// The flag belongs to the creator of the source and may be null.
void IdSetSource::CellChanged(int, int) {
  if (resultsCurrent_) *resultsCurrent_ = false;
}

// ---- range sets ----

RangeSetSource::RangeSetSource(const RangeSetFamily& family, bool wide, bool* resultsCurrent)
    : family_(family), wide_(wide), resultsCurrent_(resultsCurrent) {}

// Fields that are missing keep the entry's defaults, and so does a class text that matches none.
// The comparison ignores case and starts at 1, since "NO" needs no match.
RangeSetEntry RangeSetSource::Read(int row) const {
  RangeSetEntry e{Printed(family_.nameFormat, row)};
  const std::vector<std::string> f = SplitFields(ReadVrnProp(Printed(family_.keyFormat, row)));
  if (f.size() > 0) e.name = f[0];
  if (f.size() > 1) e.base = ReadWide(f[1]);
  if (f.size() > 2) e.size = ReadWide(f[2]);
  if (f.size() > 3)
    for (int c = 1; c < int(std::size(kClassValues)); ++c)
      if (strcasecmp(f[3].c_str(), kClassValues[c]) == 0) e.commandClass = c;
  return e;
}

// Both words are written for 32-bit cards too, for example "Target_1,00000000 00001000,00000000
// 00000100,MEM". The class must be a valid index of kClassValues.
void RangeSetSource::Write(int row, const RangeSetEntry& e) const {
  WriteVrnProp(Printed(family_.keyFormat, row), e.name + "," + WideField(e.base, " ") + "," +
                                                    WideField(e.size, " ") + "," +
                                                    kClassValues[e.commandClass]);
}

// Stops at the first conflict, so one edit brings up at most one message.
bool RangeSetSource::CheckOverlap(int row, const RangeSetEntry& p) const {
  // The other rows as the settings hold them, also those the table never showed.
  for (int other = 1; other <= kRows; ++other) {
    // The row's own setting still holds the old range, which would often collide with the proposed
    // one.
    if (other == row) continue;
    const RangeSetEntry o = Read(other);
    if (!ClassesConflict(p.commandClass, o.commandClass)) continue;
    if (!RangesOverlap(p.base, p.size, o.base, o.size)) continue;
    ShowMessage("Range overlap between " + Printed(family_.nameFormat, other) + " and " +
                    Printed(family_.nameFormat, row) + ".",
                "Close");
    TheFrame->SetCursorAll(false);
    return false;
  }
  return true;
}

// Checks before writing, so a refused range never reaches the settings. The cell is then reloaded
// to show the stored value again, if a grid is attached.
bool RangeSetSource::Propose(int row, int column, const RangeSetEntry& proposed) {
  if (!CheckOverlap(row, proposed)) {
    if (Grid* grid = QueryGrid()) grid->ReloadCell(row, column);
    return false;
  }
  Write(row, proposed);
  return true;
}

void RangeSetSource::GetSize(int& rows, int& columns) {
  rows = kRows;
  columns = kClassColumn;
}

void RangeSetSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  static constexpr const char* kTitles[] = {"Base Address", "Size", "Command"};
  if (index == 0)
    text = family_.cornerTitle;
  else if (!columnTitle)
    text = Printed(family_.nameFormat, index);
  else if (index == kNameColumn)
    text = family_.nameTitle;
  else if (index <= kClassColumn)
    text = kTitles[index - 2];
}

// Wide addresses are edited as text because a range cell carries only a uint32_t.
void RangeSetSource::GetCellType(int, int column, int& kind) {
  if (column == kNameColumn)
    kind = kTextCell;
  else if (column == kBaseColumn || column == kSizeColumn)
    kind = wide_ ? kTextCell : kRangeCell;
  else if (column == kClassColumn)
    kind = kListCell;
}

// Serves the names and, on wide cards, base and size too. 0x180000000 appears as
// "0000000180000000\h", 18 characters and thus within kWideLength.
void RangeSetSource::GetParams(int row, int column, GridParams& params) {
  const RangeSetEntry e = Read(row);
  params.maxLength = column == kNameColumn ? kRangeNameLength : kWideLength;
  if (column == kNameColumn)
    params.text = e.name;
  else
    params.text = WideField(column == kBaseColumn ? e.base : e.size, "") + "\\h";
}

void RangeSetSource::GetRange(int, int, GridRange& range) {
  range.minimum = 0;
  range.maximum = 0xFFFFFFFFu;
  range.step = 0;
  range.base = 16;
}

void RangeSetSource::GetRangeValue(int row, int column, uint32_t& value) {
  const RangeSetEntry e = Read(row);
  value = uint32_t(column == kBaseColumn ? e.base : e.size);
}

// Builds "NONE;IO;MEM;ANY"; the position of an entry is the command class that GetListValue and
// SetListValue exchange.
void RangeSetSource::GetListChoices(int, int, GridChoices& choices) {
  std::string list;
  for (const char* c : kClassChoices) list += (list.empty() ? "" : ";") + std::string(c);
  choices.list = list;
}

void RangeSetSource::GetListValue(int row, int, GridChoiceValue& value) {
  value.index = Read(row).commandClass;
}

void RangeSetSource::SetParams(int row, int column, GridTextChange& change) {
  RangeSetEntry e = Read(row);
  if (column == kNameColumn) {
    if (RefuseComma(change.text)) {
      change.reread = 1;
      return;
    }
    e.name = change.text;
    Write(row, e);
    return;
  }
  // The parser returns 64 bits in two halves: high 1 and low 0x80000000 make 0x180000000. Text it
  // cannot read is reported and nothing is written.
  NumParser parser(change.text.c_str(), -1, 64);
  uint32_t high = 0, low = 0;
  if (parser.GetValue(&high, &low) != NumParser::NoError) {
    ShowMessage(parser.GetErrorText(), "OK");
    TheFrame->SetCursorAll(false);
    change.reread = 1;
    return;
  }
  (column == kBaseColumn ? e.base : e.size) = uint64_t(high) << 32 | low;
  if (!Propose(row, column, e)) change.reread = 1;
}

void RangeSetSource::SetRangeValue(int row, int column, uint32_t value) {
  RangeSetEntry e = Read(row);
  // A 32-bit card keeps no high words.
  e.base &= 0xFFFFFFFFu;
  e.size &= 0xFFFFFFFFu;
  (column == kBaseColumn ? e.base : e.size) = value;
  // The result can be dropped, since Propose has already reloaded a refused cell.
  Propose(row, column, e);
}

void RangeSetSource::SetListValue(int row, int column, const GridChoiceValue& value) {
  // Write uses the class as an array index, so an index outside the table must stop here.
  if (value.index < 0 || value.index >= int(std::size(kClassValues))) return;
  RangeSetEntry e = Read(row);
  e.commandClass = value.index;
  // A new class alone can cause a conflict: an IO range may share addresses with a MEM range, but
  // changing it to ANY is refused.
  Propose(row, column, e);
}

void RangeSetSource::CellChanged(int, int) {
  if (resultsCurrent_) *resultsCurrent_ = false;
}
