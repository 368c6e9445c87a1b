/*
 * Defines the pattern editor's signal model for PCI-X, with the default pattern of each bus
 * signal. The defaults consist of x digits in hexadecimal, eight for the AD buses and one for the
 * CBE buses.
 */
#include "gui/pcix/pcix_signal_model.h"

namespace {

// clang-format off
constexpr std::pair<const char*, const char*> kBusDefaults[] = {
    {"AD32",         "xxxxxxxx\\h"},
    {"AD64",         "xxxxxxxx\\h"},
    {"AD32_2",       "xxxxxxxx\\h"},
    {"AD32_3",       "xxxxxxxx\\h"},
    {"AD32_4",       "xxxxxxxx\\h"},
    {"AD64_2",       "xxxxxxxx\\h"},
    {"AD64_3",       "xxxxxxxx\\h"},
    {"AD64_4",       "xxxxxxxx\\h"},
    {"xact_attr_ad", "xxxxxxxx\\h"},
    {"CBE3_0",       "x\\h"},
    {"CBE7_4",       "x\\h"},
    {"xact_attr_cbe", "x\\h"},
};
// clang-format on

}  // namespace

const PatternSignalModel kPcixSignalModel{kBusDefaults, " || ", kErrorSignals, true};
