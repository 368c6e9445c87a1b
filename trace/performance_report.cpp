// The performance report: numbered sections chosen by the report keys of the
// card settings, then the selected pair's block; as text or as an HTML page
// holding the same text in one preformatted block.
#include <cstdio>
#include <cstring>

#include "hwlayer/prop.h"
#include "trace/performance_data.h"
#include "trace/report_skeleton.h"
#include "trace/report_text.h"

namespace {

const char kProduct[] = "T4475A PCI-X";
const char kBanner[] = "PCI-X Performance Analysis of the captured trace\n\n";

// Counters are converted to double before any division, so the ratios below keep their fractions.
double D(LongZ v) { return static_cast<double>(v); }

// "TRUE" in any case; an absent key is off.
bool On(Prop* settings, const char* key) {
  // Missing settings and a missing key both read as off, so a report without settings skips each
  // section that depends on a key.
  const char* v = settings ? settings->get(key) : nullptr;
  return v && strcasecmp(v, "TRUE") == 0;
}

const char* SpaceName(int space) {
  switch (space) {
    case COMPLETER_SPACE_MEMORY:
      return "Memory";
    case COMPLETER_SPACE_IO:
      return "I/O";
    case COMPLETER_SPACE_ANY:
      return "I/O and Mem";
    default:
      return "-unknown-";
  }
}

// Characters 9 to 16 of a name, empty for shorter names.
const char* SecondPart(const char* name) { return std::strlen(name) > 8 ? name + 8 : ""; }

}  // namespace

// Prints one row per requester and one column per completer, taking each cell from
// pairs[row][column]. kind selects the figure: 0 throughput, 1 efficiency, 2 utilization, anything
// else utilization divided by efficiency. seconds matters for kind 0 only.
void PerformanceData::PrintTable(ReportText& out, int kind, double seconds) {
  int columns[kMaxCompleters];
  int ncolumns = 0;
  // The entries with special places go last: entry 1 next to last and entry 0 at the very end.
  // With completer_count 4 the columns are 2, 3, 1, 0. Entry 0 is added even when the count is 0,
  // so there is always a last column to end the line.
  for (int c = 2; c < completer_count; ++c) columns[ncolumns++] = c;
  if (completer_count > 1) columns[ncolumns++] = 1;
  columns[ncolumns++] = 0;
  int rows[kMaxRequesters];
  int nrows = 0;
  // Rows follow the same idea without a special entry 1: requester_count 3 gives the rows 1, 2, 0.
  for (int r = 1; r < requester_count; ++r) rows[nrows++] = r;
  rows[nrows++] = 0;

  // Headings, the dashed rule and all the cell formats below use 11 characters per column.
  // Changing the width of one means changing the others, or the table no longer lines up.
  out.add("                  |");
  for (int k = 0; k < ncolumns; ++k)
    out.add(k + 1 < ncolumns ? " %-8.8s |" : " %-8.8s ", completers[columns[k]].name);
  // The second heading line carries characters 9 to 16 of each name, so "Controller01" appears as
  // "Controll" above "er01". Anything after the 16th character is cut off.
  out.add("\n                  |");
  for (int k = 0; k < ncolumns; ++k)
    out.add(k + 1 < ncolumns ? " %-8.8s |" : " %-8.8s ", SecondPart(completers[columns[k]].name));
  out.add("\n  ");
  out.add("  ----------------");
  for (int k = 0; k < ncolumns; ++k) out.add("-----------");
  out.add("\n");
  for (int i = 0; i < nrows; ++i) {
    out.add("  %-15.15s |", requesters[rows[i]].name);
    for (int k = 0; k < ncolumns; ++k) {
      const RequesterCompleterPair& p = pairs[rows[i]][columns[k]];
      char cell[48];
      switch (kind) {
        case 0:
          std::snprintf(cell, sizeof cell, " %6.2lf   |", p.throughput(seconds));
          break;
        case 1:
          std::snprintf(cell, sizeof cell, "%6.2lf %%  |", p.efficiency());
          break;
        case 2:
          std::snprintf(cell, sizeof cell, " %6.2lf %% |", p.utilization());
          break;
        default:
          // efficiency() returns 0 when the pair has no measure, no bytes or no busy clocks, so
          // this test keeps the division below from dividing by zero. A utilization of 20 % at an
          // efficiency of 50 % prints 0.40.
          if (p.efficiency() == 0) {
            std::snprintf(cell, sizeof cell, "   ---    |");
          } else {
            std::snprintf(cell, sizeof cell, " %6.2lf   |", p.utilization() / p.efficiency());
          }
          break;
      }
      // The last character of the last cell, its column separator, becomes the line end. Every
      // format above must therefore end in the separator and nothing after it.
      if (k + 1 == ncolumns) cell[std::strlen(cell) - 1] = '\n';
      // The cell is already formatted and may hold a bare percent sign, so it must not pass
      // through add as a format string.
      out.raw(cell);
    }
  }
}

