// The forms that show lists rather than one object's settings: the set (its title and purpose,
// its scenarios, tests and cards, followed once a second during a run) and the two pools.
#pragma once

#include <string>

#include "validation_gui/detail_forms.h"
#include "validation_gui/tvk_list_ctrl.h"

class CViewSet : public CGenFormView {
 public:
  CViewSet();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void DoDataExchange(CDataExchange* dx) override;
  int IsUnchanged() override;
  int AskApply(bool silent) override;
  void OnTimer(unsigned id) override;

  CTvkListCtrl m_scenarios;
  CTvkListCtrl m_tests;
  CTvkListCtrl m_cards;

 private:
  void RefreshLists();
  void OnSettings();
  std::string title_;
  std::string purpose_;
};

// A pool's form: its list of all the pool's tests or cards; nothing to apply.
class CPoolForm : public CGenFormView {
 public:
  CPoolForm(unsigned templateId, unsigned listId, unsigned groupId, const ListColumn* columns);

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;

  CTvkListCtrl m_list;

 private:
  unsigned listId_;
  const ListColumn* columns_;
};

class CViewTestPool : public CPoolForm {
 public:
  CViewTestPool();
};

class CViewCardPool : public CPoolForm {
 public:
  CViewCardPool();
};
