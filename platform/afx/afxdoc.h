// Documents, their views and the single-document template that creates document, frame and
// first view and reuses the document for New and Open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxwnd.h"

class CDC;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CTreeCtrl;

// What a new frame or view is made with.
class CCreateContext {
 public:
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Documents keep their data in whatever store the program has: opening checks only that the
// file can be read, saving only clears the modified flag; the program's overrides read and
// write. Save and Save As are handled here (ID_FILE_SAVE, ID_FILE_SAVE_AS).
class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;

  virtual bool OnNewDocument();
  // Default: false with a message when the file cannot be read.
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Destroys the frames of the views, then the document.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Asks "Save changes to <name>?" when modified: Yes saves, No goes on, Cancel returns false.
  virtual bool SaveModified();
  virtual bool IsModified() { return modified_; }
  virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  // What the frame shows; a program may decorate it (a modified mark, what it works on).
  virtual void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }
  // The name the document is saved under and asked about, whatever its title shows: its file's
  // name, else the template's name of a new document.
  std::string GetDocName() const;
  // The absolute path; the title becomes the file's name.
  virtual void SetPathName(const std::string& path, bool addToMRU = true);
  const std::string& GetPathName() const { return path_; }

  // Saves under path, or asks for a name when it is empty; replace makes the new name the
  // document's. False when cancelled or failed.
  bool DoSave(const std::string& path, bool replace = true);
  bool DoFileSave();

  // Every view but sender gets OnUpdate.
  void UpdateAllViews(class CView* sender, intptr_t hint = 0, CObject* hintObject = nullptr);
  const std::vector<class CView*>& GetViews() const { return views_; }
  void AddView(class CView* view);
  void RemoveView(class CView* view);
  CDocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(CDocTemplate* t) { template_ = t; }

 private:
  bool modified_ = false;
  std::string title_;
  std::string path_;
  std::vector<class CView*> views_;
  CDocTemplate* template_ = nullptr;
};

struct CPrintInfo {
  bool m_bPreview = false;
  bool m_bDirect = false;  // without the print dialog
  unsigned m_nCurPage = 1;
  CRect m_rectDraw;  // the page's drawing area in device pixels
  void SetMaxPage(unsigned n) { maxPage = n; }
  unsigned GetMaxPage() const { return maxPage; }
  std::unique_ptr<CDC> dc;  // the printer, after DoPreparePrinting
  unsigned maxPage = 1;
};

// A view of a document in a frame; views delete themselves when their window goes.
// Printing (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW) runs OnPreparePrinting,
// OnBeginPrinting, then for each page OnPrepareDC and OnPrint, then OnEndPrinting.
class CView : public CWnd {
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return document_; }

  // Default: OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  // Default: repaints the view.
  virtual void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject);
  virtual void OnDraw(CDC*) {}
  virtual void OnPrepareDC(CDC*, CPrintInfo* = nullptr) {}
  virtual bool OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
  virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
  virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
  virtual void OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
  // The print dialog (none for direct printing); false when cancelled.
  bool DoPreparePrinting(CPrintInfo* info);
  void OnFilePrint(bool direct = false, bool preview = false);

  int OnCreate(CREATESTRUCT* cs) override;
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }
  void OnPaint(CDC* dc) override;
  // Commands go to the view, then its document.
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;

  void SetDocument(CDocument* doc) { document_ = doc; }

 private:
  CDocument* document_ = nullptr;
};

// A view made of a dialog template; it scrolls when smaller than the template.
class CFormView : public CView {
 public:
  explicit CFormView(unsigned templateId) : templateId_(templateId) {}
  unsigned GetTemplateId() const { return templateId_; }
  // Default: loads the controls (UpdateData(false)), then the view's own initial update.
  void OnInitialUpdate() override;
  bool OnHelpInfo(HELPINFO* info) override;
  unsigned OnHelpHitTest(CPoint) override;
  QWidget* ClientWidget() const override;

 protected:
  QWidget* MakeWidget(QWidget* parent, uint32_t style) override;

 private:
  unsigned templateId_;
  QWidget* body_ = nullptr;
};

// A view that is a tree control; its notifications come to the view's reflect handlers.
class CTreeView : public CView {
 public:
  CTreeView();
  ~CTreeView() override;
  CTreeCtrl& GetTreeCtrl() const { return *tree_; }

 protected:
  QWidget* MakeWidget(QWidget* parent, uint32_t style) override;

 private:
  std::unique_ptr<CTreeCtrl> tree_;
};

// Creates the document, frame and first view of a program; the resource id names the frame's
// menu, accelerators, icon and the document string of seven lines: window title, document
// name, file type, filter name, filter extension, registry type id and name.
class CDocTemplate : public CCmdTarget {
 public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };
  CDocTemplate(unsigned resId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;
  std::string GetDocString(DocStringIndex index) const;
  // The document name of the string, "Untitled" without one.
  std::string NewDocName() const;
  unsigned GetResourceId() const { return resId_; }
  // A new document for an empty path, else the file's; nullptr when that fails.
  virtual CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) = 0;
  virtual CDocument* GetDocument() const = 0;
  virtual void CloseAllDocuments() = 0;
  // Internal: the document tells its template that it is gone.
  virtual void RemoveDocument(CDocument* doc) = 0;

 protected:
  unsigned resId_;
  const CRuntimeClass* docClass_;
  const CRuntimeClass* frameClass_;
  const CRuntimeClass* viewClass_;
};

// One document at a time, reused: New and Open first ask SaveModified. An Open that fails
// leaves the document as it was.
class CSingleDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
  CDocument* GetDocument() const override { return doc_; }
  void CloseAllDocuments() override;
  void RemoveDocument(CDocument* doc) override;

 private:
  CDocument* doc_ = nullptr;  // owned
};
