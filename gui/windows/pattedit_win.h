// The pattern editor: the modal dialog in which the user sets one value per signal of a
// pattern kind, and, without a dialog, the conversion of a stored pattern text into its display
// text. The signals come from the card session's signal table.
#pragma once

#include <memory>
#include <string>

#include "gui/windows/pattsignal_source.h"
#include "platform/ndtk/ndwin.h"

class Grid;

class PatteditWinPattEdit : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuAbout = 103 };
  static constexpr const char* kFullName = "pattedit.WinPattEdit";

  // Modal: the dialog, labelled "Pattern Editor[title]"; 1 after OK with both outputs written,
  // 0 after Cancel with them untouched. Not modal: both outputs at once and 0.
  static int Run(const PatternSignalModel& model, long kind, const std::string& input,
                 std::string* pattern, std::string* display, const char* title, bool modal);
  // The converting mode: the normalised pattern text and the display text of input. Without a
  // signal table the input stays as it is in both.
  static PatternTexts Convert(const PatternSignalModel& model, long kind, const std::string& input);

  ~PatteditWinPattEdit() override;

 private:
  PatteditWinPattEdit(std::unique_ptr<PattSignalSource> source, std::string label,
                      PatternTexts* result);
  void OnInit(NDWgt*, NDEvent*);
  void OnOk(NDWgt*, NDEvent*);
  void OnCancel(NDWgt*, NDEvent*);
  void OnClear(NDWgt*, NDEvent*);

  std::unique_ptr<PattSignalSource> source_;
  std::unique_ptr<Grid> grid_;
  std::string label_;
  PatternTexts* result_;  // written by OK
};
