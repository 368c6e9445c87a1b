/*
 * Checks the waveform files that VornXTraceDumpAdv writes, by dumping the trace of a simulated
 * card and parsing the file again. A test opens an offline card, may shape its stored trace or bus
 * figures through the cardsim calls, and dumps into a directory of its own. load() then splits the
 * file into header fields and data, and the data is compared with what read_trace returns from the
 * same card. The later tests cover the window around the trigger, the progress callback with
 * cancelling, and the error codes.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cardapix/tests/fixture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory, named after process id and test name so that parallel runs
// do not share files.
class cardapixWaveform : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    dir_ = fs::path(::testing::TempDir()) /
           ("cardapix_wfm_" + std::to_string(getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A crashed run may have left a directory of the same name, since process ids get reused.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    CardTest::TearDown();
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A waveform file as a reader sees it.
struct Wfm {
  uint32_t trigger = 0, lines = 0, mode = 0;
  std::string hardware, sw;
  bool raw = false;
  std::string data;  // everything after the header line
};

// Header tokens alternate label and value; ten make a text file, an eleventh, COMP_1, a raw one. A
// shorter header fails the expectation and returns the zero defaults, which avoids indexing past
// the tokens.
Wfm load(const std::string& file) {
  // Binary mode keeps the raw record bytes and the data size exact.
  std::ifstream in(file, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t eol = all.find('\n');
  EXPECT_NE(eol, std::string::npos);
  std::istringstream header(all.substr(0, eol));
  std::vector<std::string> t;
  for (std::string tok; header >> tok;) t.push_back(tok);
  Wfm w;
  EXPECT_TRUE(t.size() == 10 || t.size() == 11) << all.substr(0, eol);
  if (t.size() < 10) return w;
  EXPECT_EQ(t[0], "Trigger:");
  EXPECT_EQ(t[2], "Lines:");
  EXPECT_EQ(t[4], "Hardware:");
  EXPECT_EQ(t[6], "Mode:");
  EXPECT_EQ(t[8], "SW:");
  w.trigger = static_cast<uint32_t>(std::stoul(t[1]));
  w.lines = static_cast<uint32_t>(std::stoul(t[3]));
  w.hardware = t[5];
  w.mode = static_cast<uint32_t>(std::stoul(t[7]));
  w.sw = t[9];
  w.raw = t.size() == 11;
  if (w.raw) {
    EXPECT_EQ(t[10], "COMP_1");
  }
  w.data = all.substr(eol + 1);
  return w;
}

// Assembles little-endian words whatever the host's byte order: bytes 78 56 34 12 give 0x12345678.
// One to three leftover bytes are dropped, so callers check the size separately.
std::vector<uint32_t> raw_words(const std::string& data) {
  std::vector<uint32_t> words(data.size() / 4);
  for (size_t i = 0; i < words.size(); ++i)
    for (int b = 0; b < 4; ++b)
      words[i] |= uint32_t{static_cast<unsigned char>(data[4 * i + b])} << (8 * b);
  return words;
}

TEST_F(cardapixWaveform, TextLinesHoldTheTrace) {
  const int h = open_offline();
  ASSERT_EQ(VornXTraceDumpAdv(h, path("t.wfm").c_str(), -1, -1, nullptr, 0, 0), VX_OK);
  const Wfm w = load(path("t.wfm"));
  EXPECT_EQ(w.trigger, 1024u);
  EXPECT_EQ(w.lines, 4096u);
  EXPECT_EQ(w.hardware, "T4475A");
  EXPECT_EQ(w.sw, "3.0.0.6");
  EXPECT_FALSE(w.raw);

  std::istringstream text(w.data);
  std::vector<uint32_t> words;
  size_t lines = 0;
  for (std::string line; std::getline(text, line); ++lines) {
    // Four words of 8 hex digits and three separators, 35 characters.
    ASSERT_EQ(line.size(), 4 * 8 + 3u) << "line " << lines << ": every line one length";
    std::istringstream hex(line);
    for (std::string tok; hex >> tok;)
      words.push_back(static_cast<uint32_t>(std::stoul(tok, nullptr, 16)));
  }
  EXPECT_EQ(lines, 4096u);
  // getline also counts an unterminated last line, so the final newline needs its own check.
  EXPECT_EQ(w.data.back(), '\n');
  EXPECT_EQ(words, read_trace(h, 0, 4096));
}

TEST_F(cardapixWaveform, RawRecordsHoldTheTrace) {
  // Reset code 8 gives 16 bytes a line, 48000 in all; code 4 gives 24, 72000 in all.
  for (uint32_t reset_code : {8u, 4u}) {
    SCOPED_TRACE(reset_code);
    const int h = open_offline();
    cardsim_status_set(h, VX_STAT_RESETCODE, reset_code);
    ASSERT_EQ(cardsim_trace_set(h, 3000, 2999, true, 4), VX_OK);
    ASSERT_EQ(VornXTraceDumpAdv(h, path("r.wfm").c_str(), -1, -1, nullptr, 0, 1), VX_OK);
    const Wfm w = load(path("r.wfm"));
    EXPECT_TRUE(w.raw);
    EXPECT_EQ(w.lines, 3000u);
    EXPECT_EQ(w.data.size(), 3000u * (reset_code & 8 ? 16 : 24));
    EXPECT_EQ(raw_words(w.data), read_trace(h, 0, 3000));
    VornXClose(h);
  }
}

TEST_F(cardapixWaveform, ModeWordCarriesTheBusFigures) {
  struct Case {
    vx_hwtype hw;
    uint32_t speed_hz, width, reset_code;
    bool triggered;
    int mode;
  };
  const Case cases[] = {
      {VX_HW_T4475A, 66000000, 64, 8, true, 0},
      {VX_HW_T4475A, 66000000, 64, 8, true, 1},
      {VX_HW_T4475B_DEEP, 133333333, 32, 4, false, 3},
      {VX_HW_T4481A, 300000000, 64, 2, true, 2},  // speed wider than its 8 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed_hz);
    const int h = open_offline(c.hw);
    cardsim_figures fig;
    fig.hw = c.hw;
    fig.bus_speed_hz = c.speed_hz;
    fig.bus_width = c.width;
    fig.reset_code = c.reset_code;
    ASSERT_EQ(cardsim_figures_set(h, fig), VX_OK);
    ASSERT_EQ(cardsim_trace_set(h, 100, 50, c.triggered, 1), VX_OK);
    ASSERT_EQ(VornXTraceDumpAdv(h, path("m.wfm").c_str(), -1, -1, nullptr, c.mode, 0), VX_OK);
    // Bit 0 is the low bit of the mode argument, bit 1 a 64-bit bus, bit 2 triggered, bits 3-10
    // the speed in MHz, and the reset code starts at bit 11. The first case gives 2 + 4 + 528 +
    // 16384 = 16918. In the last, 300 MHz wraps to 44 and mode 2 adds nothing: 2 + 4 + 352 + 4096
    // = 4454.
    const uint32_t expected = (c.mode & 1) | (c.width == 64 ? 1u : 0u) << 1 |
                              (c.triggered ? 1u : 0u) << 2 | ((c.speed_hz / 1000000) & 0xFF) << 3 |
                              c.reset_code << 11;
    const Wfm w = load(path("m.wfm"));
    EXPECT_EQ(w.mode, expected);
    const char* product = nullptr;
    ASSERT_EQ(VornXGetProductstringFromHandle(h, &product), VX_OK);
    EXPECT_EQ(w.hardware, product);
    VornXClose(h);
  }
}

TEST_F(cardapixWaveform, WindowIsClippedToTheStoredLines) {
  struct Case {
    int32_t before, after;
    uint32_t trigger, lines, first;  // in the file; first trace line kept
  };
  const Case cases[] = {
      {-1, -1, 100, 1000, 0}, {10, 20, 10, 31, 90}, {500, 20, 100, 121, 0}, {10, 5000, 10, 910, 90},
      {0, 0, 0, 1, 100},      {-1, 5, 100, 106, 0}, {10, -1, 10, 910, 90},
  };
  const int h = open_offline();
  ASSERT_EQ(cardsim_trace_set(h, 1000, 100, true, 8), VX_OK);
  const auto trace = read_trace(h, 0, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + "/" + std::to_string(c.after));
    ASSERT_EQ(VornXTraceDumpAdv(h, path("w.wfm").c_str(), c.before, c.after, nullptr, 0, 1), VX_OK);
    const Wfm w = load(path("w.wfm"));
    EXPECT_EQ(w.trigger, c.trigger);
    EXPECT_EQ(w.lines, c.lines);
    const auto words = raw_words(w.data);
    // Must be fatal: std::equal below runs for the length of words and would read past the trace
    // if the file were too long.
    ASSERT_EQ(words.size(), c.lines * 4u);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), trace.begin() + c.first * 4));
  }
}

// The callback takes only the percentage, so its record and its cancel threshold are globals. They
// outlive a test; each test sets what it depends on before dumping.
std::vector<int> g_progress;
int cancel_at = 1000;

// A nonzero return cancels the dump. The threshold 1000 is beyond any percentage, so it lets the
// dump finish.
int progress(int percent) {
  g_progress.push_back(percent);
  return percent >= cancel_at;
}

TEST_F(cardapixWaveform, ProgressRunsFromZeroToHundred) {
  const int h = open_offline();
  g_progress.clear();
  cancel_at = 1000;
  ASSERT_EQ(VornXTraceDumpAdv(h, path("p.wfm").c_str(), -1, -1, progress, 0, 0), VX_OK);
  // More than two reports means at least one between the first and the last.
  ASSERT_GT(g_progress.size(), 2u);
  EXPECT_EQ(g_progress.front(), 0);
  EXPECT_EQ(g_progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(g_progress.begin(), g_progress.end()));
}

TEST_F(cardapixWaveform, ProgressCancelRemovesTheFile) {
  const int h = open_offline();
  // 0 cancels at the first report, 50 at the first report of 50 or more, when the dump is under
  // way.
  for (int at : {0, 50}) {
    SCOPED_TRACE(at);
    cancel_at = at;
    EXPECT_EQ(VornXTraceDumpAdv(h, path("c.wfm").c_str(), -1, -1, progress, 0, 1),
              VX_ERR_CANCELLED);
    EXPECT_FALSE(fs::exists(path("c.wfm")));
    EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_CANCELLED);
    EXPECT_STRNE(VornXLastErrorStringGet(h), "");
  }
}

TEST_F(cardapixWaveform, FileNamesAndArguments) {
  const int h = open_offline();
  // A backslash is an ordinary file name character on POSIX, so without conversion the file would
  // land beside dir_, not in it.
  const std::string back = dir_.string() + "\\back.wfm";
  EXPECT_EQ(VornXTraceDumpAdv(h, back.c_str(), 0, 0, nullptr, 0, 0), VX_OK);
  EXPECT_TRUE(fs::exists(dir_ / "back.wfm")) << "backslashes separate directories";

  struct Case {
    const char* file;
    int compress;
    vx_errtype rc;
  };
  // Named so that the pointer from c_str() stays valid while the cases run.
  const std::string missing = path("no/such/dir.wfm");
  const Case cases[] = {
      {nullptr, 0, VX_ERR_NULL_POINTER},
      {missing.c_str(), 0, VX_ERR_FILE},
      {"", 1, VX_ERR_FILE},
      {back.c_str(), 2, VX_ERR_BAD_ARGUMENT},
  };
  // Each failure must be returned and also be recorded on the handle, with a text.
  for (const Case& c : cases) {
    EXPECT_EQ(VornXTraceDumpAdv(h, c.file, -1, -1, nullptr, 0, c.compress), c.rc);
    EXPECT_EQ(VornXLastErrorGet(h), c.rc);
    EXPECT_STRNE(VornXLastErrorStringGet(h), "");
  }
  EXPECT_EQ(VornXTraceDumpAdv(VX_NO_HANDLE, back.c_str(), -1, -1, nullptr, 0, 0),
            VX_ERR_INVALID_HANDLE);
}

}  // namespace
