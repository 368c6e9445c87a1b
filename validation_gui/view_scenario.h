// The form of a scenario: its name, its tests with their start times and durations, and its
// total duration.
#pragma once

#include "validation_gui/detail_forms.h"
#include "validation_gui/time_span_value.h"
#include "validation_gui/tvk_edit_box.h"
#include "validation_gui/tvk_list_ctrl.h"

class CViewScenario : public CGenFormView {
 public:
  CViewScenario();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshName() override;
  int IsUnchanged() override;
  int AskApply(bool silent) override;

  // The latest end of any test of the list, from the scenario's start.
  CTimeSpanValue TotalDuration() const;

  CTvkEditBox m_name;
  CTvkListCtrl m_tests;

 private:
  std::string total_;
};
