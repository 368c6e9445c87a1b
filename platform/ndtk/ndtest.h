// Test harness for windows of the toolkit layer. Runs headless (QT_QPA_PLATFORM=offscreen),
// is the host clock with virtual milliseconds for the alarms (calendar time stays real),
// answers alerts and file dialogs from a script and records drawing. One Harness per test.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ndtk/ndclock.h"
#include "platform/ndtk/ndhooks.h"

class NDWin;

namespace ndtest {

// The screen of headless tests.
constexpr int kScreenW = 1280, kScreenH = 1024;

class Harness : public HostClock {
 public:
  // layoutFolder becomes the toolkit's resource folder; several are searched in order.
  explicit Harness(const std::string& layoutFolder);
  explicit Harness(std::vector<std::string> layoutFolders);
  ~Harness() override;  // terminates the windows left open, removes the script

  // Virtual clock: alarms due by now + ms fire in due order; alarms of 0 ms fire at the next
  // event pass.
  void Advance(int64_t ms);
  int64_t NowMs() override { return now_; }
  void WakeAt(HostWake& wake, int64_t dueMs) override;

  // Input, delivered as Qt delivers it; fail the test when the widget is missing.
  void Press(NDWin* win, const std::string& name);
  void ChooseMenu(NDWin* win, int id);
  void Type(NDWin* win, const std::string& name, const std::string& text);
  void Key(NDWin* win, const std::string& name, int qtKey, bool shift = false);  // "" = window
  void Click(NDWin* win, const std::string& name, int x, int y);                 // left button
  // A left double click, as a widget receives it: press, release, double click, release.
  void DoubleClick(NDWin* win, const std::string& name, int x, int y);
  // Left button down at the first point, moves through those between, up at the last; the moves
  // and the release arrive while the press handler tracks the mouse.
  void Drag(NDWin* win, const std::string& name, const std::vector<std::pair<int, int>>& path);
  // Puts the mouse pointer over a point of the widget, for NDWin::WgtUnderMouse.
  void PointAt(NDWin* win, const std::string& name, int x, int y);
  void Close(NDWin* win);

  // Runs action at the next event pass: inside a modal loop or a handler's event pump.
  void Post(std::function<void()> action);
  // Delivers pending events and deletes terminated windows.
  void Pump();

  // The next alert whose text contains textPart is answered with button id; whileOpen runs
  // first, as events and alarms would while the box waits (Advance inside it fires alarms in
  // the box's modal loop).
  void AnswerAlert(const std::string& textPart, int id, std::function<void()> whileOpen = {});
  // The next file dialog gets path; nullopt cancels it.
  void AnswerFile(std::optional<std::string> path);
  const std::vector<std::string>& Alerts() const { return alerts_; }
  // The label of each alert, "" for the program's name.
  const std::vector<std::string>& AlertTitles() const { return alertTitles_; }
  const std::vector<std::string>& Unanswered() const { return unanswered_; }
  const std::vector<NDFileWRequest>& FileRequests() const { return fileRequests_; }

  // The next popup menu gets the item with this label; nullopt (or no answer) closes it.
  void AnswerPopup(std::optional<std::string> label);
  const std::vector<std::vector<std::string>>& Popups() const { return popups_; }
  // The next print goes to this PDF file; without an answer it is cancelled.
  void AnswerPrint(const std::string& pdfPath);
  const std::vector<NDPrintRequest>& PrintRequests() const { return prints_; }
  // Outside programs are never started; each start is recorded ("program in folder") and
  // answers as set here (true by default).
  void AnswerStart(bool ok) { startOk_ = ok; }
  const std::vector<std::string>& Starts() const { return starts_; }
  // Help files are never opened; each request is recorded and succeeds.
  const std::vector<NDHelpRequest>& HelpRequests() const { return helps_; }

  // Every drawing primitive as one line ("Line x1 y1 x2 y2 pen 0", "Text x y w h 64 \"t\"").
  std::vector<std::string>& Drawing() { return drawing_; }

  // Renders the window (with its redraw handlers) into a PNG file.
  bool SavePng(NDWin* win, const std::string& path);

 private:
  int64_t now_ = 0;
  struct ScriptedAlert {
    std::string textPart;
    int id;
    std::function<void()> whileOpen;
  };
  std::deque<ScriptedAlert> alertScript_;
  std::deque<std::optional<std::string>> fileScript_;
  std::vector<std::string> alerts_;
  std::vector<std::string> alertTitles_;
  std::vector<std::string> unanswered_;
  std::vector<NDFileWRequest> fileRequests_;
  std::vector<std::string> drawing_;
  std::deque<std::optional<std::string>> popupScript_;
  std::vector<std::vector<std::string>> popups_;
  std::deque<std::string> printScript_;
  std::vector<NDPrintRequest> prints_;
  std::vector<NDHelpRequest> helps_;
  bool startOk_ = true;
  std::vector<std::string> starts_;
};

}  // namespace ndtest
