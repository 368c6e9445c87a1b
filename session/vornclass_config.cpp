// Configuration space, target decoders and power-up settings of the session.
#include "session/vornclass.h"

namespace {

const char kIllegalDecoderTask[] = "Illegal task in TDecoderControl";

}  // namespace

const char* Vornclass::ConfigRegControl(ConfigRegTaskType task, uint32_t offset, uint32_t value,
                                        uint32_t* result) {
  uint32_t* pointer = nullptr;
  switch (static_cast<int>(task)) {
    case 0:   // register set
    case 1:   // masked register set
    case 4:   // mask set
    case 10:  // board setting set
      pointer = &value;
      break;
    case 2:  // register get
    case 3:  // register read
    case 5:  // mask get
    case 8:  // configuration check
    case 9:  // board setting get
      pointer = result;
      break;
    case 6:  // configuration program
    case 7:  // configuration read
      offset = 0;
      break;
    default:
      // Unknown tasks above the table leave everything as it was.
      if (static_cast<int>(task) > 10) return error_text();
      break;
  }
  return session_text(hw_->ConfigControl(static_cast<vx_confprogtype>(task), offset, pointer));
}

const char* Vornclass::TDecoderControl(TDecodeTaskType task, vx_dectype decoder,
                                       vx_decproptype prop, const char* text, const char** answer) {
  decoder_text_[0] = '\0';
  if (answer) *answer = decoder_text_;
  const int t = static_cast<int>(task);
  if (t > 11) {
    error_ = kIllegalDecoderTask;
    return error_text();
  }
  return session_text(
      hw_->TDecoderControl(static_cast<vx_decprogtype>(task), decoder, prop, text, decoder_text_));
}

const char* Vornclass::power_up_properties(vx_poweruptype task, uint32_t value) {
  if (const char* pending = start_exe(static_cast<ExerciserCommand>(2))) return pending;
  return session_text(hw_->PowerUpControl(task, value));
}
