/*
 * Builds dialogs and property sheets from template resources, runs them modally in a nested event
 * loop and moves values between controls and variables. BuildWindow creates the widgets, calls
 * OnCreate and then OnInitDialog, whose default fills the controls; OnOK reads them back and
 * closes only if that succeeds. A failed check focuses the last prepared control and throws. A
 * sheet creates a page's window when the page is first activated, and made_ records which pages OK
 * and Cancel must reach. EndDialog stores the result and leaves the loop, and DoModal then
 * destroys the window.
 */
#include "platform/afx/afxdlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxhelp.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxsvc.h"

namespace {

// Dialog windows: Escape and the close box reach the window's object.
class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags) {}
  void reject() override {
    if (CWnd* w = AfxWindowOf(this))
      w->OnClose();
    else
      QDialog::reject();
  }
};

Qt::WindowFlags FlagsOf(uint32_t style) {
  Qt::WindowFlags f =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINMAXBOX) f |= Qt::WindowMinMaxButtonsHint;
  // This replaces the flags gathered so far, so a popup has neither title bar nor minimize and
  // maximize buttons.
  if (style & WS_POPUP) f = Qt::Dialog | Qt::FramelessWindowHint;
  return f;
}

// Falls back to the main window and goes up to the top-level window, so a dialog opened from a
// control is owned by the whole window. Null means no owner.
QWidget* OwnerOf(CWnd* parent) {
  if (!parent) parent = AfxGetMainWnd();
  return parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd()->window() : nullptr;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  // For " 12 " the first kept index is 1 and the last is 2, which gives length 2.
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

QButtonGroup* RadioGroupOf(CDataExchange* dx, unsigned firstId) {
  CWnd* first = dx->PrepareCtrl(firstId);
  auto* b = first ? qobject_cast<QAbstractButton*>(first->GetSafeHwnd()) : nullptr;
  return b ? b->group() : nullptr;
}

}  // namespace

CWnd* CDataExchange::PrepareCtrl(unsigned id) {
  // Fail uses this id to find the control at fault, so a DDV check must directly follow the DDX
  // call of its control.
  last_ = id;
  return m_pDlgWnd->GetDlgItem(id);
}

// Does not return: the exception abandons the rest of the exchange, so callers need no return
// after it.
void CDataExchange::Fail() {
  if (CWnd* c = m_pDlgWnd->GetDlgItem(last_)) {
    c->SetFocus();
    if (auto* e = qobject_cast<QLineEdit*>(c->GetSafeHwnd())) e->selectAll();
  }
  throw AfxDataFailure{};
}

