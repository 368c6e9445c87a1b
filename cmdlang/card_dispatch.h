// Seam to the generated card command catalogue.
#pragma once

#include "cmdlang/command_list.h"

class StringInt;

// Offers a card command to the catalogue's dispatchers in their order.
// True when one of them knows the name; it has then appended its answer
// (setting *result) and set *error.
bool dispatch_catalogue_command(StringInt& interpreter, const Command& command, char** result,
                                const char** error);
