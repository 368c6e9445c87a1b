// The versions of the validation library and of the host program built with
// it, written once: the library's version check, "version.tvk", the static
// report and a host's About box all read them here.
#pragma once

#include <array>
#include <cstdint>

struct TVKVersion {
  uint8_t major, minor, third, fourth;
};

inline constexpr TVKVersion kTVKLibraryVersion{3, 0, 2, 4};
inline constexpr TVKVersion kTVKHostVersion{3, 0, 2, 5};

// The version as the system prints it, the minor number in two digits:
// "3.00.2.4".
constexpr std::array<char, 16> TVKVersionText(TVKVersion version) {
  std::array<char, 16> text{};
  size_t at = 0;
  auto put = [&](unsigned number, unsigned digits) {
    unsigned scale = 1, count = 1;
    for (unsigned n = number; n >= 10; n /= 10, ++count) scale *= 10;
    for (; count < digits; ++count) text[at++] = '0';
    for (; scale; scale /= 10) text[at++] = static_cast<char>('0' + number / scale % 10);
  };
  put(version.major, 1);
  text[at++] = '.';
  put(version.minor, 2);
  text[at++] = '.';
  put(version.third, 1);
  text[at++] = '.';
  put(version.fourth, 1);
  return text;
}

inline constexpr std::array<char, 16> kTVKLibraryVersionText = TVKVersionText(kTVKLibraryVersion);
inline constexpr std::array<char, 16> kTVKHostVersionText = TVKVersionText(kTVKHostVersion);
