// The permutation report of a handle, as text or file; conventions as in
// zqt_api.h.
#pragma once

#include "platform/cardapix/cardapix.h"

extern "C" {

// Computes every enabled group and writes the report into the context's
// text; *text (when given) receives it. It stays valid until the next
// Dump, ReportWrite, ReportFile, Init or Delete on the handle.
vx_errtype VornXZqtReportWrite(int handle, char** text);
// Writes the report into the file (replaced when it exists); 36 with the
// path as last-error text when it cannot be written.
vx_errtype VornXZqtReportFile(int handle, const char* path);

}  // extern "C"
