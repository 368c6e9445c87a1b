// The interpreter built for the classic cards, over the simulated classic
// card: the command strings vorn2 sends and the answers it reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cmdlang/string_int.h"
#include "cmdlang/version_check.h"
#include "platform/cardapia/cardasim.h"
#include "session/vornclass.h"

namespace {

struct Reply {
  std::optional<std::string> result;
  std::optional<std::string> error;
};

struct Case {
  const char* cmd;
  const char* result;  // null: no answer
  const char* error;   // null: no error
};

constexpr const char* kNotOffered = "Not supported by the classic card library.";

class CmdexecpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    interp_ = std::make_unique<StringInt>("NOLOAD", nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    interp_.reset();
    cardasim_reset();
  }
  Reply send(const std::string& cmd, CommandType type = kSessionCommand, void** data = nullptr) {
    char* result = nullptr;
    const char* error = nullptr;
    interp_->SndCommand(cmd.c_str(), &result, &error, type, data);
    Reply r;
    if (result) r.result = result;
    if (error) r.error = error;
    return r;
  }
  void expect(const Case& c, CommandType type = kSessionCommand) {
    SCOPED_TRACE(c.cmd);
    const Reply r = send(c.cmd, type);
    EXPECT_EQ(r.result.value_or("<null>"), c.result ? c.result : "<null>");
    EXPECT_EQ(r.error.value_or("<null>"), c.error ? c.error : "<null>");
  }
  // Polls la_status() as vorn2 does until bit 0 (stopped) is set.
  void wait_stopped() {
    for (int poll = 0; poll < 10; ++poll) {
      const Reply r = send("la_status()");
      ASSERT_FALSE(r.error) << *r.error;
      if (std::stoi(*r.result) & 1) return;
    }
    FAIL() << "the analyzer did not stop";
  }

  std::unique_ptr<StringInt> interp_;
};

TEST_F(CmdexecpTest, StatusWordsHaveTheClassicMeaning) {
  // A card opens with a stored, triggered trace: stopped and triggered.
  expect({"la_status()", "3", nullptr});
  expect({"start_la()", nullptr, nullptr});
  expect({"la_status()", "2", nullptr});
  wait_stopped();
  // No exerciser or checker status comes from the classic library.
  expect({"vorn_status_get()", "00000000", nullptr});
}

TEST_F(CmdexecpTest, CardCommandsRunOverTheClassicLibrary) {
  const Case cases[] = {
      {"ping", nullptr, nullptr},
      {"versionget prop=product", "\"T4472B\"", nullptr},
      {"sysinfoget prop=width", "64", nullptr},
      {"pattset term=2 pattern=\"FRAME==0\"", nullptr, nullptr},
      {"pattget term=2", "\"FRAME==0\"", nullptr},
      // The power-up sequence needs units the library does not offer.
      {"aprpload", nullptr, kNotOffered},
      {"tdread dec=8", nullptr, kNotOffered},
      {"tdprpset prop=size val=1", nullptr, kNotOffered},
      {"tdprog dec=8", nullptr, kNotOffered},
      {"aprpstore", nullptr, kNotOffered},
  };
  for (const Case& c : cases) expect(c, kCardCommand);
  // The PCI-X catalogue is not part of the classic interpreter.
  expect({"VornXPing", nullptr, "ERROR: Unknown Function: VornXPing"}, kCardCommand);
}

TEST_F(CmdexecpTest, VersionCheckOfVorn2) {
  EXPECT_EQ(sw_version("R6.02.03"), nullptr) << sw_version("R6.02.03");
  ASSERT_NE(sw_version("R6.02.02"), nullptr);
}

}  // namespace