void DDX_Control(CDataExchange* dx, unsigned id, CWnd& control) {
  // The exchange runs in both directions and repeatedly, but a control may be attached only once.
  if (!control.GetSafeHwnd()) control.SubclassDlgItem(id, dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, unsigned id, std::string& value) {
  CWnd* c = dx->PrepareCtrl(id);
  // Without the control the variable keeps its value.
  if (!c) return;
  if (dx->m_bSaveAndValidate)
    value = c->GetWindowText();
  else
    c->SetWindowText(value);
}

namespace {

// A whole number of T's range; a text that is none tells the user and fails the exchange.
template <class T>
void NumberText(CDataExchange* dx, unsigned id, T& value) {
  CWnd* c = dx->PrepareCtrl(id);
  if (!c) return;
  if (!dx->m_bSaveAndValidate) {
    c->SetWindowText(std::to_string(value));
    return;
  }
  const std::string text = Trim(c->GetWindowText());
  constexpr bool isSigned = std::numeric_limits<T>::is_signed;
  // The conversions set errno on overflow but do not clear it, so an old error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  // strtoull accepts a minus sign and wraps the value round, so for unsigned types a leading minus
  // is turned into -1, which the range check refuses.
  const long long n =
      isSigned ? std::strtoll(text.c_str(), &end, 10)
               : (text.starts_with('-') ? -1 : (long long)std::strtoull(text.c_str(), &end, 10));
  // Text left after the number, as in "12a", is refused. So is 3000000000 for a 32-bit int: it
  // fits n but exceeds 2147483647. An unsigned text beyond the range of long long turns negative
  // in the cast and fails the lower bound.
  if (text.empty() || (end && *end != '\0') || errno != 0 ||
      n < (long long)std::numeric_limits<T>::min() ||
      n > (long long)std::numeric_limits<T>::max()) {
    AfxMessageBox(isSigned ? std::string("Please enter a whole number.")
                           : "Please enter a whole number from 0 to " +
                                 std::to_string(std::numeric_limits<T>::max()) + ".",
                  MB_ICONEXCLAMATION);
    dx->Fail();
  }
  // Reached only with a valid number, so a failed exchange leaves the variable as it was.
  value = T(n);
}

template <class T>
void MinMax(CDataExchange* dx, T value, T min, T max) {
  // Checks only when reading from the controls; both bounds are allowed values.
  if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
  AfxMessageBox("Please enter a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max) + ".",
                MB_ICONEXCLAMATION);
  dx->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* dx, unsigned id, int& value) { NumberText(dx, id, value); }

void DDX_Text(CDataExchange* dx, unsigned id, unsigned& value) { NumberText(dx, id, value); }

void DDX_Check(CDataExchange* dx, unsigned id, bool& value) {
  if (!dx->PrepareCtrl(id)) return;
  if (dx->m_bSaveAndValidate)
    value = dx->m_pDlgWnd->IsDlgButtonChecked(id) != 0;
  else
    dx->m_pDlgWnd->CheckDlgButton(id, value ? 1 : 0);
}

void DDX_Radio(CDataExchange* dx, unsigned firstId, int& value) {
  QButtonGroup* group = RadioGroupOf(dx, firstId);
  if (!group) return;
  const QList<QAbstractButton*> buttons = group->buttons();
  if (dx->m_bSaveAndValidate) {
    // The index in the group's button list, or -1 when no button is checked.
    value = int(buttons.indexOf(group->checkedButton()));
    return;
  }
  // An exclusive group does not let its checked button be cleared, so value -1 could not uncheck
  // them all.
  group->setExclusive(false);
  for (qsizetype i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
  group->setExclusive(true);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) { MinMax(dx, value, min, max); }

void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned min, unsigned max) {
  MinMax(dx, value, min, max);
}

CSize AfxTemplateSize(unsigned templateId) {
  const AfxDialogRes* res = AfxResources::Dialog(templateId);
  if (!res) return {0, 0};
  // The template is measured in dialog units, whose pixel size depends on its font.
  const QRect r = AfxDialogUnits(AfxTemplateFont(res->font), 0, 0, res->w, res->h);
  return {r.width(), r.height()};
}

CDialog::CDialog(unsigned templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

QWidget* CDialog::ClientWidget() const { return body_ ? body_ : GetSafeHwnd(); }

CMenu* CDialog::GetMenu() const { return menu_.get(); }

// False when the template is absent, when OnCreate returns -1, or when the window is gone after
// OnInitDialog.
bool CDialog::BuildWindow(QWidget* parentWidget, bool child) {
  const AfxDialogRes* res = AfxResources::Dialog(templateId_);
  if (!res) return false;
  QWidget* w = nullptr;
  QMenuBar* bar = nullptr;
  if (child) {
    w = body_ = new QWidget(parentWidget);
  } else {
    w = new DialogWidget(parentWidget, FlagsOf(res->style));
    body_ = w;
    if (res->menu && AfxResources::Menu(res->menu)) {
      auto* layout = new QVBoxLayout(w);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      bar = new QMenuBar(w);
      layout->setMenuBar(bar);
      // With a menu the controls get a widget of their own below the bar, so their template
      // positions need no shift.
      body_ = new QWidget(w);
      layout->addWidget(body_);
      menu_ = std::make_unique<CMenu>();
      menu_->LoadMenu(res->menu);
      menu_->Realize(bar, [this](unsigned id) { OnCmdMsg(id, AfxCmd::Execute, nullptr); });
    }
  }
  AttachWidget(w, !child);
  const QSize size = AfxBuildControls(*res, body_);
  if (!child) {
    w->setWindowTitle(Q(res->caption));
    // The bar's height is added so that the body keeps the full template height.
    w->resize(size.width(), size.height() + (bar ? bar->sizeHint().height() : 0));
    // The window is not shown yet, so the layout is forced now to give the body its geometry
    // before OnCreate and OnInitDialog run.
    if (w->layout()) w->layout()->activate();
  }
  CREATESTRUCT cs{0,       0,           size.width(), size.height(), res->style, res->caption,
                  parent_, templateId_, nullptr};
  if (OnCreate(&cs) == -1) {
    // Detached first so that the object no longer refers to the widget being deleted. The body and
    // the menu bar go with it as its children.
    DetachWidget();
    delete w;
    body_ = nullptr;
    menu_.reset();
    return false;
  }
  if (!child) CenterWindow();
  // A page made under a tab that shows already is not shown with it.
  if (child) w->show();
  SendInitialSize();
  OnInitDialog();
  if (!child && GetSafeHwnd()) {
    ApplyMinMaxInfo();
    // Fixed only after OnInitDialog, so a size set there is the one that stays.
    if (!(res->style & WS_THICKFRAME)) w->setFixedSize(w->size());
  }
  return GetSafeHwnd() != nullptr;
}

int CDialog::DoModal() {
  ended_ = false;
  // Closing without a call to EndDialog counts as Cancel.
  result_ = IDCANCEL;
  if (!BuildWindow(OwnerOf(parent_), false)) return -1;
  // OnInitDialog may already have called EndDialog; the window is then never shown and the result
  // is returned directly.
  if (!ended_) {
    QWidget* w = GetSafeHwnd();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    loop_ = &loop;
    if (AfxTestHooks().modal) AfxTestHooks().modal(*this, templateId_);
    // The hook may have ended the dialog, and an exit given before exec does not stop a loop
    // started later, so the flag has to be checked.
    if (!ended_) loop.exec();
    loop_ = nullptr;
  }
  // Only the window goes; the object and the variables filled by the exchange remain for the
  // caller.
  DestroyWindow();
  return result_;
}

bool CDialog::Create(unsigned templateId, CWnd* parent) {
  templateId_ = templateId;
  parent_ = parent;
  ended_ = false;
  if (!BuildWindow(OwnerOf(parent), false)) return false;
  const AfxDialogRes* res = AfxResources::Dialog(templateId);
  if (res && (res->style & DS_SYSMODAL)) GetSafeHwnd()->setWindowModality(Qt::ApplicationModal);
  GetSafeHwnd()->show();
  return true;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  // A modal dialog leaves its loop and DoModal destroys the window. A modeless one is only hidden,
  // and a page inside a sheet stays as it is because it is not a top-level window.
  if (loop_)
    loop_->exit();
  else if (GetSafeHwnd() && GetSafeHwnd()->isWindow())
    GetSafeHwnd()->hide();
}

// An override should call this before using members bound with DDX_Control, since this first
// exchange attaches them.
bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

bool CDialog::OnHelpInfo(HELPINFO* info) {
  WinHelp(info && info->dwContextId ? info->dwContextId : HID_BASE_RESOURCE + templateId_,
          HELP_CONTEXT);
  return true;
}

unsigned CDialog::OnHelpHitTest(CPoint) { return HID_BASE_RESOURCE + templateId_; }

bool CDialog::OnNotify(AfxNotify& n) {
  // Bound handlers come first, so one that handles the OK or Cancel button takes the place of OnOK
  // or OnCancel.
  if (RunBoundNotify(n)) return true;
  if (n.code == BN_CLICKED && n.idFrom == unsigned(IDOK)) {
    OnOK();
    return true;
  }
  if (n.code == BN_CLICKED && n.idFrom == unsigned(IDCANCEL)) {
    OnCancel();
    return true;
  }
  return CWnd::OnNotify(n);
}

std::string CPropertyPage::GetCaption() const {
  const AfxDialogRes* res = AfxResources::Dialog(GetTemplateId());
  return res ? res->caption : std::string();
}

CPropertySheet::CPropertySheet(unsigned captionId, CWnd* parent, int selectPage)
    : captionId_(captionId),
      caption_(AfxPromptOf(captionId)),
      parent_(parent),
      start_(selectPage) {}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, int selectPage)
    : caption_(caption), parent_(parent), start_(selectPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  pages_.push_back(page);
  // made_ runs parallel to pages_, so both must grow together.
  made_.push_back(false);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[size_t(index)] : nullptr;
}

bool CPropertySheet::Activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page || !tabs_) return false;
  if (!made_[size_t(index)]) {
    if (!page->MakePage(tabs_->widget(index))) return false;
    made_[size_t(index)] = true;
  }
  active_ = index;
  // Without the blocker, changing the tab would send currentChanged and enter the handler again.
  const QSignalBlocker block(tabs_);
  tabs_->setCurrentIndex(index);
  page->OnSetActive();
  return true;
}

