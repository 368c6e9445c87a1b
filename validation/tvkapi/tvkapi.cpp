/*
 * Compares the host's expected version with this library's, then the versions of the linked card
 * and permutation libraries with the constants below. Each pair goes through Compare, which turns
 * a bad grade into an error entry. A mismatch does not end the check, so one call can push up to
 * three errors.
 */
#include "validation/tvkapi/tvkapi.h"

#include "permute/zqt_api.h"
#include "platform/cardapix/cardapix.h"
#include "validation/core/include/tvkversion.h"

namespace {

constexpr vx_vertype kTvkApiVersion = {kTVKLibraryVersion.major, kTVKLibraryVersion.minor,
                                       kTVKLibraryVersion.third, kTVKLibraryVersion.fourth};
constexpr vx_vertype kCardapixVersion = {3, 0, 0, 6};
constexpr vx_vertype kPermlibxVersion = {3, 0, 0, 6};

// One comparison; a grade of 2 or more is a mismatch, pushed as an error.
bool Compare(BErr& errors, const char* label, const vx_vertype& expected,
             const vx_vertype& current) {
  if (VornXVersionCompare(&expected, &current) < 2) return true;
  BString text;
  // The casts print each byte as signed, so a host number of -1, stored as 255, reads as -1 again.
  text.Format(
      "%s version mismatch. Expected version is %d.%d.%d.%d, current version is %d.%d.%d.%d", label,
      static_cast<signed char>(expected.major), static_cast<signed char>(expected.minor),
      static_cast<signed char>(expected.third), static_cast<signed char>(expected.fourth),
      static_cast<signed char>(current.major), static_cast<signed char>(current.minor),
      static_cast<signed char>(current.third), static_cast<signed char>(current.fourth));
  errors.Push(BErr(BErr::es_FATAL, text, 0));
  return false;
}

}  // namespace

bool TvkAPIVersionCheck(BErr& errors, char major, char minor, char third, char fourth) {
  const vx_vertype host = {static_cast<unsigned char>(major), static_cast<unsigned char>(minor),
                           static_cast<unsigned char>(third), static_cast<unsigned char>(fourth)};
  bool passed = Compare(errors, "TvkAPI DLL", host, kTvkApiVersion);
  // Compare stands to the left of && so that it runs even after an earlier mismatch; the other way
  // round, the first failure would hide the later ones.
  passed = Compare(errors, "XCARDAPI DLL", kCardapixVersion, *xcardapi_version(0)) && passed;
  vx_vertype permutation{};
  VornXZqtVersion(&permutation);
  passed = Compare(errors, "ZQTX DLL", kPermlibxVersion, permutation) && passed;
  return passed;
}
