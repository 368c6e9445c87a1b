/*
 * Builds the requester and completer sets of the performance measures from the settings and binds
 * a pair to each combination of the two. rebuild_sets() clears both tables, puts the catch-all
 * entries in row and column 0, appends the configured ones and only then binds the pairs, which
 * point into the tables. The settings parsers turn missing fields into defaults, and select_pair()
 * falls back to the catch-all pair, so empty settings still leave a pair selected. Changed
 * settings reach the sets through reset(0).
 */
#include "trace/performance_data.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hwlayer/prop.h"
#include "trace/logic_analyzer.h"

namespace {

// Settings values of any length, split at commas.
std::vector<std::string> Fields(const char* value) {
  // An empty value gives no fields, while a trailing comma adds an empty one: "a," gives "a" and
  // "".
  std::vector<std::string> out;
  if (!value || !*value) return out;
  std::string field;
  for (const char* p = value; *p; ++p) {
    if (*p == ',') {
      out.push_back(field);
      field.clear();
    } else {
      field += *p;
    }
  }
  out.push_back(field);
  return out;
}

const char* Field(const std::vector<std::string>& fields, std::size_t i) {
  // The pointer lives only as long as the vector; null tells the parsers that the field is
  // missing.
  return i < fields.size() ? fields[i].c_str() : nullptr;
}

void CopyName(char (&name)[kPartyNameSize], const char* text) {
  std::memset(name, 0, sizeof name);
  // Copying at most one byte less than the size leaves the last zero in place, so long names are
  // cut but terminated.
  std::strncpy(name, text, kPartyNameSize - 1);
}

// A 17-character field is "upper lower" as the settings window writes it.
LongZ HexField(const char* text) {
  if (!text) return LongZ();
  // strtoul() stops at the blank and the lower word starts at character 9: "00000001 80000000"
  // gives upper 1 and lower 80000000 hex.
  if (std::strlen(text) == 17) {
    return LongZ(static_cast<uint32_t>(std::strtoul(text, nullptr, 16)),
                 static_cast<uint32_t>(std::strtoul(text + 9, nullptr, 16)));
  }
  return LongZ(static_cast<uint32_t>(std::strtoul(text, nullptr, 16)));
}

int SpaceField(const char* text) {
  // add_completer_key() drops an entry whose space is missing or unknown.
  if (!text) return COMPLETER_SPACE_NONE;
  if (strcasecmp(text, "IO") == 0) return COMPLETER_SPACE_IO;
  if (strcasecmp(text, "MEM") == 0) return COMPLETER_SPACE_MEMORY;
  if (strcasecmp(text, "ANY") == 0) return COMPLETER_SPACE_ANY;
  return COMPLETER_SPACE_NONE;
}

p_m_t_task ModeField(const char* text) {
  // A missing mode means both directions, while an unknown one selects neither.
  if (!text || strcasecmp(text, "READWRITE") == 0) return P_M_T_READ_WRITE;
  if (strcasecmp(text, "READ") == 0) return P_M_T_READ;
  if (strcasecmp(text, "WRITE") == 0) return P_M_T_WRITE;
  return P_M_T_NOT_SELECTED;
}

std::string Key(const char* format, uint32_t n) {
  char key[64];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

}  // namespace

PerformanceData::PerformanceData(LogicAnalyzer* analyzer_, Prop* settings_)
    : current_measure(std::make_unique<MeasureClass>()),
      transaction_processor(std::make_unique<ProcessTransactionClass>()),
      analyzer(analyzer_),
      settings(settings_) {
  // The pairs keep pointers into the requester set: it is grown to the
  // table's rows once, so that it never moves.
  requesters[kMaxRequesters - 1];
  reset(0);
}

// A nonzero argument returns before rebuild_sets(), so nothing is bound again during destruction.
PerformanceData::~PerformanceData() { reset(1); }

void PerformanceData::reset(int keep_sets) {
  report_buffer.reset();
  chart_buffer.reset();
  busact_count = 0;
  if (keep_sets) return;
  rebuild_sets();
}

int PerformanceData::FindReqIdInVrnProp(uint32_t n, requester_data_type* out) {
  const char* value =
      settings ? settings->get(Key("PerfSetup.RequesterSet.Requester%u", n).c_str()) : nullptr;
  const std::vector<std::string> f = Fields(value);
  if (f.empty()) {
    CopyName(out->name, "");
    out->id.bus = out->id.device = out->id.function = 0;
    return 0;
  }
  CopyName(out->name, f[0].c_str());
  const auto number = [&f](std::size_t i) {
    return i < f.size() ? static_cast<int>(std::strtol(f[i].c_str(), nullptr, 10)) : 0;
  };
  out->id.bus = number(1);
  out->id.device = number(2);
  out->id.function = number(3);
  return 1;
}

void PerformanceData::rebuild_sets() {
  selected_pair = nullptr;
  uint32_t width = 0, speed = 0, pcix = 0;
  Data_Container* cache = analyzer ? analyzer->give_data_container() : nullptr;
  // Without the figures the last ones stay.
  if (cache && !cache->bus_info(&width, &speed, &pcix).Error()) {
    bus_speed = speed / 1000000.0;
    bus_width = static_cast<int>(width);
  }

  for (int r = 0; r < kMaxRequesters; ++r) requesters[r] = requester_data_type{};
  CopyName(requesters[0].name, "All Requesters");
  requesters[0].user_defined = 1;
  requesters[0].found = 1;
  requester_count = 1;
  for (completer_data_type& c : completers) c = completer_data_type{};
  completers[1].space = COMPLETER_SPACE_NONE;
  completers[2].space = COMPLETER_SPACE_NONE;
  CopyName(completers[0].name, "All Completers");
  completers[0].size = LongZ(0xFFFFFFFFu, 0xFFFFFFFFu);
  completers[0].space = COMPLETER_SPACE_ANY;
  completer_count = 1;

  // One row stays free for a requester found on the bus.
  for (uint32_t n = 1; n <= kSettingKeys; ++n) {
    requester_data_type entry;
    if (!FindReqIdInVrnProp(n, &entry)) continue;
    entry.user_defined = 1;
    entry.found = 0;
    // Rows stay contiguous when key numbers have gaps: keys 1 and 3 fill rows 1 and 2.
    requesters[requester_count++] = entry;
  }
  for (uint32_t n = 1; n <= kSettingKeys; ++n) {
    const char* value =
        settings ? settings->get(Key("PerfSetup.CompleterSet.Completer%u", n).c_str()) : nullptr;
    if (value && *value) add_completer_key(value);
  }
  // Only Other Completer was added because each configured entry was rejected, so it goes too and
  // All Completers remains.
  if (completer_count == 2) completer_count = 1;

  for (int r = 0; r < kMaxRequesters; ++r)
    for (int c = 0; c < kMaxCompleters; ++c) pairs[r][c].reset();
  for (int r = 0; r < requester_count; ++r)
    for (int c = 0; c < completer_count; ++c) bind_pair(r, c, settings, P_M_T_NOT_SELECTED);
  select_pair();
}

void PerformanceData::add_completer_key(const char* value) {
  // The first configured completer brings in column 1, which takes the sequences that no
  // configured one matches.
  if (completer_count == 1) {
    completer_data_type& other = completers[1];
    other = completer_data_type{};
    CopyName(other.name, "Other Completer");
    other.space = COMPLETER_SPACE_ANY;
    completer_count = 2;
  }
  const std::vector<std::string> f = Fields(value);
  // Filled before it is accepted; a rejected entry leaves completer_count alone, and the next key
  // overwrites it.
  completer_data_type& entry = completers[completer_count];
  entry = completer_data_type{};
  CopyName(entry.name, f[0].c_str());
  entry.address = HexField(Field(f, 1));
  entry.size = HexField(Field(f, 2));
  entry.space = SpaceField(Field(f, 3));
  if (entry.space != COMPLETER_SPACE_NONE) ++completer_count;
}

void PerformanceData::bind_pair(int row, int column, Prop* pair_settings, p_m_t_task mode) {
  RequesterCompleterPair& p = pairs[row][column];
  p.reset();
  p.set(pair_settings, &requesters[row], &completers[column], bus_speed, bus_width);
  p.setmode(mode);
}

void PerformanceData::select_pair() {
  const std::vector<std::string> f =
      Fields(settings ? settings->get("PerfSetup.PairSelect.Pair") : nullptr);
  // These stay 0 when a name is missing or unknown, which selects the catch-all entry.
  int row = 0, column = 0;
  p_m_t_task mode = P_M_T_NOT_SELECTED;
  if (!f.empty()) {
    const char* requester = Field(f, 0);
    const char* completer = f.size() > 1 ? Field(f, 1) : "All Completers";
    for (int r = 0; r < requester_count; ++r) {
      if (strcasecmp(requesters[r].name, requester) == 0) {
        row = r;
        break;
      }
    }
    for (int c = 0; c < completer_count; ++c) {
      if (strcasecmp(completers[c].name, completer) == 0) {
        column = c;
        break;
      }
    }
    // Without a third field this gives reads and writes; without any setting the mode stays not
    // selected.
    mode = ModeField(Field(f, 2));
  }
  selected_pair = &pairs[row][column];
  selected_pair->setmode(mode);
}
