// The card-library calls the session sources make themselves, answered for
// the classic cards: value names of parameter descriptors. Classic
// descriptors carry none, so no name is found and a value has no text.
// None of the answers leaves the library.
#include "platform/cardapix/cardapix.h"

vx_errtype VornXParamString2Value(const vx_param_stringlisttype*, const char*, uint32_t*) {
  return VX_ERR_NAME_NOT_FOUND;
}

vx_errtype VornXParamValue2String(const vx_param_stringlisttype*, uint32_t, char* buf,
                                  uint32_t size) {
  if (buf && size) *buf = '\0';
  return VX_ERR_NAME_NOT_FOUND;
}

vx_errtype VornXParamValueListGet(const vx_param_infotype*, uint32_t, uint32_t, const char*,
                                  char* text) {
  if (text) *text = '\0';
  return VX_OK;
}
