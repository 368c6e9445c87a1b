/*
 * Runs the exerciser's settings notebook. A read takes each value from the card through its table
 * row's decode into the widgets, and a write goes back through encode, page by page both ways. In
 * between, the widgets hold the unsaved state, and the handlers bound in the constructor keep
 * dependent ones in step: buttons open or close their fields, and using a field can select its
 * button. A flag mutes the decoder boxes' handler while a read fills them. The handle at the end
 * opens the window on a page or has it read the card again.
 */
#include "gui/pcix/egen_win.h"

#include <iterator>

#include "gui/pcix/egen_props.h"
#include "gui/pcix/exe_menu.h"
#include "gui/pcix/exe_session.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "ExeSettings.Box";
// Bit 3 of the card's reset code, mask 8: when it is set, ShowEccGroup greys the ECC group out.
constexpr uint32_t kResetCodeNoEcc = 1u << 3;
// The position becomes the entry's id in the decoder boxes and so the number written to the card:
// Config space is 8. A longer or shorter list also changes what kLastDecoder in the codecs must
// be.
constexpr const char* kDecoders[] = {"BAR0", "BAR1",          "BAR2",       "BAR3",        "BAR4",
                                     "BAR5", "Expansion ROM", "RT decoder", "Config space"};
constexpr const char* kLocationParts[] = {"Err", "Intr", "Trig"};
constexpr char kDelayLines[] = {'A', 'B', 'C', 'D'};
constexpr const char* kParityWarning =
    "Warning:\nThe injection of wrong parity (32/64) errors does not work in these cases:\n1. On "
    "all Read commands\n2. On all Write commands in the first dataphase\nwith decode speed A and "
    "with zero initial waits";
constexpr const char* kParity64Warning =
    "Warning:\nThe injection of wrong parity (32/64) errors does not work in these cases:\n1. On "
    "all Read commands\n2. On all Write commands in the first dataphase\n   with decode speed A "
    "and with zero initial waits";

// One flag for both parity boxes, for the whole program run.
bool parityWarned = false;

