// A classic card session for the trace library's tests: host and card
// settings, the host callbacks (recorded), the classic hardware layer over a
// fresh simulated classic card, and small traces written as bus scripts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hwlayer/functionptr.h"
#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardasim.h"
#include "trace/pci/logic_analyzer.h"

// What the host was told.
struct HostLog {
  static HostLog& get() {
    static HostLog log;
    return log;
  }
  std::vector<std::string> status, notes, progress;
  int cancel = 0;  // the progress callback's answer

  static void Status(MainStatusLineType field, const char* text) {
    get().status.push_back(std::to_string(field) + ":" + text);
  }
  static int Question(const char* text, const char*, const char*, const char*) {
    get().notes.push_back(text);
    return 1;
  }
  static int Progress(double percent, char* text) {
    get().progress.push_back(std::to_string(static_cast<int>(percent)) + " " + text);
    return get().cancel;
  }
};

class ClassicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    HostLog::get() = HostLog();
  }
  void TearDown() override {
    la_.reset();
    hw_.CloseVorn();
    cardasim_reset();
  }

  // An offline card of the board; its bus figures in the card settings as
  // the session keeps them.
  void open(const char* board) {
    host_.set("TestcardConfig.TestCard.MainBoard", board);
    ASSERT_FALSE(hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
    uint32_t width = 0;
    ASSERT_EQ(VornSystemInfoGet(hw_.handle(), B_SINFO_BUSWIDTH, &width), B_OK);
    card_.set("PCIBus.BusWidth", std::to_string(width).c_str());
    card_.set("PCIBus.BusSpeed", "33");
  }
  int handle() const { return hw_.handle(); }
  void script(const std::vector<cardasim_step>& steps, uint32_t trigger = 0,
              bool performance = false) {
    ASSERT_EQ(cardasim_trace_script(handle(), steps, trigger, 1, performance), B_OK);
  }
  // The analyzer over the card's trace, which it has taken.
  LogicAnalyzer& analyzer(int flags = 0) {
    la_ = std::make_unique<LogicAnalyzer>(&callbacks_, nullptr, &hw_, &host_, &card_);
    EXPECT_EQ(la_->vorn_result(nullptr, nullptr, flags), nullptr);
    return *la_;
  }
  static int uploads() { return cardasim_calls("VornTraceDataRead("); }

  Prop host_, card_;
  FunctionPtr callbacks_{HostLog::Status, HostLog::Question, nullptr, nullptr,
                         nullptr,         nullptr,           nullptr, HostLog::Progress};
  Hwclass hw_{&host_, &callbacks_, &card_};
  std::unique_ptr<LogicAnalyzer> la_;
};

// Script steps.
inline cardasim_step xact(uint32_t command, uint32_t data = 1, uint64_t address = 0x1000) {
  cardasim_step s;
  s.kind = cardasim_step::xact;
  s.transaction.command = command;
  s.transaction.data = data;
  s.transaction.address = address;
  return s;
}
inline cardasim_step idle(uint64_t clocks) {
  cardasim_step s;
  s.clocks = clocks;
  return s;
}

// The rows of a lister answer as texts ("" for an empty slot), freed.
inline std::vector<std::string> texts(std::vector<char*>& rows) {
  std::vector<std::string> out;
  for (char* r : rows) out.push_back(r ? r : "");
  LogicAnalyzer::erase_lister(rows.data(), static_cast<uint32_t>(rows.size()));
  return out;
}
