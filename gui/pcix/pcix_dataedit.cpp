#include "gui/pcix/pcix_dataedit.h"

namespace {

using A = DataEditAction;
// clang-format off
constexpr DataEditItem kMenu[] = {
    {101, A::Load}, {102, A::Save}, {103, A::Print}, {104, A::Close}, {111, A::Refresh},
    {112, A::ViewParams}, {121, A::Help}, {122, A::About},
};
constexpr DataEditItem kToolbar[] = {
    {1, A::ViewParams}, {2, A::Fill, 2}, {3, A::Refresh}, {4, A::Fill, 3}, {5, A::Fill, 4},
    {6, A::Fill, 6},    {7, A::Fill, 5}, {17, A::Print},
};
// clang-format on

// The card moves its data memory in 8-byte blocks.
constexpr uint32_t kBlockBytes = 8;

}  // namespace

const DataEditCommands kPcixDataEditCommands{
    kMenu, kToolbar, {kBlockBytes}, "View data as 32 or 64 bits in PCI-X bus order"};
