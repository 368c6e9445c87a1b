// The performance set-up's card settings that hold several fields joined by commas: the pair
// the analysis looks at and where it ends, and the lists of defined set entries that the pair
// is chosen from.
#pragma once

#include <span>
#include <string>
#include <vector>

// Rows of each set table (settings ...%d with n = 1 to 10).
constexpr int kSetRows = 10;
// The highest PCI device and function numbers.
constexpr int kMaxDevice = 31, kMaxFunction = 7;

// Values whose fields are joined by commas cannot hold one.
constexpr const char* kFieldHasComma = "This value must not contain a comma.";

// format (a literal of ours with one %d or %c) printed with n: set keys and names, titles.
std::string Printed(const char* format, int n);

// The fields of a value, split at commas; an empty value has none.
std::vector<std::string> SplitFields(const std::string& value);
bool HasComma(const std::string& text);

// PerfSetup.PairSelect.Pair.
struct PerfPair {
  std::string master = "All Masters";
  std::string target = "All Targets";
  std::string direction = "ReadWrite";
};
PerfPair ReadPerfPair();
void WritePerfPair(const PerfPair& pair);

// The bus commands that can end the analysis, with their bus encodings.
struct BusCommand {
  const char* name;
  int code;
};
extern const BusCommand kPciEndCommands[7];
extern const BusCommand kPcixEndCommands[6];

// PerfSetup.Settings.End: mode ("All", "SampleNum", "Address"), number of samples, the bus
// command by name, address; the texts as typed.
struct AnalysisEnd {
  std::string mode = "All";
  std::string samples = "0";
  // A stored code reads as its name, one without a name as "code n" (and is written back as n).
  std::string command = "2";
  bool unnamedCode = false;  // the command is "code n"
  std::string address = "0";
};
AnalysisEnd ReadAnalysisEnd(std::span<const BusCommand> commands);
void WriteAnalysisEnd(const AnalysisEnd& end, std::span<const BusCommand> commands);

// The choices of one side of the pair: the whole-set entry, the entry of the rest (listed
// only when some entry is defined), then the names of the defined entries in row order.
struct PairList {
  const char* all;
  const char* other;
  const char* keyFormat;  // the set's setting of row %d
  // Whether an entry, given its fields, is defined.
  bool (*defined)(const std::vector<std::string>& fields);
  // Why a stored entry cannot name a bus user ("" when it can); null when every entry can.
  std::string (*refused)(const std::vector<std::string>& fields) = nullptr;
};
extern const PairList kTargetList, kMasterList, kCompleterList, kRequesterList;
// Entries the list refuses are left out and named in one message.
std::vector<std::string> ReadPairList(const PairList& list);
// A stored side of the pair as list names it: the stored whole sets "All Masters" and "All
// Targets" are list's whole set.
std::string PairSideName(const PairList& list, const std::string& stored);
