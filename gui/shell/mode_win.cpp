/*
 * Runs the card mode notebook as a modal dialog. The init handler reads card properties and
 * capabilities into the widgets of the pages, and OK writes the widgets back page by page before
 * closing. Most traffic is text commands sent through TheFrame, whose replies land in the shared
 * CmdAnswer and CmdError, so a reply must be used before the next command goes out. The hot swap
 * mode takes its own route through CompactControl. The tables at the top tie button names to
 * property values and mode numbers, and both reading and writing go through them.
 */
#include "gui/shell/mode_win.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// Both limits are in K, the unit in which GetMaxTraceSize answers and in which the list shows its
// sizes.
constexpr unsigned kMinTraceSize = 2, kMaxTraceSize = 4096;
// The trace memory sizes offered, smallest first.
constexpr unsigned kTraceSizes[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr int kPerformanceTriggerBit = 8;  // capability: performance as an analyzer trigger mode
// Height taken off the capture panel when its performance button is hidden.
constexpr int kPerforPanelShrink = 20;
// Index into hw.meta; a zero entry disables the CompactPCI page and makes OK skip the hot swap
// mode.
constexpr int kCompactPciMeta = 3;
constexpr unsigned long kAskPreselected = 6, kAskRunning = 7, kSetMode = 1;

// clang-format off
// Capture buttons: the trigger mode setting and QueryTriggerMode's answer.
constexpr struct {
  const char* button;
  const char* mode;
  unsigned query;
} kCaptureModes[] = {
    {"RButSimple",   "Standard",    1},
    {"RButPerfor",   "Performance", 2},
    {"RButSequence", "Sequencer",   3},
};
// Hot swap buttons in the order OK tests them: mode number, name, description string.
constexpr struct {
  const char* button;
  unsigned long mode;
  const char* name;
  const char* help;
} kHotSwapModes[] = {
    {"RButNo",      1, "Non Hot Swap",      "StrRHelpOnNoHotSwap"},
    {"RButBasic",   2, "Basic Hot Swap",    "StrRHelpOnBasicHotSwap"},
    {"RButFull",    3, "Full Hot Swap",     "StrRHelpOnFullHotSwap"},
    {"RButHigh",    4, "High Availability", "StrRHelpOnHighAvailability"},
    {"RButStealth", 5, "Stealth Mode",      "StrRHelpOnStealth"},
};
// OnInit looks up every widget named here and uses the result unchecked, so each name has to exist
// in the layout.
constexpr struct {
  const char* widget;
  const char* help;
} kHelpTexts[] = {
    {"CButVrnCfgSpace", ""},
    {"CButRestartAttr", ""},
    {"CBoxTraceMem", "Choose a small Tracememory size in order to minimize uploading time.\n"
                     "Reducing the size has no effect on the amount of captured data on the card."},
    {"PanelCapture", "The capture mode allows you to choose between different\nlevels of setting "
                     "the trigger and storage qualifier in the capture window."},
    {"RButSimple", "Standard mode corresponds to the simple\ntrigger condition and storage "
                   "qualifier."},
    {"RButPerfor", "This mode allows performance measurements.\nThe storage qualification is "
                   "adjusted accordingly."},
    {"RButSequence", "In sequence mode you can setup the trigger\nand storage qualifier according "
                     "to your very special needs\nby programming a state machine with conditions."},
};
// clang-format on
constexpr unsigned long kHighAvailability = 4;

// Returns void so that a reader can report an error and leave in one statement, as ReadHotSwapPage
// does.
void Alert(const char* text) {
  ShowMessage(text, "OK");
  AppFrame::SetCursorAll(false);
}

}  // namespace

int ModeWinMode::Open(unsigned short page) {
  auto* w = new ModeWinMode;
  w->Init();
  AppFrame::PlaceWin(w);
  // Tries the requested page, then the analyzer, then the target page. With page 2 requested and
  // CompactPCI disabled, page 1 is tried next, then 0. If none is enabled, no page is activated
  // here. The bound check keeps an out-of-range page number from indexing past enabled_.
  for (unsigned short p :
       {page, static_cast<unsigned short>(kAnalyzer), static_cast<unsigned short>(kTarget)}) {
    if (p < std::size(w->enabled_) && w->enabled_[p]) {
      w->book_->ActivatePage(p);
      break;
    }
  }
  // OnOk hands the window itself to ModalReturn and Cancel hands null, so non-null means OK. The
  // result is reduced to a flag before Terminate, and the window is not touched afterwards.
  const int result = w->ModalProcess() != nullptr;
  w->Terminate();
  if (result) TheFrame->RefreshAll();
  return result;
}

