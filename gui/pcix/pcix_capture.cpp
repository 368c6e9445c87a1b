/*
 * Moves the analyzer's trigger and storage settings between the window's widgets and the card.
 * Tables pair each setting with its widget, and the read and write methods loop over the same
 * tables, so an entry added there travels both ways. The pattern texts take another path, through
 * the card session's pattern calls. The constructor fills the combo boxes, since reading later
 * selects their entries by id. Writing does the trigger first and goes on to the storage only if
 * that succeeded.
 */
#include "gui/pcix/pcix_capture.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// These index kPatterns, kCardTerms and PatternText alike, so the tables must keep this order.
enum { kBus, kObs, kStorage };
// clang-format off
constexpr CaptureWinCapture::Pattern kPatterns[] = {
    {kBusSignals,      "Trigger", "STEdBus0",    "PButEditBus0"},
    {kObserverSignals, "Trigger", "STEdObs",     "PButEditObs"},
    {kStorageSignals,  "Storage", "STEdPattern", "PButEdit"},
};
// The card's pattern term for each index above: the observer trigger uses VX_PATT_OBS3, the
// storage pattern VX_PATT_OBS0.
constexpr vx_patttype kCardTerms[] = {VX_PATT_BUS0, VX_PATT_OBS3, VX_PATT_OBS0};

// The toggles of the trigger page, in the order they are read and written.
constexpr std::pair<const char*, const char*> kTermToggles[] = {
    {"Capture.Trigger.AnyErrorOccured.Enabled", "CButAnyErrorOcc"},
    {"Capture.Trigger.BusPattern.Enabled",      "CButPattBus0"},
    {"Capture.Trigger.NotBusPattern.Enabled",   "CButNotPattBus"},
    {"Capture.Trigger.BusCmd.Enabled",          "CButBusCmd"},
    {"Capture.Trigger.BusAddr.Enabled",         "CButBusAddr"},
    {"Capture.Trigger.InitiatorID.Enabled",     "CButInitiatorID"},
    {"Capture.Trigger.ObsPattern.Enabled",      "CButPattObs"},
    {"Capture.Trigger.NotObsPattern.Enabled",   "CButNotPattObs"},
};

// Each term's check box and the widgets it shows while selected.
struct Term {
  const char* box;
  // Each widget is listed under one term only. Were it listed under two, the later term in kTerms
  // would decide whether it shows.
  std::vector<const char*> dependents;
};
const Term kTerms[] = {
    {"CButAnyErrorOcc", {"CBoxErrANDORBus"}},
    {"CButPattBus0",    {"CButNotPattBus", "STEdBus0", "PButEditBus0", "CBoxBus0ANDOREvent"}},
    {"CButBusCmd",      {"CBoxBusCmd", "CBoxBusCmdANDORBusAddr"}},
    {"CButBusAddr",     {"STEdBusAdressLo", "STEdBusAdressHI", "CBoxBusAddrANDORMasterID"}},
    {"CButInitiatorID", {"STEdInitiatorID", "CBoxMasterIDANDORTermination"}},
    {"CButPattObs",     {"CButNotPattObs", "STEdObs", "PButEditObs"}},
};

// A combo box whose selected entry is kept on the card as the entry's id, written as a decimal
// number.
struct Choice {
  const char* key;
  const char* box;
  // The id selected when the card gives no value: 0 is OR in the join boxes, 19 is "Any command"
  // in the bus command box.
  int byDefault;
};
// The combo boxes in the order they are read and written.
constexpr Choice kChoices[] = {
    {"Capture.Trigger.ErrANDORBus.ID",               "CBoxErrANDORBus",              0},
    {"Capture.Trigger.Bus0ANDOREvent.ID",            "CBoxBus0ANDOREvent",           0},
    {"Capture.Trigger.BusCmdANDORBusAddr.ID",        "CBoxBusCmdANDORBusAddr",       0},
    {"Capture.Trigger.BusAddrANDORMasterID.ID",      "CBoxBusAddrANDORMasterID",     0},
    {"Capture.Trigger.MasterIDANDORTermination.ID",  "CBoxMasterIDANDORTermination", 0},
    {"Capture.Trigger.BusCmd.ID",                    "CBoxBusCmd",                   19},
};
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"Capture.Trigger.BusAddrLo",   "STEdBusAdressLo"},
    {"Capture.Trigger.BusAddrHI",   "STEdBusAdressHI"},
    {"Capture.Trigger.InitiatorID", "STEdInitiatorID"},
};

