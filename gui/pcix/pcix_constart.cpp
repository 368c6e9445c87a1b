#include "gui/pcix/pcix_constart.h"

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"

namespace {

// clang-format off
constexpr ConstartWinConStart::Term kConStartTerms[] = {
    {"Cond0", "STEdPattern",  "PButEditPatt"},
    {"Cond1", "STEdPattern1", "PButEditPatt1"},
};
// clang-format on
constexpr vx_patttype kConStartCardTerms[] = {VX_PATT_COND0, VX_PATT_COND1};

const ConstartWinConStart::Form kConStartForm{kPcixSignalModel, kCondStartSignals, kConStartTerms,
                                              false, kHelpAboutMenu};

// The terms' texts for the whole run: an edit accepted in the editor stays here until the next
// reading, also after Cancel.
std::string patterns[2];

}  // namespace

PcixConStart::PcixConStart() : ConstartWinConStart(kConStartForm) {}

std::string& PcixConStart::Pattern(int term) { return patterns[term]; }

void PcixConStart::Read() {
  for (int i = 0; i < 2; ++i) {
    std::string text;
    if (!CheckSessionError(TheCardSession().pattern_get(kConStartCardTerms[i], &text))) return;
    patterns[i] = text;
  }
}

bool PcixConStart::Write() {
  for (int i = 0; i < 2; ++i)
    if (!CheckSessionError(TheCardSession().pattern_set(kConStartCardTerms[i], patterns[i])))
      return false;
  return true;
}