ModeWinMode::ModeWinMode()
    : NDWin("mode", "WinMode", nullptr),
      book_(static_cast<NDNBook*>(GetNamedWgt("NBookMode"))),
      traceMem_(static_cast<NDCBox*>(GetNamedWgt("CBoxTraceMem"))),
      capture_(GetNamedWgt("PanelCapture")) {
  SetWgtNfyHandler(this, NDNfy::Init, &ModeWinMode::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    if (QueryMBar()->ChosenGetId() == kMenuAbout) TheFrame->PopUp(WinKind::About);
  });
  SetWgtNfyHandler(GetNamedWgt("PButOk"), NDNfy::Pressed, &ModeWinMode::OnOk);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  for (const auto& m : kHotSwapModes)
    SetWgtNfyHandler(GetNamedWgt(m.button), NDNfy::Pressed,
                     [this](NDWgt* b, NDEvent*) { ShowHotSwapHelp(b); });
}

const char* ModeWinMode::CompactControl(unsigned long question, unsigned long* value) {
  return TheFrame->CompactControl(question, value);
}

// The cast is unchecked: the name must belong to a button in the layout.
NDButton* ModeWinMode::Button(const char* name) const {
  return static_cast<NDButton*>(GetNamedWgt(name));
}

// The toolkit's default init handling runs first, then the pages are filled. The enabled_ flags
// set here are what Open consults when it picks the starting page, so Init has to come before that
// choice.
void ModeWinMode::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  ReadTargetPage();
  ReadAnalyzerPage();
  ReadHotSwapPage();
  for (const auto& t : kHelpTexts) GetNamedWgt(t.widget)->SetHelpStr(t.help);
  TheFrame->SetWinTitle(this, 0);
}

// Keeps enabled_ in step with the notebook, because Open decides from enabled_ and does not ask
// the book.
void ModeWinMode::EnablePage(Page page, bool on) {
  enabled_[page] = on;
  book_->EnablePage(page, on);
}

void ModeWinMode::ReadTargetPage() {
  EnablePage(kTarget, TheFrame->IsExerciserEnabled(0));
  Button("CButRestartAttr")
      ->SetValue(TheFrame->GetVrnPropBool("Mode.Target.AttrRestart.Enabled", 0));
  TheFrame->SendCommand("GetVrnProp(property=\"Mode.Target.RunDownloadsFixedBits.Enabled\")");
  // The check box shows the opposite of the property: an answer of TRUE clears it, while FALSE, an
  // error or no answer sets it. WriteTargetPage inverts it again when storing.
  const bool fixedBits = !CmdError && CmdAnswer && std::strcmp(CmdAnswer, "TRUE") == 0;
  Button("CButVrnCfgSpace")->SetValue(!fixedBits);
}

void ModeWinMode::ReadAnalyzerPage() {
  AppFrame& frame = *TheFrame;
  EnablePage(kAnalyzer, frame.IsAnalyzerEnabled() || frame.IsPerformanceEnabled());
  unsigned max = 0;
  frame.SendCommand("GetMaxTraceSize()");
  if (frame.CheckCmdError()) {
    max = static_cast<uint16_t>(std::strtoul(CmdAnswer ? CmdAnswer : "", nullptr, 10));
    // A maximum of 0 passes without a message and simply means that no size can be offered; other
    // values outside 2 to 4096 are reported and then treated as 0.
    if (max != 0 && (max < kMinTraceSize || max > kMaxTraceSize)) {
      Alert("Trace Memory Size invalid !!");
      max = 0;
    }
  }
  traceMem_->SetVisible(max != 0);
  GetNamedWgt("TAreaTraceMem")->SetVisible(max != 0);
  traceMem_->ClearElements();
  // The element id is the size itself, so the stored property can select an entry directly and OK
  // can write the id back. A maximum of 16 offers 2, 4, 8 and 16 K.
  for (unsigned size : kTraceSizes)
    if (size <= max) traceMem_->AddElement(std::to_string(size) + " K", int(size));
  frame.Send(0, "GetVrnProp(property=\"%s\")", "Mode.Analyzer.TraceMem");
  // An error or a missing answer is parsed as an empty text and gives 0, an id that no entry has.
  traceMem_->SetCurrentId(int(std::strtol(!CmdError && CmdAnswer ? CmdAnswer : "", nullptr, 10)));

  const unsigned mode = frame.QueryTriggerMode();
  const char* selected = nullptr;
  // Looks up the answer in the table; an answer of 2 selects RButPerfor. A value outside 1 to 3
  // leaves selected null and falls back to the standard button after a warning.
  for (const auto& m : kCaptureModes)
    if (m.query == mode) selected = m.button;
  if (!selected) {
    Alert("Warning:\nWrong value for property TriggerMode!\nSetting standard trigger.");
    selected = kCaptureModes[0].button;
  }
  Button(selected)->SetValue(true);

  NDButton* perfor = Button("RButPerfor");
  // Without the trigger capability or the analyzer the whole panel is hidden, yet its buttons keep
  // their values and WriteAnalyzerPage still stores the selected one. With the analyzer but no
  // performance option, only the performance button goes and the panel shrinks.
  if (!frame.hw.Capability(kPerformanceTriggerBit) || !frame.IsAnalyzerEnabled()) {
    capture_->SetVisible(false);
  } else if (!frame.IsPerformanceEnabled()) {
    perfor->SetVisible(false);
    NDBox box = capture_->QueryBox();
    box.h -= kPerforPanelShrink;
    capture_->SetBox(box);
    // A stored performance mode cannot stay selected behind a hidden button, so standard mode is
    // selected and written at once. Cancel does not take this write back.
    if (perfor->QueryValue()) {
      Button("RButSimple")->SetValue(true);
      frame.Send(0, "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"%s\")",
                 kCaptureModes[0].mode);
    }
  }
}

