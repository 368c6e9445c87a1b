// The detail block of one master/target pair in the classic performance
// report: a title, the sections its report keys switch on, a closing line.
#include <strings.h>

#include <cstring>

#include "hwlayer/bus_commands.h"
#include "hwlayer/prop.h"
#include "trace/pci/master_target_pair.h"
#include "trace/pci/report_figures.h"
#include "trace/report_skeleton.h"
#include "trace/report_text.h"

using namespace report_figures;

namespace {

// The command tables use one code both as an index into kPciCommands and as a row of cmd_stats and
// cmd_term_counts. If one command count changed without the other, a loop up to kCommands could
// run off the shorter table, so the build stops here instead.
static_assert(MasterTargetPair::kCommands == kBusCommandCount);
// The code is used as an index directly, so it must be a valid one. Callers pass loop codes below
// kCommands, entries of kBurstCommands, or a key masked to its low four bits.
const char* CommandName(int code) { return kPciCommands[code].report; }
// Has to match the 6 in the "%-6.6s" formats of BurstLength, since the second header line resumes
// the name exactly where the first one cut it.
constexpr int kHalf = 6;  // the burst table's header splits names in two

// The bucket mark of histogram tables: "+" on the last bucket.
const char* Plus(int bucket, int last) { return bucket == last ? "+" : " "; }

using Pair = MasterTargetPair;

// What several sections of the block read.
struct Figures {
  // Same quantity as b, kept as LongZ because StatisticalBasis prints it through print(), while b
  // serves as a divisor.
  LongZ busy_clocks;
  double b;         // busy clocks
  // The divisor for the shares in the table of TimeOverhead; data clocks are not part of it.
  double overhead;  // address and wait clocks, retried or not
  double seconds;   // busy time
  double d;         // data clocks
  // Denominator of the shares in BusUsage and BusUtilization, which therefore relate to the whole
  // measurement and not just to the time this pair was busy.
  LongZ t;          // total clocks
};

void StatisticalBasis(ReportText& out, Pair& p, const Figures& f, int, int n) {
  // Address cycles here include the retried ones: 300 normal and 20 retried address clocks are
  // shown as 320.
  LongZ busy_text = f.busy_clocks, addr = p.addr_clocks + p.retry_addr_clocks, data = p.data_clocks,
        bytes = p.transferred_bytes;
  // n is the number of the pair in the report and leads each section heading, so pair 3 gets
  // "3.1", "3.2" and so on.
  out.add("  %d.1 Statistical Basis \n  ---------------------\n\n", n);
  out.add("  This pair was busy for ............. %10s clocks \n", busy_text.print());
  out.add("  This pair was busy for ............. %13.8lf sec \n", f.seconds);
  out.add("  No of captured address cycles ...... %10s clocks \n", addr.print());
  out.add("  No of captured data cycles ......... %10s clocks \n", data.print());
  out.add("  Bytes transferred .................. %10s bytes \n", bytes.print());
  out.add(" \n\n");
}

void BusUsage(ReportText& out, Pair& p, const Figures& f, int, int n) {
  out.add("  %d.2 Bus Usage \n  ---------------\n\n", n);
  out.add("  Bus idle or otherwise busy ......... %6.2lf %% \n", Pct(p.no_req_clocks, f.t));
  out.add("  Waiting for GNT# with Bus idle ..... %6.2lf %% \n", Pct(p.req_idle_clocks, f.t));
  out.add("  Waiting for GNT# with bus busy ..... %6.2lf %% \n", Pct(p.req_busy_clocks, f.t));
  out.add("  GNT# to address phase .............. %6.2lf %% \n", Pct(p.gnt_clocks, f.t));
  out.add("  Bus occupied ....................... %6.2lf %% \n", p.utilization());
  out.add(" \n\n");
}

// The anchor and link names tie sections together: both "#T_Overhead" links below jump to the
// anchor that TimeOverhead writes, so a rename has to be made in both functions.
void BusUtilization(ReportText& out, Pair& p, const Figures& f, int html, int n) {
  out.add(html ? "  <A NAME=\"Utilization\">%d.3 Bus Utilization</A> \n  --------------------\n\n"
               : "  %d.3 Bus Utilization \n  --------------------\n\n",
          n);
  // html selects between two complete format strings that share one argument list. Both variants
  // must keep the same conversions in the same order.
  out.add(html ? "  Time Overhead ...................... <A HREF=\"#T_Overhead\">%6.2lf %%</A> \n"
               : "  Time Overhead ...................... %6.2lf %% \n",
          Pct(p.addr_clocks + p.wait_clocks, f.t));
  out.add(html ? "  Retry Overhead ..................... <A HREF=\"#T_Overhead\">%6.2lf %%</A> \n"
               : "  Retry Overhead ..................... %6.2lf %% \n",
          Pct(p.retry_addr_clocks + p.retry_wait_clocks, f.t));
  out.add("  Data Phases ........................ %6.2lf %% \n", Pct(p.data_clocks, f.t));
  out.add("                                    ----------- \n");
  // This figure is not added up from the three rows above; it comes from utilization(), as does
  // "Bus occupied" in BusUsage, so the two sections agree.
  out.add("  Sum of Utilization ................. %6.2lf %% \n", p.utilization());
  out.add(" \n\n");
}

void DataPhase(ReportText& out, Pair& p, const Figures& f, int html, int n) {
  out.add(html ? "<A NAME=\"Data_Phase\">  %d.3.1 Data Phase </A>\n  ----------------\n\n"
               : "  %d.3.1 Data Phase \n  ----------------\n\n",
          n);
  // One row per possible number of bytes in a data clock, from 0 up to the bus width in bytes. A
  // 32 bit bus gives lanes = 4 and five rows, a 64 bit bus gives 8 and nine rows; the cap keeps k
  // from going past 8 on a larger width.
  const int lanes = p.bus_width / 8 < 8 ? p.bus_width / 8 : 8;
  for (int k = 0; k <= lanes; ++k) {
    // Without data clocks there is nothing to divide by, so the rows stay in place but show "--".
    // The same test guards the other figures of this section.
    if (f.d == 0) {
      out.add("  %d Bytes ............................ -- %% \n", k);
    } else {
      out.add("  %d Bytes ............................ %6.2lf %% \n", k,
              Pct(D(p.byte_count_clocks[k]), f.d));
    }
  }
  out.add("                                    ----------- \n");
  if (f.d == 0) {
    out.add("  Average Byte Enable Efficiency ..... -- %% \n\n");
    out.add("  Average Burst Length ............... -- data phase(s)\n");
  } else {
    // Average bytes per data clock, measured against what the bus can carry in one. With 300 bytes
    // in 100 data clocks and bytes_per_clock = 4, this is 3 * 100 / 4 = 75.00 %.
    out.add("  Average Byte Enable Efficiency ..... %6.2lf %% \n\n",
            D(p.transferred_bytes) / f.d * 100 / p.bytes_per_clock);
    // Data clocks per address clock, with retried address clocks left out: 400 data clocks and 50
    // address clocks give a length of 8.00.
    out.add("  Average Burst Length ............... %8.2lf data phase(s)\n",
            f.d / D(p.addr_clocks));
  }
  out.add(" \n");
  if (f.d == 0) {
    out.add("  Pure 32 Bit Data Transfers ......... -- %%\n");
    out.add("  Master tried 64 but Target refused . -- %%\n");
  } else {
    // Data clocks split three ways: 64 bit, 64 bit tried but refused, and the rest. With 100 data
    // clocks, 30 of them 64 bit and 10 refused, the rows show 60 % pure and 10 % refused, then 70
    // % as the 32 bit sum and 30 % as 64 bit.
    out.add("  Pure 32 Bit Data Transfers ......... %6.2lf %%\n",
            Pct(D(p.data_clocks - p.data64_clocks - p.data64_refused_clocks), f.d));
    out.add("  Master tried 64 but Target refused . %6.2lf %%\n",
            Pct(D(p.data64_refused_clocks), f.d));
  }
  out.add("                                    ---------- \n");
  if (f.d == 0) {
    out.add("  32 Bit Data Transfers .(sum)........ -- %%\n");
  } else {
    // Refused 64 bit attempts count as 32 bit transfers here. The sum is taken from the clock
    // counts, not from the two printed percentages, so it carries no rounding from them.
    out.add("  32 Bit Data Transfers .(sum)........ %6.2lf %%\n",
            Pct(D(p.data_clocks - p.data64_clocks), f.d));
  }
  out.add(" \n");
  if (f.d == 0) {
    out.add("  64 Bit Data Transfers .............. -- %%\n");
  } else {
    out.add("  64 Bit Data Transfers .............. %6.2lf %%\n", Pct(D(p.data64_clocks), f.d));
  }
  out.add(" \n\n");
}

void TimeOverhead(ReportText& out, Pair& p, const Figures& f, int html, int n) {
  out.add(html ? "<A NAME=\"T_Overhead\"> %d.3.2 Time Overhead </A>\n  -------------------\n\n"
               : "  %d.3.2 Time Overhead \n  -------------------\n\n",
          n);
  // Retried address phases count too, so the average decode speed covers each attempt and not just
  // the ones that led to data.
  const double addresses = D(p.addr_clocks + p.retry_addr_clocks);
  if (addresses == 0) {
    out.add("  Average Decode Speed ............... -- cycles \n");
  } else {
    // The 1 added makes a decode without waits read as 1.00, the "fast" of the label. With 50
    // decode waits over 100 addresses the result is 1.50.
    out.add("  Average Decode Speed (1 == fast).... %6.2lf cycle(s) \n",
            D(p.decode_wait_clocks) / addresses + 1);
  }
  out.add(
      "\n                                      Overhead caused by \n                            "
      "     Master  |  Target  |   Both   ||   Sum\n");
  out.add("                                -------------------------------------------\n\n");
  if (f.b == 0) {
    out.add("                                 - no data available -  \n");
  } else {
    // Turns a clock count into its share of f.overhead. The rows add up to the fixed 100.00 % of
    // the last line only as long as wait_clocks equals the sum of the six init_ and later_ wait
    // counters; a new wait category would have to enter both.
    const auto s = [&f](LongZ v) { return Pct(D(v), f.overhead); };
    // Row totals for the "Sum" column: w holds the waits before the first word, r the clocks lost
    // to retries, and later the waits after the first word.
    const LongZ w = p.init_master_wait_clocks + p.init_target_wait_clocks + p.init_both_wait_clocks;
    const LongZ r = p.retry_addr_clocks + p.retry_wait_clocks;
    const LongZ later =
        p.later_master_wait_clocks + p.later_target_wait_clocks + p.later_both_wait_clocks;
    out.add("     a)  Address Phase          %6.2lf %% |    --    |    --    || %6.2lf %% \n",
            s(p.addr_clocks), s(p.addr_clocks));
    out.add("     b)  Waits                  %6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %% \n",
            s(p.init_master_wait_clocks), s(p.init_target_wait_clocks), s(p.init_both_wait_clocks),
            s(w));
    out.add("                                -------------------------------------------\n");
    // Address clocks are charged to the master, so they are added to its column and to the row
    // sum. With an overhead of 100 clocks, 20 of them address and initial waits of 10 master, 30
    // target and 0 both, the row reads 30, 30, 0 and 60 %. In HTML the figures link to the anchor
    // written by Latency.
    out.add("  1) First Word Latency (a+b)   %s%6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %%%s \n",
            html ? "<A HREF=\"#Latency\">" : "", s(p.init_master_wait_clocks + p.addr_clocks),
            s(p.init_target_wait_clocks), s(p.init_both_wait_clocks), s(w + p.addr_clocks),
            html ? "</A>" : "");
    // Retries are put down to the target alone, address clocks included, which is why the other
    // two columns are dashes.
    out.add("\n  2) Retry Transactions            --    | %6.2lf %% |    --    || %6.2lf %% \n\n",
            s(r), s(r));
    out.add("  3) Subsequent Latency         %6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %% \n",
            s(p.later_master_wait_clocks), s(p.later_target_wait_clocks),
            s(p.later_both_wait_clocks), s(later));
    out.add("                                -------------------------------------------\n");
    // Each column repeats the charges made above: address clocks to the master, r to the target.
    // Adding 15 retry clocks and later waits of 5 master and 20 target to the example of row 1
    // gives 35, 65 and 0 %, together 100.
    out.add("  Sum ((1) + (2) + (3))         %6.2lf %% | %6.2lf %% | %6.2lf %% || 100.00 %% \n",
            s(p.later_master_wait_clocks + p.init_master_wait_clocks + p.addr_clocks),
            s(p.init_target_wait_clocks + p.later_target_wait_clocks + r),
            s(p.init_both_wait_clocks + p.later_both_wait_clocks));
  }
  out.add(" \n\n");
}

void CommandUsage(ReportText& out, Pair& p, const Figures&, int, int n) {
  out.add("  %d.3.3 Command Usage \n  -------------------\n\n", n);
  out.add("               | Fraction of used    | Fraction | Fraction |         | Fraction\n");
  out.add("               | Clocks:             | of Bytes | of used  | Effi-   | of 64\n");
  out.add(
      "   Command     | Overhead |   Data   | moved    | Clocks   | ciency  | bit data\n  "
      "-----------------------------------------------------------------------------\n");
  // The totals must be known before the first row is printed, hence a pass of its own. In
  // cmd_stats, columns 0 and 1 are overhead and data clocks, 2 is bytes, 3 is the clocks behind
  // the "of used Clocks" column, and 4 is the 64 bit part of the data clocks.
  double used = 0, bytes = 0, all = 0;
  for (int c = 1; c < Pair::kCommands; ++c) {
    used += D(p.cmd_stats[c][0]) + D(p.cmd_stats[c][1]);
    bytes += D(p.cmd_stats[c][2]);
    all += D(p.cmd_stats[c][3]);
  }
  // Each of the three totals is a divisor in the rows below, so a single zero among them replaces
  // the whole table with one line.
  if (used == 0 || all == 0 || bytes == 0) {
    out.add("               -- no data available -- \n");
  } else {
    for (int c = 1; c < Pair::kCommands; ++c) {
      // The dual address command gets no row of its own, here as in CommandTermination.
      if (c == kDualAddressCommand) continue;
      const double ovh = D(p.cmd_stats[c][0]), dat = D(p.cmd_stats[c][1]);
      // The precision in "%-12.12s" cuts long names as well as padding short ones, which keeps the
      // columns aligned.
      out.add("  %-12.12s | %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %% |", CommandName(c),
              Pct(ovh, used), Pct(dat, used), Pct(D(p.cmd_stats[c][2]), bytes),
              Pct(D(p.cmd_stats[c][3]), all));
      if (ovh + dat == 0) {
        out.add("   --    |");
      } else {
        // Efficiency relates only to this command's own clocks. With 10 overhead and 30 data
        // clocks, 120 bytes and bytes_per_clock = 4, it is 120 / 40 * 100 / 4 = 75.00 %.
        out.add("%6.2lf %% |", D(p.cmd_stats[c][2]) / (ovh + dat) * 100 / p.bytes_per_clock);
      }
      if (dat == 0) {
        out.add("   --\n");
      } else {
        // The divisor is this command's data clocks, not the total, so a command that moved all
        // its data in 64 bit clocks shows 100 % however rarely it was used.
        out.add("%6.2lf %%\n", Pct(D(p.cmd_stats[c][4]), dat));
      }
    }
  }
  out.add(
      "  -----------------------------------------------------------------------------\n  "
      "Total:       |        100 %%        |  100 %%   |  100 %%   |         |\n");
  out.add(" \n\n");
}

void CommandTermination(ReportText& out, Pair& p, const Figures&, int html, int n) {
  out.add(html ? "  <A NAME=\"RetryInfo\">%d.3.4 Command Termination</A>\n  "
                 "-------------------------\n\n"
               : "  %d.3.4 Command Termination\n  -------------------------\n\n",
          n);
  out.add("                | Fraction of Terminations \n");
  out.add(
      "   Command      |  Retry   | Disc. w/o data | Disc. w/ data |  Normal\n  "
      "----------------------------------------------------------------------\n");
  // One divisor for the whole table: a cell is a share of the terminations of all commands and
  // kinds, not of its own row or column.
  double all = 0;
  for (const auto& row : p.cmd_term_counts)
    for (LongZ v : row) all += D(v);
  // Zeroed because the total line below is printed even when there is no data, and then shows 0.00
  // % in its four columns. Otherwise it holds the sums of the printed rows.
  double sums[4] = {};
  if (all == 0) {
    out.add("               -- no data available -- \n");
  } else {
    for (int c = 1; c < Pair::kCommands; ++c) {
      if (c == kDualAddressCommand) continue;
      double v[4];
      for (int k = 0; k < 4; ++k) {
        v[k] = Pct(D(p.cmd_term_counts[c][k]), all);
        sums[k] += v[k];
      }
      out.add("  %-13.13s | %6.2lf %% |    %6.2lf %%    |    %6.2lf %%   | %6.2lf %% \n",
              CommandName(c), v[0], v[1], v[2], v[3]);
    }
  }
  out.add(
      "  ----------------------------------------------------------------------\n  Total:       "
      " | %6.2lf %% |    %6.2lf %%    |    %6.2lf %%   | %6.2lf %% \n",
      sums[0], sums[1], sums[2], sums[3]);
  out.add(" \n\n");
}

void WaitHistogram(ReportText& out, Pair& p, const Figures&, int, int n) {
  out.add("  %d.3.5 Wait Histogram \n  --------------------\n\n", n);
  out.add("    Waits |   Master   |   Target\n    --------------------------------\n");
  // Master and target columns are divided by this same total, so neither column is meant to reach
  // 100 % by itself.
  const double total = Total(p.wait_chart);
  if (total == 0) {
    out.add("       -- no data available -- \n");
  } else {
    for (int k = 0; k < Pair::kWaitBuckets; ++k)
      out.add("   %3d%s   |  %6.2lf %%  |  %6.2lf %%\n", k, Plus(k, Pair::kWaitBuckets - 1),
              Pct(Cell(p.wait_chart, 0, k), total), Pct(Cell(p.wait_chart, 1, k), total));
  }
  out.add(" \n\n");
}

void BurstLength(ReportText& out, Pair& p, const Figures&, int, int n) {
  out.add("  %d.3.6 Burst Length over Command\n  -------------------------------\n\n", n);
  out.add(" Brst |");
  // Column heads are too narrow for full names, so a name is spread over two lines: one of eight
  // characters puts six here and the other two on the "Len" line.
  for (int c : Pair::kBurstCommands) out.add(" %-6.6s ", CommandName(c));
  out.add("\n Len  |");
  for (int c : Pair::kBurstCommands) {
    const char* name = CommandName(c);
    // The length test comes first because name + kHalf would point beyond the end of a name
    // shorter than six characters. Such names get a blank second line.
    out.add(" %-6.6s ", std::strlen(name) > kHalf ? name + kHalf : "");
  }
  out.add("\n -----------------------------------------------------------------------------\n");
  const double total = Total(p.burst_chart);
  if (total == 0) {
    out.add("               -- no data available -- \n");
  } else {
    double sums[Pair::kBurstCommandCount] = {};
    for (int k = 0; k < Pair::kBuckets; ++k) {
      out.add(" %3d%s |", k, Plus(k, Pair::kBuckets - 1));
      for (int i = 0; i < Pair::kBurstCommandCount; ++i) {
        // Two different indexes are at work: the chart row is the command code taken from
        // kBurstCommands, while sums is indexed by the column position i.
        const double v = Pct(Cell(p.burst_chart, Pair::kBurstCommands[i], k), total);
        sums[i] += v;
        out.add("%6.2lf %%", v);
      }
      out.add("\n");
    }
    out.add(
        " ------------------------------------------------------------------------------\n Sum  "
        "|");
    for (double s : sums) out.add("%6.2lf %%", s);
    out.add("\n");
  }
  out.add(" \n\n");
}

void Efficiency(ReportText& out, Pair& p, const Figures& f, int html, int n) {
  out.add(html ? "<A NAME=\"Efficiency\">  %d.4 Efficiency Statistics</A>\n  "
                 "-------------------------\n\n"
               : "  %d.4 Efficiency Statistics\n  -------------------------\n\n",
          n);
  if (f.b == 0) {
    out.add("  PCI Efficiency of this pair ..............   --  \n");
  } else {
    // Bytes moved against what the busy clocks could have carried. For 800 bytes in 400 busy
    // clocks at 4 bytes per clock this is 50.00 %.
    out.add("  PCI Efficiency of this pair .............. %6.2lf %% \n",
            D(p.transferred_bytes) / f.b * 100 / p.bytes_per_clock);
  }
  // Leaves out the retry address and retry wait clocks, showing the efficiency without retries. If
  // 250 clocks remain in the example above, it rises to 800 / 250 * 100 / 4 = 80.00 %.
  const double non_retry = D(p.addr_clocks + p.wait_clocks + p.data_clocks);
  if (non_retry == 0) {
    out.add("  Non-retry Efficiency of this pair.........   --  \n");
  } else {
    out.add("  Non-retry Efficiency of this pair ........ %6.2lf %% \n",
            D(p.transferred_bytes) / non_retry * 100 / p.bytes_per_clock);
  }
  out.add(" \n\n");
}

void EfficiencyChart(ReportText& out, Pair& p, const Figures& f, int, int n) {
  out.add("  %d.4.1 Efficiency over Burstlength\n  ---------------------------------\n\n", n);
  out.add(
      "  Burstlength |  Efficiency   | Data Fraction | Bus Fraction  \n  "
      "-----------------------------------------------------------\n");
  if (Total(p.eff_chart) == 0) {
    out.add("             -- no data available --  \n");
  } else {
    for (int k = 0; k < Pair::kBuckets; ++k) {
      out.add("     %3d%s     |", k, Plus(k, Pair::kBuckets - 1));
      // Rows of eff_chart as used here: 0 is bytes, 1 is data clocks and 2 is bus clocks, each
      // sorted by burst length. An empty bucket has no clocks to divide by and shows "--" for its
      // efficiency.
      const double clocks = Cell(p.eff_chart, 2, k);
      if (clocks == 0) {
        out.add("      --       |");
      } else {
        out.add("   %6.2lf %%    |", Cell(p.eff_chart, 0, k) / clocks * 100 / p.bytes_per_clock);
      }
      if (f.d == 0) {
        out.add("      --       |");
      } else {
        out.add("   %6.2lf %%    |", Pct(Cell(p.eff_chart, 1, k), f.d));
      }
      // Measured against the busy clocks of the pair, while the data fraction before it is
      // measured against its data clocks.
      out.add("   %6.2lf %%\n", Pct(clocks, f.b));
    }
  }
  out.add("  -----------------------------------------------------------\n");
  // Fixed text, not computed from the rows; there is no sum for the efficiency column because
  // ratios of different buckets cannot be added.
  out.add("      Sum     |               |   100.00 %%    |   100.00 %% \n");
  out.add(" \n\n");
}

void Termination(ReportText& out, Pair& p, const Figures&, int, int n) {
  out.add("  %d.5 Termination Statistics \n  --------------------------\n\n", n);
  out.add("    Average Number of retries if retried ...... ");
  // Guards the division below, as the average exists only once retries_started is above zero.
  if (p.retries_started == LongZ()) {
    out.add(p.resolved_retry_attempts == LongZ() ? " -no retries-  \n"
                                                 : " -retries still pending-  \n");
  } else {
    // For example, 12 resolved attempts over 4 started retries print as 3.00.
    out.add(" %6.2lf \n", D(p.resolved_retry_attempts) / D(p.retries_started));
  }
  out.add(" \n\n");
}

void TerminationBurstChart(ReportText& out, Pair& p, const Figures&, int, int n) {
  out.add("  %d.5.1 Termination Burst Histogram \n  ---------------------------------\n\n", n);
  out.add("              |   Transfer was stopped by ...\n");
  out.add(
      "  Burstlength |     Master    |     Target    |    Arbiter \n  "
      "---------------------------------------------------------\n");
  // The three columns share this total, so the sum line shows how the stops divide between master,
  // target and arbiter.
  const double total = Total(p.term_chart);
  if (total == 0) {
    // Has no newline of its own; the " \n\n" that closes the section ends this line.
    out.add("             -- no data available --  ");
  } else {
    double sums[3] = {};
    for (int k = 0; k < Pair::kBuckets; ++k) {
      double v[3];
      for (int r = 0; r < 3; ++r) {
        v[r] = Pct(Cell(p.term_chart, r, k), total);
        sums[r] += v[r];
      }
      out.add("     %3d%s     |", k, Plus(k, Pair::kBuckets - 1));
      out.add("   %6.2lf %%    |   %6.2lf %%    |   %6.2lf %%\n", v[0], v[1], v[2]);
    }
    out.add("  ---------------------------------------------------------\n");
    out.add("      Sum     |   %6.2lf %%    |   %6.2lf %%    |   %6.2lf %%\n", sums[0], sums[1],
            sums[2]);
  }
  out.add(" \n\n");
}

// Not listed in kSections: Latency calls it at its end, so the latency key switches both. It
// prints kTopEntries rows in any case, filling unused places with dashes, so the table keeps its
// height.
void TopTen(ReportText& out, Pair& p, int n) {
  out.add(
      "  %d.6.1 Top 10 list of first word latencies with retries\n  "
      "------------------------------------------------------\n\n",
      n);
  out.add("       |            |          | First Word       | First Word     | Number of\n");
  out.add("   Nr  |  Command   | Address  | Latency (clocks) | Latency (sec)  | retries\n");
  out.add("  ----------------------------------------------------------------------------\n");
  // retry_top may be null; list then stays null and the loop prints only dashes.
  top_n_type* list = p.retry_top ? p.retry_top->GiveList() : nullptr;
  for (int i = 0; i < Pair::kTopEntries; ++i) {
    // The order of the tests matters: list is non-null only if retry_top is, so size() is reached
    // only with a valid pointer, and used is read only for an index within the size.
    if (list && i < p.retry_top->size() && list[i].used) {
      top_n_type& e = list[i];
      // Numbers run downwards: the first list entry is printed as kTopEntries and the last as 1.
      // The low four bits of key hold the command code. Seconds follow from a bus speed in MHz, so
      // 66 clocks at 33 give 0.00000200 s; a speed of zero prints 0 instead of dividing.
      out.add("   %2d. | %-10.15s | %08x |   %10.20s clk | %12.8lf s |   %5s\n",
              Pair::kTopEntries - i, CommandName(e.key & 0xF), e.address, e.value_a.print(),
              p.bus_speed > 0 ? D(e.value_a) / (p.bus_speed * 1000000) : 0.0, e.value_b.print());
    } else {
      out.add("   %2d. |     --     |    --    |           --     |           --   |      --\n",
              Pair::kTopEntries - i);
    }
  }
  out.add(" \n\n");
}

void Latency(ReportText& out, Pair& p, const Figures&, int html, int n) {
  out.add(html ? "  <A NAME=\"Latency\">%d.6 Latency Histogram </A>\n  "
                 "----------------------------\n\n"
               : "  %d.6 Latency Histogram \n  ----------------------------\n\n",
          n);
  out.add("         | Full     | First    | Subseq.  |          | Bus      | First\n");
  out.add("         | Transac. | Word     | Word     | Arbiter  | Access   | Word Lat.\n");
  out.add("  Clocks | Clocks   | Latency  | Latency  | Latency  | Latency  | w/ Retries\n");
  out.add("  --------------------------------------------------------------------------\n");
  const double total = Total(p.latency_chart);
  if (total == 0) {
    out.add("             -- no data available --  ");
  } else {
    // The first and last columns come from length_chart, and each has a total of its own, so each
    // adds up to 100 %. The four columns between them come from latency_chart and share one total.
    double l0 = 0, l1 = 0;
    for (int k = 0; k < Pair::kBuckets; ++k) {
      l0 += Cell(p.length_chart, 0, k);
      l1 += Cell(p.length_chart, 1, k);
    }
    for (int k = 0; k < Pair::kBuckets; ++k) {
      out.add("   %3d%s  |", k, Plus(k, Pair::kBuckets - 1));
      if (l0 == 0) {
        out.add("    --    |");
      } else {
        out.add(" %6.2lf %% |", Pct(Cell(p.length_chart, 0, k), l0));
      }
      out.add(" %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %% ",
              Pct(Cell(p.latency_chart, 0, k), total), Pct(Cell(p.latency_chart, 1, k), total),
              Pct(Cell(p.latency_chart, 2, k), total), Pct(Cell(p.latency_chart, 3, k), total));
      if (l1 == 0) {
        out.add("|    --    \n");
      } else {
        out.add("| %6.2lf %% \n", Pct(Cell(p.length_chart, 1, k), l1));
      }
    }
    out.add("  --------------------------------------------------------------------------\n");
    // Both alternatives are eight characters wide so that the bars stay in line. The middle
    // columns get no sum.
    out.add("   Sum   | %s |                                           | %s\n",
            l0 == 0 ? "   --   " : "100.00 %", l1 == 0 ? "   --   " : "100.00 %");
  }
  out.add(" \n\n");

  // Runs even when the histogram is empty, since its entries come from retry_top and not from the
  // charts.
  TopTen(out, p, n);
}

// The sections of the block in their order, each behind its report key.
struct Section {
  // Looked up in the pair's settings by print(); the section is written only if On() accepts it.
  const char* key;
  // One signature for all sections lets print() call them in a loop; a function that has no use
  // for f or html leaves that parameter unnamed.
  void (*write)(ReportText& out, Pair& p, const Figures& f, int html, int n);
};

// Array order is print order, but the section numbers are literals in the headings. Moving an
// entry does not renumber it, and a section switched off leaves a gap: without BusUsage the report
// goes from n.1 to n.3.
constexpr Section kSections[] = {
    {"PerfSetup.Report.MPStatBase", StatisticalBasis},
    {"PerfSetup.Report.MPBusUsage", BusUsage},
    {"PerfSetup.Report.MPBusOccupation", BusUtilization},
    {"PerfSetup.Report.MPDataPhase", DataPhase},
    {"PerfSetup.Report.MPTimeOverhead", TimeOverhead},
    {"PerfSetup.Report.MPCommandUsage", CommandUsage},
    {"PerfSetup.Report.MPCommandTerm", CommandTermination},
    {"PerfSetup.Report.MPWaitHisto", WaitHistogram},
    {"PerfSetup.Report.MPBurstLength", BurstLength},
    {"PerfSetup.Report.MPEfficiency", Efficiency},
    {"PerfSetup.Report.MPEfficiencyChart", EfficiencyChart},
    {"PerfSetup.Report.MPTermination", Termination},
    {"PerfSetup.Report.MPTermBurstChart", TerminationBurstChart},
    {"PerfSetup.Report.MPLatencyChart", Latency},
};

}  // namespace

