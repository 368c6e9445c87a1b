/*
 * Moves the analyzer's trigger and storage settings between card properties and widgets. Read
 * fills the widgets and lays out the page for the current trigger mode, and Write sends them back
 * after CheckCycles has accepted the clock cycles field; since that check may also rewrite the
 * field, it has to run before the value is taken. Capability bits and the trigger mode decide
 * which panels stay visible, and hw.meta[0] selects between the 32-bit and the 16-bit range for
 * checking and for the help text.
 */
#include "gui/classic/classic_capture.h"

#include <strings.h>

#include <cstdlib>

#include "gui/classic/card_menus.h"
#include "gui/classic/clock_cycles.h"
#include "gui/shell/appframe.h"
#include "gui/windows/pattsignal_source.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// These index kPatternKeys and are passed to PatternText, so their order has to agree with both
// the keys and the numbers in kPatterns.
enum { kTrigger, kStorage };
// clang-format off
constexpr CaptureWinCapture::Pattern kPatterns[] = {
    {0, "Trigger", "PanelPattern.STEdPattern",  "PanelPattern.PButEdit"},
    {1, "Storage", "PanelSelected.STEdPattern", "PanelSelected.PButEdit"},
};
constexpr const char* kPatternKeys[] = {"Capture.Trigger.Patterns", "Capture.Storage.Patterns"};
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"PanelTriggerpoint", "Sets the triggerpoint with respect\nto the current size of the tracememory.\nDefault is 50%."},
    {"STEdCaptureMode",   "You can change the Capture Mode in Setup->Mode window on the analyzer page."},
    {"RButImmediate",     "If checked, the tracememory triggers immediately."},
    {"RButPattern",       "If checked, you can specify a trigger condition, which is used to determine the trigger timepoint."},
    {"RButOccurOnce",     "Trigger occurs immediately after the given pattern has been seen on the bus."},
    {"RButNotOccur",      "Triggers on the absence of the given pattern term for the specified amount of clock cycles."},
    {"PanelPattern.PButEdit",  "Edits the given pattern"},
    {"PanelSelected.PButEdit", "Edits the given pattern"},
    {"RButAll",           "If checked, the storage qualification is disabled,\ni.e. every buscycle is stored in tracememory"},
    {"RButSelected",      "If checked, you can restrict the storage of buscycles."},
    {"CButSupIdle",       "If checked, Idle cycles will not be stored."},
    {"CButSupWait",       "If checked, Wait cycles will not be stored."},
};
// clang-format on
const CaptureWinCapture::Form kCaptureForm{kClassicSignalModel, kPatterns, true, kCaptureMenu};

constexpr const char* kCyclesHelp32 = "You can enter any valid 32 Bit integer in decimal.";
constexpr const char* kCyclesHelp16 =
    "You can enter any valid 16 Bit integer in decimal.\nAfter pressing RETURN or OK the entered "
    "value\nis rounded up to the next multiple of 256 (minus one).";
constexpr const char* kCyclesRefusal32 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 4294967295 (32 Bit).";
constexpr const char* kCyclesRefusal16 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 65535 (16 Bit).";
constexpr unsigned long kMax16 = 65535;
constexpr unsigned long kStep16 = 256;
constexpr int kCapabilityPerformance = 2;
constexpr int kPerformanceTop = 10;
enum TriggerMode : unsigned { kOther = 0, kStandard = 1, kPerformance = 2, kAdvanced = 3 };

bool Is(const std::string& value, const char* text) { return strcasecmp(value.c_str(), text) == 0; }

}  // namespace

ClassicCapture::ClassicCapture() : CaptureWinCapture(kCaptureForm) {
  // Enter checks the count, and rounds it on a 16-bit card, while the window stays open; other
  // keys are left unhandled here.
  SetWgtNfyHandler(GetNamedWgt("STEdCycles"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    CheckCycles();
  });
}

void ClassicCapture::Read() {
  ReadTrigger();
  ReadStorage();
  ReadToggle(Button("CButInterruptStat"), "Capture.Storage.Performance.Interrupts.Enabled", true);
}

// Unknown words fall to the simpler choice: anything but Pattern selects the immediate trigger,
// anything but Heartbeat the single occurrence. Letter case does not matter.
void ClassicCapture::ReadTrigger() {
  SelectTrigger(Is(ReadVrnProp("Capture.Trigger"), "Pattern"));
  Button(Is(ReadVrnProp("Capture.Trigger.Pattern.Occurence"), "Heartbeat") ? "RButNotOccur"
                                                                           : "RButOccurOnce")
      ->SetValue(true);
  const std::string cycles = ReadVrnProp("Capture.Trigger.Pattern.Occurence.Cycles");
  GetNamedWgt("STEdCycles")->SetText(cycles.empty() ? "0" : cycles);
  triggerPoint_.Read();
  NDWgt* point = GetNamedWgt("PanelTriggerpoint");
  // Without trigger modes the trigger point is hidden and the mode is not queried here.
  // Performance mode hides it too and disables notebook page 1; a mode outside the three leaves
  // the panel as it stands.
  if (!TheFrame->hw.Capability(kCapabilityTriggerModes)) {
    point->SetVisible(false);
  } else {
    switch (TheFrame->QueryTriggerMode()) {
      case kStandard:
      case kAdvanced:
        point->SetVisible(true);
        break;
      case kPerformance:
        point->SetVisible(false);
        static_cast<NDNBook*>(GetNamedWgt("NBookCapture"))->EnablePage(1, false);
        break;
      default:
        break;
    }
  }
  PatternText(kTrigger) = ReadVrnProp(kPatternKeys[kTrigger]);
}

