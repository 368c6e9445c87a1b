/*
 * Computes the results of a handle through with_results, has report_write format them into the
 * context's text, and either hands that text out or writes it to a file.
 */
#include "permute/zqt_report.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "permute/report.h"
#include "platform/hostpath/hostpath.h"

using namespace zqt;

namespace {

vx_errtype write_file(int handle, const char* path, const char* text) {
  std::FILE* f = std::fopen(HostPath(path).c_str(), "w");
  bool ok = f != nullptr;
  if (f) {
    const size_t n = std::strlen(text);
    ok = std::fwrite(text, 1, n, f) == n;
    // fclose runs even after a short write, so the handle is released, and its result counts
    // because buffered data may fail only there.
    ok = std::fclose(f) == 0 && ok;
  }
  if (ok) return VX_OK;
  VornXLastErrorParamStringSet(handle, path);
  return VX_ERR_REPORT_FILE;
}

}  // namespace

vx_errtype VornXZqtReportWrite(int handle, char** text) {
  return with_results(handle, [&](ZqtContext& c, ZqtResults& r) {
    const vx_errtype rc = report_write(c, r);
    if (rc == VX_OK && text) *text = c.text.start;
    return rc;
  });
}

vx_errtype VornXZqtReportFile(int handle, const char* path) {
  return with_results(handle, [&](ZqtContext& c, ZqtResults& r) {
    if (vx_errtype rc = report_write(c, r)) return rc;
    return write_file(handle, path, c.text.start);
  });
}
