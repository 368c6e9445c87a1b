/*
 * Presents the exerciser's parts as buttons that open other windows, and matches those buttons to
 * the card's current settings. A table drives both the press handlers and the help texts. Update
 * reads the settings afresh and sets what is enabled, visible and written on the PCI bus button;
 * it runs at initialisation and again whenever the window's handle is refreshed.
 */
#include "gui/classic/exercise_win.h"

#include <strings.h>

#include "gui/shell/appframe.h"
#include "gui/shell/pcibus_win.h"
#include "gui/widgets/arrow.h"
#include "gui/windows/card_props.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kBoxKey = "ExerciserOverview.Box";

// A button that pops up the window of one kind. PButCondStart and PButPCIBus are not in the table,
// so their handlers and help texts are set separately.
struct Part {
  const char* button;
  WinKind opens;
  const char* help;
};
// clang-format off
constexpr Part kParts[] = {
    {"PButAddressMap",         WinKind::TDecode,          "Target Decode"},
    {"PButConfigSpace",        WinKind::CfgSpace,         "Config Space"},
    {"PButMasterTransactions", WinKind::MasterXactEditor, "Master Transactions"},
    {"PButMasterBehaviour",    WinKind::MasterAttrEditor, "Master Attributes"},
    {"PButDataMemory",         WinKind::DataEdit,         "Data Memory"},
    {"PButTargetBehaviour",    WinKind::TargetAttrEditor, "Target Attributes"},
    {"PButInterruptGenerator", WinKind::IntGen,           "Interrupt Generation"},
    {"PButHotSwapDebug",       WinKind::CPci,             "HotSwap Debug"},
};
// clang-format on
// Enabled exactly while the target is.
constexpr const char* kTargetParts[] = {"PButConfigSpace", "PButAddressMap", "PButTargetBehaviour",
                                        "PButDataMemory"};
constexpr const char* kHotSwap[] = {"PButHotSwapDebug", "ArrowHSConfig"};

// Compares the whole answer without regard to case: "true" matches "TRUE", an empty answer does
// not.
bool Is(const std::string& answer, const char* word) {
  return strcasecmp(answer.c_str(), word) == 0;
}

}  // namespace

ExerciseWinExercise* ExerciseWinExercise::Open() {
  // Registered before the constructor runs, so that the arrow class is known when the layout's
  // widgets are created.
  RegisterArrowClass();
  auto* w = new ExerciseWinExercise;
  w->Show();
  return w;
}

void WinExerciseHandle::Refresh() {
  // Without an open window the cast gives null and nothing happens; the next one opened reads the
  // settings in OnInit.
  if (auto* w = dynamic_cast<ExerciseWinExercise*>(Window())) w->Update();
}

ExerciseWinExercise::ExerciseWinExercise() : NDWin("exercise", "WinExercise", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &ExerciseWinExercise::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &ExerciseWinExercise::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &ExerciseWinExercise::OnMenu);
  for (const Part& p : kParts)
    SetWgtNfyHandler(GetNamedWgt(p.button), NDNfy::Pressed, [kind = p.opens](NDWgt*, NDEvent*) {
      // The handle is looked up at the press, not when the window is built, and a kind without a
      // handle is ignored.
      if (WinHandle* h = TheFrame->Handle(kind)) h->PopUp();
    });
  SetWgtNfyHandler(GetNamedWgt("PButCondStart"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { TheFrame->PopUp(WinKind::ConStart); });
  SetWgtNfyHandler(GetNamedWgt("PButPCIBus"), NDNfy::Pressed,
                   [](NDWgt*, NDEvent*) { PcibusWinPciBus::Open(); });
}

void ExerciseWinExercise::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  Update();
  for (const Part& p : kParts) GetNamedWgt(p.button)->SetHelpStr(p.help);
  GetNamedWgt("PButCondStart")->SetHelpStr("Master Conditional Start");
  GetNamedWgt("PButPCIBus")->SetHelpStr("PCI Bus");
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  TheFrame->SetWinTitle(this, 0);
}

void ExerciseWinExercise::OnTerminate(NDWgt* w, NDEvent* ev) {
  // The box is saved before the default handling of the termination.
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

void ExerciseWinExercise::OnMenu(NDWgt*, NDEvent*) {
  ChooseStandardMenu(*this, kMenu, QueryMBar()->ChosenGetId());
}

void ExerciseWinExercise::Update() {
  // Any answer but "TRUE" disables the target's buttons.
  const bool target = Is(ReadVrnProp("Mode.Target.Enabled"), "TRUE");
  for (const char* name : kTargetParts) GetNamedWgt(name)->SetEnabled(target);
  GetNamedWgt("PButInterruptGenerator")
      ->SetEnabled(Is(ReadVrnProp("Mode.Others.InterruptGenerator"), "Simple"));
  // This one flag shows or hides the hot-swap widgets and also decides whether the third bus text
  // is requested and displayed.
  const bool compact = TheFrame->hw.meta[3] != 0;
  for (const char* name : kHotSwap) GetNamedWgt(name)->SetVisible(compact);
  std::string speed, width, geo;
  // A null third pointer leaves that text out of the request. With answers S, W and G the button
  // reads "PCI S, W, G", otherwise "PCI S, W".
  TheFrame->GetPciBusInfo(&speed, &width, compact ? &geo : nullptr, 1);
  GetNamedWgt("PButPCIBus")->SetText("PCI " + speed + ", " + width + (compact ? ", " + geo : ""));
}
