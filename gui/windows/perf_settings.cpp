#include "gui/windows/perf_settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/windows/card_props.h"

namespace {

constexpr const char* kPairKey = "PerfSetup.PairSelect.Pair";
constexpr const char* kEndKey = "PerfSetup.Settings.End";
constexpr const char* kDefaultCommandName = "IO Read";
constexpr int kDefaultCommandCode = 2;

// A range set's entry is defined when it has a command class other than none.
bool HasCommandClass(const std::vector<std::string>& f) {
  return f.size() >= 4 && strcasecmp(f[3].c_str(), "NO") != 0;
}
// An id set's entry is defined when its first number (GNT# pin, bus) is above 0.
bool HasFirstNumber(const std::vector<std::string>& f) {
  return f.size() >= 2 && std::strtol(f[1].c_str(), nullptr, 10) > 0;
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
const PairList kRequesterList = {"All Requesters", "Other Requesters", "PerfSetup.RequesterSet.Requester%d", HasFirstNumber};
// clang-format on

std::string Printed(const char* format, int n) {
  char text[96];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

std::vector<std::string> SplitFields(const std::string& value) {
  std::vector<std::string> fields;
  if (value.empty()) return fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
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
    end.command = kDefaultCommandName;
    for (const BusCommand& c : commands)
      if (c.code == code) end.command = c.name;
  }
  if (f.size() > 3) end.address = f[3];
  return end;
}

void WriteAnalysisEnd(const AnalysisEnd& end, std::span<const BusCommand> commands) {
  int code = kDefaultCommandCode;
  for (const BusCommand& c : commands)
    if (strcasecmp(c.name, end.command.c_str()) == 0) code = c.code;
  WriteVrnProp(kEndKey,
               end.mode + "," + end.samples + "," + std::to_string(code) + "," + end.address);
}

std::vector<std::string> ReadPairList(const PairList& list) {
  std::vector<std::string> names{list.all};
  for (int n = 1; n <= kSetRows; ++n) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s\")", Printed(list.keyFormat, n));
    if (CmdError || !CmdAnswer || !*CmdAnswer) continue;
    const std::vector<std::string> f = SplitFields(CmdAnswer);
    if (list.defined(f)) names.push_back(f[0]);
  }
  if (names.size() > 1) names.insert(names.begin() + 1, list.other);
  return names;
}
