// Configuration space, target decoders and power-up settings of the session.
#include "session/vornclass.h"

// Hands configuration space, decoder and power-up requests to the hardware layer and turns its
// result into the session's error text. The work here is choosing what the layer gets: which
// pointer, which offset and which text buffer.
const char* Vornclass::ConfigRegControl(ConfigRegTaskType task, uint32_t offset, uint32_t value,
                                        uint32_t* result) {
  uint32_t* pointer = nullptr;
  switch (static_cast<int>(task)) {
    case CONF_REGSET:
    case CONF_REGSETRW:
    case CONF_MASKSET:
    case CONF_SETRESPECTBIOS:
      // Set tasks pass the address of the by-value argument, which lives only until this call
      // returns; result is not touched.
      pointer = &value;
      break;
    case CONF_REGGET:
    case CONF_REGREAD:
    case CONF_MASKGET:
    case CONF_CHECKMATCH:
    case CONF_GETRESPECTBIOS:
      pointer = result;
      break;
    case CONF_PROG:
    case CONF_READ:
      // These two tasks ignore the caller's offset, and the pointer stays null.
      offset = 0;
      break;
    default:
      // Unknown tasks above the table leave everything as it was.
      if (task > CONF_SETRESPECTBIOS) return error_text();
      break;
  }
  return session_text(hw_->ConfigControl(task, offset, pointer));
}

const char* Vornclass::TDecoderControl(TDecodeTaskType task, vx_dectype decoder,
                                       vx_decproptype prop, const char* text, const char** answer) {
  decoder_text_[0] = '\0';
  // The answer points into the session's own buffer, emptied just before, so a refused task reads
  // as an empty text. The next call overwrites it.
  if (answer) *answer = decoder_text_;
  if (task > DEC_SPLITGET) {
    error_ = kIllegalDecoderTask;
    return error_text();
  }
  return session_text(hw_->TDecoderControl(task, decoder, prop, text, decoder_text_));
}

const char* Vornclass::power_up_properties(vx_poweruptype task, uint32_t value) {
  // The exerciser reinitialisation must succeed first; otherwise its text is returned and no
  // power-up setting changes.
  if (const char* pending = start_exe(REINIT)) return pending;
  return session_text(hw_->PowerUpControl(task, value));
}
