// Check of a program against the interpreter and the libraries it runs on.
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

// The interpreter's own version, 3.0.0.6.
constexpr uint32_t kInterpreterVersion = 0x03000006;
// The release text of the program family this interpreter belongs to.
constexpr const char* kInterpreterRelease = "R6.02.03";

// Null when the operating system is supported and the interpreter and the
// session, trace and hardware libraries match program, and the card function
// library matches program_card; else the operating-system text or the
// mismatch text (valid until the next call). Every out word not null gets
// a packed version (major in bits 31-24), also after a mismatch, but not
// when the operating system is refused.
const char* sw_version(const vx_vertype* program, const vx_vertype* program_card, uint32_t* own,
                       uint32_t* session, uint32_t* trace, uint32_t* hardware, uint32_t* card0,
                       uint32_t* card1, uint32_t* card2);
// The form that names the expected release by its text: the interpreter's
// release text stands for the records of its own version; any other text
// is a mismatch.
const char* sw_version(const char* expected_release);