// Writes block n.1 of the chapter; ReportFile continues the same chapter with n.2 and n.3.
// selected_pair is dereferenced for the last line, so a pair must have been selected before the
// call.
void PerformanceData::report_general_information(ReportText& out, int html, int n) {
  Chapter(out, html, n, "GENERAL INFORMATION");
  out.add("%d.1 Test Base \n-------------\n\n", n);
  out.add("  Bus Speed .........................    %5.2lf MHz\n", bus_speed);
  out.add("  Bus Width .........................    %d Bit\n", bus_width);
  out.add("  Requesters:      %s\n", requester_count > 0 ? "" : "-none-");
  // Entry 0 is printed without a mark or a bus address, which the loop below prints for the other
  // entries.
  if (requester_count > 0) out.add("        1.  %-20s\n", requesters[0].name);
  for (int i = 1; i < requester_count; ++i) {
    const requester_data_type& r = requesters[i];
    // user_defined is tested first, so found makes a difference only for entries the user defined.
    const char* mark = !r.user_defined ? ">" : r.found ? "!" : "?";
    out.add("       %2d.  %s%-20s Bus:0x%2.2x   Dev:0x%2.2x   Func:0x%2.2x\n", i + 1, mark, r.name,
            r.id.bus, r.id.device, r.id.function);
  }
  out.add("\n       legend:\n");
  out.add("       ! = Requester defined by user and found in trace\n");
  out.add("       ? = Requester defined by user and not found in trace\n");
  out.add("       > = New Requester found on bus\n\n");
  out.add("  Completers:      %s\n", completer_count > 0 ? "" : "-none-");
  for (int i = 0; i < completer_count; ++i) {
    // Entry 1 is left out of the list, and the numbering closes the gap: entries 0, 2 and 3 print
    // as 1, 2 and 3.
    if (i == 1) continue;
    completer_data_type& c = completers[i];
    out.add("       %2d.  %-20s     Addr: %s\\h \n", i == 0 ? 1 : i, c.name, c.address.print_hex());
    out.add("                                     Size: %s\\h  \n", c.size.print_hex());
    out.add("                                     %s\n", SpaceName(c.space));
  }
  out.add("\n  Selected Pair: %s%20s <-> %-20s%s", html ? "<A HREF=\"#PairSelect\">" : "",
          selected_pair->initiatorname(), selected_pair->targetname(), html ? "</A>" : "");
  out.add(" \n\n");
}

