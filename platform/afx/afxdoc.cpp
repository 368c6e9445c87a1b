/*
 * Runs documents, views and templates through their life: creating or reusing a document, saving,
 * printing and closing. OpenDocumentFile makes the document, loads a frame with a creation
 * context, and CView::OnCreate uses that context to join the view to the document; the contents
 * come next and the first view update last. Document and view point at each other, so AddView,
 * RemoveView and both destructors keep the two sides in step. Closing runs the other way: frames
 * go first, their views leave the document, and the template then deletes it.
 */
#include "platform/afx/afxdoc.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdc.h"
#include "platform/afx/afxframe.h"
#include "platform/afx/afxhelp.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxlist.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxsvc.h"

namespace {

// The star goes straight before the extension, so the document string must bring its own dot:
// ".txt" gives "*.txt". No template or no extension gives an empty pattern.
std::string PatternOf(const CDocTemplate* t) {
  const std::string ext = t ? t->GetDocString(CDocTemplate::filterExt) : std::string();
  return ext.empty() ? std::string() : "*" + ext;
}

// With the name "Text" and the extension ".txt" the result is "Text|*.txt|All Files (*.*)|*||";
// without an extension just the last pair remains.
std::string FilterOf(const CDocTemplate* t) {
  std::string filter;
  if (const std::string pattern = PatternOf(t); !pattern.empty())
    filter = t->GetDocString(CDocTemplate::filterName) + "|" + pattern + "|";
  return filter + "All Files (*.*)|*||";
}

// The name of a new document when its template gives none.
constexpr char kUntitled[] = "Untitled";

}  // namespace

// ---- documents

CDocument::CDocument() {
  BindCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
  // The empty path makes DoSave ask for a name.
  BindCommand(ID_FILE_SAVE_AS, [this] { DoSave(""); });
}

CDocument::~CDocument() {
  // Views can outlive the document; clearing their pointer keeps their own teardown from calling
  // RemoveView on a deleted object.
  for (CView* v : views_) v->SetDocument(nullptr);
}

bool CDocument::OnNewDocument() {
  DeleteContents();
  // With no path, the next Save reaches DoSave with an empty name and so asks for one.
  path_.clear();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
  // Tested before DeleteContents, so an unreadable file leaves the present contents and the
  // modified flag alone.
  if (!std::ifstream(path, std::ios::binary)) {
    AfxFileErrorBox(path);
    return false;
  }
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const std::string&) {
  SetModifiedFlag(false);
  return true;
}

// The frames are gathered before one is destroyed, because a dying view removes itself from views_
// and would upset a loop over it. A frame holding several views is listed once, so it is not
// destroyed twice.
void CDocument::OnCloseDocument() {
  std::vector<CFrameWnd*> frames;
  for (CView* v : views_)
    if (CFrameWnd* f = v->GetParentFrame();
        f && std::find(frames.begin(), frames.end(), f) == frames.end())
      frames.push_back(f);
  for (CFrameWnd* f : frames) f->DestroyWindow();
  DeleteContents();
  // Stays last: no member may be touched once the template has deleted this object.
  if (template_) template_->RemoveDocument(this);  // deletes this document
}

bool CDocument::SaveModified() {
  if (!IsModified()) return true;
  switch (
      AfxMessageBox("Save changes to " + GetDocName() + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return false;
    case IDYES:
      // A cancelled file dialog or a failed save returns false here, so the caller stops just as
      // it does for Cancel.
      return DoFileSave();
    default:
      return true;
  }
}

void CDocument::SetTitle(const std::string& title) {
  title_ = title;
  for (CView* v : views_)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle();
}

std::string CDocument::GetDocName() const {
  if (!path_.empty()) return std::filesystem::path(path_).filename().string();
  return template_ ? template_->NewDocName() : kUntitled;
}

void CDocument::SetPathName(const std::string& path, bool addToMRU) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  // The path is made absolute and tidied without needing the file: "/data/a/../b.txt" is kept as
  // "/data/b.txt" with the title "b.txt". If no absolute path can be formed, the given text is
  // kept.
  path_ = ec ? path : abs.lexically_normal().string();
  SetTitle(std::filesystem::path(path_).filename().string());
  if (addToMRU)
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path_);
}

