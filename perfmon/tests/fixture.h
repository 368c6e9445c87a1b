// Shared set-up of perf's model tests: a fresh simulated card library per
// test, a folder of the test's own for the files it writes, a clock that
// stands still, and a card pool with helpers to place and run cards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/pool.h"
#include "perfmon/tests/counters.h"
#include "platform/cardapix/cardsim.h"
#include "platform/hostclock/hostclock.h"

class FixedClock : public HostClock {
 public:
  std::time_t Now() override { return m_now; }
  std::time_t m_now = 1000000000;
};

class PerfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    HostClock::Set(&m_clock);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::path(::testing::TempDir()) /
            ("perfmodel_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
             info->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_oldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
  }
  void TearDown() override {
    m_pool.reset();
    std::filesystem::current_path(m_oldDir);
    std::filesystem::remove_all(m_dir);
    HostClock::Set(nullptr);
    cardsim_reset();
  }

  // A card of a model perf drives on a USB port, as a port scan finds it.
  static void Place(uint32_t portnum, const char* serial, vx_hwtype hw = VX_HW_T4475A_DEEP,
                    vx_porttype port = VX_PORT_USB) {
    cardsim_figures figures;
    figures.hw = hw;
    figures.serial = serial;
    figures.bus_speed_hz = 133000000;
    cardsim_place_card(port, portnum, figures);
  }

  perf::TVKPool& Pool() {
    if (!m_pool) m_pool = std::make_unique<perf::TVKPool>(nullptr, T_TESTCARD);
    return *m_pool;
  }
  // One card on USB 1 and the pool online: the card selected and open.
  perf::TVKPCIXCard& OnlineCard(vx_hwtype hw = VX_HW_T4475A_DEEP) {
    Place(1, "SERIAL-A", hw);
    Pool().FileLoad(nullptr, false);
    return Selected();
  }
  perf::TVKPCIXCard& Selected() {
    auto* card = dynamic_cast<perf::TVKPCIXCard*>(Pool().GetSelected());
    EXPECT_NE(card, nullptr);
    return *card;
  }

  // The selected card prepared and started, through the pool as the document does.
  perf::TVKPCIXCard& StartSelected() {
    perf::TVKPCIXCard& card = Selected();
    card.PrepareRun();
    card.Run();
    return card;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Calls of the card library whose text starts with prefix, in order.
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const std::string& line : cardsim_log()) {
      if (line.rfind(prefix, 0) == 0) calls.push_back(line);
    }
    return calls;
  }
  // The message of what f throws, empty when it throws nothing.
  static std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const BErr& e) {
      return static_cast<const char*>(e.GetErrorText());
    }
    return "";
  }

  FixedClock m_clock;
  std::filesystem::path m_dir;
  std::filesystem::path m_oldDir;
  std::unique_ptr<perf::TVKPool> m_pool;
};
