// The arrange signals dialog "arr_sig.ArrangeSigWin": which signals the waveform display shows,
// in which order, and whether a bus signal's values are decimal or hexadecimal. All changes stay
// in the dialog until OK; it sends no command.
#pragma once

#include <vector>

#include "platform/ndtk/ndwin.h"

class NDCBox;
class NDLBox;
class waveform_display;

class Arr_sigArrangeSigWin : public NDWin {
 public:
  // Runs the dialog modally on the display; aboutItem: the menu item that opens the about
  // window in this program's layout. Gives null after OK and after Cancel.
  static void* Run(waveform_display* display, int aboutItem);

  // Signal numbers (1-based) of the two lists, and the selected rows (0: none), for tests.
  const std::vector<int>& Available() const { return available_; }
  const std::vector<int>& Displayed() const { return displayed_; }

 private:
  Arr_sigArrangeSigWin(waveform_display* display, int aboutItem);
  void OnInit(NDWgt*, NDEvent*);
  void Right();
  void Left();
  void Move(int by);
  void ShowFormat();
  void Ok();
  // Rows of a list box after its list changed; the row selected (0: none).
  void Fill(NDLBox* box, const std::vector<int>& list, int selected);
  int Selected(NDLBox* box, const std::vector<int>& list) const;

  waveform_display* display_;
  int aboutItem_;
  std::vector<int> available_, displayed_;
  std::vector<int> formats_;  // by signal number - 1
  NDLBox* availBox_;
  NDLBox* displayBox_;
  NDCBox* format_;
};
