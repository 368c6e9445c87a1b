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

// A performance run as vorn2's batch mode drives it: start, poll until the
// card stops, evaluate the trace, and take the report through the data slot.
TEST_F(CmdexecpTest, PerformanceRunGivesTheClassicReport) {
  expect({"SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Performance\")", nullptr,
          nullptr});
  expect({"performance_start()", nullptr, nullptr});
  wait_stopped();
  const Reply run = send("performance_reset(load_file=\"\",options=8,save_file=\"\")");
  ASSERT_FALSE(run.error) << *run.error;
  EXPECT_EQ(run.result.value_or(""), "0");

  void* report = nullptr;
  const Reply r = send("performance_report", kSessionCommand, &report);
  ASSERT_FALSE(r.error) << *r.error;
  ASSERT_NE(report, nullptr);
  const std::string text = static_cast<const char*>(report);
  EXPECT_EQ(text.rfind("Marvole T4488A PCI Performance Analyzer SW (R6.02.03)\n", 0), 0u) << text;
  EXPECT_EQ(text.find("No data available"), std::string::npos) << text;

  // The bus activity lister of the same evaluation.
  const Reply lines = send("performance_busactlines()");
  ASSERT_FALSE(lines.error);
  EXPECT_GT(std::stoi(lines.result.value_or("0")), 0);
  const Reply first = send("performance_lister(linenum= 0)");
  ASSERT_FALSE(first.error);
  EXPECT_FALSE(first.result.value_or("").empty());
}

// vorn2's poll, then the upload of a captured trace and both listers over it.
TEST_F(CmdexecpTest, CapturedTraceIsListed) {
  for (const char* poll : {"hw_serialnumber_check()", "la_status()", "vorn_status_get()"})
    EXPECT_FALSE(send(poll).error) << poll;
  expect({"start_la()", nullptr, nullptr});
  wait_stopped();
  expect({"la_result(load_file=\"\",options=0,save_file=\"\")", nullptr, nullptr});
  const Reply info = send("trigger_info()");
  ASSERT_FALSE(info.error) << *info.error;
  uint32_t trigger = 0, lines = 0;
  int flag = 0;
  ASSERT_EQ(interp_->GetVornPtr()->trigger_info(&trigger, &lines, &flag), nullptr);
  EXPECT_EQ(*info.result,
            std::to_string(trigger) + "," + std::to_string(lines) + "," + std::to_string(flag));
  ASSERT_GT(lines, trigger);

  Vornclass& session = *interp_->GetVornPtr();
  char* rows[50] = {};
  ASSERT_EQ(session.read_buscycle_lister(trigger, 50, rows), nullptr);
  for (char* row : rows) EXPECT_NE(row, nullptr);
  session.erase_lister(rows, 50);
  ASSERT_EQ(session.read_transaction_lister(0, 50, 1, rows), nullptr);
  int starts = 0;
  for (char* row : rows) starts += row != nullptr;
  EXPECT_GT(starts, 0);
  session.erase_lister(rows, 50);
  EXPECT_NE(interp_->give_data_class(), nullptr);
}

// The pattern editors' lists (0 trigger, 1 storage qualifier, 2 conditional
// start) hold the stored trace labels; another list is empty.
TEST_F(CmdexecpTest, SignalListsOfThePatternEditors) {
  for (unsigned long list : {0ul, 1ul, 2ul}) {
    SCOPED_TRACE(list);
    hw_table_s* table = nullptr;
    unsigned long count = 0;
    ASSERT_EQ(interp_->hw_table_info(list, &table, &count), nullptr);
    ASSERT_GT(count, 0u);
    bool frame = false;
    for (unsigned long i = 0; i < count; ++i) {
      EXPECT_GT(table[i].width, 0u) << table[i].name;
      EXPECT_NE(table[i].name[0], '_') << table[i].name;
      if (std::string(table[i].name) == "FRAME") frame = table[i].kind == 0;
    }
    EXPECT_TRUE(frame);
    interp_->hw_table_free(table);
  }
  hw_table_s* table = nullptr;
  unsigned long count = 5;
  ASSERT_EQ(interp_->hw_table_info(3, &table, &count), nullptr);
  EXPECT_EQ(count, 0u);
  interp_->hw_table_free(table);
}

}  // namespace

namespace {

// The configuration header goes between the card and the caller's arrays, and from the
// settings' image into them; a command without arrays is refused instead of writing anywhere.
TEST_F(CmdexecpTest, ConfigurationHeaderTravelsThroughTheCallersArrays) {
  struct Header {
    uint32_t values[16] = {};
    uint32_t masks[16] = {};
  } card, image;
  void* slot = &card;
  ASSERT_EQ(send("prim_up_down_load_config_space task=UPLOAD", kSessionCommand, &slot).error,
            std::nullopt);
  EXPECT_EQ(card.values[0], 0x7734F0E9u);
  EXPECT_EQ(card.masks[0], 0xFFFFFFFFu);

  card.values[4] = 0xFE000000;
  card.masks[4] = 0xFFFFF000;
  ASSERT_EQ(send("prim_up_down_load_config_space task=DOWNLOAD", kSessionCommand, &slot).error,
            std::nullopt);
  ASSERT_EQ(send("up_down_load_config_space(task=UPLOAD)").error, std::nullopt);
  EXPECT_EQ(send("td_info_get(task=\"C_VALUE\",offs=16)").result, "fe000000");
  EXPECT_EQ(send("td_info_get(task=\"C_MASK\",offs=16)").result, "fffff000");

  slot = &image;
  ASSERT_EQ(send("prop_setget_config_mask task=UPLOAD", kSessionCommand, &slot).error,
            std::nullopt);
  EXPECT_EQ(image.values[4], 0xFE000000u);
  EXPECT_EQ(image.masks[4], 0xFFFFF000u);

  const char* kNoArrays =
      "ERROR: The configuration header goes to and from the caller's arrays only: none given.";
  for (const char* typed : {"prim_up_down_load_config_space task=UPLOAD cfgspace=4096l",
                            "prop_setget_config_mask task=UPLOAD cfgspace=4096l cfgmask=8192l"})
    EXPECT_EQ(send(typed).error, kNoArrays) << typed;
  EXPECT_NE(send("prop_setget_config_mask task=DOWNLOAD", kSessionCommand, &slot).error,
            std::nullopt);
}

}  // namespace
