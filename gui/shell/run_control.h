// What the run options window asks of the program's main window: its RUN and STOP, and what
// they would start and stop with the run options as they are now.
#pragma once

#include <string>

class RunControl {
 public:
  virtual ~RunControl() = default;
  virtual int Run() = 0;
  virtual int Stop() = 0;
  // Empty when the button would do nothing.
  virtual std::string RunStartText() = 0;
  virtual std::string RunStopText() = 0;
};