void ModeWinMode::ReadHotSwapPage() {
  if (!TheFrame->hw.meta[kCompactPciMeta]) {
    EnablePage(kCompactPci, false);
    return;
  }
  EnablePage(kCompactPci, true);
  unsigned long value = 0;
  if (const char* error = CompactControl(kAskPreselected, &value)) return Alert(error);
  // High Availability is the default for values the loop does not match: 5 selects RButStealth,
  // while 4 or 9 stays with RButHigh. Indexing by mode number minus one requires the table to stay
  // sorted by mode, starting at 1.
  const char* button = kHotSwapModes[kHighAvailability - 1].button;
  for (const auto& m : kHotSwapModes)
    if (m.mode == value && m.mode != kHighAvailability) button = m.button;
  Button(button)->SetValue(true);
  ShowHotSwapHelp(GetNamedWgt(button));
  // The mode the card runs now may differ from the preselected one, so it is asked separately and
  // shown as text.
  if (const char* error = CompactControl(kAskRunning, &value)) return Alert(error);
  std::string name = "Unknown";
  for (const auto& m : kHotSwapModes)
    if (m.mode == value) name = m.name;
  GetNamedWgt("TAreaChanges")->SetText("Current Hot Swap Mode: " + name);
}

// Serves both button presses and the initial selection. The button is matched to its table row by
// widget name, and that row gives the resource string for the description.
void ModeWinMode::ShowHotSwapHelp(NDWgt* button) {
  static_cast<NDButton*>(button)->SetValue(true);
  for (const auto& m : kHotSwapModes)
    if (button->Name() == m.button)
      GetNamedWgt("MTEdModeDescription")->SetText(NDRes::QueryString("mode", m.help));
}

// The target page goes first so that its properties are already stored when WriteAnalyzerPage
// resets the hardware; the hot swap mode is set after that reset. Errors in these steps do not
// keep the window open.
void ModeWinMode::OnOk(NDWgt*, NDEvent*) {
  WriteTargetPage();
  WriteAnalyzerPage();
  WriteHotSwapMode();
  ModalReturn(this);
}

void ModeWinMode::WriteTargetPage() {
  TheFrame->SetVrnPropBool("Mode.Target.AttrRestart.Enabled",
                           Button("CButRestartAttr")->QueryValue());
  TheFrame->SetVrnPropBool("Mode.Target.RunDownloadsFixedBits.Enabled",
                           !Button("CButVrnCfgSpace")->QueryValue());
}

void ModeWinMode::WriteAnalyzerPage() {
  AppFrame& frame = *TheFrame;
  const int size = traceMem_->QueryCurrentId();
  // A negative id, meaning no current entry, is stored as 0.
  frame.Send(0, "SetVrnProp(property=\"Mode.Analyzer.TraceMem\",value=\"%d\")",
             size < 0 ? 0 : size);
  for (const auto& m : kCaptureModes)
    if (Button(m.button)->QueryValue()) {
      frame.Send(0, "SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"%s\")", m.mode);
      break;
    }
  // The reset follows the property writes, and the hardware information is read again only after
  // it, so that the frame's data describes the state after the reset.
  frame.SendCommand("reset_new_hw()", 1);
  frame.CheckCmdError();
  AppFrame::SetCursorAll(false);
  frame.ReadHwInfo();
  frame.StopAnalyzer(0);
}

void ModeWinMode::WriteHotSwapMode() {
  if (!TheFrame->hw.meta[kCompactPciMeta]) return;
  for (const auto& m : kHotSwapModes) {
    if (!Button(m.button)->QueryValue()) continue;
    // CompactControl takes a pointer to a modifiable value, so the constant table entry is copied
    // first.
    unsigned long mode = m.mode;
    if (const char* error = CompactControl(kSetMode, &mode)) Alert(error);
    return;
  }
}