void ClassicCapture::ReadStorage() {
  SelectStorage(Is(ReadVrnProp("Capture.Storage"), "Selected"));
  ReadToggle(Button("CButSupIdle"), "Capture.Storage.SuppressIdle.Enabled", false);
  ReadToggle(Button("CButSupWait"), "Capture.Storage.SuppressWait.Enabled", false);
  SetCaptureMode();
  PatternText(kStorage) = ReadVrnProp(kPatternKeys[kStorage]);
}

// The unit switches decide before the trigger mode does: just one of analyzer and performance
// being on settles the layout, and the mode is queried when both are on. With both off nothing
// changes, and a card lacking the performance capability gets the standard layout whatever the
// switches say.
void ClassicCapture::SetCaptureMode() {
  NDWgt* performance = GetNamedWgt("PanelPerformance");
  NDWgt* mode = GetNamedWgt("STEdCaptureMode");
  auto standard = [&] {
    performance->SetVisible(false);
    mode->SetText("Standard");
  };
  auto performanceLayout = [&] {
    for (const char* name : {"RButAll", "RButSelected", "PanelSelected",
                             "PanelSelected.STEdPattern", "PanelSelected.PButEdit"})
      GetNamedWgt(name)->SetVisible(false);
    // Moves the panel up into the room left by the storage widgets hidden above; the rest of the
    // queried box is kept.
    NDBox box = performance->QueryBox();
    box.y = kPerformanceTop;
    performance->SetBox(box);
    mode->SetText("Performance");
  };
  if (!TheFrame->hw.Capability(kCapabilityPerformance)) return standard();
  const bool analyzer = TheFrame->IsAnalyzerEnabled() != 0;
  const bool perf = TheFrame->IsPerformanceEnabled() != 0;
  if (analyzer && !perf) return standard();
  if (!analyzer && perf) return performanceLayout();
  if (!analyzer) return;
  switch (TheFrame->QueryTriggerMode()) {
    case kStandard:
      return standard();
    case kPerformance:
      return performanceLayout();
    case kAdvanced:
      performance->SetVisible(false);
      return;
    default:
      return;
  }
}

// A 32-bit count is checked and left as typed, with a refused text focused and selected for
// retyping. An accepted 16-bit count is also rewritten, so callers must read the field after this
// call.
bool ClassicCapture::CheckCycles() {
  auto* field = static_cast<NDSTEd*>(GetNamedWgt("STEdCycles"));
  const std::string text = field->QueryText();
  if (TheFrame->hw.meta[0]) {
    if (Cycles32Valid(text)) return true;
    field->SetFocus();
    field->SetSelection(0, int(text.size()));
    ShowMessage(kCyclesRefusal32, "OK");
    AppFrame::SetCursorAll(false);
    return false;
  }
  const std::optional<unsigned long> n = LeadingNumber(text);
  if (!n || *n > kMax16) {
    ShowMessage(kCyclesRefusal16, "OK");
    AppFrame::SetCursorAll(false);
    return false;
  }
  // Rounds up to the next multiple of 256 less one: 0 and 255 give 255, 256 gives 511, and 65535
  // gives 65791 / 256 = 256, hence 65535 again. Rounded values map to themselves, so checking on
  // Enter and again in Write does no harm.
  field->SetText(std::to_string((*n + kStep16) / kStep16 * kStep16 - 1));
  return true;
}

// The check comes before the first property, so a refused count leaves the card's settings as they
// were.
bool ClassicCapture::Write() {
  if (!CheckCycles()) return false;
  WriteVrnProp("Capture.Trigger", Button("RButPattern")->QueryValue() ? "Pattern" : "Immediate");
  WriteVrnProp("Capture.Trigger.Pattern.Occurence",
               Button("RButNotOccur")->QueryValue() ? "Heartbeat" : "Once");
  // Taken from the field after rounding: on a 16-bit card a typed 300 has become 511 by now, and
  // 511 is stored.
  const uint32_t cycles =
      uint32_t(std::strtoul(GetNamedWgt("STEdCycles")->QueryText().c_str(), nullptr, 10));
  WriteVrnProp("Capture.Trigger.Pattern.Occurence.Cycles", std::to_string(cycles));
  triggerPoint_.Write();
  WriteVrnProp(kPatternKeys[kTrigger], PatternText(kTrigger));
  WriteVrnProp("Capture.Storage", Button("RButSelected")->QueryValue() ? "Selected" : "All");
  WriteVrnPropBool("Capture.Storage.SuppressWait.Enabled", Button("CButSupWait")->QueryValue());
  WriteVrnPropBool("Capture.Storage.SuppressIdle.Enabled", Button("CButSupIdle")->QueryValue());
  WriteVrnProp(kPatternKeys[kStorage], PatternText(kStorage));
  WriteVrnPropBool("Capture.Storage.Performance.Interrupts.Enabled",
                   Button("CButInterruptStat")->QueryValue());
  return true;
}

void ClassicCapture::Opened() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
  // Uses the same test as CheckCycles, so that the help names the range that will be enforced.
  GetNamedWgt("STEdCycles")->SetHelpStr(TheFrame->hw.meta[0] ? kCyclesHelp32 : kCyclesHelp16);
  GetNamedWgt("PanelPairs")->SetEnabled(false);
  GetNamedWgt("PanelPairs")->SetVisible(false);
  // This box is switched on, then locked and hidden; Write does not store it.
  Button("CButWaitStat")->SetValue(true);
  GetNamedWgt("CButWaitStat")->SetEnabled(false);
  GetNamedWgt("CButWaitStat")->SetVisible(false);
}

void ClassicCapture::OtherMenu(int id) { ShowCaptureMenuMode(id); }

void ClassicCapture::EnableTrigger(bool pattern) {
  GetNamedWgt("PanelPattern")->SetEnabled(pattern);
}
