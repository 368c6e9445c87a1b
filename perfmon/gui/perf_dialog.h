// The base of perf's dialogs: F1 asks the help of the control, else of the dialog's template.
#pragma once

#include "platform/afx/afx.h"

class CPerfDialog : public CDialog {
 public:
  using CDialog::CDialog;
  bool OnHelpInfo(HELPINFO* info) override {
    if (info->iContextType != HELPINFO_WINDOW) return CDialog::OnHelpInfo(info);
    WinHelp(info->dwContextId ? info->dwContextId : HID_BASE_RESOURCE + GetTemplateId(),
            HELP_CONTEXTPOPUP);
    return true;
  }
};
