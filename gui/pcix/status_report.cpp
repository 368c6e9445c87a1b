/*
 * Builds three plain-text reports by asking a StatusSource for one value after another and
 * appending text for each answer. The report functions hold the order of the sections; helpers
 * append to the caller's string, and constant tables supply codes, commands and wording. No state
 * is kept between calls. A failed read usually costs just its own line, but in the analyzer's
 * report some failures end the text early.
 */
#include "gui/pcix/status_report.h"

#include <strings.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "cmdlang/version_check.h"
#include "gui/pcix/pcix_versions.h"
#include "hwlayer/bus_commands.h"
#include "platform/cardapix/vx_types.h"

namespace {

// The details of the last compare failure, which the card library reads under codes 1 to 17.
enum CompareDetail : uint32_t {
  // The values are the codes handed to Status, so they cannot be renumbered; 5 is skipped here.
  VX_STAT_CMP_CMD = 1,
  VX_STAT_CMP_ADDR_HI = 2,
  VX_STAT_CMP_ADDR_LO = 3,
  VX_STAT_CMP_EXTCMD = 4,
  VX_STAT_CMP_ACTUAL_HI = 6,
  VX_STAT_CMP_ACTUAL_LO = 7,
  VX_STAT_CMP_REF_HI = 8,
  VX_STAT_CMP_REF_LO = 9,
  VX_STAT_CMP_DATAPHASE = 10,
  VX_STAT_CMP_DATASUBPHASE = 11,
  VX_STAT_CMP_BEATTR = 12,
  VX_STAT_CMP_BEDATA = 13,
  VX_STAT_CMP_XFERSIZE = 14,
  VX_STAT_CMP_ICMP = 15,
  VX_STAT_CMP_TCMP = 16,
  VX_STAT_CMP_RESOURCE = 17,
};

// Indexed by the reset code itself, so the order is fixed: code 0 takes the first entry, and code
// 15, with all four signals deasserted, takes the last, plain PCI.
constexpr const char* kPatterns[] = {
    "PCI-X QDR (100-133MHz) ECC", "PCI-X DDR (100-133MHz) ECC", "PCI-X QDR (50-66MHz) ECC",
    "PCI-X DDR (50-66MHz) ECC",   "PCI-X QDR (66-100MHz) ECC",  "PCI-X DDR (66-100MHz) ECC",
    "PCI-X QDR (reserved) ECC",   "PCI-X DDR (reserved) ECC",   "PCI-X SDR (100-133MHz) ECC",
    "PCI-X SDR (100-133MHz)",     "PCI-X SDR (50-66MHz) ECC",   "PCI-X SDR (50-66MHz)",
    "PCI-X SDR (66-100MHz) ECC",  "PCI-X SDR (66-100MHz)",      "PCI-X SDR (reserved)",
    "PCI (0-33/33-66MHz)"};

// The signal of each reset-code bit, deasserted when the bit is set.
constexpr const char* kResetSignals[] = {"(DEVSEL# %s,", "STOP# %s,", "TRDY# %s,", "PERR# %s)"};

// clang-format off
constexpr struct {
  // One shape serves three tables. The texts of the flags and interrupts are appended as they
  // stand when the value is non-zero; those of kVoltages are formats that take one double.
  uint32_t code;
  const char* text;
} kExerciserFlags[] = {
    {VX_STAT_IABORT,      "Initiator abort occurred.\n"},
    {VX_STAT_TABORT,      "Target abort occurred.\n"},
    {VX_STAT_SPLITFAIL,   "Split error received.\n"},
    {VX_STAT_ERR_PERR,    "PERR signaled.\n"},
    {VX_STAT_ERR_SERR,    "SERR signaled.\n"},
    {VX_STAT_ERR_WRPAR,   "WRPAR signaled.\n"},
    {VX_STAT_ERR_WRPAR64, "WRPAR64 signaled.\n"},
}, kInterrupts[] = {
    {VX_STAT_INTA, "INTA has been asserted\n"},
    {VX_STAT_INTB, "INTB has been asserted\n"},
    {VX_STAT_INTC, "INTC has been asserted\n"},
    {VX_STAT_INTD, "INTD has been asserted\n"},
}, kVoltages[] = {
    {VX_STAT_DIAG_V5,     "\tV5     = %5.2f Volt\n"},
    {VX_STAT_DIAG_V12,    "\tV12    = %5.2f Volt\n"},
    {VX_STAT_DIAG_VIO,    "\tVIO    = %5.2f Volt\n"},
    {VX_STAT_DIAG_VCC,    "\tVCC    = %5.2f Volt\n"},
    {VX_STAT_DIAG_VCORE,  "\tVCORE  = %5.2f Volt\n"},
    {VX_STAT_DIAG_VCCP2,  "\tVCPP2  = %5.2f Volt\n"},
    {VX_STAT_DIAG_VBOARD, "\tVBOARD = %5.2f Volt\n"},
};
constexpr struct {
  // The answer to the command fills the one %s of its line, so each line needs exactly one.
  const char* command;
  const char* line;
} kVersions[] = {
    {"VornXVersionRead(prop=VX_VERSION_PRODUCT)",       "\tProduct: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_SERIALNO)",      "\tSerialNo: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_BOARDID)",       "\tBoardID: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_CARDAPI)",       "\tCardapi: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_FIRMWARE)",      "\tFirmware: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_FIRMWARE_DATE)", "\tFirmware Date: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_CORE)",          "\tCore: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_QUANDREL)",      "\tQuandrel: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_ORVEL)",         "\tOrvel: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_XILINX)",        "\tXilinx: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_TIBO)",          "\tTibo: %s\n"},
    {"VornXVersionRead(prop=VX_VERSION_ALTERA)",        "\tAltera: %s\n"},
};
// The connection line by port setting; the numbered forms need their setting.
constexpr struct {
  // Rows are tried from the top and a null port matches anything, so the RS232 row has to stay
  // last. A text with %d needs a numberKey; with a null numberKey the text is used unformatted.
  const char* port;
  const char* text;
  const char* numberKey;
} kConnections[] = {
    {"PCI",      "PCI-X",                   nullptr},
    {"OFFLINE",  "Offline/Demo",            nullptr},
    {"USB",      "USB %d",                  "TestcardConfig.HostIF.USB"},
    {"FHIF",     "Fast Host Interface %d",  "TestcardConfig.HostIF.FHIF"},
    {"PARALLEL", "Parallel on LPT%d",       "TestcardConfig.HostIF.Lpt"},
    {nullptr,    "RS232 on COM%d",          "TestcardConfig.HostIF.Com"},
};
// clang-format on

// Formats with the report's own constant formats; never with outside text as the format.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Cuts the result at 255 characters. The version block in VersionLines comes to 252 with
// eight-digit words, so one more line there needs a larger buffer.
std::string Fmt(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// Adding 32.5 instead of 32 before the floor rounds to the nearest degree: 41 Celsius gives 73.8 +
// 32.5 = 106.3, shown as 106.
unsigned long Fahrenheit(uint32_t celsius) {
  return (unsigned long)std::floor(celsius * 1.8 + 32.5);
}

// The compare error's lines; a failed read of the byte enables ends them.
void CompareLines(StatusSource& s, std::string& out) {
  // Each block reads its own details, so a failed read drops one line or a part of it and the
  // later blocks still run. A missing or zero ICMP or TCMP value just leaves out its suffix.
  if (const auto r = s.Status(VX_STAT_CMP_RESOURCE)) {
    out += Fmt("\tResource: %s ", *r ? "Datagenerator" : "Datamemory");
    if (const auto i = s.Status(VX_STAT_CMP_ICMP); i && *i) out += "(of Initiator)";
    if (const auto t = s.Status(VX_STAT_CMP_TCMP); t && *t) out += "(of Target)";
    out += "\n";
  }
  // The address comes as two 32-bit words and half of it is not shown, so both reads must succeed.
  // High 0x1 and low 0x80000000 print as 0x00000001 80000000. The data words below work the same
  // way.
  if (const auto lo = s.Status(VX_STAT_CMP_ADDR_LO))
    if (const auto hi = s.Status(VX_STAT_CMP_ADDR_HI))
      out += Fmt("\tAddress: 0x%08lx %08lx\n", (unsigned long)*hi, (unsigned long)*lo);
  if (const auto cmd = s.Status(VX_STAT_CMP_CMD)) {
    // The mask keeps the table index within 0 to 15, while the brackets show the unmasked value:
    // 0x16 takes the label of entry 6 and prints (16).
    out += Fmt("\tCommand: %s (%lx)", kPcixCommands[*cmd & 15].label, (unsigned long)*cmd);
    const auto ext = s.Status(VX_STAT_CMP_EXTCMD);
    // The line has already been started, so both branches must end it, with or without the
    // extended command.
    out += ext ? Fmt("  ExtCommand: %lx\n", (unsigned long)*ext) : "\n";
  }
  if (const auto x = s.Status(VX_STAT_CMP_XFERSIZE))
    out += Fmt("\tTransfersize: %s Bit\n", *x ? "64" : "32");
  if (const auto lo = s.Status(VX_STAT_CMP_ACTUAL_LO))
    if (const auto hi = s.Status(VX_STAT_CMP_ACTUAL_HI))
      out += Fmt("\tActual   Data: 0x%08lx %08lx\n", (unsigned long)*hi, (unsigned long)*lo);
  if (const auto lo = s.Status(VX_STAT_CMP_REF_LO))
    if (const auto hi = s.Status(VX_STAT_CMP_REF_HI))
      out += Fmt("\tExpected Data: 0x%08lx %08lx\n", (unsigned long)*hi, (unsigned long)*lo);
  if (const auto p = s.Status(VX_STAT_CMP_DATAPHASE))
    if (const auto sub = s.Status(VX_STAT_CMP_DATASUBPHASE))
      out += Fmt("\tDataphase,Datasubphase: 0x%lx,%lx\n", (unsigned long)*p, (unsigned long)*sub);
  if (const auto a = s.Status(VX_STAT_CMP_BEATTR))
    if (const auto d = s.Status(VX_STAT_CMP_BEDATA))
      out += Fmt("\tByteEnables in attribute-,dataphase: 0x%04lx, %04lx\n", (unsigned long)*a,
                 (unsigned long)*d);
}

// The result begins with a newline and ends without one, because it follows the unfinished
// hardware line in CardReport.
std::string ConnectionLine(StatusSource& s) {
  const std::string port = s.Ini("TestcardConfig.HostIF.Port");
  for (const auto& c : kConnections) {
    // Case is ignored, so "usb" finds the USB row. An empty or unknown port setting falls through
    // to RS232.
    if (c.port && strcasecmp(port.c_str(), c.port) != 0) continue;
    if (!c.numberKey) return std::string("\nConnection: ") + c.text;
    const std::string number = s.Ini(c.numberKey);
    // A numbered port whose number is not set gives no connection line at all, not one with a
    // misleading 0.
    if (number.empty()) return "";
    // Reads leading decimal digits and ignores what follows; text without digits gives 0. The cast
    // keeps the low 16 bits. A setting of "2" under USB ends as "USB 2".
    const unsigned short n = (unsigned short)std::strtoul(number.c_str(), nullptr, 10);
    return "\nConnection: " + Fmt(c.text, int(n));
  }
  return "";
}

void ResetCodeLines(StatusSource& s, std::string& out) {
  const auto code = s.Status(VX_STAT_RESETCODE);
  if (!code) return;
  out += "\n\nInitialisation pattern:\n\t";
  // Codes of 16 and above have no entry and print as invalid, yet the signals below are still
  // listed from the low four bits.
  out += *code < std::size(kPatterns) ? kPatterns[*code] : "--invalid--";
  out += "  ";
  // Bit 0 is DEVSEL# and bit 3 is PERR#. Code 9, binary 1001, gives "PCI-X SDR (100-133MHz)" with
  // DEVSEL# and PERR# deasserted, STOP# and TRDY# asserted.
  for (size_t bit = 0; bit < std::size(kResetSignals); ++bit)
    out += Fmt(kResetSignals[bit], (*code >> bit) & 1 ? "deasserted" : "asserted");
}

void BusLines(StatusSource& s, std::string& out) {
  // The card reads the width in bits: 32 is the narrow bus, as 0 is.
  if (const auto w = s.Status(VX_STAT_BUSWIDTH))
    out += Fmt("\nBuswidth: %s Bit\n", *w == 0 || *w == 32 ? "32" : "64");
  if (const auto speed = s.Status(VX_STAT_BUSSPEED))
    out += Fmt("Busspeed:  %lu Hz\n", (unsigned long)*speed);
  if (const auto pll = s.Status(VX_STAT_PLLSPEED)) {
    out += Fmt("PLL Speed: %lu Hz ", (unsigned long)*pll);
    const auto clk = s.Status(VX_STAT_CLK);
    // A non-zero VX_STAT_CLK is shown as the PLL being off. If that read fails, the speed stays
    // and the line is just closed.
    out += clk ? Fmt("(PLL is %s)\n", *clk ? "off" : "on") : "\n";
  }
}

void SwitchLines(StatusSource& s, std::string& out) {
  out += "\nDIP switch (S101 on 75ers resp. S102 on 81ers):\n";
  // S1 runs opposite to the two switches below: non-zero is shown as OFF here, but as ON for S2
  // and S3.
  if (const auto v = s.Status(VX_STAT_INVISIBLE))
    out += Fmt("\tS1=%s: Card is %svisible to system BIOS\n", *v ? "OFF" : "ON", *v ? "in" : "");
  if (const auto v = s.Status(VX_STAT_USRSETT))
    out += Fmt("\tS2=%s: Powerup loader %s\n", *v ? "ON" : "OFF", *v ? "enabled" : "disabled (!)");
  if (const auto v = s.Status(VX_STAT_STDRECOVR))
    out += Fmt("\tS3=%s: %s\n", *v ? "ON" : "OFF",
               *v ? "Card boots normally" : "Card stays in Core mode (!)");
}

void DiagnosticLines(StatusSource& s, std::string& out) {
  // The heading is printed even if every read below fails, as in the switch and version sections.
  out += "\nDiagnostics:\n";
  if (const auto v = s.Status(VX_STAT_DIAG_FANSPEED))
    out += Fmt("\tFanSpeed: %lu RPS\n", (unsigned long)*v);
  if (const auto v = s.Status(VX_STAT_DIAG_ASICTEMP))
    out += Fmt("\tASIC temperature: %lu Celsius (%lu F)\n", (unsigned long)*v, Fahrenheit(*v));
  if (const auto v = s.Status(VX_STAT_DIAG_LM87TEMP))
    out += Fmt("\tLM87 temperature: %lu Celsius (%lu F)\n", (unsigned long)*v, Fahrenheit(*v));
  if (const auto v = s.Status(VX_STAT_DIAG_STATUS))
    out += Fmt("\tDiag Status:  =  0x%02lx\n", (unsigned long)*v);
  // Readings are scaled by 0.001 to volts, so 3300 prints as 3.30.
  for (const auto& volt : kVoltages)
    if (const auto v = s.Status(volt.code)) out += Fmt(volt.text, *v * 0.001);
}

void VersionLines(StatusSource& s, std::string& out) {
  out += "\nVersion Info:\n";
  for (const auto& v : kVersions)
    if (const auto answer = s.CardCommand(v.command)) out += Fmt(v.line, answer->c_str());
  std::array<uint32_t, 7> w{};
  // A non-zero result leaves out the whole block of nine words; the card's own answers above stay
  // in the report.
  if (sw_version(&kProgramVersion, &kCardLibraryVersion, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                 &w[6]))
    return;
  // The first two words are packed from this program's own version constants; the other seven are
  // what sw_version filled in, in argument order.
  out += Fmt(
      "\tGUI.GUI     = 0x%08lx\n\tGUI.CARDAPI    = 0x%08lx\n\tCMDEXEC.GUI    = 0x%08lx\n"
      "\tVORN.GUI    = 0x%08lx\n\tLA.GUI      = 0x%08lx\n\tHW.GUI      = 0x%08lx\n"
      "\tCARDAPI.CARDAPI   = 0x%08lx\n\tCARDAPI.BIOS   = 0x%08lx\n\tCARDAPI.BIOS2X = 0x%08lx\n",
      (unsigned long)VersionWord(kProgramVersion), (unsigned long)VersionWord(kCardLibraryVersion),
      (unsigned long)w[0], (unsigned long)w[1], (unsigned long)w[2], (unsigned long)w[3],
      (unsigned long)w[4], (unsigned long)w[5], (unsigned long)w[6]);
}

}  // namespace

std::string ExerciserReport(StatusSource& s) {
  std::string out;
  if (const auto t = s.Status(VX_STAT_TEST)) {
    // Only the low three bits are compared, so higher bits do not disturb the match. A state
    // outside the three cases adds no line.
    switch (*t & 7) {
      case VX_STAT_TEST_STOPPED:
        out += "Exerciser stopped.\n";
        break;
      case VX_STAT_TEST_WAITING:
        out += "Exerciser waiting.\n";
        break;
      case VX_STAT_TEST_RUNNING:
        out += "Exerciser running.\n";
        break;
      default:
        break;
    }
  }
  // A failed read counts as a flag that is not set, so it leaves no trace in the text.
  for (const auto& f : kExerciserFlags)
    if (const auto v = s.Status(f.code); v && *v) out += f.text;
  // The compare details are read only once a failure is reported; without one, or if this read
  // fails, the report ends here.
  const auto fail = s.Status(VX_STAT_CMP_FAIL);
  if (!fail || !*fail) return out;
  out += "Compare error occurred:\n";
  CompareLines(s, out);
  return out;
}

// Empty when the running state cannot be read. For a stopped analyzer, a failed read of the line
// count or trigger position returns at once, which also leaves out the observer's text.
std::string AnalyzerReport(StatusSource& s) {
  std::string out;
  const auto running = s.Status(VX_STAT_TRC_RUNNING);
  if (!running) return out;
  if (*running) {
    // A failed trigger read drops the state line but still goes on to the observer.
    if (const auto trig = s.Status(VX_STAT_TRC_TRIGGER))
      out += *trig ? "Analyzer triggered.\n" : "Analyzer running.\n";
  } else {
    out += "Analyzer stopped:\n";
    const auto lines = s.Status(VX_STAT_TRC_LINES);
    if (!lines) return out;
    out += Fmt("\t0x%08lx lines captured.\n", (unsigned long)*lines);
    const auto pos = s.Status(VX_STAT_TRC_TRIGPOS);
    if (!pos) return out;
    out += Fmt("\tTriggerposition at 0x%08lx\n", (unsigned long)*pos);
  }
  // The read command must succeed before the status is asked for; its own answer is not used. The
  // status text is appended directly, not through Fmt, so it is not cut at 255 characters.
  if (s.CardCommand("VornXObsRead()"))
    if (const auto status = s.CardCommand("VornXObsStatusGet()")) out += *status;
  return out;
}

std::string CardReport(StatusSource& s) {
  std::string out = "Hardware: " + s.HardwareName();
  out += ConnectionLine(s);
  ResetCodeLines(s, out);
  // Neither the connection line nor the initialisation pattern ends with a newline, so whichever
  // came last is closed here.
  out += "\n";
  BusLines(s, out);
  SwitchLines(s, out);
  // These lines have no heading; they follow the switches and appear only for interrupts that read
  // non-zero.
  for (const auto& i : kInterrupts)
    if (const auto v = s.Status(i.code); v && *v) out += i.text;
  DiagnosticLines(s, out);
  VersionLines(s, out);
  return out;
}