// Computes the shared figures once, then appends title, enabled sections and closing line to the
// buffer through one ReportText. The result is 0 on both paths, so a caller cannot tell from it
// whether anything was written.
int MasterTargetPair::print(char* buffer, long room, int html, int n) {
  // mode is the index into kDirectionNames below and settings is needed for the report keys, so
  // both are checked before the buffer is handed to ReportText.
  if (mode < P_M_T_READ || mode >= P_M_T_NOT_SELECTED || !settings) return 0;
  ReportText out(buffer, room);
  const char* dir = kDirectionNames[mode];
  Figures f;
  f.busy_clocks = busy();
  f.b = D(f.busy_clocks);
  f.overhead = D(addr_clocks + wait_clocks + retry_addr_clocks + retry_wait_clocks);
  // bus_speed is in MHz: 66,000,000 busy clocks at 33 make 2 seconds. An unset speed of zero
  // yields 0 rather than a division by zero.
  f.seconds = bus_speed > 0 ? f.b / (bus_speed * 1000000) : 0;
  f.d = D(data_clocks);
  f.t = total_clocks;
  out.add(
      "%s%d MASTER - TARGET PAIR: %15s <-> %-15s "
      "(%s)%s\n========================================================================\n\n",
      html ? "<A NAME=\"PairSelect\">" : "", n, mastername(), targetname(), dir,
      html ? "</A>" : "");
  for (const Section& s : kSections)
    if (On(settings, s.key)) s.write(out, *this, f, html, n);
  out.add(
      "END OF MASTER - TARGET PAIR: %15s <-> %-15s "
      "(%s)\n=============================================================================\n\n",
      mastername(), targetname(), dir);
  return 0;
}
