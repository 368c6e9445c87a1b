// An offline card connection with a simulated trace, and small hand-made
// traces written as waveform text files, for the trace library's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hwlayer/hwclass.h"
#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/vx_trace.h"
#include "trace/logic_analyzer.h"

// One trace line of the mode-1 layout, built label by label.
struct TraceLine {
  // Room for the wider mode-2 line; wfm() writes only the first four words.
  uint32_t w[VX_TRACE_WORDS_MODE2] = {};
  // Every active-low control signal released, phase 1.
  static TraceLine idle() {
    TraceLine l;
    for (vx_sigtype s :
         {VX_SIG_FRAME, VX_SIG_IRDY, VX_SIG_TRDY, VX_SIG_DEVSEL, VX_SIG_STOP, VX_SIG_REQ64,
          VX_SIG_ACK64, VX_SIG_INTA, VX_SIG_INTB, VX_SIG_INTC, VX_SIG_INTD})
      l.set(s, 1);
    l.set(VX_SIG_bstate, 1);
    return l;
  }
  // A label's position counts bits over the whole line: position 76 with width 3 means word 2,
  // shift 12, mask 0x7. Old bits are cleared first, so a label can be set again, and excess value
  // bits are dropped. Width 32 has its own mask because shifting 1u by 32 is undefined.
  TraceLine& set(vx_sigtype code, uint32_t value) {
    const vx_trace_label* l = vx_trace_label_of(code);
    const uint32_t shift = l->pos % 32;
    const uint32_t mask = l->width >= 32 ? 0xFFFFFFFFu : (1u << l->width) - 1;
    uint32_t& word = w[l->pos / 32];
    word = (word & ~(mask << shift)) | ((value & mask) << shift);
    return *this;
  }
  TraceLine& set_overflow(uint32_t value) {
    w[126 / 32] = (w[126 / 32] & ~(1u << (126 % 32))) | ((value & 1) << (126 % 32));
    return *this;
  }
};

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    // board() is asked here and not in a constructor, so a derived fixture's override takes
    // effect.
    host_.set("TestcardConfig.TestCard.MainBoard", board());
    hw_ = std::make_unique<Hwclass>(&host_, nullptr, &card_);
    ASSERT_FALSE(hw_->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would turn into subdirectories:
    // FollowsTheLineCount/0 becomes FollowsTheLineCount_0.
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = ::testing::TempDir() + "trc_" + std::to_string(getpid()) + "_" + name + "/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The analyzer was given a plain pointer to hw_, so it goes first.
    la_.reset();
    hw_.reset();
    cardsim_reset();
    std::filesystem::remove_all(dir_);
  }
  virtual const char* board() const { return "T4475A"; }

  // The simulated bus as the card's trace.
  void card_trace(uint32_t lines, uint32_t trigger, uint32_t seed = 1) {
    ASSERT_EQ(cardsim_trace_set(hw_->handle(), lines, trigger, true, seed), VX_OK);
  }

  // A mode-1 waveform file (4 words a line) of the given lines.
  std::string wfm(const std::vector<TraceLine>& lines, uint32_t trigger, uint32_t speed = 66,
                  const char* hardware = "T4475A") {
    // With the default speed of 66 this is 16384 + 528 + 6 = 16918. A speed of 256 or more would
    // run into the bits from 11 up.
    const uint32_t word = (8u << 11) | (speed << 3) | 0x4 | 0x2;
    std::string text = "Trigger: " + std::to_string(trigger) +
                       " Lines: " + std::to_string(lines.size()) + " Hardware: " + hardware +
                       " Mode: " + std::to_string(word) + "\n";
    char buf[64];
    for (const TraceLine& l : lines) {
      std::snprintf(buf, sizeof buf, "%08x %08x %08x %08x\n", l.w[0], l.w[1], l.w[2], l.w[3]);
      text += buf;
    }
    const std::string path = dir_ + "t" + std::to_string(files_++) + ".wfm";
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  LogicAnalyzer& analyzer() {
    // Built on first use, so a test can still change settings and the card's trace beforehand.
    if (!la_) la_ = std::make_unique<LogicAnalyzer>(nullptr, nullptr, hw_.get(), &host_, &card_);
    return *la_;
  }
  // A new trace from the card (null) or a file; fails the test on an error.
  void take(const std::string& file = "") {
    // Null means success, otherwise this is the error text. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    const char* e = analyzer().vorn_result(file.c_str(), nullptr, 0);
    ASSERT_EQ(e, nullptr) << e;
  }

  // Lister rows as texts ("" for null), freed.
  static std::vector<std::string> texts(std::vector<char*>& rows) {
    std::vector<std::string> out;
    for (char* r : rows) out.push_back(r ? r : "");
    // Frees the rows, so the copies have to be made before it and the caller's pointers are dead
    // afterwards.
    LogicAnalyzer::erase_lister(rows.data(), static_cast<uint32_t>(rows.size()));
    return out;
  }
  std::vector<std::string> bus_cycles(uint32_t first, uint32_t count) {
    // Null to start with, so a row the lister does not fill comes out as an empty text.
    std::vector<char*> rows(count, nullptr);
    const char* e = analyzer().read_buscycle_lister(first, count, rows.data());
    EXPECT_EQ(e, nullptr) << e;
    return texts(rows);
  }
  std::vector<std::string> transactions(uint32_t line, uint32_t count, int forward = 1) {
    std::vector<char*> rows(count, nullptr);
    const char* e = analyzer().read_transaction_lister(line, count, forward, rows.data());
    EXPECT_EQ(e, nullptr) << e;
    return texts(rows);
  }

  static int calls(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 matches only at the start of the line.
    for (const std::string& line : cardsim_log()) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // Declared ahead of hw_ and la_, which are given pointers to both, so these two are destroyed
  // last.
  Prop host_;
  Prop card_;
  std::unique_ptr<Hwclass> hw_;
  std::unique_ptr<LogicAnalyzer> la_;
  std::string dir_;
  int files_ = 0;
};
