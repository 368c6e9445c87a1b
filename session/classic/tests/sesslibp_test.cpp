// The session layer built for the classic cards, over the simulated classic
// card: settings files, the configuration-space image and the methods only
// vorn2 calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "session/classic/tests/classic_fixture.h"
#include "session/vornclass.h"

namespace {

constexpr const char* kNotOffered = "Not supported by the classic card library.";

class SesslibpTest : public ClassicSessionTest {
 protected:
  void SetUp() override {
    ClassicSessionTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("sesslibp_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ClassicSessionTest::TearDown();
  }
  std::string file(const char* name, const std::string& body) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << body;
    return path;
  }

  std::filesystem::path dir_;
};

// Loading programs what the classic card keeps (patterns, the trigger
// sequencer with its one counter) and nothing it lacks; saving reads the
// patterns back.
TEST_F(SesslibpTest, SettingsFilesGoThroughTheClassicTranslators) {
  const std::string vrn = file("seq.vrn",
                               "Mode.Analyzer.TriggerMode=Sequencer\n"
                               "Capture.BUS0=FRAME==0\n"
                               "Capture.TrigSeq.NumLines=2\n"
                               "Capture.TrigSeq[0].Trig=BUS0\n"
                               "Capture.TrigSeq[0].FBALOAD=1\n"
                               "Capture.TrigSeq[1].NextState=1\n");
  cardasim_log_enable(true);
  ASSERT_EQ(session_->vrn_file_saveload(vrn.c_str(), 1), nullptr);
  EXPECT_EQ(cardasim_calls("VornPattSet(") > 0, true);
  EXPECT_EQ(cardasim_calls("VornTrigSeqTranCondPropSet("), 2 * 5);
  const std::string saved = (dir_ / "saved.vrn").string();
  ASSERT_EQ(session_->vrn_file_saveload(saved.c_str(), 0), nullptr);
  EXPECT_TRUE(std::filesystem::exists(saved));

  // A second counter the card does not have is refused with its text.
  const std::string second = file("fbb.vrn",
                                  "Mode.Analyzer.TriggerMode=Sequencer\n"
                                  "Capture.TrigSeq.NumLines=1\n"
                                  "Capture.TrigSeq[0].FBBLOAD=1\n");
  EXPECT_EQ(text(session_->vrn_file_saveload(second.c_str(), 1)), kNotOffered);
}

TEST_F(SesslibpTest, ConfigurationSpaceImageLivesInTheSettings) {
  uint32_t value = 1;
  ASSERT_EQ(session_->td_info_get("C_VALUE", 0x10, &value), nullptr);
  EXPECT_EQ(value, 0u);
  ASSERT_EQ(session_->td_info_set("C_MASK", 0x10, 0xFFFFF000), nullptr);
  ASSERT_EQ(session_->td_info_set("C_VALUE", 0x10, 0x00000008), nullptr);
  // A typed value changes only the changeable bits.
  ASSERT_EQ(session_->td_info_set("C_VALUE_RW", 0x10, 0x12345FFF), nullptr);
  ASSERT_EQ(session_->td_info_get("c_value", 0x10, &value), nullptr);
  EXPECT_EQ(value, 0x12345008u);
  const char* stored = nullptr;
  session_->GetVrnProp("config.value.10", &stored);
  EXPECT_STREQ(stored, "12345008\\h");

  EXPECT_NE(session_->td_info_get("C_VALUE", 0x11, &value), nullptr);
  EXPECT_NE(session_->td_info_get("C_VALUE", 0x100, &value), nullptr);
  EXPECT_NE(session_->td_info_set("C_OTHER", 0x10, 0), nullptr);

  ASSERT_EQ(session_->reset_config_space(), nullptr);
  ASSERT_EQ(session_->td_info_get("C_MASK", 0x10, &value), nullptr);
  EXPECT_EQ(value, 0u);
}

// Upload copies the card's configuration space and its writable bits into the image; download
// writes back what the image holds and leaves the dwords it never held.
TEST_F(SesslibpTest, ConfigurationSpaceTravelsBetweenCardAndImage) {
  const int h = session_->hw_handle();
  ASSERT_EQ(VornConfRegSet(h, 0x10, 0xFE000000), B_OK);
  ASSERT_EQ(VornConfRegMaskSet(h, 0x10, 0xFFFFF000), B_OK);
  ASSERT_EQ(session_->up_down_load_config_space(1), nullptr);
  // clang-format off
  const struct {
    const char* task;
    uint32_t offset, word;
  } uploaded[] = {{"C_VALUE", 0x10, 0xFE000000}, {"C_MASK", 0x10, 0xFFFFF000},
                  {"C_VALUE", 0x00, 0x7734F0E9}, {"C_MASK", 0x00, 0xFFFFFFFF}};
  // clang-format on
  for (const auto& u : uploaded) {
    uint32_t value = 0;
    ASSERT_EQ(session_->td_info_get(u.task, u.offset, &value), nullptr);
    EXPECT_EQ(value, u.word) << u.task << " " << u.offset;
  }

  ASSERT_EQ(session_->reset_config_space(), nullptr);
  ASSERT_EQ(session_->td_info_set("C_VALUE", 0x14, 0x1234), nullptr);
  ASSERT_EQ(session_->td_info_set("C_MASK", 0x18, 0xFF00), nullptr);
  ASSERT_EQ(session_->up_down_load_config_space(0), nullptr);
  uint32_t word = 0;
  ASSERT_EQ(VornConfRegGet(h, 0x14, &word), B_OK);
  EXPECT_EQ(word, 0x1234u);
  ASSERT_EQ(VornConfRegGet(h, 0x00, &word), B_OK);
  EXPECT_EQ(word, 0x7734F0E9u) << "never in the image";
  EXPECT_EQ(cardasim_conf_reg_mask(h, 0x18), 0xFF00u);
  EXPECT_EQ(cardasim_conf_reg_mask(h, 0x14), 0xFFFFFFFFu);

  cardasim_fault("VornConfRegGet", B_ERR_CONNECTION_LOST);
  EXPECT_EQ(text(session_->up_down_load_config_space(1)), "injected fault in VornConfRegGet");
  session_->rel_handle();
}

TEST_F(SesslibpTest, SerialNumberCheckNoticesAnotherCard) {
  EXPECT_EQ(session_->hw_serialnumber_check(), nullptr);
  EXPECT_EQ(session_->hw_serialnumber_check(), nullptr);
  const int handle = session_->hw_handle();
  cardasim_figures figures;
  figures.serial = "SIMC000777";
  ASSERT_EQ(cardasim_figures_set(handle, figures), B_OK);
  session_->rel_handle();
  EXPECT_NE(session_->hw_serialnumber_check(), nullptr);
  // The session takes the new card for the one it knows from then on.
  EXPECT_EQ(session_->hw_serialnumber_check(), nullptr);
  session_->reset_new_hw();
  EXPECT_EQ(session_->hw_serialnumber_check(), nullptr);
}

// The protocol checker's masks reach the card at once; its words of first and accumulated
// errors and the card's status bits come from the card.
TEST_F(SesslibpTest, ObserverAndStatusWordAreTheCards) {
  ASSERT_EQ(session_->write_obs_mask(3, 1), nullptr);
  int mask = 0;
  ASSERT_EQ(session_->read_obs_mask(3, &mask), nullptr);
  EXPECT_EQ(mask, 1);
  const int handle = session_->hw_handle();
  EXPECT_EQ(cardasim_observer_masks(handle, 1)[0], 1u << 3);
  ASSERT_EQ(cardasim_observer_status(handle, 1u << 1, 0, 1u << 1 | 1u << 7, 1u << 2), B_OK);
  ASSERT_EQ(cardasim_status_set(handle, B_STATUS_OBSERVER | B_STATUS_MASTER_ABORT | 0x4000), B_OK);
  // clang-format off
  const struct {
    int task;
    uint32_t word;
  } cases[] = {{3, 1u << 1}, {4, 1u << 1 | 1u << 7}, {7, 0}, {8, 1u << 2}};
  // clang-format on
  uint32_t value = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(session_->read_obs_status(c.task, &value), nullptr) << c.task;
    EXPECT_EQ(value, c.word) << c.task;
  }
  ASSERT_EQ(session_->vorn_status_get(&value), nullptr);
  EXPECT_EQ(value, 0x90u) << "only the bits vorn2 reads";
  ASSERT_EQ(session_->obs_clear_err(), nullptr);
  ASSERT_EQ(session_->vorn_status_get(&value), nullptr);
  EXPECT_EQ(value, 0x80u);
  session_->rel_handle();
}

