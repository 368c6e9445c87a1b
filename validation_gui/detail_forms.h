// The base of the detail forms that show the selected node in the right pane: the node shown,
// the modified flag, the reactions to the document's hints, the apply protocol the document
// asks for before anything that could lose edits, anchored controls, renames typed into a
// form's name field, and the form's help context.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afx.h"
#include "validation_gui/anchor_layout.h"
#include "validation_gui/tvk_node.h"

class CLeftView;
class CTvkEditBox;
class CTvkListCtrl;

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
  // The timer StartTimer(kRunTimer) starts.
  static constexpr unsigned kRunTimer = 1;

  // The empty form of a node of no kind.
  CGenFormView();
  explicit CGenFormView(unsigned templateId) : CFormView(templateId) {}

  // Setting it marks the document modified too.
  virtual void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // Puts the node's display name into the form's name field.
  virtual void RefreshName() {}
  virtual void OnReservedHint() {}
  // kUnchanged, kChanged (the form then sets modified) or kInvalid.
  virtual int IsUnchanged();
  // kApplied when the form is to write its edits (without a question when silent or with the
  // Autosave option), kNotApplied or kCancelled.
  virtual int AskApply(bool silent);
  virtual void StartTimer(unsigned kind);
  virtual void AfterLayout() {}

  // IsUnchanged for the command states: it tells the user nothing about invalid entries.
  int IsUnchangedQuietly();

  // CAnchorLayout's flags; forms add their anchors in their constructors.
  void AddAnchor(unsigned id, unsigned flags) { layout_.Add(id, flags); }
  // Whether the hint asks the form to show its node's object.
  bool ShowsNode(intptr_t hint) const;

  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  bool OnHelpInfo(HELPINFO* info) override;
  unsigned OnHelpHitTest(CPoint) override;

  const CTvkNodeRef& Node() const { return node_; }
  TVKBase* NodeObject() const { return node_.m_node ? node_.m_node->m_object : nullptr; }
  // Counts the forms made so far, this one included: tells a new form from the one it replaced,
  // whose address the new one may well take.
  unsigned Serial() const { return serial_; }

 protected:
  // Renames the object to the field's text when that is a new name no node of the kind has;
  // else tells why and puts the old text back.
  void ValidateNameField(CTvkEditBox& edit);
  // Loads the controls from the members (which clears modified) or reads them back.
  bool LoadControls() { return UpdateData(false); }
  bool ReadControls() { return UpdateData(true); }
  // The first pass of a form's data exchange: loading clears modified.
  void BeginExchange(CDataExchange* dx);
  // The answer of IsUnchanged after the form compared its controls with the object.
  int Compared(bool changed);
  // The end of AskApply once the form has written its edits.
  int Written();
  // A message about an invalid entry; none while the command states ask.
  void Warn(const std::string& text, unsigned type);
  bool Quiet() const { return quiet_; }
  // One row per child of the node's tree item (with a filter, only objects of that type).
  void FillFromNode(CTvkListCtrl& list, const CTvkNode* node, ETVKObjectType filter = T_UNKNOWN);
  static CLeftView* Tree();
  // Runs one of the tree's commands (the buttons that open its dialogs).
  static void RunTreeCommand(unsigned id);

 private:
  inline static unsigned made_ = 0;
  const unsigned serial_ = ++made_;
  CTvkNodeRef node_;
  bool modified_ = false;
  bool quiet_ = false;
  CAnchorLayout layout_;
};