// Builds the whole text in report_buffer, which is allocated once and overwritten by each later
// call. n is the chapter number and advances whether or not a chapter is printed, so a chapter
// keeps its number when others are switched off.
const char* PerformanceData::ReportFile(const char** result, int html) {
  if (!report_buffer) report_buffer = std::make_unique<char[]>(kReportSize);
  ReportText out(report_buffer.get(), kReportSize);
  *result = report_buffer.get();
  // The cycle count and the bus speed are the base of the divisors used below. When BeginReport
  // returns false the report ends here, and *result already points to the buffer.
  if (!BeginReport(out, html, kProduct, kBanner, cycle_count != LongZ(), bus_speed)) return nullptr;

  MeasureClass& all = *transaction_processor->GetAllMeasures();
  ProcessTransactionClass& tp = *transaction_processor;
  const double c = D(cycle_count);
  // Clocks divided by clocks per second: 66,000,000 clocks at 33 MHz are 2 seconds.
  const double s = c / (bus_speed * 1000000);
  // Bytes the bus can move per data clock, from an integer division: 4 for 32 bits and 8 for 64. A
  // width below 8 gives 0, which the efficiency lines test for.
  const double w = bus_width / 8;
  const double a = D(all.addr_clocks), d = D(all.data_clocks);
  // Clocks in which a transaction held the bus without moving data. Together with the data clocks
  // they make up busy; idle clocks are in neither.
  const double other = a + D(all.wait_clocks) + D(all.recover_clocks) + D(all.term_clocks);
  const double busy = other + d;
  const double b = D(all.bytes);
  // The All Requesters / All Completers pair counts every finished sequence.
  LongZ& sequences = pairs[0][0].sequences;
  int n = 1;

  const bool set_info = On(settings, "PerfSetup.Report.GeneralInformationSet");
  if (set_info) report_general_information(out, html, n);
  if (On(settings, "PerfSetup.Report.GeneralInformationBase")) {
    // Without block n.1 nothing has opened chapter n yet, so that has to happen before block n.2.
    if (!set_info) StatisticalBaseChapter(out, n);
    out.add("%d.2 Statistical Base \n--------------------\n\n", n);
    out.add("  Test covered ........................ %10s clocks \n", cycle_count.print());
    out.add("  Test covered ........................ %13.8lf sec \n", s);
    out.add("  No of captured address/attr cycles .. %10s clocks \n", all.addr_clocks.print());
    out.add("  No of captured data cycles .......... %10s clocks \n", all.data_clocks.print());
    out.add("  No of bytes transferred ............. %10s bytes \n", all.bytes.print());
    out.add("  No of sequences ..................... %10s\n", sequences.print());
    out.add("  No of transactions .................. %10s\n", all.transaction_count.print());
    out.add(" \n\n");
  }
  // This block depends on no settings key: it appears whenever an incomplete sequence or an
  // invalid clock was counted. The clock total joins the processor's own count with
  // invalid_clocks, which this class keeps separately.
  LongZ invalid[ProcessTransactionClass::kInvalidReportSize];
  tp.CountInvalidTransactions(invalid);
  if (invalid[0] > LongZ() || invalid_clocks > LongZ()) {
    out.add("%d.3 Invalid Measures\n--------------------\n\n", n);
    out.add("  No of incomplete sequences ........... %10s\n", invalid[0].print());
    LongZ clocks = invalid[1] + invalid_clocks;
    out.add("  Total no of invalid clocks ........... %10s\n", clocks.print());
    out.add(" \n\n");
  }
  ++n;

  if (On(settings, "PerfSetup.Report.BasicBusStat")) {
    Chapter(out, html, n, "BASIC BUS STATISTICS");
    // A megabyte is 1048576 bytes here. 104,857,600 bytes in 2 seconds print as 50 Megabytes/sec,
    // and the next line as 400 Megabits/sec.
    out.add("  PCI-X Throughput .................. %8.4lf Megabytes/sec \n", b / 1048576 / s);
    out.add("               ...................... %8.4lf Megabits/sec \n", b * 8 / 1048576 / s);
    out.add("  PCI-X Utilization ................. %6.2lf %% \n", busy / c * 100);
    if (b == 0 || w == 0) {
      out.add("  PCI-X Efficiency ..................   --  \n");
    } else {
      // Bytes moved against what the busy clocks could have carried: 300 bytes in 100 busy clocks
      // on a 4-byte bus give 75 %.
      out.add("  PCI-X Efficiency .................. %6.2lf %% \n", b / busy * 100 / w);
    }
    // The latency sum is divided by the count this call returns, not by all sequences. The cast
    // drops the fraction, so 250 clocks over 60 sequences print as 4.
    const double fwl_sequences = D(tp.GetTotalNumberOfSeqFWlatLargerOne());
    if (fwl_sequences == 0) {
      out.add("  Average First Word Latency ........  -- clocks \n");
    } else {
      out.add("  Average First Word Latency ........  %ld clocks \n",
              static_cast<long>(D(all.first_word_latency) / fwl_sequences));
    }
    if (sequences > LongZ()) {
      out.add("  Average Split Rate ................  %6.2lf %% \n",
              D(tp.GetTotalNumberOfSplitTransactions()) / D(sequences) * 100);
    } else {
      out.raw("  Average Split Rate ................   -- % ");
      out.raw("\n");
    }
    out.add(" \n\n");
  }
  ++n;

  if (On(settings, "PerfSetup.Report.Throughput")) {
    Chapter(out, html, n, "BUS THROUGHPUT STATISTICS");
    out.add(
        "  Requester Completer Throughput(MBytes/sec)\n  "
        "------------------------------------------\n\n");
    PrintTable(out, 0, s);
    out.add(" \n\n");
  }
  ++n;

  // Three settings keys share this chapter and any of them may be the first one enabled, so each
  // block calls the heading before it writes.
  ChapterOnce efficiency_heading(out, html, n, "EFFICIENCY STATISTICS");
  if (On(settings, "PerfSetup.Report.Efficiency")) {
    efficiency_heading();
    // This figure and Time Efficiency split PCI-X Efficiency into two factors. With 300 bytes, 80
    // data clocks, 100 busy clocks and a 4-byte bus, they are 93.75 % and 80 %, whose product is
    // the 75 % of the basic statistics.
    if (b == 0 || d == 0 || w == 0) {
      out.add("  Byte-Enable Efficiency ............   -- \n");
    } else if (html) {
      out.add("  Byte-Enable Efficiency ............ <A HREF=\"#Data_Phase\">%6.2lf %%</A>\n",
              b / d * 100 / w);
    } else {
      out.add("  Byte-Enable Efficiency ............ %6.2lf %%\n", b / d * 100 / w);
    }
    if (d == 0) {
      out.add("  Time Efficiency ...................   --\n");
    } else {
      out.add("  Time Efficiency ................... %6.2lf %%\n", d / busy * 100);
    }
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.EfficiencyChart")) {
    efficiency_heading();
    out.add("  %d.1 Requester Completer Efficiency\n  ----------------------------------\n\n", n);
    PrintTable(out, 1, s);
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.Efficiency64Bit")) {
    efficiency_heading();
    out.add("  %d.2 64-BIT BUS STATISTICS\n  -------------------------\n\n", n);
    // Refused 64-bit attempts count as 32-bit transfers. With 200 data clocks, 120 of them 64-bit
    // and 30 refused, the lines show 25 % pure and 15 % refused, 40 % as their sum, and 60 % for
    // 64-bit.
    const double d64 = D(all.data64_clocks), refused = D(all.data64_refused_clocks);
    if (d == 0) {
      out.add("  Pure 32-Bit data transfers .............. -- %%\n");
      out.add("  64-Bit data transfer tried but refused    -- %%\n");
    } else {
      out.add("  Pure 32-Bit data transfers .............. %6.2lf %%\n",
              (d - d64 - refused) / d * 100);
      out.add("  64-Bit data transfer tried but refused .. %6.2lf %%\n", refused / d * 100);
    }
    out.add("                                           ---------- \n");
    if (d == 0) {
      out.add("  32-Bit data transfers (sum).............. -- %%\n");
    } else {
      out.add("  32-Bit data transfers (sum).............. %6.2lf %%\n", (d - d64) / d * 100);
    }
    out.add(" \n");
    if (d == 0) {
      out.add("  64-Bit data transfers ................... -- %%\n");
    } else {
      out.add("  64-Bit data transfers ................... %6.2lf %%\n", d64 / d * 100);
    }
    out.add(" \n\n");
  }
  ++n;

  // Works like the efficiency heading, for two keys. Overhead and data phase shares add up to the
  // PCI-X Utilization line, because busy is the sum of other and d.
  ChapterOnce utilization_heading(out, html, n, "BUS UTILIZATION STATISTICS");
  if (On(settings, "PerfSetup.Report.Utilization")) {
    utilization_heading();
    if (html) {
      out.add("  Overhead Utilization .............. <A HREF=\"#T_Overhead\">%6.2lf %%</A>\n",
              other / c * 100);
    } else {
      out.add("  Overhead Utilization .............. %6.2lf %%\n", other / c * 100);
    }
    out.add("  Data Phase Utilization ............ %6.2lf %%\n", d / c * 100);
    out.add("                                     --------\n");
    out.add("  PCI-X Utilization ................. %6.2lf %%\n", busy / c * 100);
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.UtilizationChart")) {
    utilization_heading();
    out.add("  %d.1 Requester Completer Utilization\n  -----------------------------------\n\n", n);
    PrintTable(out, 2, s);
    out.add(" \n\n");
  }
  ++n;

  if (On(settings, "PerfSetup.Report.OrderedList")) {
    Chapter(out, html, n, "BUS USERS OVERVIEW");
    out.add(
        "  Calculated as: Utilization divided by Efficiency\n  "
        "------------------------------------------------\n\n");
    PrintTable(out, 3, s);
    out.add(" \n\n");
  }
  ++n;

  // This chapter has no settings key and appears as soon as one split was counted. The test also
  // guarantees that p is at least 1 in the averages below.
  LongZ splits = tp.GetTotalNumberOfSplitTransactions();
  if (splits >= LongZ(1u)) {
    const double p = D(splits);
    const double length = D(tp.GetTotalSplitSequenceLen());
    Chapter(out, html, n, "SPLIT TRANSACTION STATISTICS");
    out.add("  No of split sequences ................................ %10s \n", splits.print());
    out.add("  Average first word latency of split transactions ..... %ld clocks\n",
            static_cast<long>(D(tp.GetTotalSplitFirstWordLatency()) / p));
    out.add("  Average overall length of split transactions ......... %ld clocks\n",
            static_cast<long>(length / p));
    if (length == 0) {
      out.add("  Average time overhead of split transactions ..........     -- %%\n");
    } else {
      // The share of the summed split length that is not covered by the split data count: a length
      // of 400 with a data count of 100 gives 75 %.
      out.add("  Average time overhead of split transactions .......... %6.2lf %%\n",
              (length - D(tp.GetTotalSplitDatacount())) / length * 100);
    }
    out.add("\n");
    out.add("  %d.1 Pending Requests over time \n ------------------------------\n\n", n);
    out.add("  Req. |");
    for (int i = 0; i <= 6; ++i) out.add(" %3d%s   |", i, i == 6 ? "+" : " ");
    out.add("\n  ---------------------------------------------------------------------\n");
    ChartClass* chart = tp.GetPendingTimeChart();
    // A missing chart and an empty one both give a total of 0 and lead to the "no data" line,
    // which also avoids dividing by zero. Otherwise each column is its bucket's share of the
    // total.
    const double total = chart ? D(chart->GetTotal()) : 0.0;
    if (total == 0) {
      out.add("               -- no data available -- \n");
    } else {
      out.add("  %%time|");
      for (int i = 0; i <= 6; ++i) out.add("%6.2lf %%|", D(chart->GetLongZ(0, i)) / total * 100);
      out.add("\n");
    }
    out.add(" \n\n");
  }

  // The pair block overwrites this line; it stays when the block is empty.
  if (On(settings, "PerfSetup.Report.InterruptChart")) {
    std::snprintf(out.end(), static_cast<size_t>(out.room()),
                  "Empty PerfSetup.Report.InterruptChart\n");
  }
  ++n;
  // The block is written directly at the end of the text, limited by the room left, and not
  // through out.add.
  selected_pair->print(out.end(), out.room(), html, n);
  // The writer must take in the text placed behind its back before EndReport appends the closing
  // part; otherwise that part would not follow the pair's block.
  out.take_written();
  EndReport(out, html);
  return nullptr;
}