// Units of the card the classic library does not offer answer so, after
// their own argument checks.
TEST_F(SesslibpTest, MissingUnitsAnswerTheirText) {
  uint32_t value = 0;
  // The default board is no CompactPCI card.
  EXPECT_EQ(text(session_->CompactControl(7, &value)), "The card has no hot swap control");
  EXPECT_EQ(text(session_->CompactControl(1, &value)), "The card has no hot swap control");
  EXPECT_EQ(text(session_->CompactControl(5, &value)), "Wrong CompactPCI Access.");
  EXPECT_EQ(text(session_->CompactControl(22, &value)), "Wrong CompactPCI Access.");
  EXPECT_EQ(text(session_->read_tc_status(2, &value)), "Wrong Timing Checker Access.");
  EXPECT_EQ(text(session_->read_obs_status(6, &value)), "Wrong Observer Access.");
  const char* answer = nullptr;
  EXPECT_EQ(text(session_->decoder_control("nothing", "", "", &answer)),
            "Illegal task in TDecoderControl");
  // The settings' side of a decoder needs no card.
  session_->SetVrnProp("Target.Decoder.std1.size", "12");
  ASSERT_EQ(session_->decoder_control("GETVRNPROP", "std1", "size", &answer), nullptr);
  EXPECT_STREQ(answer, "12");

  // A card of the generation without decoded labels has no timing checker.
  ASSERT_EQ(cardasim_figures_set(session_->hw_handle(),
                                 cardasim_model_figures(cardasim_offline_word(B_HW_T4471A))),
            B_OK);
  int setup = 0, hold = 0;
  EXPECT_EQ(text(session_->read_tc_status(7, &value)), "The card has no timing checker");
  EXPECT_EQ(text(session_->get_tc_props(&setup, &hold, nullptr)), "The card has no timing checker");
  const char* signals = nullptr;
  EXPECT_EQ(text(session_->get_tc_siglist(&signals)), "The card has no timing checker");
  EXPECT_STREQ(signals, "");
  session_->rel_handle();
}

