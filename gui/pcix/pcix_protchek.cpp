/*
 * Carries out the protocol checker's operations as text commands sent through the frame. A command
 * leaves its result in the shared CmdError and CmdAnswer, so LastAnswer has to pack it up before
 * the next command goes out. ReadStatus combines two flags per rule with the rule's mask, hands
 * the summary to the window and then has the masks read back.
 */
#include "gui/pcix/pcix_protchek.h"

#include <cstdlib>

#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/appframe.h"
#include "gui/shell/card_session.h"
#include "session/vornclass.h"

namespace {

// The adapter card whose DIP switches set the masks.
constexpr uint32_t kDipSwitchAdapter = 2;
constexpr int kFirstErrorTask = 3, kAccumulatedTask = 4;

// An error drops the answer text, and a null answer becomes an empty string, so callers can parse
// the result without a null check.
ObsAnswer LastAnswer() {
  if (CmdError) return {"", CmdError};
  return {CmdAnswer ? CmdAnswer : "", ""};
}

}  // namespace

// The lock is set only when the adapter id could be read; a missing session goes the same way as a
// failed read.
void PcixObsCard::Init(ProtchekWinProtChek& win) {
  Vornclass* session = TheFrame->Session();
  uint32_t id = 0;
  const char* error = session ? session->StatusRead(VX_STAT_PIGGYBACKID, &id) : kNoInterpreter;
  if (CheckSessionError(error)) win.SetDipLock(id == kDipSwitchAdapter);
}

ObsAnswer PcixObsCard::Prepare() {
  TheFrame->SendCommand("read_obs()");
  return LastAnswer();
}

ObsAnswer PcixObsCard::ReadMask(uint32_t rule) {
  TheFrame->Send(0, "get_obs_mask(obsrule=%d)", int(rule));
  return LastAnswer();
}

ObsAnswer PcixObsCard::WriteMask(uint32_t rule, unsigned long disabled) {
  TheFrame->Send(0, "set_obs_mask(obsrule=%lu,val=%lu)", static_cast<unsigned long>(rule),
                 disabled);
  return LastAnswer();
}

ObsAnswer PcixObsCard::Program() {
  TheFrame->SendCommand("prog_obs()");
  return LastAnswer();
}

// Goes through the main window when it is found, so that its offline check applies; otherwise the
// base class does the clearing.
int PcixObsCard::ClearErrors() {
  auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
  return main ? main->ClearProtocolErrors() : ObsCard::ClearErrors();
}

void PcixObsCard::ReadStatus(ProtchekWinProtChek& win) {
  ObsSummary s;
  auto& rules = win.Rules();
  if (win.Invalid()) {
    win.Handle().NextDemoCount();
  } else {
    TheFrame->SendCommand("read_obs()");
    // The result is not needed here: the loop below still asks for each rule after a failure.
    win.Failed(LastAnswer());
    // A failed query counts as a flag that is not set, as does an empty answer, which parses to 0.
    const auto flag = [&](int task, const ObsRule& rule) {
      TheFrame->Send(0, "get_obs_status(task=%d,bitpos=%d)", task, int(rule.number));
      const ObsAnswer a = LastAnswer();
      return !win.Failed(a) && std::strtoul(a.answer.c_str(), nullptr, 10) != 0;
    };
    for (size_t i = 0; i < rules.size(); ++i) {
      const bool enabled = MaskEnabled(rules[i].mask);
      const bool first = flag(kFirstErrorTask, rules[i]);
      rules[i].status = PcixStatus(flag(kAccumulatedTask, rules[i]), enabled);
      if (rules[i].status == "ERROR") ++s.errors;
      // Keeps the lowest index: with first-error flags on the enabled rules 2 and 5, first stays
      // 2. A masked rule is passed over.
      if (s.first < 0 && enabled && first) s.first = int(i);
    }
  }
  win.ShowStatus(s);
  // Without card data the list keeps the user's masks, which the settings already hold.
  if (!win.Invalid()) win.UploadMasks();
}
