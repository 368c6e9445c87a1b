// The detail pane: the base of the forms that show the selected node, and one form class per
// node kind. Until the forms have their own templates and fields, each shows the node's kind
// and name and has nothing to apply.
#pragma once

#include "platform/afx/afx.h"
#include "validation_gui/tvk_node.h"

class CGenFormView : public CFormView {
 public:
  // Answers of AskApply.
  static constexpr int kApplied = 0;     // the edits were written into the library objects
  static constexpr int kNotApplied = 1;  // nothing to write, or the user declined
  static constexpr int kCancelled = 2;   // the user cancelled, or an entry is invalid
  // Answers of IsUnchanged.
  static constexpr int kChanged = 0;
  static constexpr int kUnchanged = 1;
  static constexpr int kInvalid = 2;

  CGenFormView();
  explicit CGenFormView(unsigned templateId) : CFormView(templateId) {}

  virtual int AskApply(bool /*silent*/) { return kNotApplied; }
  virtual int IsUnchanged() const { return kUnchanged; }
  // Hint 3 shows its node, hint 5 drops the node it shows, hint 6 renames it.
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;

  const CTvkNodeRef& Node() const { return node_; }

 protected:
  virtual void ShowNode();

 private:
  CTvkNodeRef node_;
};

class CViewSet : public CGenFormView {};
class CViewScenario : public CGenFormView {};
class CViewTestPool : public CGenFormView {};
class CViewCardPool : public CGenFormView {};
class CViewTestGen : public CGenFormView {};
class CViewTest : public CGenFormView {};
class CViewCardGen : public CGenFormView {};
class CViewCard : public CGenFormView {};