// The target decoders travel between the card's standard decoders and the settings; the check
// names each decoder with its properties and marks a difference.
TEST_F(SesslibpTest, DecodersTravelBetweenCardAndSettings) {
  const char* answer = nullptr;
  auto setting = [&](const char* key) {
    const char* value = nullptr;
    session_->GetVrnProp(key, &value);
    return std::string(value ? value : "");
  };
  ASSERT_EQ(session_->decoder_control("upload_hw", "", "", &answer), nullptr);
  EXPECT_EQ(setting("Target.Decoder.std.Number"), "6");
  EXPECT_EQ(setting("Target.Decoder.std1.size"), "16");
  EXPECT_EQ(setting("Target.Decoder.std1.base"), "0xFE000000");
  EXPECT_EQ(setting("Target.Decoder.std3.loc"), "space32");
  // The sizes the window offers, and the one enabling gives.
  EXPECT_EQ(setting("Target.Decoder.std2.size.MaxVal"), "63");
  EXPECT_EQ(setting("Target.Decoder.std2.ressize.Default"), "12");
  ASSERT_EQ(session_->decoder_control("upload_check", "", "", &answer), nullptr);
  const std::string check = answer;
  EXPECT_EQ(check.rfind("std1,size,base,loc,prefetch,ressize.std2,size,", 0), 0u) << check;
  EXPECT_EQ(check.find("Mismatch"), std::string::npos) << check;

  session_->SetVrnProp("Target.Decoder.std2.size", "12");
  session_->SetVrnProp("Target.Decoder.std2.loc", "io");
  ASSERT_EQ(session_->decoder_control("upload_check", "", "", &answer), nullptr);
  EXPECT_NE(std::string(answer).find("Mismatch"), std::string::npos);
  ASSERT_EQ(session_->decoder_control("download_hw", "", "", &answer), nullptr);
  const int h = session_->hw_handle();
  EXPECT_EQ(cardasim_decoder_get(h, 2).size, 12u);
  EXPECT_EQ(cardasim_decoder_get(h, 2).location, B_LOC_IO);
  ASSERT_EQ(session_->decoder_control("upload_check", "", "", &answer), nullptr);
  EXPECT_EQ(std::string(answer).find("Mismatch"), std::string::npos);

  // clang-format off
  const struct {
    const char* task;
    const char* decoder;
    const char* prop;
    const char* answer;
    const char* error;
  } cases[] = {
      {"GETPROP",     "std2", "loc",  "io",                nullptr},
      {"GETPROP",     "std1", "base", "0xFE000000",        nullptr},
      {"GETPROPLIST", "std1", "loc",  "space32;io;space64", nullptr},
      {"GETPROP",     "std9", "size", "",   "Unknown decoder: the card has std1 to std6"},
      {"GETPROP",     "std1", "colour", "", "Unknown decoder property"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(text(session_->decoder_control(c.task, c.decoder, c.prop, &answer)),
              c.error ? c.error : "<null>")
        << c.task << " " << c.decoder << " " << c.prop;
    EXPECT_STREQ(answer, c.answer) << c.task << " " << c.decoder << " " << c.prop;
  }
  ASSERT_EQ(session_->decoder_control("download_pu", "", "", &answer), nullptr);
  EXPECT_TRUE(cardasim_units(h).stored);
  session_->rel_handle();
}

// The timing checker is the card's: its signal list, masks, error words by signal number, the
// condition word, the times and the automatic flag, and the reset to the defaults.
TEST_F(SesslibpTest, TimingCheckerIsTheCards) {
  const char* signals = nullptr;
  ASSERT_EQ(session_->get_tc_siglist(&signals), nullptr);
  ASSERT_NE(signals, nullptr);
  const std::string list = signals;
  EXPECT_EQ(list.substr(0, 30), "AD0_7,0,AD8_15,1,AD16_23,2,AD2");
  EXPECT_NE(list.find(",FRAME,8,"), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 9), ",ACK64,71");

  const int handle = session_->hw_handle();
  ASSERT_EQ(session_->write_tc_mask(70, 1), nullptr);
  int mask = 0;
  ASSERT_EQ(session_->read_tc_mask(70, &mask), nullptr);
  EXPECT_EQ(mask, 1);
  uint32_t masked = 0;
  ASSERT_EQ(VornTimCheckMaskGet(handle, 70, &masked), B_OK);
  EXPECT_EQ(masked, 1u);
  EXPECT_EQ(text(session_->write_tc_mask(6, 1)), "The timing checker has no signal 6");

  for (uint32_t signal : {9u, 40u, 66u}) cardasim_tc_error(handle, signal);
  ASSERT_EQ(cardasim_tc_uncalibrated(handle, true), B_OK);
  // clang-format off
  const struct {
    int task;
    uint32_t word;
  } cases[] = {{3, 1u << 9}, {4, 0}, {5, 1u << 2}, {6, 0}, {7, 2}};
  // clang-format on
  uint32_t value = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(session_->read_tc_status(c.task, &value), nullptr) << c.task;
    EXPECT_EQ(value, c.word) << c.task;
  }
  ASSERT_EQ(session_->clear_tc_err(), nullptr);
  ASSERT_EQ(session_->read_tc_status(3, &value), nullptr);
  EXPECT_EQ(value, 0u);

  int setup = 0, hold = 0;
  uint32_t automatic = 9;
  ASSERT_EQ(session_->set_tc_genprops(0), nullptr);
  ASSERT_EQ(session_->set_tc_props(2000, -150), nullptr);
  ASSERT_EQ(session_->get_tc_props(&setup, &hold, &automatic), nullptr);
  EXPECT_EQ(std::make_pair(setup, hold), std::make_pair(2000, -150));
  EXPECT_EQ(automatic, 0u);
  ASSERT_EQ(session_->get_tc_genprops(&automatic), nullptr);
  EXPECT_EQ(automatic, 0u);

  ASSERT_EQ(session_->reset_tc(), nullptr);
  ASSERT_EQ(session_->read_tc_status(7, &value), nullptr);
  EXPECT_EQ(value, 0u) << "the check is possible again";
  ASSERT_EQ(session_->get_tc_props(&setup, &hold, nullptr), nullptr);
  EXPECT_EQ(std::make_pair(setup, hold), std::make_pair(7000, 0)) << "33 MHz standard times";
  ASSERT_EQ(session_->read_tc_mask(70, &mask), nullptr);
  EXPECT_EQ(mask, 0);
  session_->rel_handle();
}

