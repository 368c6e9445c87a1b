// The bus activity lister: one line per bus-activity entry of the last run,
// formatted from a fresh pass over the records of its transaction.
#include <cstdio>

#include "trace/pci/logic_analyzer.h"
#include "trace/pci/performance_data.h"
#include "trace/report_skeleton.h"
#include "trace/report_text.h"

namespace {

const char kInvalidLine[] = "Invalid Line.";
const char kEmpty[] = "";
const char kUploadError[] = "Some Error occurred while uploading data. Check connection.";

// The index is the low four bits of the C/BE# value seen in an address phase, so the order follows
// the PCI command encoding: 6 gives Mem_Read, 7 Mem_Write.
const char* const kCommandTexts[MasterTargetPair::kCommands] = {
    " Int_Ack  ",    " Special  ", " IO_Read  ",    " IO_Write ",   " Reserved_4",  " Reserved_5",
    " Mem_Read ",    " Mem_Write", " Reserved_8",   " Reserved_9",  " Config_Read", " Config_Write",
    " Mem_ReadMult", " Dual Addr", " Mem_ReadLine", " Mem_WriteInv"};
// By termination 1 to 8.
const char* const kTermTexts[8] = {" normal ", " retry  ", " m_abort", " t_abort",
                                   " disc-a ", " disc-b ", " disc-1 ", " disc-2 "};

}  // namespace

// Replays the records from the entry's first line, adding up clocks and bytes until
// DetectTermination reports an end, then formats the sums into busact_text, which the next
// formatted entry overwrites. The return value is non-null only when a record cannot be read;
// *text then stays "Invalid Line.".
const char* PerformanceData::BusActivityLister(unsigned long entry, char** text, Prop*) {
  *text = const_cast<char*>(kInvalidLine);
  Data_Container* cache = analyzer ? analyzer->give_data_container() : nullptr;
  if (entry >= static_cast<unsigned long>(busact_lines) || bus_speed < kMinBusSpeed ||
      samples_analysed == 0 || !cache) {
    *text = const_cast<char*>(kEmpty);
    return nullptr;
  }
  LongZ start(busact_clock_msw[entry], busact_clock_lsw[entry]);
  const int32_t first = busact_first_line[entry];
  // Counts the lines still to go, so that the pass stops even if no termination turns up: with
  // samples_analysed 100 and first 98 it is 3.
  int64_t remaining = int64_t{samples_analysed} - first + 1;
  const double bytes_per_clock = bus_width / 8.0;
  cache->start_records(first > 0 ? static_cast<uint32_t>(first - 1) : 0);

  uint32_t address = 0, command = 0;
  p_state_type phase = P_STATE_NONE, prev_phase = P_STATE_NONE;
  int data_flag = 0, prev_state = 1, prev_irdy = 1;
  p_term_type term = P_TERM_NONE;
  LongZ tx_addr, tx_wait, tx_data, bytes, first_latency, sub_latency;
  perform_data_type r;
  r.state = 1;
  while (term == P_TERM_NONE && remaining > 0) {
    int consumed = 0;
    if (cache->next_record(r, consumed, run_number, settings) != 0) return kUploadError;
    // A record of folded gap lines uses them all up.
    remaining -= consumed > 1 ? consumed : 1;
    const LongZ c(r.clocks);
    switch (r.state) {
      case 2:
      case 3:
      case 4:
        // States 2 and 3 latch a new address. State 4 keeps the latched one and adds its clocks to
        // tx_addr, but its command replaces the earlier one.
        if (r.state != 4) {
          address = r.ad;
          term = P_TERM_NONE;
          if (phase != P_STATE_NONE) tx_addr = LongZ();
        }
        phase = P_STATE_ADDRESS;
        command = static_cast<uint32_t>(r.cbe) & 0xF;
        tx_addr += c;
        tx_wait = tx_data = bytes = sub_latency = LongZ();
        // First latency starts at 1, so an address record followed by a state 5 record of 2 clocks
        // gives 3, while tx_wait is 2.
        first_latency = LongZ(1u);
        break;
      case 5:
        // State 5 counts as waiting only after an address or another wait; after data it ends the
        // phase. State 6 is a wait in any open phase, and data_flag decides which latency its
        // clocks go to.
        if (phase == P_STATE_ADDRESS || phase == P_STATE_WAIT) {
          phase = P_STATE_WAIT;
          tx_wait += c;
          first_latency += c;
        } else {
          phase = P_STATE_NONE;
        }
        break;
      case 6:
        if (phase != P_STATE_NONE) {
          phase = P_STATE_WAIT;
          tx_wait += c;
          (data_flag ? sub_latency : first_latency) += c;
        }
        break;
      case 7:
      case 8:
        if (phase != P_STATE_NONE) {
          phase = P_STATE_DATA;
          data_flag = 1;
          tx_data += c;
          bytes += record_bytes(r);
        }
        break;
      default:
        break;
    }
    term = DetectTermination(r.frame, r.devsel, r.stop, data_flag, phase, prev_phase, r.state,
                             prev_state, prev_irdy);
    // These must change after the call above, which takes the previous record's values beside the
    // current ones.
    prev_phase = phase;
    prev_irdy = r.irdy;
    prev_state = r.state;
  }
  // The lines ran out before a termination: no error is returned and the text remains "Invalid
  // Line.".
  if (term == P_TERM_NONE) return nullptr;

  const LongZ total = tx_addr + tx_wait + tx_data;
  // Clocks become time through bus_speed: at 50, clock 10 is printed as 200.0.
  const double start_ns = static_cast<double>(start) * 1000 / bus_speed;
  const double stop_ns = static_cast<double>(start + total) * 1000 / bus_speed;
  const double total_d = static_cast<double>(total);
  LongZ total_text = total;
  ReportText out(busact_text, kBusActTextSize);
  out.add("%10s ", start.print());
  out.add(" %12.1lf ", start_ns);
  out.add(" %12.1lf ", stop_ns);
  out.add("%-13s", kCommandTexts[command]);  // the widest text: the columns behind stay in line
  out.add(" %08X", address);
  out.add(" %8s", tx_data.print());
  out.add(" %8s", bytes.print());
  out.add(" %8s", first_latency.print());
  out.add(" %8s", sub_latency.print());
  out.add(" %10s", total_text.print());
  out.raw(kTermTexts[term - 1]);
  // Share of the bus capacity used: on a 32-bit bus, 16 bytes in 8 clocks are 2 per clock out of
  // 4, so 50.00 %. A total of zero clocks prints 0.00 instead of dividing by it.
  out.add(" %6.2lf %%",
          total_d == 0 ? 0.0 : static_cast<double>(bytes) / total_d * 100 / bytes_per_clock);
  *text = busact_text;
  return nullptr;
}
