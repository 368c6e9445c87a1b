// The classic target decoder window: the configuration, base address and expansion ROM
// decoders of the card, transfers through the card's decoder tasks, each checked against the
// card after it.
#pragma once

#include "gui/classic/classic_tdecode_source.h"
#include "gui/windows/tdecode_win.h"

class ClassicTDecode : public TdecodeWinTDecode {
 public:
  static constexpr StandardMenu kMenu{.close = 104, .about = 123, .mode = 111};
  ClassicTDecode();

  classic::ClassicTDecodeSource& Table() {
    return static_cast<classic::ClassicTDecodeSource&>(Source());
  }
  void Upload() override;
  void Download() override;
  void DownloadPowerUp() override;

 private:
  // A transfer and the compare after it: 5 after an error, else noMatchState or 2.
  void TransferAndCheck(const char* command, State noMatchState);
};