bool CDocument::DoFileSave() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A file whose owner may not write it is treated like a nameless one: DoSave gets an empty path
  // and asks where to save. A path whose file no longer exists is written again under the same
  // name.
  const bool readOnly =
      !path_.empty() && fs::exists(path_, ec) &&
      (fs::status(path_, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
  return DoSave(readOnly ? std::string() : path_);
}

bool CDocument::DoSave(const std::string& path, bool replace) {
  std::string name = path;
  if (name.empty()) {
    const std::string ext = template_ ? template_->GetDocString(CDocTemplate::filterExt) : "";
    std::string proposed = !path_.empty() ? path_ : GetDocName();
    // A new document "Untitled" with the filter extension ".txt" is proposed as "Untitled.txt"; a
    // name that has an extension keeps it.
    if (!ext.empty() && !std::filesystem::path(proposed).has_extension()) proposed += ext;
    CFileDialog dlg(false, ext, std::filesystem::path(proposed).filename().string(),
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FilterOf(template_));
    if (!path_.empty()) dlg.SetInitialDir(std::filesystem::path(path_).parent_path().string());
    if (dlg.DoModal() != IDOK) return false;
    name = dlg.GetPathName();
  }
  if (!OnSaveDocument(name)) return false;
  // Reached after a successful save, so a failure leaves the old path and title. With replace
  // false the document keeps its name even on success.
  if (replace) SetPathName(name);
  return true;
}

void CDocument::UpdateAllViews(CView* sender, intptr_t hint, CObject* hintObject) {
  // Pointers in the copy may be stale, so they are looked up in views_ before use. A view added
  // during the pass is not called.
  const std::vector<CView*> views = views_;  // a view may go while others update
  for (CView* v : views)
    if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end())
      v->OnUpdate(sender, hint, hintObject);
}

void CDocument::AddView(CView* view) {
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
  view->SetDocument(this);
}

void CDocument::RemoveView(CView* view) {
  std::erase(views_, view);
  view->SetDocument(nullptr);
}

// ---- views

CView::CView() {
  BindCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
  BindCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(true); });
  BindCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrint(false, true); });
}

CView::~CView() {
  // After OnDestroy the pointer is already null and this does nothing; it serves a view deleted
  // without that step.
  if (document_) document_->RemoveView(this);
}

int CView::OnCreate(CREATESTRUCT* cs) {
  if (cs->context && cs->context->m_pCurrentDoc) cs->context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame keeps a plain pointer to its active view and routes commands through it, so it must
  // forget a view that is going.
  if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr);
  if (document_) document_->RemoveView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, intptr_t, CObject*) { Invalidate(true); }

void CView::OnPaint(CDC* dc) {
  // The null print info lets an override of OnPrepareDC tell the screen from a printed page.
  OnPrepareDC(dc, nullptr);
  OnDraw(dc);
}

bool CView::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  if (DispatchOwn(id, kind, ui)) return true;
  return document_ && document_->OnCmdMsg(id, kind, ui);
}

bool CView::DoPreparePrinting(CPrintInfo* info) {
  CPrintDialog dlg(false, PD_NOSELECTION | PD_HIDEPRINTTOFILE, this);
  dlg.SetPreview(info->m_bPreview);
  if (document_) dlg.SetDocName(document_->GetDocName());
  // A preview shows the pages of the program's printer without asking for one; in a test the
  // print hook gives the file the pages go to instead of the screen.
  const bool asked = AfxTestHooks().print || !(info->m_bDirect || info->m_bPreview);
  if (asked && dlg.DoModal() != IDOK) return false;
  // The dialog object supplies the printer's dc even when it was not shown. OnFilePrint gives up
  // if this is null.
  info->dc = dlg.GetPrinterDC();
  return true;
}

void CView::OnFilePrint(bool direct, bool preview) {
  CPrintInfo info;
  info.m_bDirect = direct;
  info.m_bPreview = preview;
  if (!OnPreparePrinting(&info) || !info.dc) return;
  const std::string name = document_ ? document_->GetTitle() : std::string();
  // One complete print job on the given dc. Printing and preview share it, and the preview may ask
  // for it more than once, so it begins and ends everything itself.
  const auto run = [this, &info, &name](CDC* dc) {
    OnBeginPrinting(dc, &info);
    dc->StartDoc(name);
    // The page limit is read again on each round, so SetMaxPage still counts when called from
    // OnBeginPrinting or while pages are printed. Unset, it is 1.
    for (unsigned page = 1; page <= info.GetMaxPage(); ++page) {
      info.m_nCurPage = page;
      dc->StartPage();
      info.m_rectDraw = {0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
      OnPrepareDC(dc, &info);
      OnPrint(dc, &info);
      dc->EndPage();
    }
    dc->EndDoc();
    OnEndPrinting(dc, &info);
  };
  if (preview && !AfxTestHooks().print) {
    QPrintPreviewDialog dlg(info.dc->Printer(), GetSafeHwnd() ? GetSafeHwnd()->window() : nullptr);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&run](QPrinter* p) {
      // The preview hands over the printer to paint on, so this dc wraps that one for the length
      // of the request.
      CDC dc;
      dc.AttachPrinter(p);
      run(&dc);
    });
    dlg.exec();
    return;
  }
  run(info.dc.get());
}