bool CPropertySheet::SetActivePage(int index) {
  if (index == active_) return true;
  if (!GetPage(index)) return false;
  // The page being left may refuse, for example over bad input; it then stays active.
  if (CPropertyPage* old = GetActivePage(); old && !old->OnKillActive()) return false;
  return Activate(index);
}

int CPropertySheet::DoModal() {
  if (pages_.empty()) return IDCANCEL;
  auto* dlg = new DialogWidget(OwnerOf(parent_), FlagsOf(0));
  dlg->setWindowTitle(Q(caption_));
  auto* layout = new QVBoxLayout(dlg);
  tabs_ = new QTabWidget(dlg);
  QSize page;
  for (size_t i = 0; i < pages_.size(); ++i) {
    const CSize size = AfxTemplateSize(pages_[i]->GetTemplateId());
    // The tabs share the largest width and height, so switching does not resize the sheet: pages
    // of 200 by 100 and 150 by 180 give 200 by 180.
    page = page.expandedTo(QSize(size.cx, size.cy));
    tabs_->addTab(new QWidget, Q(pages_[i]->GetCaption()));
    // The page windows of an earlier run are gone, so they have to be made again.
    made_[i] = false;
  }
  for (int i = 0; i < tabs_->count(); ++i) tabs_->widget(i)->setMinimumSize(page);
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  buttons->button(QDialogButtonBox::Ok)->setProperty(kAfxId, unsigned(IDOK));
  buttons->button(QDialogButtonBox::Cancel)->setProperty(kAfxId, unsigned(IDCANCEL));
  layout->addWidget(buttons);
  AttachWidget(dlg, true);
  QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, dlg,
                   [this] { OnOkButton(); });
  QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, dlg,
                   [this] { OnCancelButton(); });
  // Connected after the tabs are added, because adding the first one already changes the current
  // index.
  QObject::connect(tabs_, &QTabWidget::currentChanged, dlg, [this](int index) {
    if (index == active_) return;
    if (!SetActivePage(index)) {
      const QSignalBlocker block(tabs_);
      // The tab widget has switched by the time the signal arrives, so a refusal has to move it
      // back.
      tabs_->setCurrentIndex(active_);
    }
  });
  active_ = -1;
  result_ = IDCANCEL;
  ended_ = false;
  // A start index outside the sheet is pulled in: 5 with three pages opens page 2, counted from 0.
  if (!Activate(std::clamp(start_, 0, GetPageCount() - 1))) {
    DestroyWindow();
    tabs_ = nullptr;
    return -1;
  }
  dlg->adjustSize();
  CenterWindow();
  dlg->setWindowModality(Qt::ApplicationModal);
  dlg->show();
  QEventLoop loop;
  loop_ = &loop;
  if (AfxTestHooks().modal) AfxTestHooks().modal(*this, captionId_);
  if (!ended_) loop.exec();
  loop_ = nullptr;
  DestroyWindow();
  // The tab widget went with the window; a null pointer makes Activate refuse until the next run.
  tabs_ = nullptr;
  return result_;
}

void CPropertySheet::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (loop_) loop_->exit();
}

void CPropertySheet::OnOkButton() {
  // Only the active page is asked here, since the others were asked when the user left them.
  if (CPropertyPage* page = GetActivePage(); page && !page->OnKillActive()) return;
  for (size_t i = 0; i < pages_.size(); ++i)
    if (made_[i]) pages_[i]->OnOK();
  EndDialog(IDOK);
}

void CPropertySheet::OnCancelButton() {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (made_[i]) pages_[i]->OnCancel();
  EndDialog(IDCANCEL);
}

bool CPropertySheet::OnHelpInfo(HELPINFO* info) {
  if (info && info->dwContextId)
    WinHelp(info->dwContextId, HELP_CONTEXT);
  else if (CPropertyPage* page = GetActivePage())
    WinHelp(HID_BASE_RESOURCE + page->GetTemplateId(), HELP_CONTEXT);
  return true;
}
