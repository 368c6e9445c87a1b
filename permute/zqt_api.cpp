/*
 * Exposes the context's life cycle, its generic and report settings, its tables and its dump as C
 * functions. Most calls pass a small lambda to on_context, which supplies the handle's context to
 * work on. The two information getters go through with_table, which chooses between the card's
 * tables and the context's and then runs the getter's own step on the table found.
 */
#include "permute/zqt_api.h"

#include "permute/context.h"
#include "permute/dump.h"
#include "permute/properties.h"

using namespace zqt;

namespace {

constexpr int kLastCardGroup = 32;

// The table of a group id: the context's own (needs the context) or the
// card's (ids up to 32, no context).
template <class Op>
vx_errtype with_table(int handle, int group, Op op) {
  // Ids up to 32 never touch a context, so this path works before VornXZqtInit. It has no
  // on_context around it and therefore records its result itself.
  if (group <= kLastCardGroup) {
    const vx_generic_infotype* info = nullptr;
    const vx_param_infotype* params = nullptr;
    if (vx_errtype rc = VornXInfoGet(handle, static_cast<vx_paramtype>(group), &info, &params))
      return record_result(handle, rc);
    return record_result(handle, op(info, params));
  }
  return on_context(handle, [&](ZqtContext& c) {
    const vx_generic_infotype* info = nullptr;
    const vx_param_infotype* params = nullptr;
    if (!context_table(c, group, &info, &params)) return VX_ERR_UNKNOWN_GROUP;
    return op(info, params);
  });
}

}  // namespace

vx_errtype VornXZqtInit(int handle) {
  ZqtContext* context = nullptr;
  vx_errtype rc = context_open(handle, &context);
  // The release is paired with a successful open and happens whether or not the build succeeds; rc
  // keeps the build's result for the caller.
  if (rc == VX_OK) {
    rc = context_build(*context);
    context_release(context);
  }
  return record_result(handle, rc);
}

vx_errtype VornXZqtDelete(int handle) { return record_result(handle, context_delete(handle)); }

vx_vertype* VornXZqtVersion(vx_vertype* version) {
  // A null version is accepted and simply returned.
  if (version) *version = vx_vertype{3, 0, 0, 6};
  return version;
}

vx_errtype VornXZqtGenDefaultSet(int handle) {
  return on_context(handle, [](ZqtContext& c) {
    settings_default(c.generic);
    return VX_OK;
  });
}

vx_errtype VornXZqtGenSet(int handle, uint32_t id, uint32_t value) {
  return on_context(handle,
                    [&](ZqtContext& c) { return settings_set(handle, c.generic, id, value); });
}

vx_errtype VornXZqtGenGet(int handle, uint32_t id, uint32_t* value) {
  return on_context(handle, [&](ZqtContext& c) { return settings_get(c.generic, id, value); });
}

vx_errtype VornXZqtReportDefaultSet(int handle) {
  return on_context(handle, [](ZqtContext& c) {
    settings_default(c.report);
    return VX_OK;
  });
}

vx_errtype VornXZqtReportSet(int handle, uint32_t id, uint32_t value) {
  return on_context(handle,
                    [&](ZqtContext& c) { return settings_set(handle, c.report, id, value); });
}

vx_errtype VornXZqtReportGet(int handle, uint32_t id, uint32_t* value) {
  return on_context(handle, [&](ZqtContext& c) { return settings_get(c.report, id, value); });
}

vx_errtype VornXZqtGenInfoGet(int handle, int group, const vx_generic_infotype** info) {
  // Refused before any lookup, so the lambda below can write through info unchecked.
  if (!info) return record_result(handle, VX_ERR_NO_OUTPUT_POINTER);
  return with_table(handle, group, [&](const vx_generic_infotype* found, const vx_param_infotype*) {
    *info = found;
    return VX_OK;
  });
}

vx_errtype VornXZqtParamInfoGet(int handle, int group, uint32_t key,
                                const vx_param_infotype** param, uint32_t mode) {
  return with_table(handle, group,
                    [&](const vx_generic_infotype* info, const vx_param_infotype* params) {
                      // The search fills a local, so *param changes only when the key is found.
                      // With a null param the call just tells whether the key exists.
                      const vx_param_infotype* found = nullptr;
                      if (vx_errtype rc = VornXParamSearch(params, info->count, key, mode, &found))
                        return rc;
                      if (param) *param = found;
                      return VX_OK;
                    });
}

vx_errtype VornXZqtDump(int handle, char** text) {
  return on_context(handle, [&](ZqtContext& c) {
    // The dump must be written before start is read, because growing the text can move it. The
    // caller gets the context's own buffer, not a copy, and must not free it.
    dump_write(c);
    if (text) *text = c.text.start;
    return VX_OK;
  });
}
