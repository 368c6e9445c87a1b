// The command line window: card commands typed after a prompt, their answers in an output pane,
// a history, a log file of the typed and scripted commands, scripts and the saved output. The
// logic is CliModel's; a program gives its own commands and script form through CliForm.
#pragma once

#include <string>

#include "gui/shell/callbacks.h"
#include "gui/shell/cli_model.h"
#include "platform/ndtk/ndwin.h"

class NDMTEd;

class CliWinCli : public NDWin, private CliView, public CliTextSink {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int {
    kMenuClear = 101,
    kMenuSave = 102,
    kMenuStartLog = 103,
    kMenuStopLog = 104,
    kMenuScript = 105,
    kMenuClose = 106,
    kMenuCopy = 111,
    kMenuPaste = 112,
    kMenuAbout = 123
  };
  static constexpr const char* kLabel = "Command Line Interface";

  explicit CliWinCli(CliForm form = {});

  void AppendOutput(const std::string& text) override;
  void ClearOutput() override;
  // A text of the card stack for the output.
  void CliText(const char* text) override { AppendOutput(text); }
  // Runs a script chosen by the user; its error is shown in a message box.
  void ExecuteScript();
  void SaveOutput();
  void StartLog();
  void StopLog();
  const std::string& Prompt() const { return prompt_; }

 private:
  void ProcessPending() override;
  void ResetInput();
  void ExecuteLine();
  void Copy();
  void Paste();
  // Keeps the insertion point of the input behind the prompt.
  void KeepBehindPrompt();

  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnInputKey(NDWgt*, NDEvent*);
  void OnOutputKey(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  NDMTEd* in_;
  NDMTEd* out_;
  std::string prompt_;
  CliModel model_;
};
