// The left pane: the tree of the setup held by the document's root object. Each item carries
// a node (its kind and library object); the kind decides the item's text, images, context
// menu, the commands allowed on it and the detail form the frame shows for it.
#pragma once

#include <string>

#include "platform/afx/afx.h"
#include "validation_gui/text_printout.h"
#include "validation_gui/tvk_node.h"

class CTvkguiDoc;

class CLeftView : public CTreeView {
 public:
  CLeftView();

  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  bool OnRButtonDown(unsigned flags, CPoint point) override;
  bool OnHelpInfo(HELPINFO* info) override;
  void OnDestroy() override;
  // The printout, as Print Preview shows it, is the settings file that Print prints.
  bool OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

  // Selects the item (null: the first root item); whether it is selected now. True on an
  // empty tree. The selection change may be refused (a run, a cancelled apply).
  bool SelectItem(HTREEITEM item);
  // The object's item under parent (null: the selected item) at after (TVI_FIRST, TVI_LAST),
  // unless skipSelf, then its children's subtrees; the object's item, or parent when skipped.
  HTREEITEM InsertSubtree(HTREEITEM parent, TVKBase* object, bool skipSelf, HTREEITEM after);
  // Rebuilds every branch under the root item but the one that holds item (null: the
  // selected item), then shows the selected node to the other views.
  void RebuildBranches(HTREEITEM item);
  // The selected item's children again from its object, then every other branch.
  void RebuildSelectedBranch();
  // The set rebuilds the whole tree; another item is selected (posted) and shown to the other
  // views.
  void ShowItem(HTREEITEM item, bool expand);
  HTREEITEM FindItemByName(const std::string& text, int kind, HTREEITEM start) const;
  HTREEITEM FindItemOfNode(const CTvkNode* node) const;
  CTvkNode* FindNodeByName(const std::string& text, int kind) const;
  void RefreshLabels(HTREEITEM start);
  // The state overlays of every item, from their objects' states.
  void RefreshStates();
  int SiblingCount(HTREEITEM item) const;
  // The item's node; null item: the selected item's.
  CTvkNode* NodeOf(HTREEITEM item) const;

  // For the list controls of the forms: the tree's images, the image an object gets under a
  // parent node and the overlay of its state.
  static CImageList* GetImageList();
  static int ObjectImage(const TVKBase* object, const CTvkNode* parent);
  static int StateOverlay(const TVKBase* object);

 private:
  CTvkguiDoc* Doc() const;
  void Rebuild();
  HTREEITEM InsertNode(HTREEITEM parent, TVKBase* object, HTREEITEM after);
  HTREEITEM Selected() const { return GetTreeCtrl().GetSelectedItem(); }
  int SelectedKind() const;
  int EditableKind() const;
  bool Contains(HTREEITEM item) const;
  void DeleteChildren(HTREEITEM item);
  void PostSelect(HTREEITEM item, bool expand);

  void OnSelChanged(AfxNotify& n);
  void OnBeginLabelEdit(AfxNotify& n);
  void OnEndLabelEdit(AfxNotify& n);
  void OnDeleteItem(AfxNotify& n);
  void OnInsert(ETVKObjectType type);
  void OnRemove();
  void OnPing();
  void OnSelect(unsigned id);
  void OnPrintFile();

  bool inSelChange_ = false;
  CTextPrintout printout_;
};
