// The display over the analyzer of a simulated PCI-X card: what the viewer
// of a real capture sees.
#include <cstdio>
#include <memory>

#include "gui/widgets/tests/wave_fixture.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/cardsim.h"
#include "trace/logic_analyzer.h"

namespace {

// Fixture that fills the trace memory of a simulated card and puts a real LogicAnalyzer over it,
// which the test hands to the display as its data source. The expected values come from that same
// analyzer, so the test compares the picture with the source and not with constants.
class SimTrace : public WaveTest {
 protected:
  void SetUp() override {
    cardsim_reset();
    host_.set("TestcardConfig.TestCard.MainBoard", "T4475A");
    card_.set("PCIBus.BusSpeed", "133");
    hw_ = std::make_unique<Hwclass>(&host_, nullptr, &card_);
    ASSERT_FALSE(hw_->OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
    ASSERT_EQ(cardsim_trace_set(hw_->handle(), 4096, 2047, true, 3), VX_OK);
    la_ = std::make_unique<LogicAnalyzer>(nullptr, nullptr, hw_.get(), &host_, &card_);
    ASSERT_EQ(la_->vorn_result(nullptr, nullptr, 0), nullptr);
  }
  // The base's part comes first. Then the analyzer goes before the Hwclass whose raw pointer it
  // was given, and the simulation is reset last, once its users are gone.
  void TearDown() override {
    WaveTest::TearDown();
    la_.reset();
    hw_.reset();
    cardsim_reset();
  }
  // Asks the analyzer directly, past the display and its renderers, and returns 0 if no signal is
  // called AD32.
  uint32_t ad32_at(int32_t s) {
    for (int i = 0; i < la_->get_num_sig(); ++i) {
      const dig_sig_t& sig = la_->get_sig_info()[i];
      if (std::string(sig.sig_name) != "AD32") continue;
      uint32_t word = 0, *value = &word;
      int32_t n = 1;
      la_->get_data(sig.sig_index, s, n, &value);
      return word;
    }
    return 0;
  }

  Prop host_, card_;
  std::unique_ptr<Hwclass> hw_;
  std::unique_ptr<LogicAnalyzer> la_;
};

TEST_F(SimTrace, ShowsTheCapturedBusCycles) {
  visible_setting = "FRAME;IRDY;TRDY;DEVSEL;STOP;AD32;CBE3_0;REQ64;ACK64";
  open(0, la_.get());
  // Counting samples from 1 relative to the trigger gives 1 - 2048 = -2047 for the first and 4096
  // - 2048 = 2048 for the last, which is the range text below.
  EXPECT_EQ(wave->get_trigger(), 2048);
  EXPECT_EQ(wave->sample_count(), 4096);
  EXPECT_EQ(text("TAreaRange"), "Range -2047 to 2048 sa");
  wave->_zoom(0);
  wave->_zoom(0);
  wave->_zoom(0);  // 5 samples a division
  wave->set_marker(1, 2052);
  wave->set_marker(2, 2066);
  wave->show_marker_range();
  paint();
  char value[16];
  std::snprintf(value, sizeof value, "%08X\\h", ad32_at(2052));
  EXPECT_EQ(text_boxes(value).size(), 1u) << value;
  for (const char* name : {"FRAME", "IRDY", "AD32", "CBE3_0"})
    EXPECT_EQ(text_boxes(name).size(), 1u) << name;
  EXPECT_TRUE(text_boxes("ACK64").empty()) << "below the view";
  EXPECT_FALSE(row_lines().empty());
  const std::string png = std::string(GUIWIDGETS_PNG_DIR) + "/wave_pcix_trace.png";
  ASSERT_TRUE(h.SavePng(win, png));
  std::printf("waveform picture: %s\n", png.c_str());
  // The whole trace at the coarsest scale.
  for (int i = 0; i < waveform_display::kTableSize; ++i) wave->_zoom(0);
  // As many steps as the table has entries reach its coarse end from any starting scale; steps
  // beyond the end change nothing.
  EXPECT_EQ(wave->samples_per_div(), 200);
  ASSERT_TRUE(h.SavePng(win, std::string(GUIWIDGETS_PNG_DIR) + "/wave_pcix_trace_coarse.png"));
  // The display sends its visible list through the command channel when it is destroyed, so the
  // last command can be checked only after this.
  wave.reset();
  EXPECT_EQ(commands.back(),
            "SetIniProp(property=\"WaveLister.VisibleSignals\",value=\"FRAME;IRDY;TRDY;DEVSEL;"
            "STOP;AD32;CBE3_0;REQ64;ACK64\")");
}

}  // namespace
