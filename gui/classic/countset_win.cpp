/*
 * Edits the settings of two measurements through one set of widgets. ReadSettings loads both into
 * measures_, ShowMeasure displays the one selected by shown_, and the handlers store edits there
 * until OK writes them out. Typed titles reach the measure only on Enter or through KeepTitles,
 * which therefore has to run before shown_ or relative_ changes and before the settings are
 * written. Cancel and closing the window end the modal run without writing measures_.
 */
#include "gui/classic/countset_win.h"

#include <strings.h>

#include <cstdio>
#include <optional>

#include "gui/classic/classic_trigseq.h"
#include "gui/classic/countdis_win.h"
#include "gui/shell/appframe.h"
#include "gui/windows/perf_settings.h"
#include "gui/windows/run_modal.h"
#include "gui/windows/trigseq_context.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kDefaultStandard = "PCI Utilization";
constexpr const char* kReadFailed =
    "The counter settings could not be read; they cannot be changed here now.";

// Name "AdvTitle" with m = 1 gives "PerfCtrSetup.Settings.Meas1.AdvTitle". A key longer than 95
// characters would be cut off by snprintf.
std::string Key(const char* name, int m) {
  char key[96];
  std::snprintf(key, sizeof key, "PerfCtrSetup.Settings.Meas%d.%s", m, name);
  return key;
}

// An empty string means the setting is unset, nullopt that the command failed; ReadSettings fills
// in a default for the first and gives up on the second.
std::optional<std::string> Read(const std::string& key) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", key);
  if (CmdError) return std::nullopt;
  return std::string(CmdAnswer ? CmdAnswer : "");
}

bool Write(const std::string& key, const std::string& value) {
  TheFrame->Send(0, "SetVrnProp(property=\"%s\",value=\"%s\")", key, value);
  return !CmdError;
}

}  // namespace

void* CountsetWinCountSet::Run() { return RunModal(new CountsetWinCountSet); }

CountsetWinCountSet::CountsetWinCountSet() : NDWin("countset", "WinCountSet", nullptr) {
  for (const char* name : {"PanelMeasure", "PanelSetting", "Panel1", "TAreaExplainValues"})
    GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &CountsetWinCountSet::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(GetNamedWgt("PButOk"), NDNfy::Pressed, &CountsetWinCountSet::OnOk);
  NDWgt* counter = GetNamedWgt("CBoxCounter");
  SetWgtNfyHandler(counter, NDNfy::Choice, [this, counter](NDWgt*, NDEvent*) {
    // This must come before shown_ changes, or the titles typed for the old measurement would be
    // stored in the newly chosen one.
    KeepTitles();
    for (int m = 0; m < 2; ++m)
      if (strcasecmp(counter->QueryText().c_str(), DefaultMeasureTitle(m).c_str()) == 0) shown_ = m;
    ShowMeasure();
  });
  SetWgtNfyHandler(GetNamedWgt("RButStandard"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectProgram(false); });
  SetWgtNfyHandler(GetNamedWgt("RButAdvanced"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectProgram(true); });
  NDWgt* standard = GetNamedWgt("CBoxStdSettings");
  SetWgtNfyHandler(standard, NDNfy::Choice, [this, standard](NDWgt*, NDEvent*) {
    measures_[size_t(shown_)].standard = standard->QueryText();
  });
  SetWgtNfyHandler(GetNamedWgt("PButSequencer"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // The sequencer works on the measurement shown: for measurement 1 the prefix is
    // "PerfCtrSetup.Settings.Meas1." and the last value is 4 * 1 + 4 = 8; for measurement 0 that
    // value is 4.
    const TrigSeqContext context{Printed("PerfCtrSetup.Settings.Meas%d.", shown_), 0, 1,
                                 uint16_t(4 * shown_ + 4)};
    TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&context);
  });
  const std::pair<const char*, bool> titles[] = {{"STEdPerfSeqTitleCtrA", true},
                                                 {"STEdPerfSeqTitleCtrB", false}};
  for (const auto& [name, first] : titles)
    SetWgtNfyHandler(GetNamedWgt(name), NDNfy::Key, [this, first = first](NDWgt* w, NDEvent* ev) {
      // Other keys are left unhandled here; text typed without Enter is picked up later by
      // KeepTitles.
      if (ev->KbUserGetKey() != NDKey::Enter) return;
      ev->MarkHandled();
      // The first field has two roles: the measurement's title in relative mode and counter A's
      // title in event mode. The second field belongs to the second counter in both.
      Measure& m = measures_[size_t(shown_)];
      (first ? (relative_ ? m.title : m.first) : m.second) = w->QueryText();
    });
  // Pointers to members let one handler serve both check boxes; the measure is looked up at each
  // press, so the flag goes to the one shown at that moment.
  const std::pair<const char*, bool Measure::*> boxes[] = {
      {"CButBytenableCount", &Measure::byteEnable}, {"CButAccu", &Measure::accumulate}};
  for (const auto& [name, flag] : boxes)
    SetWgtNfyHandler(GetNamedWgt(name), NDNfy::Pressed, [this, flag = flag](NDWgt* w, NDEvent*) {
      measures_[size_t(shown_)].*flag = static_cast<NDButton*>(w)->QueryValue();
    });
  SetWgtNfyHandler(GetNamedWgt("RButRelativeValue"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectValues(true); });
  SetWgtNfyHandler(GetNamedWgt("RButAbsoluteValue"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectValues(false); });
}

