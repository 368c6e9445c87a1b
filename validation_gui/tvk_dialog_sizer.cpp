#include "validation_gui/tvk_dialog_sizer.h"

namespace {

constexpr char kPosX[] = "posX";
constexpr char kPosY[] = "posY";
constexpr char kSizeX[] = "sizeX";
constexpr char kSizeY[] = "sizeY";
constexpr char kIconic[] = "iconic";
constexpr char kMaximized[] = "maximized";

}  // namespace

CTvkDialogSizer::CTvkDialogSizer(unsigned templateId, CWnd* parent) : CDialog(templateId, parent) {}

int CTvkDialogSizer::OnCreate(CREATESTRUCT* cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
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
  WINDOWPLACEMENT wp;
  CWinApp* app = AfxGetApp();
  if (!app || !GetWindowPlacement(&wp)) return true;
  const CRect& normal = wp.rcNormalPosition;
  const int y = app->GetProfileInt(m_section, kPosY, normal.top);
  const int x = app->GetProfileInt(m_section, kPosX, normal.left);
  const int cx = app->GetProfileInt(m_section, kSizeX, normal.Width());
  const int cy = app->GetProfileInt(m_section, kSizeY, normal.Height());
  const bool iconic = app->GetProfileInt(m_section, kIconic, 0) != 0;
  const bool maximized = app->GetProfileInt(m_section, kMaximized, 0) != 0;
  wp.rcNormalPosition = CRect{x, y, x + cx, y + cy};
  wp.flags = 0;
  if (iconic) {
    wp.showCmd = SW_SHOWMINIMIZED;
    if (maximized) wp.flags = WPF_RESTORETOMAXIMIZED;
  } else {
    wp.showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  SetWindowPlacement(&wp);
  return true;
}

void CTvkDialogSizer::OnDestroy() {
  WINDOWPLACEMENT wp;
  CWinApp* app = AfxGetApp();
  if (app && GetWindowPlacement(&wp)) {
    int iconic = 0, maximized = 0;
    if (wp.showCmd == SW_SHOWMINIMIZED) {
      iconic = 1;
      maximized = (wp.flags & WPF_RESTORETOMAXIMIZED) ? 1 : 0;
    } else if (wp.showCmd == SW_SHOWMAXIMIZED) {
      maximized = 1;
    }
    const CRect& normal = wp.rcNormalPosition;
    app->WriteProfileInt(m_section, kIconic, iconic);
    app->WriteProfileInt(m_section, kMaximized, maximized);
    app->WriteProfileInt(m_section, kPosX, normal.left);
    app->WriteProfileInt(m_section, kPosY, normal.top);
    app->WriteProfileInt(m_section, kSizeX, normal.Width());
    app->WriteProfileInt(m_section, kSizeY, normal.Height());
  }
  CDialog::OnDestroy();
}
