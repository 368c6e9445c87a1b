/*
 * Ties the dialog's window messages to layout_, which moves the controls, and to the stored
 * placement, read at initialisation and written at destruction.
 */
#include "validation_gui/tvk_dialog_sizer.h"

#include "validation_gui/window_placement.h"

CTvkDialogSizer::CTvkDialogSizer(unsigned templateId, CWnd* parent) : CDialog(templateId, parent) {}

int CTvkDialogSizer::OnCreate(CREATESTRUCT* cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
  // This runs before OnInitDialog restores a stored placement, so a larger restored size does not
  // become the minimum.
  layout_.SetMinimum(cs->cx, cs->cy);
  return 0;
}

void CTvkDialogSizer::OnSize(unsigned type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (layout_.OnSize(*this, type, cx, cy, false)) OnLayoutChanged();
}

void CTvkDialogSizer::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!layout_.GetMinMaxInfo(info)) CDialog::OnGetMinMaxInfo(info);
}

bool CTvkDialogSizer::OnInitDialog() {
  CDialog::OnInitDialog();
  RestorePlacement(*this, m_section);
  return true;
}

void CTvkDialogSizer::OnDestroy() {
  StorePlacement(*this, m_section);
  CDialog::OnDestroy();
}
