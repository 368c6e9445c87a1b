/*
 * Checks how Hwclass answers trace queries from a waveform file and from a live card, here a
 * simulated one. The fixture gives each test a fresh simulator, two Prop stores and a folder; a
 * test opens an offline connection, then UseWfmFile makes a file the source in place of the card.
 * From then on TrcTriggerInfo and TrcUploadData read that file, until a bad header or an unusable
 * path drops it and the card answers again. Later tests cover the card's status registers, the
 * read and dump calls sent to the driver, and a round trip from card to file and back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hwlayer/hwclass.h"
#include "platform/cardapix/cardsim.h"

namespace {

constexpr const char* kNoHeader = "Waveform File corrupt. No legal header.\n";
constexpr const char* kReadError = "Error reading Waveform file.\n";
// Outputs and buffers start with this value, so a word that the call left alone can be told from
// one it set to 0.
constexpr uint32_t kUnset = 0xDEADBEEF;

// A null ErrStr() becomes "", because building a std::string from a null pointer is undefined.
std::string text_of(const ErrorClass& e) { return e.ErrStr() ? e.ErrStr() : ""; }

// An absent key and an empty value look the same here; tests that must tell them apart set a
// marker value first.
std::string get_or_empty(Prop& p, const char* key) {
  const char* v = p.get(key);
  return v ? v : "";
}

// "%08x %08x %08x\n" lines: 27 bytes each; word k of line n is n * 16 + k.
std::string text_lines(int count) {
  std::string out;
  char line[64];
  for (int n = 0; n < count; ++n) {
    // With n = 20 the first word is 320, printed as 00000140, so a word's value tells which line
    // and column it came from.
    std::snprintf(line, sizeof line, "%08x %08x %08x\n", n * 16, n * 16 + 1, n * 16 + 2);
    out += line;
  }
  return out;
}

// An offline connection to a simulated T4475A and a fresh folder for files.
class WfmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulator's state outlives a single test, so it is reset both before and after each one.
    cardsim_reset();
    host_.set("TestcardConfig.TestCard.MainBoard", "T4475A");
    hw_ = std::make_unique<Hwclass>(&host_, nullptr, &card_);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests hold slashes, as in "Words/WfmHeader"; left in, they would
    // split the folder name into nested folders and TearDown would remove only the innermost.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id and the test name together keep tests that run in parallel out of each
    // other's files.
    dir_ = ::testing::TempDir() + "wfm_" + std::to_string(getpid()) + "_" + name + "/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The connection goes first, while the simulator still holds the state behind its handle.
    hw_.reset();
    cardsim_reset();
    std::filesystem::remove_all(dir_);
  }

  // ASSERT macros need a function returning void, and a failure leaves only this helper, not the
  // test that called it.
  void open() {
    ErrorClass e = hw_->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
    ASSERT_FALSE(e.Error()) << text_of(e);
    ASSERT_EQ(hw_->state(), HW_OFFLINE);
  }

  std::string write_file(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + name;
    // Binary mode keeps CR and raw record bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete before its path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Opens the connection and makes the file the trace source.
  void use(const std::string& bytes) {
    // The connection must be open before the file is read: a header parsed without one fails and
    // drops the path.
    open();
    path_ = write_file("t.wfm", bytes);
    hw_->UseWfmFile(path_.c_str());
    ASSERT_EQ(hw_->wfm_path(), path_);
  }

  // hw_ holds pointers to both stores. They are declared before it, so they are destroyed after
  // it.
  Prop host_;
  Prop card_;
  std::unique_ptr<Hwclass> hw_;
  std::string dir_;
  std::string path_;
};

// ---- header ----

struct HeaderCase {
  const char* header;
  uint32_t trigger, lines;
  // mode is what ReadWfmFile reports and masked_mode what TrcTriggerInfo reports. In each row the
  // second is the low two bits of the first: 6 gives 2 and 7 gives 3.
  int flags, mode, masked_mode;
  const char* speed;  // null: key left alone
  const char* width;
  const char* reset;
};

class WfmHeader : public WfmTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WfmHeader, FillsOutsAndCardKeys) {
  const HeaderCase& c = GetParam();
  use(std::string(c.header) + "\n");
  // The marker 99 must survive a header without a speed, which shows that the key is left alone
  // rather than cleared.
  card_.set("PCIBus.BusSpeed", "99");

  uint32_t trigger = kUnset, lines = kUnset;
  int flags = -1, mode = -1;
  // A count of 0 with a null buffer reads the header alone.
  ErrorClass e = hw_->ReadWfmFile(&trigger, &lines, &flags, &mode, 0, 0, nullptr);
  ASSERT_FALSE(e.Error()) << text_of(e);
  EXPECT_EQ(trigger, c.trigger);
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(flags, c.flags);
  EXPECT_EQ(mode, c.mode);
  EXPECT_EQ(get_or_empty(card_, "WfmFile.ProductString"), "T4475A");
  EXPECT_EQ(get_or_empty(card_, "PCIBus.BusSpeed"), c.speed ? c.speed : "99");
  EXPECT_EQ(get_or_empty(card_, "PCIBus.BusWidth"), c.width);
  EXPECT_EQ(get_or_empty(card_, "PCIBus.ResetCode"), c.reset);

  // The same header is asked for again through the public query, which masks the mode word; both
  // routes must agree on the trigger line.
  trigger = lines = kUnset;
  ASSERT_FALSE(hw_->TrcTriggerInfo(&trigger, &lines, &flags, &mode).Error());
  EXPECT_EQ(trigger, c.trigger);
  EXPECT_EQ(mode, c.masked_mode);
  EXPECT_EQ(hw_->wfm_path(), path_);
}

// Worked example: 9263 is 0x242F. Shifted right by 11 it gives reset code 4, its low two bits give
// 3, and bit 2 is set, so flags is 2. 16912 is 0x4210: reset code 8, low bits 0, bit 2 clear, so
// flags is 0 and the trigger becomes 4096. 98311 is 0x18007, of which the low 15 bits leave 7. The
// octal 0100 is 64 lines.
INSTANTIATE_TEST_SUITE_P(
    Words, WfmHeader,
    ::testing::Values(
        HeaderCase{"Trigger: 100 Lines: 4096 Hardware: T4475A Mode: 9263 SW: 3.0.0.6 COMP_1", 100,
                   4096, 2, 9263, 3, "133", " 64", "0x4"},
        // Trigger not seen: the trigger line reported is the stored lines.
        HeaderCase{"Trigger: 100 Lines: 4096 Hardware: T4475A Mode: 16912", 4096, 4096, 0, 16912, 0,
                   "66", " 32", "0x8"},
        // No speed recorded; numbers in hexadecimal and octal; CRLF ending.
        HeaderCase{"Trigger: 0x10 Lines: 0100 Hardware: T4475A Mode: 6\r", 16, 64, 2, 6, 2, nullptr,
                   " 64", "0x0"},
        // Bits 15 and up are not part of the mode word.
        HeaderCase{"Trigger:  7\tLines: 4294967295 Hardware: T4475A Mode: 98311 SW: x", 7,
                   4294967295u, 2, 7, 3, nullptr, " 64", "0x0"}));

TEST_F(WfmTest, CorruptHeadersChangeNothingAndFallBackToTheCard) {
  // With L the length of at_limit, adding pad.substr(L - 1) gives L + 1022 - (L - 1) = 1023
  // characters, one too many. Adding pad.substr(L) gives 1022, the longest header accepted.
  const std::string pad(1022, 'v');
  const std::string at_limit = "Trigger: 1 Lines: 2 Hardware: T4475A Mode: 0 SW: ";
  // Each entry breaks one rule: a wrong or missing label, COMP_1 without SW:, a missing number, a
  // minus sign, a value past 32 bits, characters stuck to a number, an empty line, or excess
  // length.
  const std::vector<std::string> corrupt = {
      "Trigger: 100 Line: 4096 Hardware: T4475A Mode: 9263",
      "Trigger: 100 Lines: 4096 Hardware: T4475A Mode: 9263 COMP_1",
      "Trigger: 100 Lines: 4096 Hardware: T4475A Mode 9263",
      "Trigger: 100 Lines: 4096 Hardware: T4475A Mode:",
      "Trigger: -1 Lines: 4096 Hardware: T4475A Mode: 9263",
      "Trigger: 100 Lines: 0x100000000 Hardware: T4475A Mode: 9263",
      "Trigger: 100x Lines: 4096 Hardware: T4475A Mode: 9263",
      "",
      at_limit + pad.substr(at_limit.size() - 1),  // 1023 characters
  };
  open();
  // A mode of 5 can only come from the connection, so seeing it below proves that the card
  // answered and not the file.
  hw_->set_pmode(5);
  for (const std::string& header : corrupt) {
    SCOPED_TRACE(header.substr(0, 80));
    const std::string path = write_file("bad.wfm", header + "\n" + text_lines(2));
    // Markers in the card store show that a rejected header is not applied in part, even when its
    // first fields were legal.
    card_.set("WfmFile.ProductString", "before");
    card_.set("PCIBus.BusWidth", " 64");
    card_.set("PCIBus.ResetCode", "0x8");
    hw_->UseWfmFile(path.c_str());

    uint32_t trigger = kUnset, lines = kUnset;
    int flags = -1, mode = -1;
    EXPECT_EQ(text_of(hw_->ReadWfmFile(&trigger, &lines, &flags, &mode, 0, 0, nullptr)), kNoHeader);
    EXPECT_EQ(trigger, kUnset);
    EXPECT_EQ(lines, kUnset);
    EXPECT_EQ(flags, -1);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(get_or_empty(card_, "WfmFile.ProductString"), "before");
    EXPECT_EQ(get_or_empty(card_, "PCIBus.BusWidth"), " 64");
    EXPECT_EQ(get_or_empty(card_, "PCIBus.ResetCode"), "0x8");
    EXPECT_STREQ(hw_->wfm_path(), "");

    // flags is null here, and without it the card query reports 0xFFFFFFFF as the trigger.
    ASSERT_FALSE(hw_->TrcTriggerInfo(&trigger, &lines, nullptr, &mode).Error());
    EXPECT_EQ(trigger, 0xFFFFFFFFu) << "the card answers again";
    EXPECT_EQ(mode, 5);
  }

  const std::string ok = write_file("ok.wfm", at_limit + pad.substr(at_limit.size()) + "\n");
  hw_->UseWfmFile(ok.c_str());
  int flags = -1;
  EXPECT_FALSE(hw_->ReadWfmFile(nullptr, nullptr, &flags, nullptr, 0, 0, nullptr).Error())
      << "1022 characters are a legal header";
}

TEST_F(WfmTest, HeaderNeedsAnOpenConnection) {
  path_ = write_file("t.wfm", "Trigger: 1 Lines: 2 Hardware: T4475A Mode: 0\n");
  // The path may be set before the connection is open; it is the header parse that fails, and it
  // then drops the path as a corrupt header does.
  hw_->UseWfmFile(path_.c_str());
  int flags = -1;
  EXPECT_EQ(text_of(hw_->ReadWfmFile(nullptr, nullptr, &flags, nullptr, 0, 0, nullptr)),
            "Illegal Hardware - cannot get system info.");
  EXPECT_EQ(flags, -1);
  EXPECT_STREQ(hw_->wfm_path(), "");
}

// ---- data ----

TEST_F(WfmTest, TextLinesArePositionedByTheFirstLineLength) {
  // The last word is not COMP_1, so the data is read as text. Mode 16916 is 16912 with bit 2
  // added, hence the flags of 2 below.
  const std::string header = "Trigger: 5 Lines: 30 Hardware: T4475A Mode: 16916 SW: 1.0 other\n";
  use(header + text_lines(30));
  hw_->set_longs_per_lines(3);

  std::vector<uint32_t> words(30, kUnset);
  ASSERT_FALSE(hw_->TrcUploadData(10, 10, words.data()).Error());
  for (uint32_t n = 0; n < 10; ++n) {
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(words[n * 3 + k], (10 + n) * 16 + k);
  }

  // Fewer words per line take the first tokens; more fill with 0.
  for (int longs : {2, 4}) {
    SCOPED_TRACE(longs);
    hw_->set_longs_per_lines(longs);
    std::vector<uint32_t> line(static_cast<size_t>(longs) * 2, kUnset);
    int flags = 0;
    ASSERT_FALSE(hw_->ReadWfmFile(nullptr, nullptr, &flags, nullptr, 20, 2, line.data()).Error());
    EXPECT_EQ(flags, 2);
    for (uint32_t n = 0; n < 2; ++n) {
      for (int k = 0; k < longs; ++k) {
        EXPECT_EQ(line[n * longs + k], k < 3 ? (20 + n) * 16 + k : 0u);
      }
    }
  }
}

TEST_F(WfmTest, EndOfTextDataZeroesOnlyTheRequestedRange) {
  struct Case {
    uint32_t first, count;
    int longs;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {3, 5, 3, {48, 49, 50, 64, 65, 66, 0, 0, 0, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}},
      {4, 2, 3, {64, 65, 66, 0, 0, 0}},
      {4, 2, 2, {64, 65, 0, 0}},
      {4, 1, 2, {64, 65}},
      {5, 1, 1, {0}},
      {9, 4, 1, {0, 0, 0, kUnset}},
  };
  use("Trigger: 0 Lines: 5 Hardware: T4475A Mode: 0\n" + text_lines(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << "+" << c.count << " x" << c.longs);
    hw_->set_longs_per_lines(c.longs);
    // Sized exactly: the sanitizer catches any write past the range.
    std::vector<uint32_t> words(c.expected.size(), kUnset);
    ASSERT_FALSE(hw_->TrcUploadData(c.first, c.count, words.data()).Error());
    EXPECT_EQ(words, c.expected);
  }
}

TEST_F(WfmTest, RawRecordsFollowTheResetCode) {
  // Reset code 4 (bit 3 clear): six words per record; 8: four.
  for (uint32_t mode_word : {0x2000u | 0x21Bu, 0x4000u | 0x21Bu}) {
    // 0x221B shifted right by 11 is 4, with bit 3 clear, so records have six words; 0x421B gives 8
    // and four words.
    const uint32_t words_per = (mode_word >> 11) & 0x8 ? 4 : 6;
    SCOPED_TRACE(words_per);
    std::vector<uint32_t> records(5 * words_per);
    // Each word in the file is different, so a wrong record size or start position shows up as
    // wrong values.
    for (size_t i = 0; i < records.size(); ++i) records[i] = 0x1000 + static_cast<uint32_t>(i);
    std::string data(reinterpret_cast<const char*>(records.data()), records.size() * 4);
    use("Trigger: 2 Lines: 5 Hardware: T4475A Mode: " + std::to_string(mode_word) +
        " SW: 3.0.0.6 COMP_1\n" + data);

    int flags = 0;
    // The header is parsed first because that stores the reset code, from which the record size
    // follows; longs per line is not set in this test.
    ASSERT_FALSE(hw_->ReadWfmFile(nullptr, nullptr, &flags, nullptr, 0, 0, nullptr).Error());
    std::vector<uint32_t> got(2 * words_per, kUnset);
    ASSERT_FALSE(hw_->TrcUploadData(3, 2, got.data()).Error());
    // Records 3 and 4 are the last two. With six words each they are words 18 to 29 of the file's
    // data.
    EXPECT_EQ(got, std::vector<uint32_t>(records.begin() + 3 * words_per, records.end()));
    // The next pass calls use(), which opens the connection again, so this one has to be closed.
    hw_->CloseVorn();
  }
}

TEST_F(WfmTest, ReadFailures) {
  const std::string header = "Trigger: 0 Lines: 4 Hardware: T4475A Mode: 16912";
  const std::string raw_header = header + " SW: 3.0.0.6 COMP_1\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool parse;  // header parse before the data read
    uint32_t first, count;
    const char* error;
    // The path is dropped when the header or the first data line cannot be used, and kept when a
    // later line or record fails.
    bool path_kept;
  };
  // Mode 16912 has reset code 8, so raw records take 16 bytes. The truncated file holds two
  // records and 9 bytes of a third, and three are asked for. The last file holds records 0 and 1,
  // and record 2 is asked for.
  const Case cases[] = {
      {"empty file", std::string(), false, 0, 1, kNoHeader, false},
      {"header only", header + "\n", false, 0, 1, kReadError, false},
      {"long first data line", header + "\n" + std::string(1030, '1') + "\n", false, 0, 1,
       kReadError, false},
      {"long later data line", header + "\n" + text_lines(2) + std::string(1030, '1') + "\n", false,
       0, 3, kReadError, true},
      {"truncated records", raw_header + std::string(16 * 2 + 9, '\1'), true, 0, 3, kReadError,
       true},
      {"records past the end", raw_header + std::string(16 * 2, '\1'), true, 2, 1, kReadError,
       true},
  };
  open();
  hw_->set_longs_per_lines(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write_file("r.wfm", c.bytes);
    hw_->UseWfmFile(path.c_str());
    int flags = 0;
    if (c.parse) {
      ASSERT_FALSE(hw_->ReadWfmFile(nullptr, nullptr, &flags, nullptr, 0, 0, nullptr).Error());
    }
    std::vector<uint32_t> words(c.count * 4, kUnset);
    // Without a prior parse flags is passed as null, so these calls ask for data only and still
    // report a bad header.
    EXPECT_EQ(text_of(hw_->ReadWfmFile(nullptr, nullptr, c.parse ? &flags : nullptr, nullptr,
                                       c.first, c.count, words.data())),
              c.error);
    EXPECT_EQ(std::string(hw_->wfm_path()), c.path_kept ? path : "");
  }

  std::vector<uint32_t> words(4);
  // A folder or a device (which never ends) is not a waveform file.
  for (const std::string& file : {dir_ + "missing.wfm", dir_, std::string("/dev/zero")}) {
    hw_->UseWfmFile(file.c_str());
    EXPECT_EQ(text_of(hw_->TrcUploadData(0, 1, words.data())), "Error opening Waveform file.\n")
        << file;
    // A file that cannot be opened keeps its path, unlike one with a corrupt header.
    EXPECT_EQ(std::string(hw_->wfm_path()), file);
  }
  hw_->UseWfmFile(nullptr);
  EXPECT_EQ(text_of(hw_->ReadWfmFile(nullptr, nullptr, nullptr, nullptr, 0, 1, words.data())),
            "No Waveform file name specified.\n");
}

TEST_F(WfmTest, RecordLengthIsCachedPerConnection) {
  // Lines of 27 bytes in one file, 18 in the other: each connection keeps its own.
  const std::string header = "Trigger: 0 Lines: 4 Hardware: T4475A Mode: 0\n";
  open();
  // Both connections share the two stores, so the line length has to be kept in each Hwclass
  // object.
  Hwclass other(&host_, nullptr, &card_);
  ASSERT_FALSE(other.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
  const std::string wide = write_file("wide.wfm", header + text_lines(4));
  const std::string narrow = write_file(
      "narrow.wfm", header + "00000000 00000001\n00000010 00000011\n00000020 00000021\n");
  hw_->UseWfmFile(wide.c_str());
  other.UseWfmFile(narrow.c_str());
  hw_->set_longs_per_lines(2);
  other.set_longs_per_lines(2);
  std::vector<uint32_t> a(2), b(2);
  ASSERT_FALSE(hw_->TrcUploadData(1, 1, a.data()).Error());
  ASSERT_FALSE(other.TrcUploadData(2, 1, b.data()).Error());
  ASSERT_FALSE(hw_->TrcUploadData(2, 1, a.data()).Error());
  EXPECT_EQ(a, (std::vector<uint32_t>{0x20, 0x21}));
  EXPECT_EQ(b, (std::vector<uint32_t>{0x20, 0x21}));
}

TEST_F(WfmTest, UseWfmFileTakesOnlyUsablePaths) {
  // The longest path taken is 254 characters; at 255 the stored path is cleared, not cut short. No
  // file of that name has to exist.
  const std::string ok(254, 'a');
  hw_->UseWfmFile(ok.c_str());
  EXPECT_EQ(hw_->wfm_path(), ok);
  for (const char* bad : {static_cast<const char*>(nullptr), ""}) {
    // A good path is set before each bad one, so the empty result shows that the old path was
    // cleared.
    hw_->UseWfmFile(ok.c_str());
    hw_->UseWfmFile(bad);
    EXPECT_STREQ(hw_->wfm_path(), "");
  }
  hw_->UseWfmFile(ok.c_str());
  hw_->UseWfmFile(std::string(255, 'a').c_str());
  EXPECT_STREQ(hw_->wfm_path(), "");
}

// ---- card as trace source ----

struct StatusCase {
  uint32_t running, triggered;
  // When false, the query gets a null flags pointer, and the trigger and line registers are not
  // reported.
  bool want_flags;
  int flags;
  uint32_t trigger, lines;
};

class WfmCardTrigger : public WfmTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(WfmCardTrigger, ReadsTheStatusRegisters) {
  const StatusCase& c = GetParam();
  open();
  hw_->set_pmode(0x25);
  // The handle is valid only after open(), and the simulator keeps its status registers per
  // handle.
  const int h = hw_->handle();
  cardsim_status_set(h, VX_STAT_TRC_RUNNING, c.running);
  cardsim_status_set(h, VX_STAT_TRC_TRIGGER, c.triggered);
  cardsim_status_set(h, VX_STAT_TRC_TRIGPOS, 1234);
  cardsim_status_set(h, VX_STAT_TRC_LINES, 4000);

  uint32_t trigger = kUnset, lines = kUnset;
  int flags = -1, mode = -1;
  ErrorClass e = hw_->TrcTriggerInfo(&trigger, &lines, c.want_flags ? &flags : nullptr, &mode);
  ASSERT_FALSE(e.Error()) << text_of(e);
  // Without a flags pointer the local variable must keep its -1.
  EXPECT_EQ(flags, c.want_flags ? c.flags : -1);
  EXPECT_EQ(trigger, c.trigger);
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(mode, 0x25) << "unmasked for a live card";
}

// Any nonzero status counts as set, as 7 and 3 show. While the trace runs, the trigger is
// 0xFFFFFFFF and lines is 0, whatever the registers hold. Once it has stopped, 1234 and 4000 are
// reported even if no trigger was seen.
INSTANTIATE_TEST_SUITE_P(Registers, WfmCardTrigger,
                         ::testing::Values(StatusCase{1, 0, true, HW_TRC_RUNNING, 0xFFFFFFFF, 0},
                                           StatusCase{7, 3, true, HW_TRC_RUNNING | HW_TRC_TRIGGERED,
                                                      0xFFFFFFFF, 0},
                                           StatusCase{0, 1, true, HW_TRC_TRIGGERED, 1234, 4000},
                                           StatusCase{0, 0, true, 0, 1234, 4000},
                                           StatusCase{0, 1, false, 0, 0xFFFFFFFF, 0}));

TEST_F(WfmTest, CardTriggerInfoStopsAtAFailingRead) {
  open();
  cardsim_fault("VornXStatusRead", VX_ERR_BAD_ARGUMENT);
  uint32_t trigger = kUnset;
  int flags = -1;
  EXPECT_TRUE(hw_->TrcTriggerInfo(&trigger, nullptr, &flags, nullptr).Error());
  EXPECT_EQ(flags, -1);
  // The trigger output gets its "none" value before the registers are read, so it is set even on
  // failure, while flags is written only after a successful read.
  EXPECT_EQ(trigger, 0xFFFFFFFFu);
}

TEST_F(WfmTest, ContinuingReadKnowsTheFirstUploadOfATrace) {
  open();
  std::vector<uint32_t> words(4 * 4);
  cardsim_log_enable(true);
  hw_->TrcUploadData(0, 4, words.data());
  // Scan upload switches to the Adv read, whose fifth argument is 1 for the first upload after
  // set_first_upload() and 0 for the next one.
  hw_->set_scan_upload(1);
  hw_->set_first_upload();
  hw_->TrcUploadData(0, 4, words.data());
  hw_->TrcUploadData(4, 4, words.data());
  hw_->set_first_upload();
  hw_->TrcUploadData(0, 4, words.data());
  cardsim_log_enable(false);

  std::vector<std::string> reads;
  for (const std::string& line : cardsim_log()) {
    // The prefix has no parenthesis, so it matches both the plain and the Adv call.
    if (line.rfind("VornXTraceDataRead", 0) == 0) reads.push_back(line);
  }
  const std::string h = std::to_string(hw_->handle());
  EXPECT_EQ(reads, (std::vector<std::string>{
                       "VornXTraceDataRead(" + h + ", 0, 4, ptr)",
                       "VornXTraceDataReadAdv(" + h + ", 0, 4, ptr, 1, ptr)",
                       "VornXTraceDataReadAdv(" + h + ", 4, 4, ptr, 0, ptr)",
                       "VornXTraceDataReadAdv(" + h + ", 0, 4, ptr, 1, ptr)",
                   }));
}

TEST_F(WfmTest, UploadLogGoesToTheCurrentDirectory) {
  struct Chdir {
    // The old directory is saved by this initialiser before the constructor body changes it. The
    // destructor goes back before TearDown removes the folder.
    std::filesystem::path back = std::filesystem::current_path();
    explicit Chdir(const std::string& to) { std::filesystem::current_path(to); }
    ~Chdir() { std::filesystem::current_path(back); }
  } in_dir(dir_);
  open();
  std::vector<uint32_t> words(4 * 7);
  hw_->TrcUploadData(5, 7, words.data());
  host_.set("ReadData.Log", "1");
  hw_->TrcUploadData(5, 7, words.data());
  EXPECT_FALSE(std::filesystem::exists("DataReadlog.txt")) << "only TRUE turns the log on";
  host_.set("ReadData.Log", "true");
  hw_->TrcUploadData(5, 7, words.data());
  hw_->TrcUploadData(0, 1, words.data());
  std::stringstream log;
  log << std::ifstream("DataReadlog.txt").rdbuf();
  // Both uploads made after the switch appear, so the log is appended to and not rewritten for
  // each upload.
  EXPECT_EQ(log.str(), "Offset: 5        Num_lines= 7\nOffset: 0        Num_lines= 1\n");
}

struct WindowCase {
  const char* save_mode;  // null: key absent
  const char* compress_key;
  uint32_t stored;
  // Expected arguments of the dump. Mode 1 gives a window: "-1000,500" becomes 1000 before and 500
  // after. A start after the trigger becomes 0 and a negative end becomes 1, so "25,-3" gives 0
  // and 1. -2147483648 has no positive int32 counterpart and is held at 2147483647. Mode 0 or no
  // key gives -1, -1.
  int32_t before, after;
  // Without the key, the rows fit a limit of 13456 lines. Windows count before + after + 1: 6728
  // and 6727 make 13456 and stay text, while 6728 and 6728 make 13457 and are compressed. Full
  // dumps go by the stored lines instead. "True" forces compression for 21 lines; "yes" does not.
  int compress;
};

class WfmDumpWindow : public WfmTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WfmDumpWindow, AsksTheCardForTheWindow) {
  const WindowCase& c = GetParam();
  open();
  cardsim_status_set(hw_->handle(), VX_STAT_TRC_RUNNING, 0);
  cardsim_status_set(hw_->handle(), VX_STAT_TRC_LINES, c.stored);
  if (c.save_mode) card_.set("Trace.WfmSaveMode", c.save_mode);
  if (c.compress_key) host_.set("WfmFile.Compress", c.compress_key);
  const std::string path = dir_ + "d.wfm";

  cardsim_log_enable(true);
  // The result is not checked, since only the call that reaches the driver matters here.
  hw_->CreateWfmFile(path.c_str(), nullptr, 1);
  cardsim_log_enable(false);
  std::vector<std::string> dumps;
  for (const std::string& line : cardsim_log()) {
    if (line.rfind("VornXTraceDumpAdv(", 0) == 0) dumps.push_back(line);
  }
  std::ostringstream want;
  want << "VornXTraceDumpAdv(" << hw_->handle() << ", \"" << path << "\", " << c.before << ", "
       << c.after << ", null, 1, " << c.compress << ")";
  EXPECT_EQ(dumps, std::vector<std::string>{want.str()});
}

INSTANTIATE_TEST_SUITE_P(SaveMode, WfmDumpWindow,
                         ::testing::Values(WindowCase{"1,-1000,500", nullptr, 65536, 1000, 500, 0},
                                           WindowCase{"1,-10000,10000", nullptr, 100, 10000, 10000,
                                                      1},
                                           WindowCase{"1,-6728,6727", nullptr, 100, 6728, 6727, 0},
                                           WindowCase{"1,-6728,6728", nullptr, 100, 6728, 6728, 1},
                                           WindowCase{"1,-10,10", "True", 100, 10, 10, 1},
                                           WindowCase{"1,25,-3", nullptr, 100, 0, 1, 0},
                                           WindowCase{"2", nullptr, 100, 0, 0, 0},
                                           WindowCase{"1,-2147483648,2147483647", nullptr, 100,
                                                      2147483647, 2147483647, 1},
                                           WindowCase{"0,-1000,500", nullptr, 13457, -1, -1, 1},
                                           WindowCase{nullptr, nullptr, 13456, -1, -1, 0},
                                           WindowCase{nullptr, "yes", 100, -1, -1, 0}));

TEST_F(WfmTest, WorksWithoutACardStore) {
  // A connection made without a card store dumps and reads files all the same.
  Hwclass bare(&host_, nullptr, nullptr);
  ASSERT_FALSE(bare.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
  const std::string path = dir_ + "bare.wfm";
  ErrorClass e = bare.CreateWfmFile(path.c_str(), nullptr, 0);
  ASSERT_FALSE(e.Error()) << text_of(e);

  bare.UseWfmFile(path.c_str());
  // No card store can supply a record width, so the test sets the words per line itself.
  bare.set_longs_per_lines(static_cast<int>(VX_TRACE_WORDS_MODE1));
  uint32_t trigger = kUnset, lines = kUnset;
  int flags = -1;
  e = bare.TrcTriggerInfo(&trigger, &lines, &flags, nullptr);
  ASSERT_FALSE(e.Error()) << text_of(e);
  EXPECT_EQ(lines, 4096u);
  std::vector<uint32_t> words(2 * VX_TRACE_WORDS_MODE1, kUnset);
  e = bare.TrcUploadData(0, 2, words.data());
  ASSERT_FALSE(e.Error()) << text_of(e);
  // No word may keep the fill value, so both lines were read in full.
  EXPECT_EQ(std::count(words.begin(), words.end(), kUnset), 0);
}

// ---- round trip ----

class WfmRoundTrip : public WfmTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WfmRoundTrip, FileAnswersAsTheCardDid) {
  const bool compressed = GetParam();
  if (compressed) host_.set("WfmFile.Compress", "TRUE");
  open();
  hw_->set_longs_per_lines(static_cast<int>(VX_TRACE_WORDS_MODE1));
  uint32_t trigger = 0, lines = 0;
  int flags = 0, mode = 0;
  ASSERT_FALSE(hw_->TrcTriggerInfo(&trigger, &lines, &flags, &mode).Error());
  ASSERT_GT(lines, 8u);
  const uint32_t count = std::min<uint32_t>(lines, 64);
  std::vector<uint32_t> card(count * VX_TRACE_WORDS_MODE1);
  ASSERT_FALSE(hw_->TrcUploadData(0, count, card.data()).Error());

  const std::string path = dir_ + "trip.wfm";
  ErrorClass e = hw_->CreateWfmFile(path.c_str(), nullptr, 0);
  ASSERT_FALSE(e.Error()) << text_of(e);
  std::ifstream in(path, std::ios::binary);
  std::string header;
  std::getline(in, header);
  // The header's last word tells the two forms apart; without it a fallback to text would pass
  // unnoticed.
  EXPECT_EQ(header.find("COMP_1") != std::string::npos, compressed) << header;

  // Up to here the card answered; the same queries now go to the file it wrote.
  hw_->UseWfmFile(path.c_str());
  uint32_t file_trigger = 0, file_lines = 0;
  int file_flags = 0;
  ASSERT_FALSE(hw_->TrcTriggerInfo(&file_trigger, &file_lines, &file_flags, nullptr).Error());
  EXPECT_EQ(file_lines, lines);
  EXPECT_EQ(file_flags & HW_TRC_TRIGGERED, flags & HW_TRC_TRIGGERED);
  // Without a trigger the file reports its line count as the trigger line, so the two values are
  // comparable only when one was seen.
  if (flags & HW_TRC_TRIGGERED) {
    EXPECT_EQ(file_trigger, trigger);
  }

  std::vector<uint32_t> file(card.size());
  ASSERT_FALSE(hw_->TrcUploadData(0, count, file.data()).Error());
  EXPECT_EQ(file, card);
  std::vector<uint32_t> middle(3 * VX_TRACE_WORDS_MODE1);
  ASSERT_FALSE(hw_->TrcUploadData(5, 3, middle.data()).Error());
  EXPECT_EQ(middle, std::vector<uint32_t>(card.begin() + 5 * VX_TRACE_WORDS_MODE1,
                                          card.begin() + 8 * VX_TRACE_WORDS_MODE1));
  EXPECT_EQ(hw_->wfm_path(), path);
}

INSTANTIATE_TEST_SUITE_P(Forms, WfmRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Raw" : "Text"; });

}  // namespace
