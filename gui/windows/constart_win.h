// The conditional start window: what starts the exerciser's master, with the pattern terms it
// waits for, edited with the pattern editor and written on OK. The program's class gives the
// terms, where their texts are kept, and what else the window reads and writes.
#pragma once

#include <span>
#include <string>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndwin.h"

struct PatternSignalModel;

class ConstartWinConStart : public NDWin {
 public:
  static constexpr const char* kFullName = "constart.WinConStart";
  // A pattern term: the editor's title, the field of its display text and its edit button.
  struct Term {
    const char* title;
    const char* field;
    const char* edit;
  };
  struct Form {
    const PatternSignalModel& signalModel;
    long kind;  // the pattern kind of every term
    std::span<const Term> terms;
    bool fieldsEnabled;
    StandardMenu menu;
  };

  // Runs the program's window W modally; null after OK and after Cancel.
  template <class W>
  static void* Run() {
    return RunModal(new W);
  }
  // Reads what the window shows again.
  virtual void Read() = 0;

 protected:
  explicit ConstartWinConStart(const Form& form);
  virtual std::string& Pattern(int term) = 0;
  // OK: true when all is written and the window may close.
  virtual bool Write() = 0;
  // The end of the init, before the title.
  virtual void Opened() {}
  // An edit of the term was accepted; before its text is shown.
  virtual void Edited(int /*term*/) {}

 private:
  void OnInit(NDWgt*, NDEvent*);
  void Edit(int term);

  const Form& form_;
};

// Re-reads an open window after the settings changed.
template <class W>
class WinConStartHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override {
    if (auto* w = dynamic_cast<ConstartWinConStart*>(Window())) w->Read();
  }

 protected:
  NDWin* Open() override {
    ConstartWinConStart::Run<W>();
    return nullptr;
  }
};
