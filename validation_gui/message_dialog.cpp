/*
 * Shows one text under one title in a sizable modal box; both must be set before DoModal, since
 * OnInitDialog and the data exchange copy them to the window.
 */
#include "validation_gui/message_dialog.h"

#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

CMessageDialog::CMessageDialog(CWnd* parent) : CTvkDialogSizer(IDD_MESSAGE, parent) {
  m_section = kBigMsg;
  AddControl(IDC_MESSAGE_TEXT, kStretchRight | kStretchDown);
  AddControl(IDOK, kMoveRight | kMoveDown);
  const std::string templateText = AfxLoadString(IDR_MAINFRAME);
  // The default title is the resource string up to its first newline; without one, find gives npos
  // and substr keeps the whole string.
  m_title = templateText.substr(0, templateText.find('\n'));
}

void CMessageDialog::SetText(const char* text) {
  if (text) m_text = text;
}

void CMessageDialog::SetTitle(const char* title) {
  if (title) m_title = title;
}

int CMessageDialog::ShowMessage(const std::string& text, const std::string& title) {
  CMessageDialog dialog;
  dialog.SetText(text.c_str());
  dialog.SetTitle(title.c_str());
  return dialog.DoModal();
}

void CMessageDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_MESSAGE_TEXT, m_text); }

bool CMessageDialog::OnInitDialog() {
  CTvkDialogSizer::OnInitDialog();
  SetWindowText(m_title);
  return true;
}
