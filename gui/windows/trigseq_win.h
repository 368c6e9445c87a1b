// The trigger sequencer window: the sequencer's condition table, its pattern terms edited in
// the pattern editor, the counter values and the trigger point, for the analyzer's sequencer
// trigger; written on OK. The program's class gives the table, the terms and where all of it
// is read from and written to.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/card_props.h"
#include "gui/windows/run_modal.h"
#include "gui/windows/trigseq_context.h"
#include "gui/windows/trigseq_source.h"
#include "platform/ndtk/ndwin.h"

class Grid;
struct PatternSignalModel;

class TrigseqWinTrigSeq : public NDWin {
 public:
  static constexpr const char* kFullName = "trigseq.WinTrigSeq";
  // A pattern term: its name (after "STEdPatt" its field's, after "PButEdit" its button's) and
  // its pattern kind.
  struct Term {
    const char* name;
    long kind;
  };
  struct Form {
    const PatternSignalModel& signalModel;
    std::span<const Term> terms;
    // The fields that Return checks.
    std::span<const char* const> checkedFields;
    int columnWidth;
    StandardMenu menu;
  };

  // Runs the program's window W modally; 1 after OK, 0 after Cancel.
  template <class W>
  static int Run(const TrigSeqContext* context) {
    return RunModal(new W(context)) ? 1 : 0;
  }
  ~TrigseqWinTrigSeq() override;

  TrigSeqSource& Source() { return *source_; }

 protected:
  // The window's table is the program's source.
  TrigseqWinTrigSeq(const Form& form, const TrigSeqContext* context,
                    std::unique_ptr<TrigSeqSource> source);
  std::string& PatternText(int term) { return patterns_[size_t(term)]; }
  // The display texts of the terms.
  virtual void ShowPatterns();
  // The table, the counters, the terms and the trigger point, at the init.
  virtual void Load() = 0;
  // Return in a checked field, and first step of OK: false (and said) for a bad value.
  virtual bool Check() = 0;
  // The rest of OK: true when all is written and the window may close.
  virtual bool Write() = 0;
  // The buttons that empty the table and load the example.
  virtual void Clear() = 0;
  virtual void Example() = 0;
  // The pattern editor's title for the term, or "" for none.
  virtual std::string EditTitle(int term);
  // After the grid is made, and after the terms are shown at the init.
  virtual void Opened() {}
  virtual void Shown() {}
  // A menu entry that is none of the form's.
  virtual void OtherMenu(int /*id*/) {}

  const TrigSeqContext* context_;
  std::unique_ptr<TrigSeqSource> source_;
  std::unique_ptr<Grid> grid_;
  TriggerPoint triggerPoint_;

 private:
  void OnInit(NDWgt*, NDEvent*);
  void Edit(int term);
  NDWgt* Field(int term) const;

  const Form& form_;
  std::vector<std::string> patterns_;
};

// The frame's handle of the sequencer of the Advanced trigger mode: the trigger's sequencer
// settings, with the trigger point, not the performance counters; the program's window W runs
// modally on them.
template <class W>
class TrigSeqHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override {
    static const TrigSeqContext kAdvancedTrigger{"TriggerSequencer.", 1, 0, 0};
    TrigseqWinTrigSeq::Run<W>(&kAdvancedTrigger);
    return nullptr;
  }
};