// The analyzer start reads a join id of 1 as AND and any other as OR.
constexpr std::pair<const char*, int> kJoins[] = {{"OR", 0}, {"AND", 1}};
// PCI-X bus command codes, and the groups the analyzer start knows.
constexpr std::pair<const char*, int> kBusCommands[] = {
    {"0: Interrupt Acknowledge", 0},  {"1: Special Cycle", 1},
    {"2: I/O Read", 2},               {"3: I/O Write", 3},
    {"4: Reserved", 4},               {"5: Reserved", 5},
    {"6: Memory Read DWORD", 6},      {"7: Memory Write", 7},
    {"8: Alias to Memory Read Block", 8}, {"9: Alias to Memory Write Block", 9},
    {"10: Configuration Read", 10},   {"11: Configuration Write", 11},
    {"12: Split Completion", 12},     {"13: Dual Address Cycle", 13},
    {"14: Memory Read Block", 14},    {"15: Memory Write Block", 15},
    {"Memory (6, 7, 14, 15)", 16},    {"I/O (2, 3)", 17},
    {"Configuration (10, 11)", 18},   {"Any command", 19},
};
// clang-format on

const CaptureWinCapture::Form kCaptureForm{kPcixSignalModel, kPatterns, false, kHelpAboutMenu};

// The example rests on De Morgan's rule: with IRDY=0 and TRDY=1 the inner AND is false, so the
// negated term is true, just as the OR is.
constexpr const char* kNegationHelpBus =
    "If checked, the pattern term is negated.\nThis allows OR-ing of signals, e.g.:\n(IRDY=0 || "
    "TRDY=0) = !(IRDY=1 && TRDY=1)";
constexpr const char* kNegationHelpObs =
    "If checked, the pattern term is negated.\nThis allows OR-ing of signals, e.g.:\n(ri_act=1 || "
    "ct_act=1) = !(ri_act=0 && ct_act=0)";

}  // namespace

PcixCapture::PcixCapture() : CaptureWinCapture(kCaptureForm) {
  // A press on one term's box runs ShowTerms over all the terms, so the handler need not know
  // which box it was.
  for (const Term& t : kTerms)
    SetWgtNfyHandler(GetNamedWgt(t.box), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { ShowTerms(); });
  for (const char* name : {"CButNotPattBus", "CButNotPattObs", "CButNotPattSQ"})
    SetWgtNfyHandler(GetNamedWgt(name), NDNfy::Pressed,
                     [this](NDWgt* w, NDEvent*) { ShowNegation(w); });
  // Clears the box first, so that it ends up with the table's entries alone. Each entry carries
  // its id, because the settings store ids and not list positions.
  auto fill = [this](const char* box, auto& entries) {
    auto* b = static_cast<NDCBox*>(GetNamedWgt(box));
    b->ClearElements();
    for (const auto& [text, id] : entries) b->AddElement(text, id);
  };
  for (const Choice& c : kChoices) {
    // The std::string makes this compare characters; two plain char pointers would compare
    // addresses.
    if (c.box == std::string("CBoxBusCmd"))
      fill(c.box, kBusCommands);
    else
      fill(c.box, kJoins);
  }
}

void PcixCapture::Read() {
  ReadTrigger();
  ReadStorage();
  // Hidden, yet its value is still read and written, so the card's setting survives an unchanged
  // write.
  GetNamedWgt("CButNotPattSQ")->SetVisible(false);
}

void PcixCapture::ReadTrigger() {
  // The case of the letters does not matter, and any value other than "Pattern", an empty one
  // included, selects the immediate trigger.
  SelectTrigger(strcasecmp(ReadVrnProp("Capture.Trigger").c_str(), "Pattern") == 0);
  triggerPoint_.Read();
  for (const auto& [key, box] : kTermToggles) ReadToggle(Button(box), key, false);
  ShowNegation(GetNamedWgt("CButNotPattBus"));
  ShowNegation(GetNamedWgt("CButNotPattObs"));
  // A failed read keeps that text empty and skips the other.
  for (int i : {kBus, kObs})
    if (!CheckSessionError(TheCardSession().pattern_get(kCardTerms[i], &PatternText(i)))) break;
  // Has to follow the toggle reads above, because it takes the visibility from the boxes' states.
  ShowTerms();
  for (const Choice& c : kChoices) {
    // An empty value takes the default. Otherwise "1" selects AND in a join box, and text that is
    // no number counts as 0, because atoi gives 0 for it.
    const std::string v = ReadVrnProp(c.key);
    static_cast<NDCBox*>(GetNamedWgt(c.box))
        ->SetCurrentId(v.empty() ? c.byDefault : std::atoi(v.c_str()));
  }
  for (const auto& [key, field] : kTexts) {
    const std::string v = ReadVrnProp(key);
    GetNamedWgt(field)->SetText(v.empty() ? "0" : v);
  }
}

