// The form of a test: its name, test function, address, start delay, duration, transfer size,
// bandwidth and description, and the cards chosen for it. The function's flags decide which of
// the function-dependent controls are enabled.
#pragma once

#include <cstdint>
#include <string>

#include "platform/servkit/baddress.h"
#include "validation_gui/detail_forms.h"
#include "validation_gui/time_span_value.h"
#include "validation_gui/tvk_combo_box.h"
#include "validation_gui/tvk_edit_box.h"
#include "validation_gui/tvk_list_ctrl.h"

class CViewTest : public CGenFormView {
 public:
  static constexpr uint32_t kMaxSize = 2000000000;
  static constexpr uint32_t kMaxBandwidth = 100;

  CViewTest();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshName() override;
  int IsUnchanged() override;
  int AskApply(bool silent) override;

  uint32_t FunctionFlags() const { return flags_; }

  CTvkEditBox m_name;
  CTvkComboBox m_function;
  CTvkComboBox m_space;
  CTvkEditBox m_offset;
  CTvkEditBox m_delay;
  CTvkEditBox m_duration;
  CSliderCtrl m_slider;
  CTvkListCtrl m_cards;

 private:
  // All fields read back (sizes in their ranges), the two times parsed.
  bool ReadTimes();
  // The address of the space and offset fields; false (address kept) when it is no address of
  // that space.
  bool CheckAddress();
  void ApplyFunctionFlags();
  void ShowTimes();
  void ExchangeNumber(CDataExchange* dx, unsigned id, uint32_t& value, uint32_t max);
  void OnFunctionChanged();
  void OnSliderMoved();
  void OnBandwidthLeft();
  void OnDurationLeft();
  void OnDelayLeft();

  std::string description_;
  std::string functionText_;
  std::string offset_;
  BAddress address_;
  CTimeSpanValue delay_;
  CTimeSpanValue duration_;
  uint32_t size_ = 1;
  uint32_t bandwidth_ = 1;
  uint32_t flags_ = 0;
};

// The form of a test of "Tests Available".
class CViewTestGen : public CViewTest {};
