// The detail block of one master/target pair in the classic performance
// report: a title, the sections its report keys switch on, a closing line.
#include <strings.h>

#include <cstring>

#include "hwlayer/prop.h"
#include "trace/pci/master_target_pair.h"
#include "trace/pci/report_figures.h"
#include "trace/report_text.h"

using namespace report_figures;

namespace {

const char* const kCommandNames[MasterTargetPair::kCommands] = {
    "INT_ACK",          "SPECIAL",    "IO_READ",      "IO_WRITE",
    "RESERVED_4",       "RESERVED_5", "MEM_READ",     "MEM_WRITE",
    "RESERVED_8",       "RESERVED_9", "CONFIG_READ",  "CONFIG_WRITE",
    "MEM_READMULTIPLE", "DAC",        "MEM_READLINE", "MEM_WRITEINVALIDATE"};
const char* const kDirections[3] = {"Read", "Write", "Read Write"};
constexpr int kDac = 13;
constexpr int kHalf = 6;  // the burst table's header splits names in two

// The bucket mark of histogram tables: "+" on the last bucket.
const char* Plus(int bucket, int last) { return bucket == last ? "+" : " "; }

}  // namespace

int MasterTargetPair::print(char* buffer, long room, int html, int n) {
  if (mode < P_M_T_READ || mode >= P_M_T_NOT_SELECTED || !settings) return 0;
  ReportText out(buffer, room);
  const char* dir = kDirections[mode];
  const LongZ busy_clocks = busy();
  const double b = D(busy_clocks);
  const LongZ overhead_clocks = addr_clocks + wait_clocks + retry_addr_clocks + retry_wait_clocks;
  const double overhead = D(overhead_clocks);
  const double seconds = bus_speed > 0 ? b / (bus_speed * 1000000) : 0;
  const double d = D(data_clocks);
  const LongZ t = total_clocks;

  out.add(
      "%s%d MASTER - TARGET PAIR: %15s <-> %-15s "
      "(%s)%s\n========================================================================\n\n",
      html ? "<A NAME=\"PairSelect\">" : "", n, mastername(), targetname(), dir,
      html ? "</A>" : "");

  if (On(settings, "PerfSetup.Report.MPStatBase")) {
    LongZ busy_text = busy_clocks, addr = addr_clocks + retry_addr_clocks, data = data_clocks,
          bytes = transferred_bytes;
    out.add("  %d.1 Statistical Basis \n  ---------------------\n\n", n);
    out.add("  This pair was busy for ............. %10s clocks \n", busy_text.print());
    out.add("  This pair was busy for ............. %13.8lf sec \n", seconds);
    out.add("  No of captured address cycles ...... %10s clocks \n", addr.print());
    out.add("  No of captured data cycles ......... %10s clocks \n", data.print());
    out.add("  Bytes transferred .................. %10s bytes \n", bytes.print());
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPBusUsage")) {
    out.add("  %d.2 Bus Usage \n  ---------------\n\n", n);
    out.add("  Bus idle or otherwise busy ......... %6.2lf %% \n", Pct(no_req_clocks, t));
    out.add("  Waiting for GNT# with Bus idle ..... %6.2lf %% \n", Pct(req_idle_clocks, t));
    out.add("  Waiting for GNT# with bus busy ..... %6.2lf %% \n", Pct(req_busy_clocks, t));
    out.add("  GNT# to address phase .............. %6.2lf %% \n", Pct(gnt_clocks, t));
    out.add("  Bus occupied ....................... %6.2lf %% \n", utilization());
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPBusOccupation")) {
    out.add(html ? "  <A NAME=\"Utilization\">%d.3 Bus Utilization</A> \n  --------------------\n\n"
                 : "  %d.3 Bus Utilization \n  --------------------\n\n",
            n);
    out.add(html ? "  Time Overhead ...................... <A HREF=\"#T_Overhead\">%6.2lf %%</A> \n"
                 : "  Time Overhead ...................... %6.2lf %% \n",
            Pct(addr_clocks + wait_clocks, t));
    out.add(html ? "  Retry Overhead ..................... <A HREF=\"#T_Overhead\">%6.2lf %%</A> \n"
                 : "  Retry Overhead ..................... %6.2lf %% \n",
            Pct(retry_addr_clocks + retry_wait_clocks, t));
    out.add("  Data Phases ........................ %6.2lf %% \n", Pct(data_clocks, t));
    out.add("                                    ----------- \n");
    out.add("  Sum of Utilization ................. %6.2lf %% \n", utilization());
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPDataPhase")) {
    out.add(html ? "<A NAME=\"Data_Phase\">  %d.3.1 Data Phase </A>\n  ----------------\n\n"
                 : "  %d.3.1 Data Phase \n  ----------------\n\n",
            n);
    const int lanes = bus_width / 8 < 8 ? bus_width / 8 : 8;
    for (int k = 0; k <= lanes; ++k) {
      if (d == 0) {
        out.add("  %d Bytes ............................ -- %% \n", k);
      } else {
        out.add("  %d Bytes ............................ %6.2lf %% \n", k,
                Pct(D(byte_count_clocks[k]), d));
      }
    }
    out.add("                                    ----------- \n");
    if (d == 0) {
      out.add("  Average Byte Enable Efficiency ..... -- %% \n\n");
      out.add("  Average Burst Length ............... -- data phase(s)\n");
    } else {
      out.add("  Average Byte Enable Efficiency ..... %6.2lf %% \n\n",
              D(transferred_bytes) / d * 100 / bytes_per_clock);
      out.add("  Average Burst Length ............... %8.2lf data phase(s)\n", d / D(addr_clocks));
    }
    out.add(" \n");
    if (d == 0) {
      out.add("  Pure 32 Bit Data Transfers ......... -- %%\n");
      out.add("  Master tried 64 but Target refused . -- %%\n");
    } else {
      out.add("  Pure 32 Bit Data Transfers ......... %6.2lf %%\n",
              Pct(D(data_clocks - data64_clocks - data64_refused_clocks), d));
      out.add("  Master tried 64 but Target refused . %6.2lf %%\n",
              Pct(D(data64_refused_clocks), d));
    }
    out.add("                                    ---------- \n");
    if (d == 0) {
      out.add("  32 Bit Data Transfers .(sum)........ -- %%\n");
    } else {
      out.add("  32 Bit Data Transfers .(sum)........ %6.2lf %%\n",
              Pct(D(data_clocks - data64_clocks), d));
    }
    out.add(" \n");
    if (d == 0) {
      out.add("  64 Bit Data Transfers .............. -- %%\n");
    } else {
      out.add("  64 Bit Data Transfers .............. %6.2lf %%\n", Pct(D(data64_clocks), d));
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPTimeOverhead")) {
    out.add(html ? "<A NAME=\"T_Overhead\"> %d.3.2 Time Overhead </A>\n  -------------------\n\n"
                 : "  %d.3.2 Time Overhead \n  -------------------\n\n",
            n);
    const double addresses = D(addr_clocks + retry_addr_clocks);
    if (addresses == 0) {
      out.add("  Average Decode Speed ............... -- cycles \n");
    } else {
      out.add("  Average Decode Speed (1 == fast).... %6.2lf cycle(s) \n",
              D(decode_wait_clocks) / addresses + 1);
    }
    out.add(
        "\n                                      Overhead caused by \n                            "
        "     Master  |  Target  |   Both   ||   Sum\n");
    out.add("                                -------------------------------------------\n\n");
    if (b == 0) {
      out.add("                                 - no data available -  \n");
    } else {
      const auto s = [overhead](LongZ v) { return Pct(D(v), overhead); };
      const LongZ w = init_master_wait_clocks + init_target_wait_clocks + init_both_wait_clocks;
      const LongZ r = retry_addr_clocks + retry_wait_clocks;
      const LongZ later =
          later_master_wait_clocks + later_target_wait_clocks + later_both_wait_clocks;
      out.add("     a)  Address Phase          %6.2lf %% |    --    |    --    || %6.2lf %% \n",
              s(addr_clocks), s(addr_clocks));
      out.add("     b)  Waits                  %6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %% \n",
              s(init_master_wait_clocks), s(init_target_wait_clocks), s(init_both_wait_clocks),
              s(w));
      out.add("                                -------------------------------------------\n");
      out.add(
          "  1) First Word Latency (a+b)   %s%6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %%%s \n",
          html ? "<A HREF=\"#Latency\">" : "", s(init_master_wait_clocks + addr_clocks),
          s(init_target_wait_clocks), s(init_both_wait_clocks), s(w + addr_clocks),
          html ? "</A>" : "");
      out.add("\n  2) Retry Transactions            --    | %6.2lf %% |    --    || %6.2lf %% \n\n",
              s(r), s(r));
      out.add("  3) Subsequent Latency         %6.2lf %% | %6.2lf %% | %6.2lf %% || %6.2lf %% \n",
              s(later_master_wait_clocks), s(later_target_wait_clocks), s(later_both_wait_clocks),
              s(later));
      out.add("                                -------------------------------------------\n");
      out.add("  Sum ((1) + (2) + (3))         %6.2lf %% | %6.2lf %% | %6.2lf %% || 100.00 %% \n",
              s(later_master_wait_clocks + init_master_wait_clocks + addr_clocks),
              s(init_target_wait_clocks + later_target_wait_clocks + r),
              s(init_both_wait_clocks + later_both_wait_clocks));
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPCommandUsage")) {
    out.add("  %d.3.3 Command Usage \n  -------------------\n\n", n);
    out.add("               | Fraction of used    | Fraction | Fraction |         | Fraction\n");
    out.add("               | Clocks:             | of Bytes | of used  | Effi-   | of 64\n");
    out.add(
        "   Command     | Overhead |   Data   | moved    | Clocks   | ciency  | bit data\n  "
        "-----------------------------------------------------------------------------\n");
    double used = 0, bytes = 0, all = 0;
    for (int c = 1; c < kCommands; ++c) {
      used += D(cmd_stats[c][0]) + D(cmd_stats[c][1]);
      bytes += D(cmd_stats[c][2]);
      all += D(cmd_stats[c][3]);
    }
    if (used == 0 || all == 0 || bytes == 0) {
      out.add("               -- no data available -- \n");
    } else {
      for (int c = 1; c < kCommands; ++c) {
        if (c == kDac) continue;
        const double ovh = D(cmd_stats[c][0]), dat = D(cmd_stats[c][1]);
        out.add("  %-12.12s | %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %% |", kCommandNames[c],
                Pct(ovh, used), Pct(dat, used), Pct(D(cmd_stats[c][2]), bytes),
                Pct(D(cmd_stats[c][3]), all));
        if (ovh + dat == 0) {
          out.add("   --    |");
        } else {
          out.add("%6.2lf %% |", D(cmd_stats[c][2]) / (ovh + dat) * 100 / bytes_per_clock);
        }
        if (dat == 0) {
          out.add("   --\n");
        } else {
          out.add("%6.2lf %%\n", Pct(D(cmd_stats[c][4]), dat));
        }
      }
    }
    out.add(
        "  -----------------------------------------------------------------------------\n  "
        "Total:       |        100 %%        |  100 %%   |  100 %%   |         |\n");
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPCommandTerm")) {
    out.add(html ? "  <A NAME=\"RetryInfo\">%d.3.4 Command Termination</A>\n  "
                   "-------------------------\n\n"
                 : "  %d.3.4 Command Termination\n  -------------------------\n\n",
            n);
    out.add("                | Fraction of Terminations \n");
    out.add(
        "   Command      |  Retry   | Disc. w/o data | Disc. w/ data |  Normal\n  "
        "----------------------------------------------------------------------\n");
    double all = 0;
    for (const auto& row : cmd_term_counts)
      for (LongZ v : row) all += D(v);
    double sums[4] = {};
    if (all == 0) {
      out.add("               -- no data available -- \n");
    } else {
      for (int c = 1; c < kCommands; ++c) {
        if (c == kDac) continue;
        double v[4];
        for (int k = 0; k < 4; ++k) {
          v[k] = Pct(D(cmd_term_counts[c][k]), all);
          sums[k] += v[k];
        }
        out.add("  %-13.13s | %6.2lf %% |    %6.2lf %%    |    %6.2lf %%   | %6.2lf %% \n",
                kCommandNames[c], v[0], v[1], v[2], v[3]);
      }
    }
    out.add(
        "  ----------------------------------------------------------------------\n  Total:       "
        " | %6.2lf %% |    %6.2lf %%    |    %6.2lf %%   | %6.2lf %% \n",
        sums[0], sums[1], sums[2], sums[3]);
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPWaitHisto")) {
    out.add("  %d.3.5 Wait Histogram \n  --------------------\n\n", n);
    out.add("    Waits |   Master   |   Target\n    --------------------------------\n");
    const double total = Total(wait_chart);
    if (total == 0) {
      out.add("       -- no data available -- \n");
    } else {
      for (int k = 0; k < kWaitBuckets; ++k)
        out.add("   %3d%s   |  %6.2lf %%  |  %6.2lf %%\n", k, Plus(k, kWaitBuckets - 1),
                Pct(Cell(wait_chart, 0, k), total), Pct(Cell(wait_chart, 1, k), total));
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPBurstLength")) {
    out.add("  %d.3.6 Burst Length over Command\n  -------------------------------\n\n", n);
    out.add(" Brst |");
    for (int c : kBurstCommands) out.add(" %-6.6s ", kCommandNames[c]);
    out.add("\n Len  |");
    for (int c : kBurstCommands) {
      const char* name = kCommandNames[c];
      out.add(" %-6.6s ", std::strlen(name) > kHalf ? name + kHalf : "");
    }
    out.add("\n -----------------------------------------------------------------------------\n");
    const double total = Total(burst_chart);
    if (total == 0) {
      out.add("               -- no data available -- \n");
    } else {
      double sums[kBurstCommandCount] = {};
      for (int k = 0; k < kBuckets; ++k) {
        out.add(" %3d%s |", k, Plus(k, kBuckets - 1));
        for (int i = 0; i < kBurstCommandCount; ++i) {
          const double v = Pct(Cell(burst_chart, kBurstCommands[i], k), total);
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

  if (On(settings, "PerfSetup.Report.MPEfficiency")) {
    out.add(html ? "<A NAME=\"Efficiency\">  %d.4 Efficiency Statistics</A>\n  "
                   "-------------------------\n\n"
                 : "  %d.4 Efficiency Statistics\n  -------------------------\n\n",
            n);
    if (b == 0) {
      out.add("  PCI Efficiency of this pair ..............   --  \n");
    } else {
      out.add("  PCI Efficiency of this pair .............. %6.2lf %% \n",
              D(transferred_bytes) / b * 100 / bytes_per_clock);
    }
    const double non_retry = D(addr_clocks + wait_clocks + data_clocks);
    if (non_retry == 0) {
      out.add("  Non-retry Efficiency of this pair.........   --  \n");
    } else {
      out.add("  Non-retry Efficiency of this pair ........ %6.2lf %% \n",
              D(transferred_bytes) / non_retry * 100 / bytes_per_clock);
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPEfficiencyChart")) {
    out.add("  %d.4.1 Efficiency over Burstlength\n  ---------------------------------\n\n", n);
    out.add(
        "  Burstlength |  Efficiency   | Data Fraction | Bus Fraction  \n  "
        "-----------------------------------------------------------\n");
    if (Total(eff_chart) == 0) {
      out.add("             -- no data available --  \n");
    } else {
      for (int k = 0; k < kBuckets; ++k) {
        out.add("     %3d%s     |", k, Plus(k, kBuckets - 1));
        const double clocks = Cell(eff_chart, 2, k);
        if (clocks == 0) {
          out.add("      --       |");
        } else {
          out.add("   %6.2lf %%    |", Cell(eff_chart, 0, k) / clocks * 100 / bytes_per_clock);
        }
        if (d == 0) {
          out.add("      --       |");
        } else {
          out.add("   %6.2lf %%    |", Pct(Cell(eff_chart, 1, k), d));
        }
        out.add("   %6.2lf %%\n", Pct(clocks, b));
      }
    }
    out.add("  -----------------------------------------------------------\n");
    out.add("      Sum     |               |   100.00 %%    |   100.00 %% \n");
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPTermination")) {
    out.add("  %d.5 Termination Statistics \n  --------------------------\n\n", n);
    out.add("    Average Number of retries if retried ...... ");
    if (retries_started == LongZ()) {
      out.add(resolved_retry_attempts == LongZ() ? " -no retries-  \n"
                                                 : " -retries still pending-  \n");
    } else {
      out.add(" %6.2lf \n", D(resolved_retry_attempts) / D(retries_started));
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPTermBurstChart")) {
    out.add("  %d.5.1 Termination Burst Histogram \n  ---------------------------------\n\n", n);
    out.add("              |   Transfer was stopped by ...\n");
    out.add(
        "  Burstlength |     Master    |     Target    |    Arbiter \n  "
        "---------------------------------------------------------\n");
    const double total = Total(term_chart);
    if (total == 0) {
      out.add("             -- no data available --  ");
    } else {
      double sums[3] = {};
      for (int k = 0; k < kBuckets; ++k) {
        double v[3];
        for (int r = 0; r < 3; ++r) {
          v[r] = Pct(Cell(term_chart, r, k), total);
          sums[r] += v[r];
        }
        out.add("     %3d%s     |", k, Plus(k, kBuckets - 1));
        out.add("   %6.2lf %%    |   %6.2lf %%    |   %6.2lf %%\n", v[0], v[1], v[2]);
      }
      out.add("  ---------------------------------------------------------\n");
      out.add("      Sum     |   %6.2lf %%    |   %6.2lf %%    |   %6.2lf %%\n", sums[0], sums[1],
              sums[2]);
    }
    out.add(" \n\n");
  }

  if (On(settings, "PerfSetup.Report.MPLatencyChart")) {
    out.add(html ? "  <A NAME=\"Latency\">%d.6 Latency Histogram </A>\n  "
                   "----------------------------\n\n"
                 : "  %d.6 Latency Histogram \n  ----------------------------\n\n",
            n);
    out.add("         | Full     | First    | Subseq.  |          | Bus      | First\n");
    out.add("         | Transac. | Word     | Word     | Arbiter  | Access   | Word Lat.\n");
    out.add("  Clocks | Clocks   | Latency  | Latency  | Latency  | Latency  | w/ Retries\n");
    out.add("  --------------------------------------------------------------------------\n");
    const double total = Total(latency_chart);
    if (total == 0) {
      out.add("             -- no data available --  ");
    } else {
      double l0 = 0, l1 = 0;
      for (int k = 0; k < kBuckets; ++k) {
        l0 += Cell(length_chart, 0, k);
        l1 += Cell(length_chart, 1, k);
      }
      for (int k = 0; k < kBuckets; ++k) {
        out.add("   %3d%s  |", k, Plus(k, kBuckets - 1));
        if (l0 == 0) {
          out.add("    --    |");
        } else {
          out.add(" %6.2lf %% |", Pct(Cell(length_chart, 0, k), l0));
        }
        out.add(" %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %% ",
                Pct(Cell(latency_chart, 0, k), total), Pct(Cell(latency_chart, 1, k), total),
                Pct(Cell(latency_chart, 2, k), total), Pct(Cell(latency_chart, 3, k), total));
        if (l1 == 0) {
          out.add("|    --    \n");
        } else {
          out.add("| %6.2lf %% \n", Pct(Cell(length_chart, 1, k), l1));
        }
      }
      out.add("  --------------------------------------------------------------------------\n");
      out.add("   Sum   | %s |                                           | %s\n",
              l0 == 0 ? "   --   " : "100.00 %", l1 == 0 ? "   --   " : "100.00 %");
    }
    out.add(" \n\n");

    out.add(
        "  %d.6.1 Top 10 list of first word latencies with retries\n  "
        "------------------------------------------------------\n\n",
        n);
    out.add("       |            |          | First Word       | First Word     | Number of\n");
    out.add("   Nr  |  Command   | Address  | Latency (clocks) | Latency (sec)  | retries\n");
    out.add("  ----------------------------------------------------------------------------\n");
    top_n_type* list = retry_top ? retry_top->GiveList() : nullptr;
    for (int i = 0; i < kTopEntries; ++i) {
      if (list && i < retry_top->size() && list[i].used) {
        top_n_type& e = list[i];
        out.add("   %2d. | %-10.15s | %08x |   %10.20s clk | %12.8lf s |   %5s\n", kTopEntries - i,
                kCommandNames[e.key & 0xF], e.address, e.value_a.print(),
                bus_speed > 0 ? D(e.value_a) / (bus_speed * 1000000) : 0.0, e.value_b.print());
      } else {
        out.add("   %2d. |     --     |    --    |           --     |           --   |      --\n",
                kTopEntries - i);
      }
    }
    out.add(" \n\n");
  }

  out.add(
      "END OF MASTER - TARGET PAIR: %15s <-> %-15s "
      "(%s)\n=============================================================================\n\n",
      mastername(), targetname(), dir);
  return 0;
}