void CountsetWinCountSet::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  auto* counter = static_cast<NDCBox*>(GetNamedWgt("CBoxCounter"));
  // Its entries are the measures' default titles.
  for (int m = 0; m < 2; ++m) counter->AddElement(DefaultMeasureTitle(m), m);
  counter->SetText(DefaultMeasureTitle(0));
  if (!ReadSettings()) {
    // OK would write the layout's values over settings it never showed.
    GetNamedWgt("PButOk")->SetEnabled(false);
    ShowMessage(kReadFailed, "OK");
    TheFrame->SetCursorAll(false);
  }
  ShowMeasure();
  TheFrame->SetWinTitle(this, 0);
}

bool CountsetWinCountSet::ReadSettings() {
  const auto mode = Read("PerfCtrSetup.Settings.Mode");
  if (!mode) return false;
  // The same rule as in the counter display: whatever is not "Event" counts as relative.
  relative_ = strcasecmp(mode->c_str(), "Event") != 0;
  static_cast<NDButton*>(GetNamedWgt(relative_ ? "RButRelativeValue" : "RButAbsoluteValue"))
      ->SetValue(true);
  for (int n = 0; n < 2; ++n) {
    Measure& m = measures_[size_t(n)];
    // Reads one setting of measure n; an empty value becomes the given default, while a failed
    // read stays nullopt.
    const auto text = [&](const char* name,
                          const std::string& byDefault) -> std::optional<std::string> {
      const auto v = Read(Key(name, n));
      if (!v) return std::nullopt;
      return v->empty() ? byDefault : *v;
    };
    const auto accumulate = text("Accumulate", "");
    const auto title = text("AdvTitle", DefaultMeasureTitle(n));
    const auto first = text("Adv_1Title", DefaultCounterTitle(n, 0));
    const auto second = text("Adv_2Title", DefaultCounterTitle(n, 1));
    const auto ctrA = text("CtrAMode", "");
    const auto prog = text("ProgMode", "");
    const auto standard = text("StdSetting", kDefaultStandard);
    // All the values are checked before the first assignment, so a failed read never leaves this
    // measure half filled. Measure 0 keeps its values if measure 1 fails.
    if (!accumulate || !title || !first || !second || !ctrA || !prog || !standard) return false;
    m.accumulate = strcasecmp(accumulate->c_str(), "Enabled") == 0;
    m.title = *title;
    m.first = *first;
    m.second = *second;
    m.byteEnable = strcasecmp(ctrA->c_str(), "ByteEnable") == 0;
    m.advanced = strcasecmp(prog->c_str(), "Advanced") == 0;
    m.standard = *standard;
  }
  return true;
}

