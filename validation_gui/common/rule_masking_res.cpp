// The templates of the rule masking dialog and its description popup, and its context menu.
#include "platform/afx/afx.h"
#include "validation_gui/common/rule_masking_dialog.h"

// Must run before a CRuleMaskingDialog opens, as the dialog finds its templates and menu by these
// ids. The menu items carry the same command ids that the dialog's constructor binds. The grid has
// no entry of its own: it is created at run time over the hidden placeholder, whose 286 by 180
// dialog units decide its size.
void RegisterRuleMaskingResources(const RuleMaskingIds& ids) {
  using R = AfxControlRes;
  using C = AfxCtl;
  // The label is never looked up by code, so it takes the customary id for static text.
  constexpr int kStatic = -1;
  // clang-format off
  AfxResources::AddDialog({ids.dialog, "Protocol Rule Masking", 300, 236, "MS Sans Serif", 0, 0, {
      R{C::Text, IDC_RULE_PLACEHOLDER, "MFC Grid Placeholder", 7, 7, 286, 180, WS_HIDDEN},
      R{C::Text, kStatic, "&Mask Rule(s) After x Occurrences", 7, 196, 124, 8},
      R{C::Edit, IDC_RULE_COUNT, "", 133, 194, 40, 12, ES_NUMBER},
      R{C::PushButton, IDC_RULE_ENABLE_ALL, "&Enable All", 7, 215, 56, 14},
      R{C::PushButton, IDC_RULE_DISABLE_ALL, "&Disable All", 68, 215, 56, 14},
      R{C::PushButton, IDOK, "&OK", 183, 215, 52, 14, BS_DEFPUSHBUTTON},
      R{C::PushButton, IDCANCEL, "&Cancel", 241, 215, 52, 14},
  }});
  // The size is only a starting value, since the popup fits itself to its text when first shown.
  // The multiline style is needed for the line break that DescriptionText inserts.
  AfxResources::AddDialog({ids.popup, "", 160, 60, "MS Sans Serif", WS_POPUP | WS_THICKFRAME, 0, {
      R{C::Edit, IDC_RULE_DESCRIPTION, "", 0, 0, 160, 60, ES_MULTILINE | ES_READONLY},
  }});
  // clang-format on
  AfxResources::AddMenu(ids.menu, {AfxPopup("Masking Actions",
                                            {AfxItem("Enable Selected Rules", ids.enableSelected),
                                             AfxItem("Disable Selected Rules", ids.disableSelected),
                                             AfxItem("Enable All", ids.enableAll),
                                             AfxItem("Disable All", ids.disableAll), AfxSeparator(),
                                             AfxItem("Rule Description", ids.description)})});
}
