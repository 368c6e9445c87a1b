// Helpers of the waveform display: rounding into 32-bit pixels and sample
// numbers, the per-division labels, the check of typed positions and boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ndtk/nddraw.h"

// Text placements of the signal area: left and vertically centred (names,
// titles, values), and centred both ways (bus labels, marker letters).
constexpr int kWavePlaceLeft = 64;
constexpr int kWavePlaceCentre = 68;

// Half away from zero; limited to the 32-bit range (NaN gives 0).
int32_t wave_round(double v);
// Toward zero; limited to the 32-bit range (NaN gives 0).
int32_t wave_trunc(double v);
// "%.2lf" without trailing zeros and without a trailing decimal point.
std::string d2str(double v);
// Optional spaces, an optional '-', digits, optionally '.' and digits,
// optional spaces; at least one digit in all.
bool is_numeric(std::string_view text);
// The integer a field holds: leading spaces, an optional '-' and the digits
// up to the first other character, limited to the 32-bit range.
int32_t field_int(std::string_view text);
// The common part of two boxes; empty (width or height 0) when none.
NDBox wave_intersect(const NDBox& a, const NDBox& b);
