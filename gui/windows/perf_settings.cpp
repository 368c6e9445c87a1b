/*
 * Turns the comma-joined card settings of the performance set-up into structs and back, and builds
 * the lists of names that a pair is chosen from. Reading splits a value and lays its fields over
 * the struct's defaults, so a short or unset value still gives a complete result; writing joins
 * the whole value again. The choice lists go through the rows of a set and let the tests held in
 * the PairList decide which entries are offered, left out or refused with a message.
 */
#include "gui/windows/perf_settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/windows/card_props.h"

namespace {

constexpr const char* kPairKey = "PerfSetup.PairSelect.Pair";
constexpr const char* kEndKey = "PerfSetup.Settings.End";
constexpr int kDefaultCommandCode = 2;
// An end command whose stored code has no name in the table.
constexpr const char* kUnknownCommand = "code %d";

// A range set's entry is defined when it has a command class other than none.
bool HasCommandClass(const std::vector<std::string>& f) {
  // A row with fewer than four fields has no command class and counts as undefined; any class text
  // other than NO, in any case, defines it.
  return f.size() >= 4 && strcasecmp(f[3].c_str(), "NO") != 0;
}
// A master is defined when its GNT# pin is above 0.
bool HasFirstNumber(const std::vector<std::string>& f) {
  return f.size() >= 2 && std::strtol(f[1].c_str(), nullptr, 10) > 0;
}
// A requester is defined once anything of it was set: bus 0 is a bus like any other.
bool WasSet(const std::vector<std::string>& f) { return !f.empty(); }
// A device number above 31 or a function above 7 names no PCI function.
std::string OutsidePciRange(const std::vector<std::string>& f) {
  const struct {
    const char* field;
    long maximum;
  } numbers[] = {{"device", kMaxDevice}, {"function", kMaxFunction}};
  // Device and function are fields 2 and 3, after name and bus. A shorter entry is checked only as
  // far as it goes, and the first number out of range gives the reason: device 32 yields "device
  // 32 is outside 0..31".
  for (size_t i = 0; i < std::size(numbers); ++i) {
    if (f.size() <= i + 2) break;
    const long n = std::strtol(f[i + 2].c_str(), nullptr, 10);
    if (n < 0 || n > numbers[i].maximum)
      return std::string(numbers[i].field) + " " + f[i + 2] + " is outside 0.." +
             std::to_string(numbers[i].maximum);
  }
  return "";
}

}  // namespace

// clang-format off
const BusCommand kPciEndCommands[7] = {
    {"IO Read", 2}, {"IO Write", 3}, {"Mem Read", 6}, {"Mem Write", 7},
    {"Mem Read Mult", 12}, {"Mem Read Line", 14}, {"Mem Write Inv", 15},
};
const BusCommand kPcixEndCommands[6] = {
    {"IO Read", 2}, {"IO Write", 3}, {"Mem Read DWord", 6}, {"Mem Write", 7},
    {"Mem Read Block", 14}, {"Mem Write Block", 15},
};
const PairList kTargetList    = {"All Targets",    "Other Target",     "PerfSetup.TargetSet.Target%d",       HasCommandClass};
const PairList kMasterList    = {"All Masters",    "Other Master",     "PerfSetup.MasterSet.Master%d",       HasFirstNumber};
const PairList kCompleterList = {"All Completers", "Other Completers", "PerfSetup.CompleterSet.Completer%d", HasCommandClass};
const PairList kRequesterList = {"All Requesters", "Other Requesters", "PerfSetup.RequesterSet.Requester%d", WasSet, OutsidePciRange};
// clang-format on

std::string Printed(const char* format, int n) {
  char text[96];
  // Text beyond 95 characters is cut off; the result is terminated either way.
  std::snprintf(text, sizeof text, format, n);
  return text;
}

