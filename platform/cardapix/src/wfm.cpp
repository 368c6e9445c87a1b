// Waveform files of the current trace: one header line, then the lines
// as fixed-length text lines or as raw little-endian records.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cardapix/src/hardware.h"
#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/src/tracemem.h"
#include "platform/hostpath/hostpath.h"

namespace cardapix {

namespace {

// A run of stored lines, numbered from the start of the whole trace and not from the trigger.
struct Window {
  uint32_t first;  // first trace line in the file
  uint32_t count;
};

// The lines kept around the trigger, clipped to the stored lines; a
// negative count keeps every line on its side.
Window window(const CardTrace& t, int32_t before, int32_t after) {
  const uint32_t first = before < 0 ? 0 : t.trigger - std::min<uint32_t>(t.trigger, before);
  // The sum is made in 64 bits so that a large count after the trigger cannot wrap. The extra 1
  // keeps the trigger line itself.
  const uint64_t end =
      after < 0 ? t.stored : std::min<uint64_t>(t.stored, uint64_t{t.trigger} + after + 1);
  return {first, static_cast<uint32_t>(end - first)};
}

// Packs the header's mode number: bit 0 from the caller's mode, bit 1 for a 64-bit bus, bit 2 for
// a trigger, bits 3-10 the bus speed in units of 1000000, bits 11-14 the reset code. Mode 1 on a
// 64-bit bus at 133000000 with a trigger and reset code 0 gives 7 + 133 * 8 = 1071.
uint32_t mode_word(const Card& c, int mode) {
  uint32_t word = static_cast<uint32_t>(mode) & 1;
  if (status_value(c, VX_STAT_BUSWIDTH) == 64) word |= 1u << 1;
  if (status_value(c, VX_STAT_TRC_TRIGGER) != 0) word |= 1u << 2;
  word |= (status_value(c, VX_STAT_BUSSPEED) / 1000000 & 0xFF) << 3;
  word |= (status_value(c, VX_STAT_RESETCODE) & 0xF) << 11;
  return word;
}

// Raw words go out lowest byte first on every host, with no separator, so a line takes 4 * n
// bytes. A text line takes 9 * n: eight digits a word, the spaces between them and the line feed.
void append_line(std::string& out, const uint32_t* words, uint32_t n, bool raw) {
  for (uint32_t i = 0; i < n; ++i) {
    if (raw) {
      for (int b = 0; b < 4; ++b) out += static_cast<char>(words[i] >> (8 * b) & 0xFF);
      continue;
    }
    // Room for exactly a space, eight digits and the terminating null.
    char hex[10];
    std::snprintf(hex, sizeof hex, i ? " %08x" : "%08x", words[i]);
    out += hex;
  }
  if (!raw) out += '\n';
}

vx_errtype dump(Card& c, const char* file, int32_t before, int32_t after, int (*progress)(int),
                int mode, int compress) {
  if (!file) return c.fail(VX_ERR_NULL_POINTER, "no waveform file name");
  if (compress != 0 && compress != 1)
    return c.fail(VX_ERR_BAD_ARGUMENT, "compression " + std::to_string(compress) + " unknown");
  const std::string path = HostPath(file);
  std::ofstream out(path, std::ios::binary);
  if (!out) return c.fail(VX_ERR_FILE, std::string("Cannot create waveform file ") + file);

  const Window win = window(c.trace, before, after);
  // The trigger is written relative to the first line in the file: trigger 100 in a window from 90
  // gives 10.
  out << "Trigger: " << c.trace.trigger - win.first << " Lines: " << win.count
      << " Hardware: " << hw_info(c.fig.hw)->name << " Mode: " << mode_word(c, mode)
      << " SW: " << kLibraryVersion << (compress ? " COMP_1" : "") << '\n';

  constexpr uint32_t kBlock = 256;
  const uint32_t words = trace_words(c);
  std::vector<uint32_t> lines(kBlock * words);
  std::string chunk;
  int shown = -1;
  // Progress comes before the end test, so 100 is reported too, and a callback can still cancel
  // once the last line is written. An empty window reports 0 and ends.
  for (uint32_t done = 0;;) {
    const int percent = static_cast<int>(uint64_t{done} * 100 / std::max<uint32_t>(win.count, 1));
    const bool cancel = progress && percent != shown && progress(percent) != 0;
    shown = percent;
    if (cancel) {
      // Closed first, because some hosts refuse to remove an open file.
      out.close();
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      return c.fail(VX_ERR_CANCELLED,
                    "Waveform dump cancelled at " + std::to_string(percent) + "%");
    }
    if (done == win.count) break;
    const uint32_t n = std::min(kBlock, win.count - done);
    read_lines(c, win.first + done, n, lines.data());
    chunk.clear();
    for (uint32_t i = 0; i < n; ++i) append_line(chunk, &lines[i * words], words, compress == 1);
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    done += n;
  }
  // Closing flushes the buffer, and a stream keeps its failed state, so the one test below also
  // catches errors of the earlier writes.
  out.close();
  if (!out) return c.fail(VX_ERR_FILE, std::string("Cannot write waveform file ") + file);
  return VX_OK;
}

}  // namespace

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXTraceDumpAdv(int handle, const char* file, int32_t before, int32_t after,
                             int (*progress)(int), int mode, int compress) {
  return on_card(
      "VornXTraceDumpAdv", handle,
      [&](Card& c) { return dump(c, file, before, after, progress, mode, compress); }, file, before,
      after, progress, mode, compress);
}

vx_errtype VornXTraceDump(int handle, const char* file) {
  return on_card(
      "VornXTraceDump", handle,
      [&](Card& c) {
        if (!file) return c.fail(VX_ERR_NULL_POINTER, "VornXTraceDump: null file name");
        // Negative counts on both sides keep the whole trace, written as text without progress
        // calls.
        return dump(c, file, -1, -1, nullptr, 0, 0);
      },
      file);
}