// clang-format off
constexpr std::pair<const char*, const char*> kHelp[] = {
    {"PButOK", ""}, {"PButApply", ""}, {"PButCancel", ""},
    {"PanelIniBlk", ""}, {"PanelIniReaction", ""}, {"PanelDataGenType", ""},
    {"PanelErrLocation",  "This panel allows to specify where and\nwhen an error is generated"},
    {"RButErrLocNone",    "No error generation at all"},
    {"RButErrLocRIBlock", "Error generation during\nRequester Initiator block execution"},
    {"STEdErrLocRIBlock", "Block, where error is generated.\nRange: 0,..,255"},
    {"RButErrLocRIBeh",   "Error generation during\nRequester Initiator behavior usage"},
    {"STEdErrLocRIBeh",   "RI behavior, where error is generated.\nRange: 0,..,255"},
    {"RButErrLocCTBeh",   "Error generation during\nCompleter Target behavior usage"},
    {"STEdErrLocCTBeh",   "CT behavior, where error is generated.\nRange: 0,..,255"},
    {"RButErrLocCIBeh",   "Error generation during\nCompleter Initiator behavior usage"},
    {"STEdErrLocCIBeh",   "CI behavior, where error is generated.\nRange: 0,..,255"},
    {"RButErrLocRTBeh",   "Error generation during\nRequester Target behavior usage"},
    {"STEdErrLocRTBeh",   "RT behavior, where error is generated.\nRange: 0,..,255"},
    {"RButErrLocDecoder", "Error generation when a decoder is accessed"},
    {"CBoxErrLocDecoder", "Access to this decoder generates the error"},
    {"PanelIntrLocation",  "This panel allows to specify where and\nwhen an interrupt is generated"},
    {"RButIntrLocNone",    "No interrupt generation at all"},
    {"RButIntrLocRIBlock", "Interrupt generation during\nRequester Initiator block execution"},
    {"STEdIntrLocRIBlock", "Block, where interrupt is generated.\nRange: 0,..,255"},
    {"RButIntrLocRIBeh",   "Interrupt generation during\nRequester Initiator behavior usage"},
    {"STEdIntrLocRIBeh",   "RI behavior, where interrupt is generated.\nRange: 0,..,255"},
    {"RButIntrLocCTBeh",   "Interrupt generation during\nCompleter Target behavior usage"},
    {"STEdIntrLocCTBeh",   "CT behavior, where interrupt is generated.\nRange: 0,..,255"},
    {"RButIntrLocCIBeh",   "Interrupt generation during\nCompleter Initiator behavior usage"},
    {"STEdIntrLocCIBeh",   "CI behavior, where interrupt is generated.\nRange: 0,..,255"},
    {"RButIntrLocRTBeh",   "Interrupt generation during\nRequester Target behavior usage"},
    {"STEdIntrLocRTBeh",   "RT behavior, where interrupt is generated.\nRange: 0,..,255"},
    {"RButIntrLocDecoder", "Interrupt generation when a decoder is accessed"},
    {"CBoxIntrLocDecoder", "Access to this decoder generates the interrupt"},
    {"PanelTrigLocation",  "This panel allows to specify where and\nwhen the trigger signal is generated"},
    {"RButTrigLocNone",    "No trigger generation at all"},
    {"RButTrigLocRIBlock", "Trigger generation during\nRequester Initiator block execution"},
    {"STEdTrigLocRIBlock", "Block, where trigger is generated.\nRange: 0,..,255"},
    {"RButTrigLocRIBeh",   "Trigger generation during\nRequester Initiator behavior usage"},
    {"STEdTrigLocRIBeh",   "RI behavior, where trigger is generated.\nRange: 0,..,255"},
    {"RButTrigLocCTBeh",   "Trigger generation during\nCompleter Target behavior usage"},
    {"STEdTrigLocCTBeh",   "CT behavior, where trigger is generated.\nRange: 0,..,255"},
    {"RButTrigLocCIBeh",   "Trigger generation during\nCompleter Initiator behavior usage"},
    {"STEdTrigLocCIBeh",   "CI behavior, where trigger is generated.\nRange: 0,..,255"},
    {"RButTrigLocRTBeh",   "Trigger generation during\nRequester Target behavior usage"},
    {"STEdTrigLocRTBeh",   "RT behavior, where trigger is generated.\nRange: 0,..,255"},
    {"RButTrigLocDecoder", "Trigger, when a decoder is accessed"},
    {"CBoxTrigLocDecoder", "Access to this decoder triggers"},
    {"PanelErrType",          "Specify, which error(s) are generated"},
    {"CButErrTypeWPar",       "Generate PAR error"},
    {"CButErrTypeWPar64",     "Generate PAR64 error"},
    {"CButErrTypePERR",       "Assert signal PERR#"},
    {"CButErrTypeSERR",       "Assert signal SERR#"},
    {"PanelErrTypeECC",       "Generate an ECC (Error Correcting Code) error"},
    {"PanelErrPhase",         "The transaction phase, where the error is generated"},
    {"RButErrPhaseAddress",   "Error generation in address phase"},
    {"RButErrPhaseAttribute", "Error generation in attribute phase"},
    {"RButErrPhaseData",      "Error generation in data phase"},
    {"STEdErrPhaseData",      "In which data phase the error is generated.\nRange: 1,.,1024"},
    {"PanelIntrDelay",        "Specify which interrupts are\ngenerated and with which delay"},
    {"CButIntrDelayA", "INTA# is asserted"}, {"CButIntrDelayB", "INTB# is asserted"},
    {"CButIntrDelayC", "INTC# is asserted"}, {"CButIntrDelayD", "INTD# is asserted"},
    {"STEdIntrDelayA", "Number of clocks the interrupt is delayed.\nRange: 0,..,65535"},
    {"STEdIntrDelayB", "Number of clocks the interrupt is delayed.\nRange: 0,..,65535"},
    {"STEdIntrDelayC", "Number of clocks the interrupt is delayed.\nRange: 0,..,65535"},
    {"STEdIntrDelayD", "Number of clocks the interrupt is delayed.\nRange: 0,..,65535"},
    {"RButIniBlkInfinite",    "Infinitely repeat the execution\nof the programmed block lines"},
    {"RButIniBlkNTimes",      "Repeat the execution\nof the programmed block lines\n <n> times"},
    {"STEdIniBlkNTimes",      "Range: 1,..,2^32-1"},
    {"STEdIniCompletionMsg",  "When a split completion message is generated,\nbits 19 to 31 of this value are put\non the AD bus during the data phase\nand thus determine the message content.\nBits 0 to 11 are determined automatically\nby the remaining byte count.\nEnter a 32 bit hex value."},
    {"CButIniReactionMAbort", "Wether the execution of RI blocks\nis stopped after an Initiator Abort"},
    {"CButIniReactionTAbort", "Wether the execution of RI blocks\nis stopped after a Target Abort"},
    {"PanelArbAlgo",          "Determines how the internal arbiter decides\nwether the next transaction is a\nRequester Initiator- or a Completer Initiator transaction"},
    {"RButArbAlgoAuto",       "Pick the next available transaction,\nbut be fair if both queues are full."},
    {"RButArbAlgoConst",      "Uses a fix number of RI transactions\nand then a fix number for CI transactions.\nThis behavior is repeated automatically."},
    {"STEdArbAlgoConstRI",    "Number of RI transactions.\nRange: 1,..,254"},
    {"STEdArbAlgoIncrRI",     "Number of RI transactions.\nRange: 1,..,254"},
    {"STEdArbAlgoConstCI",    "Number of CI transactions.\nRange: 1,..,254"},
    {"STEdArbAlgoIncrCI",     "Number of CI transactions.\nRange: 1,..,254"},
    {"RButArbAlgoIncr",       "Starts like Constant, but increments\nthe number of transactions by one\nafter each cycle"},
    {"RButArbAlgoRand",       "A random number is taken for the\nnumber of transactions after each cycle"},
    {"RButDataGenTypeCounter",      "Counter generator"},
    {"STEdDataGenTypeSeed",         "Offset for counter.\nRange: 0,..,2^20-1"},
    {"RButDataGenTypeWalk1",        "Creates walking 1s."},
    {"RButDataGenTypeWalk0",        "Creates walking 0s."},
    {"RButDataGenTypeMixed",        "Creates shuffled bits"},
    {"STEdDataGenTypeMixed",        "Offset for mixed counter.\nRange: 0,..,2^20-1"},
    {"RButDataGenTypeGroundBounce", "Creates 0x00000000 and 0xffffffff\ndata pattern successively."},
};
// The arbitration algorithms' radio buttons and the fields each one enables.
struct ArbAlgo {
  const char* radio;
  // Opens the RI and CI fields of Const together. With both flags false, as for Auto and Rand, all
  // four count fields are closed.
  bool constFields;
  bool incrFields;
};
// Rows are found by name, so their order is free, unlike that of the codecs' radio lists, where
// the index is the value.
constexpr ArbAlgo kArbAlgos[] = {
    {"RButArbAlgoAuto",  false, false},
    {"RButArbAlgoConst", true,  false},
    {"RButArbAlgoIncr",  false, true},
    {"RButArbAlgoRand",  false, false},
};
// The data generators' radio buttons and the offset field each one enables.
struct DataGen {
  const char* radio;
  // No row below sets both seed and mixed: the card keeps a single offset, and EncodeSeed takes it
  // from the field of the checked generator.
  bool seed;
  bool mixed;
};
constexpr DataGen kDataGens[] = {
    {"RButDataGenTypeCounter",      true,  false},
    {"RButDataGenTypeMixed",        false, true},
    {"RButDataGenTypeWalk1",        false, false},
    {"RButDataGenTypeWalk0",        false, false},
    {"RButDataGenTypeGroundBounce", false, false},
};
// clang-format on

