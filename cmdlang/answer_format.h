// Texts that card commands make of binary answers: the date line of a
// firmware part. The trace listing and the hex dump are members of the
// interpreter (StringInt::datalist, StringInt::intelhexdump), since they use
// its card handle and message text.
#pragma once

#include <cstdint>

// Label of firmware part kind, the calendar text of the time value at date
// in local time and an empty line. A missing date or one with no calendar
// text shows "invalid date". Valid until the next call.
const char* firmware_date_label(const uint32_t* date, int kind);
