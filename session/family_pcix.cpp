// What the PCI-X family of the session layer does its own way: the main
// board assumed by default, the translators a card settings file goes
// through, the meaning of the status words, and the split transactions of
// the trace. sesslibp has its own
// (session/classic/).
#include "session/default_tables.h"
#include "session/family_trace.h"
#include "session/vornclass.h"

extern const char vorn_default_board[] = "T4475A";

const char* Vornclass::VrnProp2Cardapi(int direction) {
  using Translator = const char* (Vornclass::*)(int);
  static constexpr Translator kOrder[] = {
      &Vornclass::VrnEMEM2Cardapi,  &Vornclass::VrnEGEN2Cardapi,  &Vornclass::VrnRIGEN2Cardapi,
      &Vornclass::VrnCTGEN2Cardapi, &Vornclass::VrnCIGEN2Cardapi, &Vornclass::VrnRTGEN2Cardapi,
      &Vornclass::VrnPATT2Cardapi,  &Vornclass::VrnTRIG2Cardapi,  &Vornclass::VrnBOARD2Cardapi,
      &Vornclass::VrnCTDEC2Cardapi, &Vornclass::VrnCONF2Cardapi,
  };
  for (Translator translator : kOrder) {
    if (const char* text = (this->*translator)(direction)) return text;
  }
  return nullptr;
}

// vornx drives the exerciser through ExerciserControl: a start or stop only checks the
// session's error.
const char* Vornclass::exerciser_start(ExerciserCommand) { return nullptr; }
const char* Vornclass::exerciser_stop() { return nullptr; }

void Vornclass::split_search(uint32_t line, uint32_t* found, char** texts, int* result) {
  analyzer_->split_search(line, found, texts, result);
}

// Bit 0 while the analyzer runs, bit 1 once it has triggered.
const char* Vornclass::start_la() {
  // A waveform file in use as trace source gives way to the card.
  hw_->UseWfmFile(nullptr);
  return session_text(hw_->LaRun());
}

const char* Vornclass::la_status(int* status) {
  return session_text(hw_->TrcTriggerInfo(nullptr, nullptr, status, nullptr));
}

const char* Vornclass::vorn_status_get(uint32_t* status) {
  return session_text(hw_->GetBoardStatus(status));
}
