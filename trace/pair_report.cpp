// The detail block of one requester/completer pair in the performance report.
#include <cstdio>
#include <cstring>

#include "hwlayer/bus_commands.h"
#include "trace/rc_pair.h"
#include "trace/report_skeleton.h"
#include "trace/report_text.h"

namespace {

// In the row order of overhead_distri, which AddToOverheadDistriArray fills: address, waits,
// terms, recover.
const char* const kPhaseNames[4] = {"Addr", "Waits", "Terms", "Recover"};

// The command loops run to kCommands and look names up in the bus command table, so the build
// stops if the two counts drift apart.
static_assert(RequesterCompleterPair::kCommands == kBusCommandCount);
// Does no range check: callers pass loop codes below kCommands, fixed codes, or a key they have
// limited first.
const char* CommandName(int code) { return kPcixCommands[code].report; }
// 32 buckets of 128 bytes cover 0 to 4095; the last one takes 4096 and up.
constexpr int kBurstTermBuckets = 33;
// Termination columns in table order: master completion, master abort,
// target abort, disconnect SDP, disconnect ADB, retry, split response.
constexpr int kTermColumns[7] = {7, 1, 3, 4, 6, 5, 2};

// Ratios are computed in double so that they neither truncate nor wrap; counts above 2^53 may lose
// their lowest digits.
double D(LongZ v) { return static_cast<double>(v); }

// A ratio in six places, or the dash when its divisor is 0.
struct Percent {
  // 1 of 3 gives " 33.33"; a scale of 1.0 gives the plain quotient. The dash text is six
  // characters wide as well, so columns stay aligned.
  Percent(double num, double den, double scale = 100.0) {
    if (den == 0) {
      std::snprintf(text, sizeof text, "    --");
    } else {
      std::snprintf(text, sizeof text, "%6.2lf", num / den * scale);
    }
  }
  // Lives inside the object. A temporary's text is valid until the end of the full expression,
  // long enough for an argument of the same call but not to be kept.
  char text[32];
};

double ChartCell(const std::unique_ptr<ChartClass>& chart, int row, int bucket) {
  // A pair without this chart reads as 0, which the sections show as missing data.
  return chart ? D(chart->GetLongZ(row, bucket)) : 0.0;
}

double ChartTotal(const std::unique_ptr<ChartClass>& chart) {
  return chart ? D(chart->GetTotal()) : 0.0;
}

// Power-of-two bucket label in one of the three given forms.
void LogLabel(ReportText& out, int i, const char* low, const char* top, const char* range) {
  // Buckets 0 and 1 hold a single value, bucket 3 reads 4 to 7. low and top take one int, range
  // takes two, and the 4096 of the top label is fixed, so it does not follow a change of
  // kLogBuckets.
  if (i < 2) {
    out.add(low, i);
  } else if (i == RequesterCompleterPair::kLogBuckets - 1) {
    out.add(top, 4096);
  } else {
    out.add(range, 1 << (i - 1), (1 << i) - 1);
  }
}

// The pair's figures that several sections share, filled once in print. busy stays a LongZ because
// it prints itself; the others are doubles for use in ratios.
struct Figures {
  LongZ busy;
  double data = 0;
  double bytes = 0;
  // Taken from cyclecount; divisor of the bus utilization percentages.
  double cc = 0;
  // Taken from bytes_per_clock; efficiencies are measured against it, and 0 makes them print as
  // dashes.
  double bpc = 0;
};

void Title(ReportText& out, RequesterCompleterPair& p, const char* mode, int html, int section) {
  // The anchor opened here is closed at the end of the next line, so the two belong together.
  out.add("%s%d REQUESTER - COMPLETER PAIR:\n", html ? "<A NAME=\"PairSelect\">" : "", section);
  out.add("  %15s <-> %-15s (%s)%s\n", p.initiatorname(), p.targetname(), mode, html ? "</A>" : "");
  out.add("=========================================================\n\n");
}

void StatisticalBase(ReportText& out, RequesterCompleterPair& p, Figures& f, int section) {
  MeasureClass& m = *p.measure;
  // A bus_speed of 100 gives 100,000,000 clocks per second, and 250 busy clocks then print as
  // 0.00000250 sec. A speed of 0 prints a dash instead.
  const double clocks_per_sec = p.bus_speed * 1000000;
  out.add("  %d.1 Statistical Base\n  --------------------\n\n", section);
  // LongZ prints into its own buffer, so the counters cannot be const here, and each text stays
  // valid until the same counter prints again.
  out.add("  This pair was busy for ............. %10s clocks \n", f.busy.print());
  if (clocks_per_sec == 0) {
    out.add("  This pair was busy for .............            -- sec \n");
  } else {
    out.add("  This pair was busy for ............. %13.8lf sec \n", D(f.busy) / clocks_per_sec);
  }
  out.add("  No of captured address/attr cycles . %10s clocks \n", m.addr_clocks.print());
  out.add("  No of captured data cycles ......... %10s clocks \n", m.data_clocks.print());
  out.add("  No of bytes transferred ............ %10s bytes \n", m.bytes.print());
  out.add("  No of sequences .................... %10s \n", p.sequences.print());
  out.add("  No of transactions ................. %10s \n", m.transaction_count.print());
  out.add(" \n\n");
}

void Utilization(ReportText& out, RequesterCompleterPair& p, const Figures& f, int html,
                 int section) {
  if (html) {
    out.add("  <A NAME=\"Utilization\">%d.2 Bus Utilization</A> \n  --------------------\n\n",
            section);
    // The link target is the anchor that Overhead writes; both names must change together.
    out.add("  Overhead .......................... <A HREF=\"#T_Overhead\">%s %%</A> \n",
            Percent(D(p.overhead), f.cc).text);
  } else {
    out.add("  %d.2 Bus Utilization \n  --------------------\n\n", section);
    out.add("  Overhead .......................... %s %% \n", Percent(D(p.overhead), f.cc).text);
  }
  out.add("  Split Overhead .................... %s %% \n",
          Percent(D(p.split_overhead), f.cc).text);
  out.add("  Data Phases ....................... %s %% \n", Percent(f.data, f.cc).text);
  out.add("                                      ------- \n");
  // Comes from the pair itself and is not added up from the rounded lines above.
  out.add("  Sum of Utilization ................ %6.2lf %% \n", p.utilization());
  out.add(" \n\n");
}

void DataPhase(ReportText& out, RequesterCompleterPair& p, const Figures& f, int html,
               int section) {
  MeasureClass& m = *p.measure;
  // Bytes that one data phase can move: a 64-bit bus gives 8 and so rows 0 to 8, a 32-bit bus rows
  // 0 to 4.
  const int n = p.bus_width / 8;
  if (html) {
    out.add("<A NAME=\"Data_Phase\">  %d.2.1 Data Phase </A>\n  ----------------\n\n", section);
  } else {
    out.add("  %d.2.1 Data Phase \n  ----------------\n\n", section);
  }
  const double d = f.data;
  // Data clocks divide everything below, so with none of them the section prints dashes.
  if (d == 0) {
    for (int i = 0; i <= n; ++i) out.add("  %d Bytes ............................ -- %% \n", i);
    out.add("                                       -------- \n");
    out.add("  Average Byte-Enable Efficiency ..... -- %% \n\n");
    out.add("  Average Burst Length ............... -- data phase(s)\n");
  } else {
    // The second bound keeps a wider bus from reading past the nine counters.
    for (int i = 0; i <= n && i < MeasureClass::kPhaseSizes; ++i) {
      out.add("  %d Bytes ............................ %6.2lf %%\n", i,
              D(m.data_phases_by_bytes[i]) / d * 100);
    }
    out.add("                                    ----------- \n");
    // Average bytes per data clock against the possible ones: 600 bytes in 100 data clocks at 8
    // bytes per clock give 75.00.
    out.add("  Average Byte-Enable Efficiency ..... %s %% \n\n", Percent(f.bytes / d, f.bpc).text);
    // Data clocks per sequence, a plain number and no percentage, hence the scale of 1.0.
    out.add("  Average Burst Length ...............%8s data phase(s)\n",
            Percent(d, D(p.sequences), 1.0).text);
  }
  out.add(" \n");
  // With 100 data clocks, 60 of them 64-bit and 10 refused, the lines read 30 pure 32-bit, 10
  // refused, 40 as the 32-bit sum and 60 for 64-bit.
  const double d64 = D(m.data64_clocks), refused = D(m.data64_refused_clocks);
  if (d == 0) {
    out.add("  Pure 32-Bit data transfers ............. -- %%\n");
    out.add("  64-Bit data transfer tried but refused . -- %%\n");
  } else {
    out.add("  Pure 32-Bit data transfers ............. %6.2lf %%\n",
            (d - d64 - refused) / d * 100);
    out.add("  64-Bit data transfer tried but refused . %6.2lf %%\n", refused / d * 100);
  }
  out.add("                                         ---------- \n");
  if (d == 0) {
    out.add("  32-Bit data transfers (sum)............. -- %%\n");
  } else {
    out.add("  32-Bit data transfers (sum)............. %6.2lf %%\n", (d - d64) / d * 100);
  }
  out.add(" \n");
  if (d == 0) {
    out.add("  64-Bit data transfers .................. -- %%\n");
  } else {
    out.add("  64-Bit data transfers .................. %6.2lf %%\n", d64 / d * 100);
  }
  out.add(" \n\n");
}

void Overhead(ReportText& out, RequesterCompleterPair& p, const Figures& f, int html, int section) {
  if (html) {
    out.add("<A NAME=\"T_Overhead\">  %d.2.2  Overhead </A>\n  ---------------\n\n", section);
  } else {
    out.add("  %d.2.2 Overhead\n  --------------\n\n", section);
  }
  if (f.busy == LongZ()) {
    out.add("                                 - no data available -  \n");
  } else {
    // The sum of the eight cells is the base for rows and columns alike, so a cell of 30 in a
    // total of 120 prints as 25.00.
    double t = 0;
    for (auto& row : p.overhead_distri) t += D(row[0]) + D(row[1]);
    out.add("  Phase      | Overhead caused by\n");
    out.add("             | Requester | Completer | Sum\n");
    out.add("  ----------------------------------------------\n");
    double req_sum = 0, compl_sum = 0;
    for (int ph = 0; ph < 4; ++ph) {
      const double req = D(p.overhead_distri[ph][0]), compl_ = D(p.overhead_distri[ph][1]);
      out.add("  %-10s |", kPhaseNames[ph]);
      out.add("  %s %% |", Percent(req, t).text);
      out.add("  %s %% |", Percent(compl_, t).text);
      out.add("  %s %%\n", Percent(req + compl_, t).text);
      // Without any overhead the cells print as dashes and the column sums stay 0.
      if (t != 0) {
        req_sum += req / t * 100;
        compl_sum += compl_ / t * 100;
      }
    }
    out.add("  ----------------------------------------------\n");
    // The 100 % of the last column is fixed text.
    out.add("  Total      |  %6.2lf %% |  %6.2lf %% |   100 %%\n\n", req_sum, compl_sum);
    out.add("  Addrphase includes: Addresscycles, Attributecycles\n");
    out.add("  Waitphase includes: Decodecycles, Target-Responsecycles\n");
  }
  out.add(" \n\n");
}

void CommandUsage(ReportText& out, RequesterCompleterPair& p, const Figures& f, int section) {
  out.add("  %d.2.3 Command Usage, observed per Sequence \n", section);
  out.add("  ------------------------------------------- \n\n");
  out.add("               | Fraction of:                                       | Effi- \n");
  out.add("               | Used Clocks:       | Bytes   |          | 64bit    | cieny \n");
  out.add("  Command      | Overh.   | Data    | moved   | Split    |  data    |       \n");
  out.add("  --------------------------------------------------------------------------\n");
  // Bases of the columns: t0 holds overhead plus data clocks, t1 the bytes moved, t2 the split
  // count. Overhead and data share t0, so those two columns together make up the used clocks.
  double t0 = 0, t1 = 0, t2 = 0;
  for (int code = 1; code < RequesterCompleterPair::kCommands; ++code) {
    t0 += D(p.cmd_stat[code][0]) + D(p.cmd_stat[code][1]);
    t1 += D(p.cmd_stat[code][2]);
    t2 += D(p.cmd_stat[code][3]);
  }
  // Without splits a base of 1 keeps the division defined and the column shows 0.00.
  if (t2 == 0) t2 = 1;
  if (t0 == 0 || t1 == 0) {
    out.add("               -- no data available -- \n");
  } else {
    for (int code = 1; code < RequesterCompleterPair::kCommands; ++code) {
      if (code == kSplitCompletionCommand || code == kDualAddressCommand) continue;
      // The counters are overhead clocks, data clocks, bytes, splits and 64-bit data clocks, as
      // the columns below use them.
      const LongZ(&s)[5] = p.cmd_stat[code];
      out.add("  %-12.12s | %6.2lf %% |%6.2lf %% |%6.2lf %% | %6.2lf %% |", CommandName(code),
              D(s[0]) / t0 * 100, D(s[1]) / t0 * 100, D(s[2]) / t1 * 100, D(s[3]) / t2 * 100);
      // Unlike the columns before it, the 64-bit share is relative to this command's own data
      // clocks, so it needs its own zero check.
      if (s[1] == LongZ()) {
        out.add("   --     |");
      } else {
        out.add("%6.2lf %%  |", D(s[4]) / D(s[1]) * 100);
      }
      const double used = D(s[0]) + D(s[1]);
      if (used == 0 || f.bpc == 0) {
        out.add("   --\n");
      } else {
        // Bytes per used clock against the possible ones: 400 bytes in 100 clocks at 8 bytes per
        // clock give 50.00.
        out.add("%6.2lf %%\n", D(s[2]) / used * 100 / f.bpc);
      }
    }
  }
  out.add("  ---------------------------------------------------------------------------\n");
  out.add("  Total:       |        100 %%       |  100 %%  |  100 %%   |          |\n");
  out.add(" \n\n");
}

void CommandTermination(ReportText& out, RequesterCompleterPair& p, int html, int section) {
  if (html) {
    out.add(
        "  <A NAME=\"RetryInfo\">%d.2.4 Command Termination, observed per Transaction</A>\n"
        "  ---------------------------------------------------\n\n",
        section);
  } else {
    out.add("  %d.2.4 Command Termination, observed per Transaction\n", section);
    out.add("  -----------------------------------------------------\n\n");
  }
  out.add("               | Fraction of Terminations \n");
  out.add("   Command     | M_      | M_     | T_     | DISC_  | DISC_  | RETRY  | SPLIT\n");
  out.add("               | COMPL   | ABORT  | ABORT  | SDP    | ADB    |        | RESP\n");
  out.add("  ---------------------------------------------------------------------------\n");
  // Base of the whole table, taken over every cell. It includes column 0, which has no printed
  // column, so the totals can stay below 100.
  double t = 0;
  for (auto& row : p.term_distri)
    for (LongZ& cell : row) t += D(cell);
  if (t == 0) {
    out.add("               -- no data available -- \n");
  } else {
    double sums[7] = {};
    for (int code = 0; code < RequesterCompleterPair::kCommands; ++code) {
      if (code == kDualAddressCommand) continue;
      double v[7];
      for (int k = 0; k < 7; ++k) {
        // kTermColumns maps the printed position to the stored column: the first printed value
        // comes from column 7.
        v[k] = D(p.term_distri[code][kTermColumns[k]]) / t * 100;
        sums[k] += v[k];
      }
      out.add(
          "  %-12.12s | %5.2lf %%  %5.2lf %%  %5.2lf %%  %5.2lf %%  %5.2lf %%  %5.2lf %%  "
          "%5.2lf %% \n",
          CommandName(code), v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
    out.add("  ----------------------------------------------------------------------------\n");
    out.add(
        "  Total:       | %5.2lf %%  %5.2lf %%  %5.2lf %%  %5.2lf  %5.2lf %%  %5.2lf %%  "
        "%5.2lf %% \n",
        sums[0], sums[1], sums[2], sums[3], sums[4], sums[5], sums[6]);
  }
  out.add(" \n\n");
}

// One byte-count table over the given codes and buckets.
void ByteCountTable(ReportText& out, const ChartClass* chart, const int* codes, int ncodes,
                    int buckets, bool per_sequence, const char* rule) {
  // Names are split over two heading rows, six characters in each: a name of ten shows six here
  // and four below.
  out.add("  Transferred |");
  for (int k = 0; k < ncodes; ++k) out.add(" %-6.6s ", CommandName(codes[k]));
  out.add("\n  Bytes       |");
  for (int k = 0; k < ncodes; ++k) {
    const char* name = CommandName(codes[k]);
    // Shorter names get an empty field of the same width, which keeps the columns in place.
    out.add(" %-6.6s ", std::strlen(name) > 6 ? name + 6 : "");
  }
  // The rule starts with the line break that ends the heading row.
  out.add("%s", rule);
  // A missing chart counts as an empty one, and the return below keeps the loops from using the
  // null pointer. The base covers the whole chart, so the burst and DWORD tables of one chart
  // share it.
  const double t = chart ? D(chart->GetTotal()) : 0.0;
  if (t == 0) {
    out.add("               -- no data available -- \n");
    out.add(" \n\n");
    return;
  }
  // Room for six codes, the longer of the two lists in ByteCountOverCommand; a longer list needs
  // more.
  double sums[6] = {};
  for (int i = 0; i < buckets; ++i) {
    // The bucket count selects the labels: power-of-two ranges for kLogBuckets, otherwise the four
    // rows 0, 1, 2-3 and 4.
    if (buckets == RequesterCompleterPair::kLogBuckets) {
      LogLabel(out, i, "  %4d        |", "  %4d+       |", "  %4d-%4d   |");
    } else if (i < 2) {
      out.add("  %4d        |", i);
    } else if (i == 3) {
      out.add("  %4d        |", 4);
    } else {
      out.add("  %4d-%4d   |", 2, 3);
    }
    for (int k = 0; k < ncodes; ++k) {
      const double v = D(chart->GetLongZ(codes[k], i)) / t * 100;
      sums[k] += v;
      // Split completions belong to the sequence of their request, so the per-sequence tables show
      // a dash in their column.
      if (per_sequence && codes[k] == kSplitCompletionCommand) {
        out.add("  -- ");
      } else {
        out.add("%6.2lf%% ", v);
      }
    }
    out.add("\n");
  }
  // The last data row has already ended its line, so the rule's leading line break is skipped.
  out.add("%s", rule + 1);
  out.add("  Sum         |");
  for (int k = 0; k < ncodes; ++k) {
    if (per_sequence && codes[k] == kSplitCompletionCommand) {
      out.add("  -- ");
    } else {
      out.add("%6.2lf%% ", sums[k]);
    }
  }
  out.add(" \n\n");
}

void ByteCountOverCommand(ReportText& out, RequesterCompleterPair& p, int section) {
  // Command codes, used both as chart rows and to look up the column headings.
  static const int kBurstCodes[6] = {7, 8, 9, 12, 14, 15};
  // A DWORD transfer moves at most 4 bytes, so its table needs just four buckets.
  static const int kDwordCodes[5] = {2, 3, 6, 10, 11};
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass prints subsection 5 from the sequence chart, the second subsection 6 from the
    // transaction chart.
    const bool per_sequence = pass == 0;
    const ChartClass* chart = per_sequence ? p.bc_seq_chart.get() : p.bc_trans_chart.get();
    out.add("  %d.2.%d Byte count over Command, observed per %s\n", section, per_sequence ? 5 : 6,
            per_sequence ? "Sequence" : "Transaction");
    out.add("  -----------------------------------------------------%s\n\n",
            per_sequence ? "" : "--");
    ByteCountTable(out, chart, kBurstCodes, 6, RequesterCompleterPair::kLogBuckets, per_sequence,
                   "\n  -------------------------------------------------------------\n");
    ByteCountTable(out, chart, kDwordCodes, 5, 4, per_sequence,
                   "\n  -----------------------------------------------------\n");
  }
}

void Efficiency(ReportText& out, RequesterCompleterPair& p, const Figures& f, int html,
                int section) {
  if (html) {
    out.add(
        "<A NAME=\"Efficiency\">  %d.3 Efficiency Statistics</A>\n"
        "  -------------------------\n\n",
        section);
  } else {
    out.add("  %d.3 Efficiency Statistics\n  -------------------------\n\n", section);
  }
  const double busy = D(f.busy);
  // Either value is a divisor below, so a pair without busy clocks or capacity gets a dash.
  if (busy == 0 || f.bpc == 0) {
    out.add("  PCI-X Efficiency of this pair ............   --  \n");
  } else {
    out.add("  PCI-X Efficiency of this pair ............ %6.2lf %% \n",
            f.bytes / busy * 100 / f.bpc);
  }
  out.add(" \n\n");
  out.add(
      "  %d.3.1 Efficiency over Byte count (observed per Sequence)\n"
      "  --------------------------------------------------------\n\n",
      section);
  out.add("   Transferred  |               |               |\n");
  out.add(
      "   Bytes        |  Efficiency   | Data Fraction | Bus Fraction  \n"
      "  ----------------------------------------------------------\n");
  if (ChartTotal(p.eff_chart) == 0) {
    out.add("             -- no data available --  \n");
  } else {
    for (int i = 0; i < RequesterCompleterPair::kLogBuckets; ++i) {
      // The chart's rows are used as bytes, data clocks and busy clocks of the sequences in this
      // size bucket.
      const double e0 = ChartCell(p.eff_chart, 0, i), e1 = ChartCell(p.eff_chart, 1, i),
                   e2 = ChartCell(p.eff_chart, 2, i);
      LogLabel(out, i, "  %4d        |", "  %4d+       |", "  %4d-%4d   |");
      if (e2 == 0 || f.bpc == 0) {
        out.add("      --         |");
      } else {
        // Bytes per busy clock of this bucket alone, against the possible ones. The two fractions
        // after it relate the bucket to the whole pair.
        out.add("   %6.2lf %%      |", e0 / e2 * 100 / f.bpc);
      }
      if (f.data == 0) {
        out.add("      --         |");
      } else {
        out.add("   %6.2lf %%      |", e1 / f.data * 100);
      }
      out.add("   %s %%\n", Percent(e2, busy).text);
    }
    out.add("  ----------------------------------------------------------\n");
    // The sums are fixed text and are not added up from the rows.
    out.add("  Sum         |               |   100.00 %%    |   100.00 %% \n");
  }
  out.add(" \n\n");
}

void Termination(ReportText& out, RequesterCompleterPair& p, int section) {
  out.add("  %d.4 Termination Statistics \n  --------------------------\n\n", section);
  // Numbers the subsections as they are printed: the histogram is 4.2 after split statistics and
  // 4.1 without them.
  int sub = 0;
  // Also keeps n from being 0 in the averages below.
  if (p.split_count > LongZ()) {
    const double n = D(p.split_count);
    out.add("  %d.4.%d Split Statistics\n  ----------------------\n\n", section, ++sub);
    out.add("  No of split sequences ................................ %10s \n",
            p.split_count.print());
    // The cast drops the fraction: 1000 clocks over 3 splits print as 333.
    out.add("  Average first word latency of split transactions ..... %ld clocks\n",
            static_cast<long>(D(p.split_latency) / n));
    out.add("  Average overall length of split transactions ......... %ld clocks\n",
            static_cast<long>(D(p.split_length) / n));
    // The part of the split length that moved no data: 500 clocks with 100 of data give 80.00.
    out.add("  Average time overhead of split transactions .......... %s %%\n",
            Percent(D(p.split_length) - D(p.split_data), D(p.split_length)).text);
    out.add("\n\n");
  }
  out.add(
      "  %d.4.%d Termination Burst Histogram, observed per Transaction\n"
      "  -----------------------------------------------------------\n\n",
      section, ++sub);
  out.add("  Transferred     | Transfer was stopped by ...\n");
  out.add(
      "  Bytes           | Initiator     | Target  \n"
      "  -----------------------------------------------\n");
  const double t = ChartTotal(p.burst_term_chart);
  if (t == 0) {
    out.add("             -- no data available --  ");
  } else {
    double initiator = 0, target = 0;
    for (int i = 0; i < kBurstTermBuckets; ++i) {
      if (i == kBurstTermBuckets - 1) {
        out.add("  %4d+           |", 4096);
      } else {
        // Bucket 3 reads 384 - 511.
        out.add("  %4d - %4d     |", 128 * i, 128 * i + 127);
      }
      // Rows 0 and 1 are the initiator and target rows that TermChartRow assigns in
      // trace/measure.cpp; its third row is not printed here.
      const double a = ChartCell(p.burst_term_chart, 0, i) / t * 100;
      const double b = ChartCell(p.burst_term_chart, 1, i) / t * 100;
      initiator += a;
      target += b;
      out.add("   %6.2lf %%    |   %6.2lf %%    \n", a, b);
    }
    out.add("  -----------------------------------------------\n");
    out.add("      Sum         |   %6.2lf %%    |   %6.2lf %%    \n", initiator, target);
  }
  out.add(" \n\n");
}

void Latency(ReportText& out, RequesterCompleterPair& p, int html, int section) {
  if (html) {
    out.add(
        "  <A NAME=\"Latency\">%d.5 Latency Histogram, observed per Sequence</A>\n"
        "  --------------------------------------------\n\n",
        section);
  } else {
    out.add(
        "  %d.5 Latency Histogram, observed per Sequence\n"
        "  --------------------------------------------\n\n",
        section);
  }
  out.add("           |          | First    \n");
  out.add("           | Sequence | Word     \n");
  out.add("  Clocks   | Length   | Latency  \n");
  out.add("  -------------------------------\n");
  if (ChartTotal(p.latency_chart) == 0) {
    out.add("             -- no data available --  ");
  } else {
    // The two charts have separate bases, so that each column is relative to its own total. The
    // check above covers the latency chart alone, so l can still be 0 here and is tested on its
    // own.
    double l = 0, fw = 0;
    for (int i = 0; i < RequesterCompleterPair::kLogBuckets; ++i) {
      l += ChartCell(p.seqlen_chart, 0, i);
      fw += ChartCell(p.latency_chart, 0, i);
    }
    for (int i = 0; i < RequesterCompleterPair::kLogBuckets; ++i) {
      LogLabel(out, i, " %4d      |", " %4d+     |", " %4d-%4d |");
      if (l == 0) {
        out.add("    --    |");
      } else {
        out.add(" %6.2lf %% |", ChartCell(p.seqlen_chart, 0, i) / l * 100);
      }
      if (fw == 0) {
        out.add("    -- ");
      } else {
        out.add("  %6.2lf %% ", ChartCell(p.latency_chart, 0, i) / fw * 100);
      }
      out.add("\n");
    }
    out.add("  -------------------------------\n");
    out.add("   Sum     | %s |  %s\n", l == 0 ? "   --   " : "100.00 %",
            fw == 0 ? "   --   " : "100.00 %");
  }
  out.add(" \n\n");
}

void TopTen(ReportText& out, RequesterCompleterPair& p, int section) {
  out.add(
      "  %d.5.1 Top 10 list of first word latencies\n"
      "  -----------------------------------------\n\n",
      section);
  out.add("       |              | Address             | First Word       \n");
  out.add("   Nr  |  Command     | High     | Low      | Latency (clocks) \n");
  out.add("  --------------------------------------------------------------------\n");
  // Without a list the ten rows are still printed, filled with dashes.
  top_n_type* list = p.toplist ? p.toplist->GiveList() : nullptr;
  for (int i = 0; i < 10; ++i) {
    top_n_type* e = list ? &list[i] : nullptr;
    if (e && e->used) {
      // A key outside the command table is shown under the name of code 0, as CommandName does not
      // check its index.
      const int key = e->key >= 0 && e->key < RequesterCompleterPair::kCommands ? e->key : 0;
      // Entries are numbered downwards: list[0] is number 10 and list[9] number 1. value1 is shown
      // as two address halves, value2 as the latency.
      out.add("   %2d. | %-12.12s | %8.8x   %8.8x |  %10.20s clk\n", 10 - i, CommandName(key),
              e->value1.msw(), e->value1.lsw(), e->value2.print());
    } else {
      out.add("   %2d. |     --       |          --         |           --     |   \n", 10 - i);
    }
  }
  out.add(" \n\n");
}

}  // namespace

// Writes the pair's sections in fixed order into buffer, numbered under section. The result is 0
// whether or not something was printed, so it does not tell the caller about a skipped pair.
int RequesterCompleterPair::print(char* buffer, long room, int html, int section) {
  // A skipped pair leaves buffer untouched. The range check on mode also protects the lookup in
  // kDirectionNames below, and the sections use measure without testing it again.
  if (mode == P_M_T_NOT_SELECTED || !prop || !measure || mode < 0 || mode > 2) return 0;
  ReportText out(buffer, room);
  MeasureClass& m = *measure;
  Figures f;
  // The figures are filled before the first section because the sections divide by them and test
  // them for 0.
  f.busy = m.BusyClocks();
  f.data = D(m.data_clocks);
  f.bytes = D(m.bytes);
  f.cc = D(cyclecount);
  f.bpc = bytes_per_clock;
  const char* mode_name = kDirectionNames[mode];
  Title(out, *this, mode_name, html, section);
  StatisticalBase(out, *this, f, section);
  Utilization(out, *this, f, html, section);
  DataPhase(out, *this, f, html, section);
  Overhead(out, *this, f, html, section);
  CommandUsage(out, *this, f, section);
  CommandTermination(out, *this, html, section);
  ByteCountOverCommand(out, *this, section);
  Efficiency(out, *this, f, html, section);
  Termination(out, *this, section);
  Latency(out, *this, html, section);
  TopTen(out, *this, section);
  out.add("END OF REQUESTER - COMPLETER PAIR:\n");
  out.add("%15s <-> %-15s (%s)\n", initiatorname(), targetname(), mode_name);
  out.add("=================================================================\n\n");
  return 0;
}
