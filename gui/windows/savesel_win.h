// The export range dialog: the whole trace, the caller's selection or a range of sample numbers
// (sample 0 is the trigger), for a lister's text export or the frame's waveform save.
#pragma once

#include "platform/ndtk/ndwin.h"

class NDButton;
class NDSTEd;

class SaveselWinSaveSel : public NDWin {
 public:
  enum Choice { kAll = 0, kSelection = 1, kRange = 2 };
  // 1 for OK (choice written back; from and to too for a range), 0 for Cancel.
  static int Run(int* choice, long* from, long* to, int noSelection, long lower, long upper,
                 int exportMode);

 private:
  SaveselWinSaveSel(long lower, long upper);
  void Choose(int choice);
  void OnOk(NDWgt*, NDEvent*);
  // The field's number when it lies in lower..upper (and not below minimum); else shows
  // message, selects the field and gives false.
  bool Check(NDSTEd* field, long minimum, const char* message, long* value);

  long lower_, upper_;
  int choice_ = kAll;
  long from_ = 0, to_ = 0;
  NDButton* all_;
  NDButton* selection_;
  NDButton* range_;
  NDSTEd* fromField_;
  NDSTEd* toField_;
};
