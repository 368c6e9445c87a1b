// Version of the classic trace analysis library.
#pragma once

// "R6.02.03".
const char* la_version();
