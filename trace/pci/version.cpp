/*
 * Hands out the library version as a string literal, never freed.
 */
#include "trace/pci/version.h"

const char* la_version() { return "R6.02.03"; }
