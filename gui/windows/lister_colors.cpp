/*
 * Loads, stores and matches the listers' colour patterns, and runs the dialog that edits them.
 * Each pattern is a pair of settings, a text and a colour number, numbered from 0 under the
 * lister's prefix. The dialog works on a ListerColors given by the caller and changes it on OK;
 * storing it with Write is left to the caller.
 */
#include "gui/windows/lister_colors.h"

#include <cstdlib>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// The items of the colour boxes: the toolkit colour identifiers, which both listers draw with.
// clang-format off
constexpr const char* kColorNames[] = {
    "Black", "White", "Red", "Green", "Blue", "Yellow", "Cyan", "Magenta",
    "Grey", "Light grey", "Dark grey", "Dark red", "Dark green", "Dark blue", "Dark yellow",
    "Dark cyan"};
// clang-format on

std::string Answer() { return !CmdError && CmdAnswer ? CmdAnswer : ""; }

// Builds the numbered widget names of the dialog: Field("CBoxColor", 2) gives "CBoxColor2".
std::string Field(const char* kind, int n) { return kind + std::to_string(n); }

}  // namespace

void ListerColors::Read(const char* prefix) {
  for (int n = 0; n < kPatterns; ++n) {
    TheFrame->Send(0, "GetVrnProp(property=\"%s.ColPatt%d\")", prefix, n);
    // Answer copies the reply into a string, so the text is kept before the next Send asks for the
    // colour.
    patterns[n] = Answer();
    TheFrame->Send(0, "GetVrnProp(property=\"%s.Col%d\")", prefix, n);
    // An empty answer, which also stands for a failed command, is read by strtoul as 0.
    colors[n] = (unsigned short)std::strtoul(Answer().c_str(), nullptr, 10);
  }
}

void ListerColors::Write(const char* prefix) const {
  for (int n = 0; n < kPatterns; ++n) {
    TheFrame->Send(0, "SetVrnProp (property=\"%s.ColPatt%d\",value=\"%s\")", prefix, n,
                   patterns[n]);
    TheFrame->Send(0, "SetVrnProp (property=\"%s.Col%d\",value=\"%u\")", prefix, n,
                   unsigned(colors[n]));
  }
}

std::optional<unsigned short> ListerColors::ColorOf(const std::string& text) const {
  // The search is case-sensitive and the lowest pattern number wins. Empty patterns are skipped
  // because an empty text is found in every string and would colour each row.
  for (int n = 0; n < kPatterns; ++n)
    if (!patterns[n].empty() && text.find(patterns[n]) != std::string::npos) return colors[n];
  return std::nullopt;
}

XlisterWinColorPicker::XlisterWinColorPicker() : NDWin("xlister", "WinColorPicker", nullptr) {
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(this); });
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

int XlisterWinColorPicker::Run(ListerColors* colors) {
  auto* w = new XlisterWinColorPicker;
  w->Init();
  for (int n = 0; n < ListerColors::kPatterns; ++n) {
    w->GetNamedWgt(Field("STEdPatt", n))->SetText(colors->patterns[n]);
    auto* box = static_cast<NDCBox*>(w->GetNamedWgt(Field("CBoxColor", n)));
    box->ClearElements();
    // The id is the position in kColorNames and is also the number that gets stored, so reordering
    // the names would change the meaning of saved settings.
    for (int id = 0; id < int(std::size(kColorNames)); ++id) box->AddElement(kColorNames[id], id);
    box->SetCurrentId(colors->colors[n]);
  }
  AppFrame::PlaceWin(w);
  void* ok = w->ModalProcess();
  // The widgets are read after the modal loop has ended but before Terminate. On Cancel the
  // caller's object stays as it was.
  if (ok)
    for (int n = 0; n < ListerColors::kPatterns; ++n) {
      colors->patterns[n] = w->GetNamedWgt(Field("STEdPatt", n))->QueryText();
      // A negative id, meaning no selection, is stored as colour 0.
      const int id = static_cast<NDCBox*>(w->GetNamedWgt(Field("CBoxColor", n)))->QueryCurrentId();
      colors->colors[n] = (unsigned short)(id < 0 ? 0 : id);
    }
  w->Terminate();
  return ok ? 1 : 0;
}
