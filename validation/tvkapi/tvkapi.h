// The entry of the validation library: the version check a host makes
// before it creates the root object.
#pragma once

#include "service/berr.h"

// Compares the library's version (3.0.2.4) with the one the host was built
// for, and the linked card and permutation libraries with the versions this
// library was built for. Each mismatch pushes one es_FATAL error into
// errors; true when all match. Throws nothing.
bool TvkAPIVersionCheck(BErr& errors, char major, char minor, char third, char fourth);