std::string Loc(const char* kind, const char* part, const char* location) {
  return std::string(kind) + part + "Loc" + location;
}

}  // namespace

// Init comes first so that OnInit can fill the pages from the card; then the wanted page is
// brought to the front and the window shown.
EgenWinEgen* EgenWinEgen::Open(int page) {
  auto* w = new EgenWinEgen;
  w->Init();
  static_cast<NDNBook*>(w->GetNamedWgt("NBook"))->ActivatePage(page);
  w->Show();
  return w;
}

// Lets the next parity box that is checked warn again. The flag belongs to no window, so closing
// and reopening the notebook does not reset it.
void EgenWinEgen::ForgetParityWarning() { parityWarned = false; }

// Binds the handlers before Open calls Init, so OnInit is in place when that notification arrives.
// The loops capture the letter or radio name by value, because the loop variables are gone by the
// time a click comes.
EgenWinEgen::EgenWinEgen() : NDWin("egen", "WinEgen", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &EgenWinEgen::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &EgenWinEgen::OnClose);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &EgenWinEgen::OnMenu);
  // Apply ignores the result: the window stays open either way, and a failed page has already
  // reported its error.
  SetWgtNfyHandler(GetNamedWgt("PButApply"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { WriteAll(); });
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) {
    // A page that failed keeps the window open, so its fields are not lost.
    if (WriteAll()) RequestTerminate();
  });
  // Cancel writes nothing, but what was sent earlier with Apply stays on the card.
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { RequestTerminate(); });
  for (const char* part : kLocationParts) BindLocation(part);
  for (const char* box : {"CButErrTypeWPar", "CButErrTypeWPar64"})
    SetWgtNfyHandler(GetNamedWgt(box), NDNfy::Pressed, &EgenWinEgen::ParityChecked);
  for (char line : kDelayLines)
    SetWgtNfyHandler(GetNamedWgt(std::string("CButIntrDelay") + line), NDNfy::Pressed,
                     [this, line](NDWgt*, NDEvent*) { DelayChecked(line); });
  SetWgtNfyHandler(GetNamedWgt("RButIniBlkInfinite"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectIniBlk(false); });
  SetWgtNfyHandler(GetNamedWgt("RButIniBlkNTimes"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { SelectIniBlk(true); });
  for (const ArbAlgo& a : kArbAlgos)
    SetWgtNfyHandler(GetNamedWgt(a.radio), NDNfy::Pressed,
                     [this, radio = a.radio](NDWgt*, NDEvent*) { SelectArb(radio); });
  for (const char* algo : {"Const", "Incr"})
    for (const char* side : {"RI", "CI"})
      SelectsOnFocus(std::string("STEdArbAlgo") + algo + side, std::string("RButArbAlgo") + algo);
  for (const DataGen& g : kDataGens)
    SetWgtNfyHandler(GetNamedWgt(g.radio), NDNfy::Pressed,
                     [this, radio = g.radio](NDWgt*, NDEvent*) { SelectDataGen(radio); });
  SelectsOnFocus("STEdDataGenTypeSeed", "RButDataGenTypeCounter");
}

