// The capture window: the analyzer's trigger (immediately, or on the program's trigger terms),
// the trigger point and the storage qualification (every bus cycle, or those that match the
// storage pattern), with the pattern terms edited in the pattern editor and everything written
// on OK. The program's class gives its terms and reads and writes its settings.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/card_props.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndwin.h"

class NDButton;
struct PatternSignalModel;

class CaptureWinCapture : public NDWin {
 public:
  static constexpr const char* kFullName = "capture.WinCapture";
  // A pattern term: its pattern kind, the editor's title, the field of its display text and its
  // edit button.
  struct Pattern {
    long kind;
    const char* title;
    const char* field;
    const char* edit;
  };
  struct Form {
    const PatternSignalModel& signalModel;
    std::span<const Pattern> patterns;
    bool fieldsEnabled;
    StandardMenu menu;
  };

  // Runs the program's window W modally; null after OK and after Cancel.
  template <class W>
  static void* Run() {
    return RunModal(new W);
  }

 protected:
  explicit CaptureWinCapture(const Form& form);
  NDButton* Button(const char* name) const;
  std::string& PatternText(int pattern) { return patterns_[size_t(pattern)]; }
  // The settings into the widgets and the pattern texts, at the init.
  virtual void Read() = 0;
  // OK: true when all is written and the window may close.
  virtual bool Write() = 0;
  // The end of the init, before the title.
  virtual void Opened() {}
  // A menu entry that is none of the form's.
  virtual void OtherMenu(int /*id*/) {}
  // The trigger's widgets usable while the pattern trigger is chosen.
  virtual void EnableTrigger(bool pattern) = 0;
  void SelectTrigger(bool pattern);
  void SelectStorage(bool selected);

  TriggerPoint triggerPoint_;

 private:
  void OnInit(NDWgt*, NDEvent*);
  void Edit(int pattern);

  const Form& form_;
  std::vector<std::string> patterns_;
};

template <class W>
class WinCaptureHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override {
    CaptureWinCapture::Run<W>();
    return nullptr;
  }
};
