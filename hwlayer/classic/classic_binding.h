// What the card-library bindings of the classic builds share (hwlayp's
// cardbind.cpp, cmdexecp's cmdlang/classic/cardbind.cpp, both built with
// binding_shared.cpp): the answer for a unit of the card that the classic
// card library does not offer, the error texts and the port kinds.
#pragma once

#include "platform/cardapia/b_types.h"
#include "platform/cardapix/vx_types.h"

// Recorded as the card's last error under a code of its own.
inline constexpr b_errtype kNotOffered = static_cast<b_errtype>(199);
inline constexpr char kNotOfferedText[] = "Not supported by the classic card library.";

inline vx_errtype as_vx(b_errtype code) { return static_cast<vx_errtype>(code); }

b_porttype classic_port(vx_porttype port);
