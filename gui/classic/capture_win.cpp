/*
 * Edits the analyzer's trigger and storage settings in a modal dialog. OnInit reads the card
 * properties into the widgets and into patterns_, the handlers then change these, and OnOk checks
 * the cycle count and writes the settings back; Cancel and closing the window return without that
 * step. Patterns exist twice: patterns_ holds the text that is read and written, while the fields
 * show the display form made by the pattern editor. The card's capabilities, the enabled units and
 * the trigger mode decide which parts are visible.
 */
#include "gui/classic/capture_win.h"

#include <strings.h>

#include <cstdlib>

#include "gui/classic/card_menus.h"
#include "gui/classic/clock_cycles.h"
#include "gui/shell/appframe.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace classic {

namespace {

struct PatternSlot {
  const char* key;
  long kind;
  const char* title;
  const char* panel;
};
// These index both kPatterns and patterns_, so the three must keep one order.
enum { kTrigger, kStorage };
// clang-format off
constexpr PatternSlot kPatterns[] = {
    {"Capture.Trigger.Patterns", 0, "Trigger", "PanelPattern"},
    {"Capture.Storage.Patterns", 1, "Storage", "PanelSelected"},
};
// The keys are widget names for GetNamedWgt; both PButEdit entries need their panel in front,
// since the name occurs in two panels.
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
constexpr const char* kCyclesHelp32 = "You can enter any valid 32 Bit integer in decimal.";
constexpr const char* kCyclesHelp16 =
    "You can enter any valid 16 Bit integer in decimal.\nAfter pressing RETURN or OK the entered "
    "value\nis rounded up to the next multiple of 256 (minus one).";
constexpr const char* kCyclesRefusal32 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 4294967295 (32 Bit).";
constexpr const char* kCyclesRefusal16 =
    "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 65535 (16 Bit).";
// The 16-bit count is kept at a multiple of 256 minus one; 65535 is itself such a value, so
// rounding can't pass the limit.
constexpr unsigned long kMax16 = 65535;
constexpr unsigned long kStep16 = 256;
constexpr int kCapabilityTriggerModes = 8;
constexpr int kCapabilityPerformance = 2;
constexpr int kPerformanceTop = 10;
enum TriggerMode : unsigned { kOther = 0, kStandard = 1, kPerformance = 2, kAdvanced = 3 };

bool Is(const std::string& value, const char* text) { return strcasecmp(value.c_str(), text) == 0; }

}  // namespace

void* CaptureWinCapture::Run() { return RunModal(new CaptureWinCapture); }

NDWin* WinCaptureHandle::Open() {
  // The dialog has run to its end when Run returns, so there is no window to hand back.
  CaptureWinCapture::Run();
  return nullptr;
}

CaptureWinCapture::CaptureWinCapture()
    : NDWin("capture", "WinCapture", nullptr),
      triggerPoint_(this, static_cast<NDRangeWgt*>(GetNamedWgt("SlidrTriggerpoint")),
                    static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &CaptureWinCapture::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice,
                   [this](NDWgt*, NDEvent*) { CaptureMenu(this, QueryMBar()->ChosenGetId()); });
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("RButImmediate"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectTrigger(false); });
  SetWgtNfyHandler(GetNamedWgt("RButPattern"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectTrigger(true); });
  SetWgtNfyHandler(GetNamedWgt("RButAll"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStorage(false); });
  SetWgtNfyHandler(GetNamedWgt("RButSelected"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectStorage(true); });
  // i is captured by value, because the handlers run after the loop variable is gone.
  for (int i = 0; i < 2; ++i)
    SetWgtNfyHandler(GetNamedWgt(std::string(kPatterns[i].panel) + ".PButEdit"), NDNfy::Pressed,
                     [this, i](NDWgt*, NDEvent*) { Edit(i); });
  // Enter in the field only checks the count and, on a 16-bit card, rounds it; the dialog stays
  // open and no property is written.
  SetWgtNfyHandler(GetNamedWgt("STEdCycles"), NDNfy::Key, [this](NDWgt*, NDEvent* ev) {
    if (ev->KbUserGetKey() != NDKey::Enter) return;
    ev->MarkHandled();
    CheckCycles();
  });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &CaptureWinCapture::OnOk);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

NDButton* CaptureWinCapture::Button(const char* name) const {
  return static_cast<NDButton*>(GetNamedWgt(name));
}

void CaptureWinCapture::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  // Both reads must come before the loop below, which converts the patterns_ they fill.
  ReadTrigger();
  ReadStorage();
  ReadToggle(Button("CButInterruptStat"), "Capture.Storage.Performance.Interrupts.Enabled", true);
  // The window keeps the texts as read; only their display texts come from the editor.
  for (int i = 0; i < 2; ++i)
    GetNamedWgt(std::string(kPatterns[i].panel) + ".STEdPattern")
        ->SetText(PatteditWinPattEdit::Convert(kClassicSignalModel, kPatterns[i].kind, patterns_[i])
                      .display);
  SetHelp();
  GetNamedWgt("PanelPairs")->SetEnabled(false);
  GetNamedWgt("PanelPairs")->SetVisible(false);
  Button("CButWaitStat")->SetValue(true);
  GetNamedWgt("CButWaitStat")->SetEnabled(false);
  GetNamedWgt("CButWaitStat")->SetVisible(false);
  TheFrame->SetWinTitle(this, 0);
}