// CompactPCI hot swap on a CompactPCI card: the modes, the register bits and the signals, each
// written and read by its task.
TEST_F(SesslibpTest, CompactControlReachesTheHotSwapControl) {
  cardasim_figures compact = cardasim_model_figures(cardasim_offline_word(B_HW_T4483A));
  compact.cpci_mode = 2;
  ASSERT_EQ(cardasim_figures_set(session_->hw_handle(), compact), B_OK);
  uint32_t value = 0;
  ASSERT_EQ(session_->CompactControl(7, &value), nullptr);
  EXPECT_EQ(value, 2u);
  value = 4;
  ASSERT_EQ(session_->CompactControl(1, &value), nullptr);
  ASSERT_EQ(session_->CompactControl(6, &value), nullptr);
  EXPECT_EQ(value, 4u);
  ASSERT_EQ(session_->CompactControl(7, &value), nullptr);
  EXPECT_EQ(value, 2u) << "the running mode stays until the next power-up";

  // Write task, read task, the card's property.
  // clang-format off
  const struct {
    int write, read;
    b_cpcitype prop;
  } cases[] = {{8, 12, B_CPCI_INS}, {9, 13, B_CPCI_EXT}, {10, 14, B_CPCI_LOO},
               {11, 15, B_CPCI_EIM}, {16, 19, B_CPCI_BDSEL}, {17, 20, B_CPCI_ENUM},
               {18, 21, B_CPCI_HEALTHY}};
  // clang-format on
  const int handle = session_->hw_handle();
  for (const auto& c : cases) {
    uint32_t before = 7, after = 7, card = 7;
    ASSERT_EQ(session_->CompactControl(c.read, &before), nullptr) << c.read;
    value = before ^ 1;
    ASSERT_EQ(session_->CompactControl(c.write, &value), nullptr) << c.write;
    ASSERT_EQ(session_->CompactControl(c.read, &after), nullptr) << c.read;
    EXPECT_EQ(after, before ^ 1) << c.read;
    ASSERT_EQ(VornCPCIPropGet(handle, c.prop, &card), B_OK);
    EXPECT_EQ(card, after) << c.write;
  }
  value = 2;
  EXPECT_EQ(text(session_->CompactControl(8, &value)), "Hot swap value 2 out of range");
  EXPECT_EQ(text(session_->CompactControl(7, nullptr)), "No address given for the answer.");
  session_->rel_handle();
}