void PcixCapture::ReadStorage() {
  SelectStorage(strcasecmp(ReadVrnProp("Capture.Storage").c_str(), "Selected") == 0);
  ReadToggle(Button("CButSupIdle"), "Capture.Storage.SuppressIdle.Enabled", false);
  ReadToggle(Button("CButSupWait"), "Capture.Storage.SuppressWait.Enabled", false);
  ReadToggle(Button("CButNotPattSQ"), "Capture.Storage.NotPattSQ.Enabled", false);
  ShowNegation(GetNamedWgt("CButNotPattSQ"));
  // The storage pattern is read from its property, while the trigger patterns come from
  // pattern_get. WriteStorage therefore has to store it in both places.
  PatternText(kStorage) = ReadVrnProp("Capture.Storage.Patterns");
  TheFrame->CheckCmdError();
}

// Only the term and negation boxes are switched here; the texts, combo boxes and edit buttons that
// depend on them keep their state.
void PcixCapture::EnableTrigger(bool pattern) {
  for (const auto& [key, box] : kTermToggles) GetNamedWgt(box)->SetEnabled(pattern);
}

// Changes visibility alone: a hidden widget keeps its value, and WriteTrigger still sends it.
void PcixCapture::ShowTerms() {
  for (const Term& t : kTerms) {
    const bool on = Button(t.box)->QueryValue();
    for (const char* d : t.dependents) GetNamedWgt(d)->SetVisible(on);
  }
}

// The button's own text shows its state, "!" for a negated pattern and nothing otherwise, so this
// must run after each change of the value.
void PcixCapture::ShowNegation(NDWgt* box) {
  box->SetText(static_cast<NDButton*>(box)->QueryValue() ? "!" : "");
}

bool PcixCapture::Write() { return WriteTrigger() && WriteStorage(); }

// The patterns go first because the card may refuse them: a refusal returns before any trigger
// property is written. The bus pattern is already set, however, when the observer pattern is the
// one refused.
bool PcixCapture::WriteTrigger() {
  for (int i : {kBus, kObs})
    if (!CheckSessionError(TheCardSession().pattern_set(kCardTerms[i], PatternText(i))))
      return false;
  WriteVrnProp("Capture.Trigger", Button("RButPattern")->QueryValue() ? "Pattern" : "Immediate");
  triggerPoint_.Write();
  for (const auto& [key, box] : kTermToggles) WriteVrnPropBool(key, Button(box)->QueryValue());
  // Stores the entry's id, not its text: "6: Memory Read DWORD" is written as "6".
  for (const Choice& c : kChoices)
    WriteVrnProp(c.key, std::to_string(static_cast<NDCBox*>(GetNamedWgt(c.box))->QueryCurrentId()));
  for (const auto& [key, field] : kTexts) WriteVrnProp(key, GetNamedWgt(field)->QueryText());
  return true;
}

bool PcixCapture::WriteStorage() {
  WriteVrnProp("Capture.Storage", Button("RButSelected")->QueryValue() ? "Selected" : "All");
  WriteVrnPropBool("Capture.Storage.SuppressWait.Enabled", Button("CButSupWait")->QueryValue());
  WriteVrnPropBool("Capture.Storage.SuppressIdle.Enabled", Button("CButSupIdle")->QueryValue());
  WriteVrnPropBool("Capture.Storage.NotPattSQ.Enabled", Button("CButNotPattSQ")->QueryValue());
  const std::string& storage = PatternText(kStorage);
  if (!CheckSessionError(TheCardSession().pattern_set(kCardTerms[kStorage], storage))) return false;
  // Reached only once the card has accepted the pattern, so a refused text never gets into the
  // property that ReadStorage loads. The toggles above are already written by then.
  WriteVrnProp("Capture.Storage.Patterns", storage);
  return TheFrame->CheckCmdError() != 0;
}

void PcixCapture::Opened() {
  GetNamedWgt("CButNotPattBus")->SetHelpStr(kNegationHelpBus);
  GetNamedWgt("CButNotPattObs")->SetHelpStr(kNegationHelpObs);
  GetNamedWgt("CButNotPattSQ")->SetHelpStr(kNegationHelpObs);
}