void CaptureWinCapture::ReadTrigger() {
  // The comparison ignores case, and any other answer, also an empty one, means Immediate;
  // likewise any answer but Heartbeat means once.
  SelectTrigger(Is(ReadVrnProp("Capture.Trigger"), "Pattern"));
  Button(Is(ReadVrnProp("Capture.Trigger.Pattern.Occurence"), "Heartbeat") ? "RButNotOccur"
                                                                           : "RButOccurOnce")
      ->SetValue(true);
  const std::string cycles = ReadVrnProp("Capture.Trigger.Pattern.Occurence.Cycles");
  GetNamedWgt("STEdCycles")->SetText(cycles.empty() ? "0" : cycles);
  triggerPoint_.Read();
  NDWgt* point = GetNamedWgt("PanelTriggerpoint");
  // Without this capability the trigger point is hidden and the mode isn't asked. In performance
  // mode it is hidden too and notebook page 1 is disabled; a mode outside the three cases leaves
  // the layout as it was.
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
  patterns_[kTrigger] = ReadVrnProp(kPatterns[kTrigger].key);
}

void CaptureWinCapture::ReadStorage() {
  SelectStorage(Is(ReadVrnProp("Capture.Storage"), "Selected"));
  ReadToggle(Button("CButSupIdle"), "Capture.Storage.SuppressIdle.Enabled", false);
  ReadToggle(Button("CButSupWait"), "Capture.Storage.SuppressWait.Enabled", false);
  SetCaptureMode();
  patterns_[kStorage] = ReadVrnProp(kPatterns[kStorage].key);
}

// Picks the storage layout. Without the performance capability, or with just the analyzer enabled,
// it is the standard one; with just performance enabled, the performance one. With neither enabled
// nothing is changed, and only when both are does the trigger mode decide. Advanced mode hides the
// performance panel but leaves the mode text and the storage widgets alone.
void CaptureWinCapture::SetCaptureMode() {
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
  // Here neither unit is enabled, because the two mixed cases have returned above.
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

// Serves the first read as well as the buttons, so the enabling of the pattern panel goes with the
// choice in both cases.
void CaptureWinCapture::SelectTrigger(bool pattern) {
  Button(pattern ? "RButPattern" : "RButImmediate")->SetValue(true);
  GetNamedWgt("PanelPattern")->SetEnabled(pattern);
}

void CaptureWinCapture::SelectStorage(bool selected) {
  Button(selected ? "RButSelected" : "RButAll")->SetValue(true);
  GetNamedWgt("PanelSelected")->SetEnabled(selected);
}

bool CaptureWinCapture::CheckCycles() {
  auto* field = static_cast<NDSTEd*>(GetNamedWgt("STEdCycles"));
  const std::string text = field->QueryText();
  // A nonzero meta[0] selects the 32-bit range: the text is checked but not changed. On refusal
  // the whole text is selected, ready to be typed over.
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
  // Rounds up to the next multiple of 256 minus one: 0 gives 255, 256 gives 511, and 255 and 65535
  // stay. A rounded value rounds to itself, so Enter followed by OK changes nothing more.
  field->SetText(std::to_string((*n + kStep16) / kStep16 * kStep16 - 1));
  return true;
}

void CaptureWinCapture::Edit(int which) {
  const PatternSlot& p = kPatterns[which];
  // The editor fills these locals, so a false return leaves both the stored pattern and the shown
  // text as they were. After a true one the two are replaced together, because OnOk writes
  // patterns_ and not the field.
  std::string pattern, display;
  if (!PatteditWinPattEdit::Run(kClassicSignalModel, p.kind, patterns_[which], &pattern, &display,
                                p.title, true))
    return;
  GetNamedWgt(std::string(p.panel) + ".STEdPattern")->SetText(display);
  patterns_[which] = pattern;
}

void CaptureWinCapture::OnOk(NDWgt*, NDEvent*) {
  // Comes before the first write, so a refused count leaves the properties untouched and the
  // dialog open.
  if (!CheckCycles()) return;
  WriteVrnProp("Capture.Trigger", Button("RButPattern")->QueryValue() ? "Pattern" : "Immediate");
  WriteVrnProp("Capture.Trigger.Pattern.Occurence",
               Button("RButNotOccur")->QueryValue() ? "Heartbeat" : "Once");
  // The field is read only now, after CheckCycles may have replaced its text with the rounded
  // value.
  const uint32_t cycles =
      uint32_t(std::strtoul(GetNamedWgt("STEdCycles")->QueryText().c_str(), nullptr, 10));
  WriteVrnProp("Capture.Trigger.Pattern.Occurence.Cycles", std::to_string(cycles));
  triggerPoint_.Write();
  // Both patterns are written whatever the buttons say, so a pattern outlives a switch to
  // Immediate or All.
  WriteVrnProp(kPatterns[kTrigger].key, patterns_[kTrigger]);
  WriteVrnProp("Capture.Storage", Button("RButSelected")->QueryValue() ? "Selected" : "All");
  WriteVrnPropBool("Capture.Storage.SuppressWait.Enabled", Button("CButSupWait")->QueryValue());
  WriteVrnPropBool("Capture.Storage.SuppressIdle.Enabled", Button("CButSupIdle")->QueryValue());
  WriteVrnProp(kPatterns[kStorage].key, patterns_[kStorage]);
  WriteVrnPropBool("Capture.Storage.Performance.Interrupts.Enabled",
                   Button("CButInterruptStat")->QueryValue());
  ModalReturn(nullptr);
}

void CaptureWinCapture::SetHelp() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
  // The text must match the range that CheckCycles applies, so both ask meta[0].
  GetNamedWgt("STEdCycles")->SetHelpStr(TheFrame->hw.meta[0] ? kCyclesHelp32 : kCyclesHelp16);
}

}  // namespace classic
