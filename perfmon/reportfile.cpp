// The report file of a run: a header, then one line per tick with the
// values of both sequencers, the trace trigger and the violated rules.
#include <chrono>
#include <filesystem>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"

namespace perf {

namespace {

// Only the difference of two readings has a meaning. The steady clock keeps report times
// unaffected when the system time is set.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Kind 0 is a comma and 2 a space; 1 and anything else give a tab.
const char* SeparatorText(uint32_t kind) { return kind == 0 ? "," : kind == 2 ? " " : "\t"; }

// Options are read by value, so that a number stored for a name means that name.
uint32_t OptionValue(const CPropEl* option) { return option ? static_cast<uint32_t>(*option) : 0; }

// The only value of the option that appends to the report; any other truncates it.
constexpr uint32_t kKeepExisting = 1;

}  // namespace

// Takes the report options, opens the file and writes the header. Without an armed performance
// unit or with the create option off it returns before touching the file.
void TVKTestCard::PerformanceRun() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  m_reportActive = OptionValue(Option(pOptionsReportCreate)) ? "True" : "False";
  if (m_reportActive != "True") return;
  const CPropEl* filename = Option(pOptionsReportFilename);
  m_reportName = filename ? static_cast<const char*>(*filename) : "";
  const bool keep = OptionValue(Option(pOptionsReportHowfile)) == kKeepExisting;
  m_reportSeparator = OptionValue(Option(pOptionsReportSeparator));
  // Values beyond 2 are folded into 3, so 7 becomes 3; the header and line calls then see 0 to 3
  // only.
  if (m_reportSeparator > 2) m_reportSeparator = 3;
  const bool timestamp = OptionValue(Option(pOptionsReportTimestamp)) != 0;
  if (m_reportFile.is_open()) m_reportFile.close();
  // Drops error bits left by an earlier run, which would otherwise make the later writes fail.
  m_reportFile.clear();
  m_reportFile.open(static_cast<const char*>(m_reportName),
                    keep ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
  if (!m_reportFile.is_open()) {
    // Reset before the throw, so the report does not count as active without an open file.
    m_reportActive = "False";
    throw BErr(BErr::es_FILENOTFOUND, m_reportName, 0);
  }
  std::error_code ec;
  // The error code form does not throw for a failed lookup; the name is then kept as it was given.
  const std::filesystem::path path =
      std::filesystem::absolute(static_cast<const char*>(m_reportName), ec);
  m_reportPath =
      ec ? std::string(static_cast<const char*>(m_reportName)) : path.lexically_normal().string();
  // Sets the new header apart from the run already in the file.
  if (keep) m_reportFile << "\n\n";
  const char* sep = SeparatorText(m_reportSeparator);
  if (timestamp) m_reportFile << "Time" << sep;
  const BString a =
      m_busPerformance.GetReportHeader(Value(pMeasureTypeSeqA1), m_reportSeparator, 0);
  // The last argument is 1 when the bus part has more than one character. WriteReportLine uses the
  // same test, and the two must agree for header and values to line up.
  const BString b = m_cardPerformance.GetReportHeader(Value(pMeasureTypeSeqB1), m_reportSeparator,
                                                      a.Length() > 1 ? 1 : 0);
  m_reportFile << a << b << sep << "Trigger" << sep << "Observer"
               << "\n\n";
  m_reportFile.flush();
  // Zero point of the Time column, taken once the header is written.
  m_reportStart = NowMs();
}

// Also called by Run after a refused start, so it has to accept a file that was never opened.
void TVKTestCard::PerformanceStop() {
  if (m_reportFile.is_open()) m_reportFile.close();
  m_reportPath.clear();
}

void TVKPCIXCard::WriteReportLine() {
  const bool timestamp = OptionValue(Option(pOptionsReportTimestamp)) != 0;
  const BPerformance bus = m_busPerformance;
  const BPerformance card = m_cardPerformance;
  const char* sep = SeparatorText(m_reportSeparator);
  const BString a = bus.GetReportLine(Value(pMeasureTypeSeqA1), m_reportSeparator, 0);
  const BString b =
      card.GetReportLine(Value(pMeasureTypeSeqB1), m_reportSeparator, a.Length() > 1 ? 1 : 0);
  // Milliseconds since the start become seconds: 2500 is written as 2.5.
  if (timestamp) m_reportFile << (NowMs() - m_reportStart) * 0.001 << sep;
  m_reportFile << a << b << sep << m_traceText << sep << '"' << m_protocolText << '"' << '\n';
  // Pushes the buffered line out now, so that a write error shows in the stream state tested
  // below.
  m_reportFile.flush();
  // Both texts are emptied once written, so they do not appear again on the next tick.
  m_traceText = "";
  m_protocolText = "";
  if (!m_reportFile) {
    // A report that cannot be written is given up once, not on every tick.
    m_reportFile.close();
    m_reportActive = "False";
    throw BErr(BErr::es_FILENOTFOUND, BString("Cannot write report file ") + m_reportName, 0);
  }
}

}  // namespace perf
