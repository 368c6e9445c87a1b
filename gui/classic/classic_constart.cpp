/*
 * Moves the conditional start settings of the master between the card properties and the window's
 * widgets. Read fills the buttons, the cycle field and the held pattern text; Write checks the
 * cycle count and then stores all of them. SelectStart keeps the pattern widgets in step with the
 * chosen start kind, whether the choice comes from Read, a button or an edit of the pattern. The
 * card's first meta value decides between a 16-bit and a 32-bit delay counter.
 */
#include "gui/classic/classic_constart.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "gui/classic/clock_cycles.h"
#include "gui/shell/appframe.h"
#include "gui/windows/card_props.h"
#include "gui/windows/pattsignal_source.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr ConstartWinConStart::Term kTerms[] = {
    {"Master Conditional Start", "STEdPattern", "PButEditPatt"}};
const ConstartWinConStart::Form kConStartForm{kClassicSignalModel, 2, kTerms, true,
                                              ClassicConStart::kMenu};

constexpr unsigned long kConStartMax16 = 65535;
constexpr const char* kRefusal32 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 4294967295 (32 Bit).";
constexpr const char* kRefusal16 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 65535.";
// Ends open on purpose: Opened appends the upper limit that fits the card.
constexpr const char* kDelayHelp =
    "After the pattern has been seen on the bus,\na counter, preloaded with the given value, is "
    "started.\nThe master is started after the counter has expired.\nValid values are from 0 to ";
// clang-format off
constexpr std::pair<const char*, const char*> kConStartHelp[] = {
    {"RButImmediate", "If checked, the master is started immediately.\nThis is identical to a TRUE pattern term."},
    {"RButPattern",   "If checked, you can delay the start of the master by waiting\nfor the given pattern and/or a constant delay in clock-cycles."},
    {"STEdPattern",   ""},
    {"PanelWait",     ""},
    {"RButNo",        "If checked, the master is immediately started\nafter the pattern has been seen on the bus"},
    {"PButEditPatt",  "Edits the given pattern"},
};
// clang-format on

}  // namespace

ClassicConStart::ClassicConStart() : ConstartWinConStart(kConStartForm) {
  SetWgtNfyHandler(GetNamedWgt("RButImmediate"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStart(false); });
  SetWgtNfyHandler(GetNamedWgt("RButPattern"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStart(true); });
  SetWgtNfyHandler(GetNamedWgt("STEdCycles"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    // Enter checks the count at once; other keys return before being marked as handled.
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    CheckCycles();
  });
}

// Any stored text but "Pattern", an empty one included, selects the immediate start, and likewise
// any delay but "Clock" selects no delay. An empty cycle count is shown as 0.
void ClassicConStart::Read() {
  SelectStart(strcasecmp(ReadVrnProp("ConditionalStart").c_str(), "Pattern") == 0);
  const bool clock = strcasecmp(ReadVrnProp("ConditionalStart.Delay").c_str(), "Clock") == 0;
  static_cast<NDButton*>(GetNamedWgt(clock ? "RButClockDelay" : "RButNo"))->SetValue(true);
  const std::string cycles = ReadVrnProp("ConditionalStart.Delay.ClockCycles");
  GetNamedWgt("STEdCycles")->SetText(cycles.empty() ? "0" : cycles);
  pattern_ = ReadVrnProp("ConditionalStart.Patterns");
}

// The delay panel and the pattern widgets can be used only with the pattern start, so button and
// enabled state are set together here.
void ClassicConStart::SelectStart(bool pattern) {
  static_cast<NDButton*>(GetNamedWgt(pattern ? "RButPattern" : "RButImmediate"))->SetValue(true);
  for (const char* name : {"PanelWait", "STEdPattern", "PButEditPatt"})
    GetNamedWgt(name)->SetEnabled(pattern);
}

// On a 16-bit card the parsed number is put back into the field, so Write later reads the same
// number that was checked: 65535 passes, 65536 is refused. A 32-bit count is left as typed.
bool ClassicConStart::CheckCycles() {
  auto* field = static_cast<NDSTEd*>(GetNamedWgt("STEdCycles"));
  const std::string text = field->QueryText();
  const bool wide = TheFrame->hw.meta[0] != 0;
  if (wide && Cycles32Valid(text)) return true;
  if (!wide) {
    bool digits = false;
    const std::optional<unsigned long> n = LeadingNumber(text, &digits);
    if (digits && n && *n <= kConStartMax16) {
      field->SetText(std::to_string(*n));
      return true;
    }
  }
  // The refused text is selected whole, so the next key typed replaces it.
  field->SetFocus();
  field->SetSelection(0, int(text.size()));
  ShowMessage(wide ? kRefusal32 : kRefusal16, "OK");
  AppFrame::SetCursorAll(false);
  return false;
}

bool ClassicConStart::Write() {
  // The check comes before the first property is written, so a refused count leaves the stored
  // settings as they were.
  if (!CheckCycles()) return false;
  auto checked = [this](const char* name) {
    return static_cast<NDButton*>(GetNamedWgt(name))->QueryValue();
  };
  WriteVrnProp("ConditionalStart", checked("RButPattern") ? "Pattern" : "Immediate");
  // The largest count allowed, 4294967295, just fits the 32-bit type.
  const uint32_t cycles =
      uint32_t(std::strtoul(GetNamedWgt("STEdCycles")->QueryText().c_str(), nullptr, 10));
  WriteVrnProp("ConditionalStart.Delay.ClockCycles", std::to_string(cycles));
  WriteVrnProp("ConditionalStart.Delay", checked("RButClockDelay") ? "Clock" : "No");
  WriteVrnProp("ConditionalStart.Patterns", pattern_);
  return true;
}

void ClassicConStart::Opened() {
  // The clock delay button is missing from the table because its help depends on the same meta
  // value that CheckCycles tests.
  for (const auto& [name, text] : kConStartHelp) GetNamedWgt(name)->SetHelpStr(text);
  GetNamedWgt("RButClockDelay")
      ->SetHelpStr(std::string(kDelayHelp) +
                   (TheFrame->hw.meta[0] ? "4294967295 (32 Bit)" : "65535 (16 Bit)"));
}
