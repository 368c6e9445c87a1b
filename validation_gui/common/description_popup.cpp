/*
 * Runs a modal text popup that closes itself. Its text goes into a subclassed edit during
 * initialisation, and the first showing sizes the window to that text. From then on captured mouse
 * moves and a loss of focus both lead to PostClose, which queues a single close.
 */
#include "validation_gui/common/description_popup.h"

#include "validation_gui/common/rule_masking_dialog.h"

void CDescriptionEdit::Paint() { SetColors(kText, kBackground); }

CDescriptionPopup::CDescriptionPopup(unsigned templateId, const std::string& text, CWnd* parent)
    : CDialog(templateId, parent), m_text(text) {}

void CDescriptionPopup::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_RULE_DESCRIPTION, m_text);
}

bool CDescriptionPopup::OnInitDialog() {
  if (!m_edit.GetSafeHwnd() && m_edit.SubclassDlgItem(IDC_RULE_DESCRIPTION, this)) m_edit.Paint();
  CDialog::OnInitDialog();
  // With the capture, mouse moves outside the popup arrive here too; OnMouseMove needs them to
  // notice that the pointer has left.
  SetCapture();
  return true;
}

void CDescriptionPopup::OnShowWindow(bool show) {
  CDialog::OnShowWindow(show);
  if (!show || fitted_ || !m_edit.GetSafeHwnd()) return;
  fitted_ = true;
  CRect client;
  m_edit.GetClientRect(&client);
  client.DeflateRect(kMargin, kMargin);
  m_edit.SetRect(client);
  m_edit.SetSel(-1, 0);
  CRect popup;
  m_edit.GetWindowRect(&popup);
  const int formerHeight = popup.Height();
  const int width = popup.Width();
  // If the text's end lies at y = 31, the popup becomes 31 + 20 = 51 high.
  popup.bottom = popup.top + m_edit.PosFromChar(int(m_text.size())).y + kBelowText;
  popup.OffsetRect(width / 2 - 10, formerHeight / 2 - 10);
  MoveWindow(popup);
  // The text fills the popup at its new height.
  m_edit.MoveWindow(CRect{0, 0, popup.Width(), popup.Height()});
}

void CDescriptionPopup::OnMouseMove(unsigned flags, CPoint point) {
  if (m_edit.GetSafeHwnd()) {
    CPoint at = point;
    ClientToScreen(&at);
    m_edit.ScreenToClient(&at);
    CRect inside;
    m_edit.GetClientRect(&inside);
    if (!inside.PtInRect(at)) PostClose();
  }
  CDialog::OnMouseMove(flags, point);
}

void CDescriptionPopup::OnKillFocus(CWnd* next) {
  CDialog::OnKillFocus(next);
  PostClose();
}

void CDescriptionPopup::PostClose() {
  // Leaving the text and losing the focus can both ask for the close; the flag lets only the first
  // request queue it.
  if (closing_) return;
  closing_ = true;
  PostCallback([this] {
    ReleaseCapture();
    OnClose();
  });
}
