/*
 * Writes a context's settings and lists as text into its own buffer, replacing the previous dump.
 * The generic and report tables come first, then each group's settings followed by its variation
 * lists.
 */
#include "permute/dump.h"

#include "permute/value_list.h"

namespace zqt {

namespace {

// Tables of a context whose Init failed may have no name yet.
const char* name_of(const vx_generic_infotype& info) { return info.name ? info.name : ""; }

void dump_settings(ZqtTextBuffer& text, const ZqtSettings& settings) {
  text_appendf(text, "\nProp Group %s:\n", name_of(settings.info));
  for (uint32_t i = 0; i < settings.info.count; ++i) {
    const vx_param_infotype& p = settings.params[i];
    const uint32_t v = settings.values[i];
    // Values with a name print as that name, the rest as unsigned numbers. The label is padded to
    // 14 characters but a longer one is not cut.
    if (const char* name = value_name(p, v))
      text_appendf(text, "%-14s: %s\n", p.longname, name);
    else
      text_appendf(text, "%-14s: %u\n", p.longname, v);
  }
}

// The group is not const because list_format works in its list_text, the same buffer that
// group_list_get hands out.
void dump_lists(ZqtTextBuffer& text, ZqtGroup& group) {
  text_appendf(text, "\nVariation Prop Group %s:\n", name_of(group.var_info));
  for (uint32_t i = 0; i < group.var_info.count; ++i) {
    const ZqtValueList& list = *group.lists[i];
    text_appendf(text, "%-14s: ", group.var_params[i].longname);
    // The list text goes in whole: it may be longer than a formatted line.
    if (!list.values)
      text_append(text, "<empty list>");
    else if (list_format(list, &group.list_text) == VX_OK)
      text_append(text, group.list_text);
    // Written even when formatting failed, so that list shows only its label and the next one
    // still starts on a new line.
    text_append(text, "\n");
  }
}

}  // namespace

void dump_write(ZqtContext& context) {
  ZqtTextBuffer& text = context.text;
  text_reset(text);
  text_append(text, "List of all ZQT properties:\n");
  dump_settings(text, context.generic);
  dump_settings(text, context.report);
  for (ZqtGroup& group : context.groups) {
    dump_settings(text, group.settings);
    dump_lists(text, group);
  }
}

}  // namespace zqt