// A click into the field (it gains the focus) or its leaving the focus selects the radio button.
void EgenWinEgen::SelectsOnFocus(const std::string& field, const std::string& radio) {
  for (int code : {NDNfy::MouseDown, NDNfy::FocusLost})
    SetWgtNfyHandler(GetNamedWgt(field), code,
                     [this, radio](NDWgt*, NDEvent*) { Check(radio, true); });
}

// A number field taking or leaving the focus, or a decoder chosen, selects its location.
void EgenWinEgen::BindLocation(const char* part) {
  for (int k = 1; k < kDecoderLocation; ++k)
    SelectsOnFocus(Loc("STEd", part, kLocations[k]), Loc("RBut", part, kLocations[k]));
  NDCBox* box = Box(Loc("CBox", part, "Decoder"));
  // The ids run from 0 to 8, which lets the codecs pass card numbers straight to SetCurrentId and
  // take them from QueryCurrentId.
  for (size_t i = 0; i < std::size(kDecoders); ++i) box->AddElement(kDecoders[i], int(i));
  SetWgtNfyHandler(box, NDNfy::Choice,
                   [this, radio = Loc("RBut", part, "Decoder")](NDWgt*, NDEvent*) {
                     // While reading, DecodeLocationNumber sets this box whatever the kind is.
                     // Without the flag, a Choice raised by that would check Decoder over the
                     // location just read, and the next write would send the wrong kind.
                     if (!reading_) Check(radio, true);
                   });
}

void EgenWinEgen::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  SetHelp();
  ReadAll();
  TheFrame->RestoreWinBox(this, kBoxKey, 1);
}

void EgenWinEgen::OnClose(NDWgt*, NDEvent*) {
  // The box has to be saved while the window still exists, so this precedes Terminate.
  TheFrame->SaveWinBox(this, kBoxKey);
  Terminate();
}

