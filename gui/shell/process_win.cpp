/*
 * Runs one long job inside a modal window and paints its progress. RunTask enters the modal loop,
 * and the alarm set in OnInit then calls OnTask, which runs the job within that handler. The job
 * calls SetProgress, which paints and processes pending events, so OnCancel or OnTerminate can run
 * in the middle of the job and set cancel_. The job gets that flag as the return value and has to
 * end by itself; its result then leaves through ModalReturn.
 */
#include "gui/shell/process_win.h"

#include <string>

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

ProgressIndicator::ProgressIndicator(NDWgt* panel, int animate)
    : panel_(panel), counter_(animate ? 1 : 0) {
  // counter_ doubles as the on switch: at 0, Tick and the destructor do nothing either, so the
  // cursor is restored only by an indicator that changed it.
  if (!counter_) return;
  AppFrame::SetCursorAll(true, 0);
  NDEvent::ProcessInval();
}

ProgressIndicator::~ProgressIndicator() {
  if (!counter_) return;
  AppFrame::SetCursorAll(false);
  NDEvent::ProcessInval();
}

void ProgressIndicator::Tick() {
  if (!counter_) return;
  AppFrame::SetCursorAll(true, counter_++);
  NDEvent::ProcessInval();
}

// The bar's width is worked out in int: a panel wider than 331 pixels would overflow the 16
// bits it was once computed in.
int BarIndicator::Update(int percent) {
  Tick();
  const NDExt ext = panel_->QueryExt();
  if (!panel_->DrawClipRect({0, 0, ext.w, ext.h})) return stop_;
  const NDColor colour = percent == 0 ? panel_->QueryBgColor() : panel_->QueryFgColor();
  // A panel 204 pixels wide leaves a bar of 200, and 37 percent of that is 74. At 0 the full width
  // is kept and filled with the background colour, which erases the bar.
  NDBox bar{2, 2, ext.w - 4, ext.h - 4};
  if (percent > 0) bar.w = bar.w * percent / 100;
  panel_->SetPen(NDPen::Solid);
  panel_->SetFgColor(colour);
  panel_->DrawFillRect(bar, colour);
  panel_->DrawClipReset();
  NDEvent::ProcessPending();
  return stop_;
}

ProcessWinProcess::ProcessWinProcess(int task)
    : NDWin("process", "WinProcess", nullptr),
      task_(task),
      panel_(GetNamedWgt("PanelIndicator")),
      percentage_(static_cast<NDTArea*>(GetNamedWgt("TAreaPercentage"))),
      info_(static_cast<NDTArea*>(GetNamedWgt("TAreaInfo"))) {
  SetWgtNfyHandler(this, NDNfy::Init, &ProcessWinProcess::OnInit);
  SetWgtNfyHandler(this, NDNfy::Alarm, &ProcessWinProcess::OnTask);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed, &ProcessWinProcess::OnCancel);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &ProcessWinProcess::OnTerminate);
}

void* ProcessWinProcess::RunTask(int task) {
  auto* w = new ProcessWinProcess(task);
  w->Init();
  AppFrame::PlaceWin(w);
  void* result = w->ModalProcess();
  w->Terminate();
  return result;
}

int ProcessWinProcess::SetProgress(unsigned short percent, const char* info) {
  const int shown = percent > 100 ? 100 : percent;
  percentage_->SetText(std::to_string(shown) + "%");
  if (info) info_->SetText(info);
  if (indicator_) indicator_->Update(shown);
  NDEvent::ProcessPending();
  return cancel_;
}

void ProcessWinProcess::OnInit(NDWgt*, NDEvent*) {
  cancel_ = 0;
  AppFrame::CenterWin(this);
  indicator_ = std::make_unique<BarIndicator>(panel_, 0);
  StartAlarm(0, 0);
  TheFrame->SetWinTitle(this, 0);
}

// One job per window: the alarm is not started again.
void ProcessWinProcess::OnTask(NDWgt*, NDEvent*) {
  void* result = nullptr;
  running_ = true;
  // A task number without an entry leaves result null, and the window still closes through
  // ModalReturn.
  for (const ProgressJob& job : TheFrame->Variant().progressJobs)
    if (job.task == task_) result = job.run(this);
  running_ = false;
  ModalReturn(result);
}

void ProcessWinProcess::OnCancel(NDWgt*, NDEvent*) { cancel_ = 1; }

// The close box asks the running job to stop, like Cancel, rather than pulling the window away
// from under it.
void ProcessWinProcess::OnTerminate(NDWgt* w, NDEvent* ev) {
  // The job still uses this window and its indicator through SetProgress, so both must outlive it;
  // the default handling is skipped until the job has returned.
  if (running_) {
    cancel_ = 1;
    return;
  }
  indicator_.reset();
  DefNfy(w, NDNfy::WinTerminate, ev);
}
