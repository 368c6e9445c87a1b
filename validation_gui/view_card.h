// The form of a card: its connection, identity and bus location (editable offline only, where
// cards are made by hand), the units a test uses, and the card-level actions.
#pragma once

#include <string>

#include "validation_gui/detail_forms.h"
#include "validation_gui/tvk_combo_box.h"
#include "validation_gui/tvk_edit_box.h"

class TVKTestCard;

class CViewCard : public CGenFormView {
 public:
  // The check boxes and their properties, in the order they are written.
  struct UnitCheck {
    unsigned id;
    const char* key;
  };
  static const UnitCheck kUnitChecks[9];

  CViewCard();

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshName() override;
  int IsUnchanged() override;
  int AskApply(bool silent) override;

  // The port number text as the form reads it: a radix marker ("/h", "\h", "/b", "\b") chooses
  // the base, else "0x" hexadecimal, a leading 0 octal, decimal; false when it is no number.
  static bool ParsePortNumber(const std::string& text, uint32_t& number);
  // The port number as it is stored: the text as typed, a "/h" or "/b" marker written in the
  // settings files' own form ("\h", "\b"), which every reader of them knows.
  static std::string StoredPortNumber(std::string text);

  CTvkEditBox m_name;
  CTvkComboBox m_port;
  CTvkComboBox m_model;

 private:
  TVKTestCard* Card() const;
  void ApplyEnableRules();
  void OnCheckClicked() { ApplyEnableRules(); }
  void OnBrowseTraceFile();
  void OnSetDefaults();
  void OnResetCard();
  void OnUnitSettings(uint32_t unit);
  void ShowCardNumber();

  std::string portnum_;
  std::string serial_;
  std::string location_;
  std::string busSpeed_;
  std::string busWidth_;
  std::string traceFile_;
  bool checks_[9] = {};
  // What the two combos showed when the card was loaded: a stored value that is none of the
  // items is only replaced when the user chooses another item.
  std::string portShown_;
  std::string modelShown_;
  // The location the card reported when it was loaded; a stored one that differs counts as a
  // change only when the user edits the field.
  std::string locationShown_;
};

// The form of a card of "Cards Available".
class CViewCardGen : public CViewCard {};