void EgenWinEgen::OnMenu(NDWgt*, NDEvent*) {
  ExerciserWindowMenu(this, QueryMBar()->ChosenGetId());
}

void EgenWinEgen::SetHelp() {
  for (const auto& [name, text] : kHelp) GetNamedWgt(name)->SetHelpStr(text);
}

// ---- reading and writing ----

void EgenWinEgen::ReadAll() {
  // Covers all pages, so the decoder boxes' Choice handler stays quiet until the last value is
  // shown. ReadPage reports an error by returning, so the flag is cleared below even then.
  reading_ = true;
  for (int page = 0; page < kPages; ++page) ReadPage(page);
  reading_ = false;
}

bool EgenWinEgen::WriteAll() {
  bool written = true;
  // WritePage has to stand left of the &&: with the operands swapped, the first failure would keep
  // the later pages from being written. If only page 1 fails, the result is false but the other
  // pages are on the card.
  for (int page = 0; page < kPages; ++page) written = WritePage(page) && written;
  return written;
}

void EgenWinEgen::ReadPage(int page) {
  for (const EgenProperty& p : EgenProperties()) {
    // Passes over rows of other pages, rows that are only written and rows whose readable test
    // says no. That test is more than a question: ShowEccGroup also shows, hides or greys its
    // group.
    if (p.page != page || !p.decode || (p.readable && !p.readable(*this))) continue;
    uint32_t value = 0;
    // An error ends this page, leaving the widgets of this row and the later ones unfilled;
    // ReadAll still goes on to the next page.
    if (!CheckSessionError(TheExerciserSession().ExerciserControl(p.get, p.property, 0, 0, &value)))
      return;
    p.decode(*this, p.widget, value);
  }
}

// Encodes and sends row by row with no undo: if the fourth row has a bad entry, the first three
// have already been handled and the rest of the page is not written.
bool EgenWinEgen::WritePage(int page) {
  for (const EgenProperty& p : EgenProperties()) {
    if (p.page != page) continue;
    uint32_t value = 0;
    std::string error;
    if (!p.encode(*this, p.widget, &value, &error)) {
      // An empty error means there is nothing to write for this row, for instance the offset while
      // a walking pattern is selected; only a message marks a bad entry.
      if (error.empty()) continue;
      ShowMessage(error, "OK");
      AppFrame::SetCursorAll(false);
      return false;
    }
    if (!CheckSessionError(
            TheExerciserSession().ExerciserControl(p.set, p.property, value, 0, nullptr)))
      return false;
  }
  return true;
}

// Sets the look of the ECC group and tells ReadPage whether to read its value: hidden when the
// hardware has no ECC, greyed when the reset code rules it out, open otherwise. Only the last case
// returns true.
bool EgenWinEgen::ShowEccGroup() {
  NDWgt* group = GetNamedWgt("PanelErrTypeECC");
  if (TheFrame->hw.meta[kMetaNoEcc]) {
    group->SetVisible(false);
    return false;
  }
  uint32_t code = 0;
  CheckSessionError(TheExerciserSession().StatusRead(VX_STAT_RESETCODE, &code));
  const bool usable = !(code & kResetCodeNoEcc);
  group->SetVisible(true);
  group->SetEnabled(usable);
  return usable;
}

// ---- widgets ----

NDButton* EgenWinEgen::Button(const std::string& name) const {
  // The cast is unchecked, so the name must belong to a button; the same goes for Field and Box
  // with their types.
  return static_cast<NDButton*>(GetNamedWgt(name));
}
NDSTEd* EgenWinEgen::Field(const std::string& name) const {
  return static_cast<NDSTEd*>(GetNamedWgt(name));
}
NDCBox* EgenWinEgen::Box(const std::string& name) const {
  return static_cast<NDCBox*>(GetNamedWgt(name));
}
bool EgenWinEgen::Checked(const std::string& name) const { return Button(name)->QueryValue(); }
void EgenWinEgen::Check(const std::string& name, bool on) { Button(name)->SetValue(on); }
void EgenWinEgen::Enable(const std::string& name, bool on) { GetNamedWgt(name)->SetEnabled(on); }
void EgenWinEgen::SetNumber(const std::string& field, uint32_t value) {
  Field(field)->SetText(std::to_string(value));
}