// A capture whose trigger never comes runs until it is stopped and then reads stopped, without
// the triggered bit; the next capture that triggers shows it again.
TEST_F(SesslibpTest, AnalyzerStatusOfARunWithoutTrigger) {
  const int h = session_->hw_handle();
  session_->rel_handle();
  ASSERT_EQ(cardasim_capture_triggers(h, false), B_OK);
  ASSERT_EQ(text(session_->start_la()), "<null>");
  int status = -1;
  for (int poll = 0; poll < 4; ++poll) {
    ASSERT_EQ(session_->la_status(&status), nullptr);
    EXPECT_EQ(status, 0) << "running, not triggered";
  }
  ASSERT_EQ(session_->stop_la(), nullptr);
  ASSERT_EQ(session_->la_status(&status), nullptr);
  EXPECT_EQ(status, 1) << "stopped, not triggered";

  ASSERT_EQ(cardasim_capture_triggers(h, true), B_OK);
  ASSERT_EQ(text(session_->start_la()), "<null>");
  ASSERT_EQ(session_->stop_la(), nullptr);
  ASSERT_EQ(session_->la_status(&status), nullptr);
  EXPECT_EQ(status, 3);
}

}  // namespace

// The analyzer starts with vorn2's trigger: the capture window's trigger pattern in the
// built-in program of the standard mode, the user's program in the sequencer mode; the
// performance mode captures everything as the other family does.
TEST_F(SesslibpTest, AnalyzerStartsWithTheClassicTrigger) {
  // clang-format off
  const struct {
    const char* mode;
    const char* trigger;
    std::string present, absent;
  } cases[] = {
      {"Standard",    "Pattern",   "VornPattSet(1, 8, \"FRAME=0\")",
                                   "VornTrigSeqTranCondPropSet(1, 0, 2, \"obs0\")"},
      {"Standard",    "Immediate", "VornPattSet(1, 8, \"1\")", "VornPattSet(1, 8, \"FRAME=0\")"},
      {"Sequencer",   "Pattern",   "VornTrigSeqTranCondPropSet(1, 0, 0, \"pt2\")",
                                   "VornPattSet(1, 8, \"FRAME=0\")"},
      {"Performance", "Pattern",   "VornTrigSeqTranCondPropSet(1, 0, 2, \"obs0\")",
                                   "VornPattSet(1, 8, \"FRAME=0\")"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.trigger);
    const std::pair<const char*, const char*> settings[] = {
        {"Mode.Analyzer.TriggerMode", c.mode},
        {"Capture.Trigger", c.trigger},
        {"Capture.Trigger.Patterns", "FRAME=0"},
        {"TriggerSequencer.Conditions", "0;1;pt2;0;1;0;0"},
    };
    for (const auto& [key, value] : settings)
      ASSERT_EQ(session_->SetVrnProp(key, value), nullptr) << key;
    cardasim_log_enable(true);
    cardasim_log_clear();
    ASSERT_EQ(text(session_->start_la()), "<null>");
    const std::vector<std::string> log = cardasim_log();
    const auto at = [&](const std::string& call) {
      return std::find(log.begin(), log.end(), call) - log.begin();
    };
    const auto run = at("VornTraceRun(1)");
    ASSERT_LT(run, long(log.size()));
    EXPECT_LT(at(c.present), run);
    EXPECT_EQ(at(c.absent), long(log.size()));
    ASSERT_EQ(session_->stop_la(), nullptr);
  }
}
