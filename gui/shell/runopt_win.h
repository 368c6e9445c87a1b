// The run options window: what the main window's RUN and STOP start and stop, with its own RUN
// and STOP buttons. Each box writes its card setting at once. The program's class gives the
// boxes (in the order their settings are read), its texts and its rule for the analyzer and
// performance boxes.
#pragma once

#include <span>
#include <string>
#include <utility>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDButton;

class RunoptWinRunOpt : public NDWin {
 public:
  enum class Unit { Analyzer, Performance, Exerciser };
  // One box: its card setting, whether it is on when that answers nothing, the unit whose
  // presence shows it, its row (boxes of one row share it) and the box it switches off when on.
  struct Option {
    const char* box;
    const char* property;
    bool byDefault;
    Unit unit;
    int row;
    const char* excludes = nullptr;
  };
  // The program's menu and tool tips.
  struct Form {
    std::span<const Option> options;
    StandardMenu menu;
    const char* clearHelp = "";
    const char* respectArbiterHelp = nullptr;
  };

  // Reads the settings into the boxes, shows the boxes of the units present and lays them out.
  void Fill();

 protected:
  explicit RunoptWinRunOpt(const Form& form);
  // Whether the analyzer and the performance boxes can be used: by default each unit's.
  virtual std::pair<bool, bool> AnalyzerAndPerformanceAvailable();
  // The label of the box that clears the errors at a start.
  virtual std::string ClearLabel() = 0;

 private:
  NDButton* Box(const char* name) const;
  bool Shown(const Option& o);
  // Enables the box of an available option; an unavailable one is disabled, cleared and its
  // setting written FALSE.
  void SetOptionAvailable(NDButton* box, bool available, const char* name);
  void UpdateRunStopHelp();
  // A box's setting written from its state; an option it excludes is switched off and written.
  void Clicked(const Option& o);
  void OnMenu(NDWgt*, NDEvent*);

  const Form& form_;
};

// Refreshed by the frame after the card settings changed as a whole.
template <class W>
class WinRunOptHandle : public WinClassHandle<W> {
 public:
  using WinClassHandle<W>::WinClassHandle;
  void Refresh() override {
    if (auto* w = dynamic_cast<RunoptWinRunOpt*>(this->Window())) w->Fill();
  }
};