// ---- form views

QWidget* CFormView::MakeWidget(QWidget* parent, uint32_t) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  // The body grows with the view, while its minimum size from the template makes scroll bars
  // appear once the view is smaller.
  area->setWidgetResizable(true);
  body_ = new QWidget;
  if (const AfxDialogRes* res = AfxResources::Dialog(templateId_))
    body_->setMinimumSize(AfxBuildControls(*res, body_));
  area->setWidget(body_);
  return area;
}

QWidget* CFormView::ClientWidget() const { return body_ ? body_ : GetSafeHwnd(); }

void CFormView::OnInitialUpdate() {
  UpdateData(false);
  CView::OnInitialUpdate();
}

bool CFormView::OnHelpInfo(HELPINFO*) {
  WinHelp(HID_BASE_RESOURCE + templateId_, HELP_CONTEXT);
  return true;
}

unsigned CFormView::OnHelpHitTest(CPoint) { return HID_BASE_RESOURCE + templateId_; }

// ---- tree views

CTreeView::CTreeView() : tree_(std::make_unique<CTreeCtrl>()) {}

// Defined here because the header just declares CTreeCtrl, and unique_ptr needs the complete type
// to delete it.
CTreeView::~CTreeView() = default;

QWidget* CTreeView::MakeWidget(QWidget* parent, uint32_t) {
  auto* tree = new QTreeWidget(parent);
  AfxSetupTree(tree, 0);
  tree_->AttachWidget(tree);
  return tree;
}

// ---- templates

CDocTemplate::CDocTemplate(unsigned resId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : resId_(resId), docClass_(docClass), frameClass_(frameClass), viewClass_(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

// Skips index line breaks, then takes the text up to the next. For "App\nDoc\nNew", index 1 starts
// at 4 and yields "Doc"; index 2 finds no further break and substr clips the count to give "New";
// index 3 returns empty.
std::string CDocTemplate::GetDocString(DocStringIndex index) const {
  const std::string s = AfxLoadString(resId_);
  size_t start = 0;
  for (int i = 0; i < int(index); ++i) {
    start = s.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return s.substr(start, s.find('\n', start) - start);
}

std::string CDocTemplate::NewDocName() const {
  const std::string name = GetDocString(docName);
  return name.empty() ? kUntitled : name;
}

CSingleDocTemplate::~CSingleDocTemplate() { delete doc_; }

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  CDocument* doc = doc_;
  const bool created = doc == nullptr;
  if (doc && !doc->SaveModified()) return nullptr;
  if (created) {
    CObject* obj = docClass_->CreateObject();
    doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
      delete obj;
      return nullptr;
    }
    doc->SetDocTemplate(this);
    doc_ = doc;
  }
  CFrameWnd* frame = nullptr;
  for (CView* v : doc->GetViews())
    if ((frame = v->GetParentFrame())) break;
  // Takes back what this call made; a reused document and its frame stay. The frame goes before
  // the document, so its views leave a living one. It is captured by reference since it may be set
  // later.
  const auto undo = [this, created, &frame] {
    if (!created) return;
    if (frame) frame->DestroyWindow();
    delete std::exchange(doc_, nullptr);
  };
  if (!frame) {
    CObject* obj = frameClass_->CreateObject();
    frame = dynamic_cast<CFrameWnd*>(obj);
    CCreateContext context;
    context.m_pNewViewClass = viewClass_;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    if (!frame || !frame->LoadFrame(resId_, nullptr, &context)) {
      delete obj;
      // The object is already deleted, so undo must not try to destroy it as a frame.
      frame = nullptr;
      undo();
      return nullptr;
    }
    // Set before InitialUpdateFrame, which shows the main window with the program's own show
    // command.
    if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  }
  if (path.empty()) {
    // Set ahead of OnNewDocument, so an override can still choose another title.
    doc->SetTitle(NewDocName());
    if (!doc->OnNewDocument()) {
      undo();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      undo();
      return nullptr;
    }
    // The name follows a successful open, so a failed one keeps the old path and adds nothing to
    // the recent files.
    doc->SetPathName(path);
  }
  // The document is filled by now, so the views' first update finds its data.
  frame->InitialUpdateFrame(doc, makeVisible);
  return doc;
}

void CSingleDocTemplate::CloseAllDocuments() {
  if (doc_) doc_->OnCloseDocument();
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  if (doc != doc_) return;
  // Cleared before the delete, so GetDocument returns null while the destructor runs.
  doc_ = nullptr;
  delete doc;
}