// Sends the Pressed notification as well as setting the button, so the handler bound to a click
// runs. DecodeArb and DecodeDataGen depend on this to enable the right fields.
void EgenWinEgen::Press(const std::string& radio) {
  Check(radio, true);
  NDEvent ev;
  Notify(GetNamedWgt(radio), NDNfy::Pressed, ev);
}

// ---- handlers ----

void EgenWinEgen::ParityChecked(NDWgt* box, NDEvent*) {
  auto* button = static_cast<NDButton*>(box);
  // Unchecking a box never warns, and the first warning silences both boxes.
  if (!button->QueryValue() || parityWarned) return;
  parityWarned = true;
  ShowMessage(button == Button("CButErrTypeWPar64") ? kParity64Warning : kParityWarning, "OK");
  AppFrame::SetCursorAll(false);
}

// Keeps the field in step with its box. Clearing the box shows 0 and locks the field; checking it
// fetches the card's current delay, so a number typed before the box was cleared does not come
// back.
void EgenWinEgen::DelayChecked(char line) {
  const std::string field = std::string("STEdIntrDelay") + line;
  if (!Checked(std::string("CButIntrDelay") + line)) {
    SetNumber(field, 0);
    Enable(field, false);
    return;
  }
  uint32_t value = 0;
  // For line C the offset is 2, giving the third delay property; this needs the four enum values
  // to be consecutive and in the order of the letters.
  const auto property = static_cast<cardapiPropType>(VX_EGEN_INT_DELAYA + (line - 'A'));
  if (!CheckSessionError(
          TheExerciserSession().ExerciserControl(EXE_GEN_GET, property, 0, 0, &value)))
    return;
  Enable(field, true);
  // A delay of 0 would mean no interrupt and contradict the checked box, so a card value of 0 is
  // offered as 1.
  SetNumber(field, value ? value : 1);
}

void EgenWinEgen::SelectIniBlk(bool times) {
  Enable("STEdIniBlkNTimes", times);
  // This 0 is what gets written: EncodeNumber reads only the field, and a count of 0 stands for
  // infinite.
  if (!times) return SetNumber("STEdIniBlkNTimes", 0);
  uint32_t value = 0;
  // A card set to infinite returns 0, which would mean infinite again, so 1 is offered instead; a
  // card value of 20 appears as 20.
  if (CheckSessionError(
          TheExerciserSession().ExerciserControl(EXE_RI_GEN_GET, VX_RIGEN_REPEATBLK, 0, 0, &value)))
    SetNumber("STEdIniBlkNTimes", value ? value : 1);
}

void EgenWinEgen::SelectArb(const char* radio) {
  for (const ArbAlgo& a : kArbAlgos)
    if (std::string(a.radio) == radio) {
      // Sets all four fields each time: for Const the two Const fields open and the two Incr
      // fields close, which also undoes the previous choice.
      for (const char* side : {"RI", "CI"}) {
        Enable(std::string("STEdArbAlgoConst") + side, a.constFields);
        Enable(std::string("STEdArbAlgoIncr") + side, a.incrFields);
      }
    }
}

void EgenWinEgen::SelectDataGen(const char* radio) {
  for (const DataGen& g : kDataGens)
    if (std::string(g.radio) == radio) {
      Check(radio, true);
      // Both offset fields are set on each call. The walking patterns and ground bounce close
      // both, and EncodeSeed then writes no offset.
      Enable("STEdDataGenTypeSeed", g.seed);
      Enable("STEdDataGenTypeMixed", g.mixed);
    }
}

// ---- handle ----

NDWin* WinEgenHandle::PopUp(int page) {
  // Stored before the base call, because Open takes no argument and reads the page from here.
  page_ = page;
  return WinHandle::PopUp();
}

NDWin* WinEgenHandle::Open() { return EgenWinEgen::Open(page_); }

void WinEgenHandle::Refresh() {
  // Without an open window the cast gives null and nothing happens. With one, ReadAll replaces
  // entries not yet applied with the card's values.
  if (auto* w = dynamic_cast<EgenWinEgen*>(Window())) w->ReadAll();
}
