// The host callbacks the frame hands to the interpreter, in the interpreter's order. The card
// stack calls them from inside a command, on the GUI thread; they reach the windows through the
// frame (TheFrame) and do nothing while there is none.
#pragma once

#include "hwlayer/functionptr.h"

void StatusLineCallback(MainStatusLineType field, const char* text);  // shows nothing
// The message box; answers 1-based (first button 1, 0 dismissed), as the card stack counts.
int QuestionCallback(const char* text, const char* button1, const char* button2,
                     const char* button3);
// Repaints while the main window is open; 1 when the user asked to stop the running command.
int StopQueryCallback();
// Debug text: drives the hardware-update banner and goes to the "Debug Output" window.
void BannerCallback(const char* text);
// A note for the "Message Logging" window, which opens itself for it.
void MessageLogCallback(const char* text);
// A text for the command line window: the program's window class for "cli.WinCli" takes it
// (as CliTextSink) when that window is open.
void CliTextCallback(char* text);

class CliTextSink {
 public:
  virtual void CliText(const char* text) = 0;

 protected:
  ~CliTextSink() = default;
};
// A formatted text for the debug text callback; the format is the card stack's own.
void PrintfCallback(char* format, ...) __attribute__((format(printf, 1, 2)));
// Progress into the progress window registered in ProgressWin; -1 when the user cancelled.
int ProgressCallback(double percent, char* text);
