/*
 * Fills signal records for the viewer, starting from zeros so that unset fields read 0.
 */
#include "trace/dig_data_access.h"

#include <cstring>

dig_sig_t dig_signal(const char* name, int width, int index) {
  dig_sig_t s = {};
  // Copies at most 11 characters; the zeroed last byte keeps the name terminated.
  std::strncpy(s.sig_name, name, sizeof s.sig_name - 1);
  s.sig_type = width != 1 ? 1 : 0;
  s.sig_index = static_cast<int16_t>(index);
  s.sig_bits = static_cast<int16_t>(width);
  s.sig_flag = index != 0 ? 1 : 0;
  return s;
}

void dig_data_access::describe_gap_channel() {
  gsig = dig_sig_t{};
  gsig.sig_type = 1;
  gsig.sig_index = -1;
  gsig.sig_bits = 64;
  gsig.sig_flag = 1;
}
