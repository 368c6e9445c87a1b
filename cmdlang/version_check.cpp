#include "cmdlang/version_check.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cmdlang/family.h"
#include "hwlayer/version.h"
#include "session/version.h"

namespace {

constexpr vx_vertype kOwnRecord = {3, 0, 0, 6};
char message[256];

uint32_t packed(const vx_vertype* record) {
  if (record == nullptr) return 0;
  return static_cast<uint32_t>(record->major) << 24 | static_cast<uint32_t>(record->minor) << 16 |
         static_cast<uint32_t>(record->third) << 8 | record->fourth;
}

bool mismatch(const vx_vertype* expected, const vx_vertype* actual) {
  return VornXVersionCompare(expected, actual) >= 2;
}

void set_out(uint32_t* out, uint32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace

const char* sw_version(const vx_vertype* program, const vx_vertype* program_card, uint32_t* own,
                       uint32_t* session, uint32_t* trace, uint32_t* hardware, uint32_t* card0,
                       uint32_t* card1, uint32_t* card2) {
  message[0] = '\0';
  if (const char* refused = VornXOSCheck()) return refused;
  struct Library {
    const char* name;
    const vx_vertype* expected;
    const vx_vertype* actual;
  };
  const Library libraries[] = {
      {"cmdexec.dll", program, &kOwnRecord},
      {"VornX.dll", program, vorn_version()},
      {"trcdat.dll", program, family_trace_version()},
      {"hwlay.dll", program, hw_version()},
      {"cardapi??.dll", program_card, xcardapi_version(0)},
  };
  for (const Library& library : libraries) {
    if (!mismatch(library.expected, library.actual)) continue;
    // A library that reports no version is not held against the program.
    if (packed(library.actual) != 0)
      std::snprintf(message, sizeof message,
                    "The version of the executable (%08" PRIx32 ") and the %s (%08" PRIx32
                    ") do not match. Make sure you installed the proper DLLs.",
                    packed(library.expected), library.name, packed(library.actual));
    break;
  }
  set_out(own, kInterpreterVersion);
  set_out(session, packed(vorn_version()));
  set_out(trace, packed(family_trace_version()));
  set_out(hardware, packed(hw_version()));
  set_out(card0, packed(xcardapi_version(0)));
  set_out(card1, packed(xcardapi_version(1)));
  set_out(card2, packed(xcardapi_version(2)));
  return message[0] != '\0' ? message : nullptr;
}

const char* sw_version(const char* expected_release) {
  if (expected_release != nullptr && std::strcmp(expected_release, kInterpreterRelease) == 0)
    return sw_version(&kOwnRecord, &kOwnRecord, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
  if (const char* refused = VornXOSCheck()) return refused;
  std::snprintf(message, sizeof message,
                "The version of the executable (%s) and the cmdexec.dll (%s) do not match. Make "
                "sure you installed the proper DLLs.",
                expected_release != nullptr ? expected_release : "", kInterpreterRelease);
  return message;
}
