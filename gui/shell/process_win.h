// The modal progress window ("process.WinProcess") that runs one long job, and the bar that
// shows how far it got. The job starts as soon as the window's modal loop runs; it reports
// through SetProgress, which lets events through so that a press on Cancel is seen, and it
// ends itself when SetProgress answers a cancel.
#pragma once

#include <memory>

#include "platform/ndtk/ndwin.h"

class NDTArea;

// Paints progress into a plain panel. With animate, every window shows a wait cursor that
// steps with each tick while the indicator lives.
class ProgressIndicator {
 public:
  ProgressIndicator(NDWgt* panel, int animate);
  virtual ~ProgressIndicator();
  ProgressIndicator(const ProgressIndicator&) = delete;
  ProgressIndicator& operator=(const ProgressIndicator&) = delete;

  // Shows percent; returns the stop flag.
  virtual int Update(int percent) = 0;
  virtual void Tick();
  virtual void SetStop(int stop) { stop_ = stop; }

 protected:
  NDWgt* panel_;
  int stop_ = 0;
  int counter_;
};

// A bar from the left, inside a 2-pixel margin; 0 clears it, and a smaller percent after a
// larger one paints only over the left part.
class BarIndicator : public ProgressIndicator {
 public:
  using ProgressIndicator::ProgressIndicator;
  int Update(int percent) override;
};

class ProcessWinProcess : public NDWin {
 public:
  // Runs the program's job of that task number under a new progress window and returns the
  // job's result; null for a task the program has no job for.
  static void* RunTask(int task);

  // Shows percent (at most 100) and, when given, the information line; non-zero once the user
  // has pressed Cancel.
  int SetProgress(unsigned short percent, const char* info);

 private:
  explicit ProcessWinProcess(int task);
  void OnInit(NDWgt*, NDEvent*);
  void OnTask(NDWgt*, NDEvent*);
  void OnCancel(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);

  int task_;
  int cancel_ = 0;
  bool running_ = false;
  NDWgt* panel_;
  NDTArea* percentage_;
  NDTArea* info_;
  std::unique_ptr<BarIndicator> indicator_;
};