// Stores only what the current mode displays: relative mode leaves both counter titles alone,
// event mode leaves the measurement title alone.
void CountsetWinCountSet::KeepTitles() {
  Measure& m = measures_[size_t(shown_)];
  const std::string a = GetNamedWgt("STEdPerfSeqTitleCtrA")->QueryText();
  if (relative_) {
    m.title = a;
  } else {
    m.first = a;
    m.second = GetNamedWgt("STEdPerfSeqTitleCtrB")->QueryText();
  }
}

void CountsetWinCountSet::ShowMeasure() {
  const Measure& m = measures_[size_t(shown_)];
  static_cast<NDButton*>(GetNamedWgt("CButAccu"))->SetValue(m.accumulate);
  static_cast<NDButton*>(GetNamedWgt("CButBytenableCount"))->SetValue(m.byteEnable);
  GetNamedWgt("STEdPerfSeqTitleCtrA")->SetText(relative_ ? m.title : m.first);
  GetNamedWgt("STEdPerfSeqTitleCtrB")->SetText(m.second);
  GetNamedWgt("TAreaCtrA")->SetText(relative_ ? "Title" : "Ctr A");
  GetNamedWgt("STEdPerfSeqTitleCtrB")->SetVisible(!relative_);
  GetNamedWgt("TAreaCtrB")->SetVisible(!relative_);
  GetNamedWgt("CBoxStdSettings")->SetText(m.standard);
  static_cast<NDButton*>(GetNamedWgt(m.advanced ? "RButAdvanced" : "RButStandard"))->SetValue(true);
  // Called for the enabled states, which depend on both the program kind and relative_; storing
  // the same advanced flag again changes nothing.
  SelectProgram(m.advanced);
}

// Standard mode leaves only the settings list usable; advanced mode enables the titles and the
// sequencer instead. The second title also needs event mode, since relative mode hides it.
void CountsetWinCountSet::SelectProgram(bool advanced) {
  measures_[size_t(shown_)].advanced = advanced;
  GetNamedWgt("CBoxStdSettings")->SetEnabled(!advanced);
  GetNamedWgt("STEdPerfSeqTitleCtrA")->SetEnabled(advanced);
  GetNamedWgt("STEdPerfSeqTitleCtrB")->SetEnabled(advanced && !relative_);
  GetNamedWgt("PButSequencer")->SetEnabled(advanced);
}

void CountsetWinCountSet::SelectValues(bool relative) {
  if (relative == relative_) return;
  // This must run under the old relative_: when leaving relative mode, the first field still holds
  // the measurement's title, and after the switch it would overwrite counter A's title.
  KeepTitles();
  relative_ = relative;
  ShowMeasure();
}

void CountsetWinCountSet::OnOk(NDWgt*, NDEvent*) {
  // Picks up titles that were typed without pressing Enter.
  KeepTitles();
  const bool event = static_cast<NDButton*>(GetNamedWgt("RButAbsoluteValue"))->QueryValue();
  // The mode goes first; if it is refused, nothing else is written and the dialog stays open.
  if (!Write("PerfCtrSetup.Settings.Mode", event ? "Event" : "Relative")) return;
  for (int n = 0; n < 2; ++n) {
    const Measure& m = measures_[size_t(n)];
    Write(Key("Accumulate", n), m.accumulate ? "Enabled" : "Disabled");
    Write(Key("CtrAMode", n), m.byteEnable ? "ByteEnable" : "Increment");
    // A refused title also keeps the dialog open and skips the display's restart, but the settings
    // written before it stay written.
    if (!Write(Key("AdvTitle", n), m.title) || !Write(Key("Adv_1Title", n), m.first) ||
        !Write(Key("Adv_2Title", n), m.second))
      return;
    Write(Key("ProgMode", n), m.advanced ? "Advanced" : "Standard");
    Write(Key("StdSetting", n), m.standard);
  }
  // The restart follows the last write because the display reads the settings anew when it starts.
  if (auto* display = TheFrame->HandleAs<WinCountDisHandle>(WinKind::CountDis))
    display->RestartIfRunning();
  ModalReturn(nullptr);
}