std::vector<std::string> SplitFields(const std::string& value) {
  std::vector<std::string> fields;
  if (value.empty()) return fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    // For the last field comma is npos, and substr limits the huge length to the end of the text.
    // Empty fields are kept, so "a,,b" gives three fields and "a," gives two.
    fields.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

bool HasComma(const std::string& text) { return text.find(',') != std::string::npos; }

PerfPair ReadPerfPair() {
  PerfPair pair;
  const std::vector<std::string> f = SplitFields(ReadVrnProp(kPairKey));
  std::string* fields[] = {&pair.master, &pair.target, &pair.direction};
  // Missing fields keep their defaults and extra ones are ignored, but a field stored empty
  // replaces its default with "".
  for (size_t i = 0; i < f.size() && i < std::size(fields); ++i) *fields[i] = f[i];
  return pair;
}

void WritePerfPair(const PerfPair& pair) {
  WriteVrnProp(kPairKey, pair.master + "," + pair.target + "," + pair.direction);
}

AnalysisEnd ReadAnalysisEnd(std::span<const BusCommand> commands) {
  AnalysisEnd end;
  const std::vector<std::string> f = SplitFields(ReadVrnProp(kEndKey));
  if (f.size() > 0) end.mode = f[0];
  if (f.size() > 1) end.samples = f[1];
  if (f.size() > 2) {
    const int code = int(std::strtol(f[2].c_str(), nullptr, 10));
    // The name depends on the table given: code 12 is "Mem Read Mult" among the PCI commands but
    // stays "code 12" among the PCI-X ones.
    end.command = Printed(kUnknownCommand, code);
    end.unnamedCode = true;
    for (const BusCommand& c : commands)
      if (c.code == code) {
        end.command = c.name;
        end.unnamedCode = false;
      }
  }
  if (f.size() > 3) end.address = f[3];
  return end;
}

void WriteAnalysisEnd(const AnalysisEnd& end, std::span<const BusCommand> commands) {
  int code = kDefaultCommandCode;
  // Text of the form "code 9" gives back 9. Other text falls to the default code, which the table
  // search below replaces when it knows the name; the struct's initial "2" matches neither and is
  // therefore stored as 2.
  if (std::sscanf(end.command.c_str(), kUnknownCommand, &code) != 1) code = kDefaultCommandCode;
  for (const BusCommand& c : commands)
    if (strcasecmp(c.name, end.command.c_str()) == 0) code = c.code;
  WriteVrnProp(kEndKey,
               end.mode + "," + end.samples + "," + std::to_string(code) + "," + end.address);
}

std::string PairSideName(const PairList& list, const std::string& stored) {
  // With kRequesterList, a stored "All Masters" becomes "All Requesters"; a name that is no whole
  // set comes back unchanged.
  for (const PairList* whole : {&kMasterList, &kTargetList})
    if (strcasecmp(stored.c_str(), whole->all) == 0) return list.all;
  return stored;
}

std::vector<std::string> ReadPairList(const PairList& list) {
  std::vector<std::string> names{list.all};
  std::string refused;
  for (int n = 1; n <= kSetRows; ++n) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s\")", Printed(list.keyFormat, n));
    // A row that fails to read or is empty is skipped silently. Past this line f has at least one
    // field, so f[0] exists.
    if (CmdError || !CmdAnswer || !*CmdAnswer) continue;
    const std::vector<std::string> f = SplitFields(CmdAnswer);
    const std::string why = list.refused ? list.refused(f) : "";
    if (!why.empty())
      refused += "\n" + Printed(list.keyFormat, n) + " \"" + f[0] + "\": " + why;
    else if (list.defined(f))
      names.push_back(f[0]);
  }
  if (!refused.empty()) {
    ShowMessage("These entries cannot be chosen:" + refused, "OK");
    AppFrame::SetCursorAll(false);
  }
  // Inserted last, because only now is it known whether an entry was defined. With rows 2 and 5
  // defined the order is whole set, rest, row 2, row 5.
  if (names.size() > 1) names.insert(names.begin() + 1, list.other);
  return names;
}
