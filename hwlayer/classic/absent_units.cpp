// The operation groups of the card connection whose units the classic card
// library does not offer: the exerciser and its memories, the configuration
// space, the target decoders and the firmware update.
// Each opens the card as the PCI-X groups do, so that an unreachable card
// is reported as such, and then answers that the unit is missing.
#include "hwlayer/classic/classic_binding.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

ErrorClass Hwclass::HwUpdate(vx_porttype, uint32_t, const char*, int, int* count,
                             const char** text) {
  if (count) *count = 0;
  if (text) *text = nullptr;
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  return text_error(kNotOfferedText);
}

ErrorClass Hwclass::ExerciserControl(vx_exeprogtype, cardapiPropType, uint32_t, uint32_t,
                                     uint32_t* out) {
  if (out) *out = 0;
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  return text_error(kNotOfferedText);
}

ErrorClass Hwclass::ConfigControl(vx_confprogtype, uint32_t, uint32_t*) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  return text_error(kNotOfferedText);
}

ErrorClass Hwclass::TDecoderControl(vx_decprogtype, vx_dectype, vx_decproptype, const char*,
                                    char* text_out) {
  if (text_out) *text_out = '\0';
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  return text_error(kNotOfferedText);
}
