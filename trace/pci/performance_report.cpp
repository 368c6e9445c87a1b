// The classic performance report: a header, seven numbered chapters chosen
// by the report keys of the card settings and the selected pair's block,
// as text or as an HTML page holding the same text in one preformatted
// block.
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "hwlayer/prop.h"
#include "trace/pci/performance_data.h"
#include "trace/pci/report_figures.h"
#include "trace/pci/version.h"
#include "trace/report_skeleton.h"
#include "trace/report_text.h"

using namespace report_figures;

namespace {

const char kProduct[] = "T4488A PCI";
// The %s takes the text of la_version() and the whole goes through Format, so header and version
// together must stay below 256 characters or the end of the header is cut off.
const char kHeader[] =
    "Marvole T4488A PCI Performance Analyzer SW (%s)\n"
    "Analysis concepts after the Marvole PCI performance measurement method\n"
    "Statistical Report File\n";
// The pair block follows the seven chapters that n counts in ReportFile, so adding or removing a
// chapter there has to move this number too.
constexpr int kPairChapter = 8;

// A space code outside the three cases still prints, as a marked text, so an odd target setting
// does not stop the report.
const char* SpaceName(int space) {
  switch (space) {
    case TARGET_SPACE_MEMORY:
      return "Memory";
    case TARGET_SPACE_IO:
      return "I/O";
    case TARGET_SPACE_ANY:
      return "I/O and Mem";
    default:
      return "-unknown-";
  }
}

// The attribute has the compiler check the arguments against the format as for printf, which also
// covers the matrix cells that pick one of two formats.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // vsnprintf cuts the text at 255 characters and closes it with a zero; the returned std::string
  // is a copy, so the local buffer may go.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The table of all pairs: a column per master and a row per target, both
// from the last record to the first; cell gives the text of a pair.
template <class Cell>
void Matrix(ReportText& out, PerformanceData& p, Cell cell) {
  // The label column is 16 characters wide and a cell 15 with its closing bar, for example 3 + 6 +
  // 5 + 1 for the throughput figure. A cell of another visible width would shift the columns to
  // its right.
  std::string line = "               |";
  for (int i = 0; i < p.master_count; ++i)
    line += Format(" %-12.12s |", p.masters[p.master_count - 1 - i].name);
  // The line end replaces the bar of the last column. The same happens to the rows below, so the
  // text that cell returns must end in a bar, or its last character is lost.
  line.back() = '\n';
  line += "  ";
  for (int i = 0; i <= p.master_count; ++i) line += "--------------";
  line += "\n";
  out.raw(line.c_str());
  for (int j = 0; j < p.target_count; ++j) {
    line = Format("  %-12.12s |", p.targets[p.target_count - 1 - j].name);
    // The reversed record index in the headings matches the layout of pairs: with three masters,
    // pairs[0] stands under masters[2] and pairs[2], the last column, under masters[0].
    for (int i = 0; i < p.master_count; ++i) line += cell(p.pairs[i][j]);
    line.back() = '\n';
    out.raw(line.c_str());
  }
  out.add(" \n\n");
}

}  // namespace

const char* PerformanceData::ReportFile(char** text, int html) {
  // The buffer is allocated by the first report and then written over by later ones, until reset
  // frees it.
  if (!report_text) report_text = std::make_unique<char[]>(kReportSize);
  ReportText out(report_text.get(), kReportSize);
  *text = report_text.get();
  // BeginReport is told whether the run counted any clocks, because the figures below divide by
  // the clock total. When it returns false the result is still null, and the caller reads from
  // *text what was written so far.
  if (!BeginReport(out, html, kProduct, Format(kHeader, la_version()).c_str(),
                   total_clocks != LongZ(), bus_speed))
    return nullptr;

  const double t = D(total_clocks);
  // bus_speed is in MHz, so 66,000,000 clocks at 33 MHz make 2 seconds.
  const double seconds = t / (bus_speed * 1000000);
  // The most bytes the bus can move in one clock: 4 for a width of 32 bits, 8 for 64.
  const double bpc = bus_width / 8.0;
  // Clocks that belong to a terminated transaction, with retried attempts included; idle clocks
  // appear only in t. The next figure leaves the retries out, so the distance between the two is
  // what retries cost.
  const double busy =
      D(addr_clocks + retry_addr_clocks + wait_clocks + retry_wait_clocks + data_clocks);
  const double non_retry = D(addr_clocks + wait_clocks + data_clocks);
  const double d = D(data_clocks), bytes = D(transferred_bytes);
  LongZ interrupts;
  for (LongZ v : int_count) interrupts += v;
  const double irq = D(interrupts);
  // The chapter number is raised outside the key tests, so a chapter keeps its number when others
  // are switched off: throughput is chapter 3 even if it is printed alone.
  int n = 1;

  // 1: general information.
  const bool set_on = On(settings, "PerfSetup.Report.GeneralInformationSet");
  if (set_on) {
    Chapter(out, html, n, "GENERAL INFORMATION");
    out.add("%d.1 Test Settings \n--------------------\n\n", n);
    out.add("  Bus Speed .........................    %5.2lf MHz\n", bus_speed);
    out.add("  Bus Width .........................    %d Bit\n", bus_width);
    out.add("  Identified Masters:      %s\n", "");
    // Record 1, the "Other" entry, is left out and the numbers are not closed up, so four masters
    // are listed as 1, 3 and 4. The target list below does the same.
    for (int i = 0; i < master_count; ++i)
      if (i != 1) out.add("       %2d.  %-20s \n", i + 1, masters[i].name);
    out.add("  Identified Targets:      %s\n", "");
    for (int i = 0; i < target_count; ++i) {
      if (i == 1) continue;
      target_data_type& r = targets[i];
      LongZ base = r.base, size = r.size;
      out.add(
          "       %2d.  %-20s     Addr: %s\\h \n                                     Size: %s\\h  "
          "\n                                     %s\n",
          i + 1, r.name, base.print_hex(), size.print_hex(), SpaceName(r.space));
    }
    out.add("\n  Selected Pair: %s%20s <-> %-20s%s", html ? "<A HREF=\"#PairSelect\">" : "",
            selected_pair->mastername(), selected_pair->targetname(), html ? "</A>" : "");
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.GeneralInformationBase")) {
    if (!set_on) StatisticalBaseChapter(out, n);
    LongZ total = total_clocks, addresses = addr_clocks + retry_addr_clocks, data = data_clocks,
          moved = transferred_bytes;
    out.add("%d.2 Statistical Base \n--------------------\n\n", n);
    out.add("  Test covered ...................... %10s clocks \n", total.print());
    out.add("  Test covered ...................... %13.8lf sec \n", seconds);
    out.add("  No of captured address cycles ..... %10s clocks \n", addresses.print());
    out.add("  No of captured data cycles ........ %10s clocks \n", data.print());
    out.add("  Number of Bytes transferred ....... %10s bytes \n", moved.print());
    out.add(html ? "  No of Interrupts occurred ......... <A HREF=\"#Interrupt\">%10s</A> \n"
                 : "  No of Interrupts occurred ......... %10s \n",
            interrupts.print());
    out.add(" \n\n");
  }

  // 2: basic bus statistics.
  ++n;
  if (On(settings, "PerfSetup.Report.BasicBusStat")) {
    Chapter(out, html, n, "BASIC BUS STATISTICS");
    // Megabytes are decimal here: 132,000,000 bytes in one second give 132, the peak of a 32-bit
    // bus at 33 MHz.
    out.add("  PCI Throughput .................... %8.4lf Megabytes/sec \n",
            bytes / seconds / 1000000);
    out.add("               ...................... %8.4lf Megabits/sec \n",
            bytes * 8 / seconds / 1000000);
    out.add("  PCI Utilization ................... %6.2lf %% \n", Pct(busy, t));
    out.add("  Non-retry PCI Utilization ......... %6.2lf %% \n", Pct(non_retry, t));
    // Without bytes the clock sums below may be zero as well, so dashes are printed instead of a
    // division. The run adds bytes together with the clocks of their data phase.
    if (bytes == 0) {
      out.add("  PCI Efficiency ....................   --  \n");
      out.add("  Non-retry PCI Efficiency ..........   -- \n");
    } else {
      // Bytes moved against the bytes the busy clocks could have carried: 400 bytes in 200 busy
      // clocks on a 32-bit bus are 2 bytes per clock out of 4, or 50 %.
      out.add("  PCI Efficiency .................... %6.2lf %% \n", bytes / busy * 100 / bpc);
      out.add("  Non-retry PCI Efficiency .......... %6.2lf %% \n", bytes / non_retry * 100 / bpc);
    }
    out.add(" \n\n");
  }

  // 3: throughput.
  ++n;
  if (On(settings, "PerfSetup.Report.Throughput")) {
    Chapter(out, html, n, "BUS THROUGHPUT STATISTICS");
    out.add("  Master Target Throughput(MBytes/sec)\n  ------------------------------------\n\n");
    Matrix(out, *this,
           [&](MasterTargetPair& p) { return Format("   %6.2lf     |", p.throughput(seconds)); });
  }

  // 4: efficiency.
  ++n;
  // Three separate keys print into this chapter and any of them may be the only one on, so each
  // section calls this object for the heading before it writes.
  ChapterOnce efficiency(out, html, n, "EFFICIENCY STATISTICS");
  if (On(settings, "PerfSetup.Report.Efficiency")) {
    efficiency();
    if (bytes == 0) {
      out.add("  PCI Byte-Enable Efficiency ........   -- \n");
    } else {
      // Divides by data clocks alone, so address and wait clocks do not lower it, only bytes left
      // out of a data phase: 300 bytes in 100 data clocks of a 32-bit bus give 75 %.
      out.add(html ? "  PCI Byte-Enable Efficiency ........ <A HREF=\"#Data_Phase\">%6.2lf %%</A>\n"
                   : "  PCI Byte-Enable Efficiency ........ %6.2lf %%\n",
              bytes / d * 100 / bpc);
    }
    // Both stay 0 without data clocks, so the retry overhead below prints as 0. With 50 data
    // clocks, 80 non-retry clocks and 100 busy clocks they are 50 % and 62.5 %, and the overhead
    // is 12.5 %.
    const double te = d == 0 ? 0 : Pct(d, busy), ne = d == 0 ? 0 : Pct(d, non_retry);
    if (d == 0) {
      out.add("  PCI Time Efficiency ...............   --\n");
      out.add("  Non-retry PCI Time Efficiency .....   --\n");
    } else {
      out.add("  PCI Time Efficiency ............... %6.2lf %%\n", te);
      out.add("  Non-retry PCI Time Efficiency ..... %6.2lf %%\n", ne);
    }
    out.add(
        "  Retry Overhead = Non-retry Time Efficiency - \n                   PCI Time Eff. .... "
        "%6.2lf %% \n",
        ne - te);
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.EfficiencyChart")) {
    efficiency();
    out.add("  %d.1 Master Target Efficiency\n  ----------------------------\n\n", n);
    Matrix(out, *this, [&](MasterTargetPair& p) {
      // The cell is compared by address, which works because Matrix passes the element of pairs
      // itself and not a copy. Both formats take the same single argument.
      return Format(html && &p == selected_pair ? "   <A HREF=\"#Efficiency\">%6.2lf %%</A>   |"
                                                : "   %6.2lf %%   |",
                    p.efficiency());
    });
  }
  if (On(settings, "PerfSetup.Report.Efficiency64Bit")) {
    efficiency();
    out.add("  %d.2 64 BIT BUS STATISTICS\n  -------------------------\n\n", n);
    if (d == 0) {
      out.add("  Pure 32 Bit Data Transfers ........ -- %%\n");
      out.add("  Master tried 64 but Target refused  -- %%\n");
    } else {
      // Refused and 64-bit clocks are separate parts of data_clocks. Of 100 data clocks with 30 at
      // 64 bits and 20 refused, 50 % are pure 32 bit, 20 % refused, 70 % the 32-bit sum and 30 %
      // the 64-bit share.
      out.add("  Pure 32 Bit Data Transfers ........ %6.2lf %%\n",
              Pct(D(data_clocks - data64_clocks - data64_refused_clocks), d));
      out.add("  Master tried 64 but Target refused  %6.2lf %%\n",
              Pct(D(data64_refused_clocks), d));
    }
    out.add("                                    ---------- \n");
    if (d == 0) {
      out.add("  32 Bit Data Transfers .(sum)....... -- %%\n");
    } else {
      out.add("  32 Bit Data Transfers .(sum)....... %6.2lf %%\n",
              Pct(D(data_clocks - data64_clocks), d));
    }
    out.add(" \n");
    if (d == 0) {
      out.add("  64 Bit Data Transfers ............. -- %%\n");
    } else {
      out.add("  64 Bit Data Transfers ............. %6.2lf %%\n", Pct(D(data64_clocks), d));
    }
    out.add(" \n\n");
  }

  // 5: utilization.
  ++n;
  ChapterOnce utilization(out, html, n, "BUS UTILIZATION STATISTICS");
  if (On(settings, "PerfSetup.Report.Utilization")) {
    utilization();
    // This figure, the retry overhead and the data phase figure share the divisor t and split the
    // busy clocks between them, so they add up to the PCI Utilization of chapter 2.
    out.add(html ? "  Overhead Utilization .............. <A HREF=\"#T_Overhead\">%6.2lf %%</A>\n"
                 : "  Overhead Utilization .............. %6.2lf %%\n",
            Pct(D(addr_clocks + wait_clocks), t));
    out.add("  Retry Overhead .................... %s%6.2lf %%%s\n",
            html ? "<A HREF=\"#RetryInfo\">" : "", Pct(D(retry_addr_clocks + retry_wait_clocks), t),
            html ? "</A>" : "");
    out.add("  Data Phase Utilization ............ %6.2lf %%\n", Pct(d, t));
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.UtilizationChart")) {
    utilization();
    out.add("  %d.1 Master Target Utilization\n  -----------------------------\n\n", n);
    Matrix(out, *this, [&](MasterTargetPair& p) {
      return Format(html && &p == selected_pair ? "   <A HREF=\"#Utilization\">%6.2lf %%</A>   |"
                                                : "   %6.2lf %%   |",
                    p.utilization());
    });
  }

  // 6: bus users.
  ++n;
  if (On(settings, "PerfSetup.Report.OrderedList")) {
    Chapter(out, html, n, "BUS USERS OVERVIEW");
    out.add(
        "  Calculated as: Utilization divided by Efficiency\n  "
        "------------------------------------------------\n");
    Matrix(out, *this, [](MasterTargetPair& p) {
      // A pair with 20 % utilization and 50 % efficiency shows 0.40. Zero efficiency would divide
      // by zero and prints dashes of the same cell width.
      const double e = p.efficiency();
      return e == 0 ? std::string("     ---      |")
                    : Format("   %6.2lf     |", p.utilization() / e);
    });
  }

  // 7: interrupts.
  ++n;
  ChapterOnce interrupt_chapter(out, html, n, "INTERRUPT STATISTICS");
  const char* enabled =
      settings ? settings->get("Capture.Storage.Performance.Interrupts.Enabled") : nullptr;
  // Only an explicit FALSE, in upper or lower case, hides the section; a missing setting or
  // missing settings count as enabled.
  const bool interrupts_off = enabled && strcasecmp(enabled, "FALSE") == 0;
  if (On(settings, "PerfSetup.Report.Interrupt") && !interrupts_off) {
    // The name passed here is the one that the interrupt count in section 1.2 links to.
    interrupt_chapter("Interrupt");
    for (int i = 0; i < kInterruptLines; ++i) {
      const char letter = static_cast<char>('A' + i);
      if (int_count[i] == LongZ()) {
        out.add("  Average INT%c to Int_Ack Latency ....    -none-\n", letter);
      } else {
        // Clocks summed over the line's interrupts divided by their number: 96 clocks over 3
        // interrupts print as 32.00.
        out.add("  Average INT%c to Int_Ack Latency .... %8.2lf clocks\n", letter,
                D(int_latency[i]) / D(int_count[i]));
      }
    }
    if (irq == 0) {
      out.add("\n  Average Overall Interrupt Latency ..    -none-\n");
    } else {
      // The overall figure weighs the lines by their interrupts. One interrupt of 10 clocks and
      // three with 90 clocks together give 100 / 4 = 25, not the mean of 10 and 30.
      LongZ sum;
      for (LongZ v : int_latency) sum += v;
      out.add("\n  Average Overall Interrupt Latency .. %8.2lf clocks\n", D(sum) / irq);
      out.add(" \n\n");
      for (int i = 0; i < kInterruptLines; ++i)
        out.add("  Total Number of INT%c ..... %-5s (%6.2lf %%)\n", static_cast<char>('A' + i),
                int_count[i].print(), Pct(D(int_count[i]), irq));
    }
    out.add(" \n\n");
  }
  if (On(settings, "PerfSetup.Report.InterruptChart")) {
    interrupt_chapter();
    out.add("  %d.1 Interrupt Latency Histogram\n  -------------------------------\n\n", n);
    out.add(
        "  Clocks |   INT A  |   INT B  |   INT C  |   INT D\n  "
        "---------------------------------------------------\n");
    if (irq == 0) {
      out.add("   --  no interrupts occurred - no data available --   \n");
    } else {
      // The share is taken of the interrupts on all four lines, not of the one line, so a rarely
      // used line shows small figures throughout. Without a chart it is 0.
      const auto share = [&](int line, int bucket) {
        return int_latency_chart ? Pct(int_latency_chart->GetInt(line, bucket), irq) : 0.0;
      };
      for (int b = 0; b < kIntLatencyBuckets; ++b) {
        const double a = share(0, b), bb = share(1, b), c = share(2, b), dd = share(3, b);
        if (b == 0) {
          out.add("      0  | %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %%\n", a, bb, c, dd);
        } else if (b == kIntLatencyBuckets - 1) {
          out.add("  16384+ | %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %%\n", a, bb, c, dd);
        } else {
          // The label is the lowest latency of the bucket: 40 clocks are counted in bucket 5,
          // which covers 32 to 63 and is labelled 1 << 5 = 32.
          out.add("  %5d  | %6.2lf %% | %6.2lf %% | %6.2lf %% | %6.2lf %%\n", 1 << b, a, bb, c, dd);
        }
      }
    }
    out.add(" \n\n");
  }

  if (selected_pair) {
    // The pair writes straight into the free rest of the report buffer, so take_written must
    // follow at once to make ReportText go on behind that text; otherwise EndReport would not know
    // of it.
    selected_pair->print(out.end(), out.room(), html, kPairChapter);
    out.take_written();
  }
  EndReport(out, html);
  return nullptr;
}
