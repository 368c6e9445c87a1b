// Test harness for programs on the document/view layer. Runs headless
// (QT_QPA_PLATFORM=offscreen), puts timers and calendar time on a virtual clock, answers
// message boxes, file, folder and print dialogs and popup menus from a script, runs scripted
// actions inside modal dialogs, records help and shell requests and drawing, and drives
// controls as the user would. One Harness per test, made before the application object.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/afxclock.h"
#include "platform/afx/afxcmd.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxwnd.h"
#include "platform/hostclock/hostclock.h"

class CGridCtrl;
class CListCtrl;
class CTreeCtrl;

namespace afxtest {

class Harness : public AfxClock, public HostClock {
 public:
  // Profiles of the programs go to profileFolder.
  explicit Harness(const std::string& profileFolder);
  ~Harness() override;

  // Virtual clock: timers due by now + ms fire in due order, each at its time; calendar time
  // moves along (whole seconds from the date set).
  void Advance(int64_t ms);
  int64_t NowMs() const override { return now_; }
  void WakeAt(int64_t dueMs) override;
  std::time_t now() override { return date_ + std::time_t(now_ / 1000); }
  void SetDate(std::time_t date) { date_ = date; }

  // Delivers pending events, deletes destroyed windows and runs the application's idle update.
  void Pump();

  // Commands of the main frame, as a menu or button would run them: false when disabled.
  bool Command(unsigned id);
  CCmdUI State(unsigned id);

  // Input to a control of a window (dialog, form, view) by its id, delivered as Qt delivers it;
  // a missing control fails with std::runtime_error.
  void Click(CWnd& wnd, unsigned id);
  // A click on the tab of a property sheet's page.
  void ClickTab(CWnd& sheet, int index);
  void Type(CWnd& wnd, unsigned id, const std::string& text);
  void Key(CWnd& wnd, unsigned id, int qtKey, int qtModifiers = 0);
  void Leave(CWnd& wnd, unsigned id);              // the control loses the focus
  void Choose(CWnd& wnd, unsigned id, int index);  // a combo box item
  void Slide(CWnd& wnd, unsigned id, int pos);
  void ClickRow(CListCtrl& list, int row);
  void DoubleClickRow(CListCtrl& list, int row);
  void ClickItem(CTreeCtrl& tree, HTREEITEM item);
  void RightClickItem(CTreeCtrl& tree, HTREEITEM item);
  // Edits an item's label; nullopt cancels the edit.
  void EditLabel(CTreeCtrl& tree, HTREEITEM item, const std::optional<std::string>& text);
  void ClickCell(CGridCtrl& grid, int row, int col, bool shift = false);
  void RightClickCell(CGridCtrl& grid, int row, int col);
  // Double click, the text typed over the old one, Enter.
  void EditCell(CGridCtrl& grid, int row, int col, const std::string& text);

  // The next modal loop of the dialog (template id; caption string id for property sheets)
  // runs action inside it. A dialog the action leaves open is cancelled and recorded.
  void OnModal(unsigned id, std::function<void(CWnd& dialog)> action);
  const std::vector<unsigned>& LeftOpen() const { return leftOpen_; }

  // The next message box whose text contains textPart is answered with button id; the others
  // get what closing them gives (OK, No or Cancel) and are recorded as unanswered.
  void AnswerMessage(const std::string& textPart, int id);
  const std::vector<AfxMessageRequest>& Messages() const { return messages_; }
  const std::vector<AfxMessageRequest>& Unanswered() const { return unanswered_; }
  // The next file or folder dialog gets path; nullopt (or no answer) cancels it.
  void AnswerFile(std::optional<std::string> path);
  void AnswerFolder(std::optional<std::string> path);
  const std::vector<AfxFileRequest>& FileRequests() const { return files_; }
  const std::vector<AfxFolderRequest>& FolderRequests() const { return folders_; }
  // The next print (or print setup) goes to this PDF file; without an answer it is cancelled.
  void AnswerPrint(std::optional<std::string> pdf);
  const std::vector<AfxPrintRequest>& PrintRequests() const { return prints_; }
  // The next popup menu picks this command; 0 (or no answer) closes it.
  void AnswerPopup(unsigned id);
  const std::vector<std::vector<AfxPopupItem>>& Popups() const { return popups_; }

  const std::vector<AfxHelpRequest>& HelpRequests() const { return helps_; }
  const std::vector<AfxShellRequest>& ShellRequests() const { return shells_; }
  int Beeps() const { return beeps_; }
  std::vector<std::string>& Drawing() { return drawing_; }

  void SetScreen(int width, int height);
  void SetModuleFile(const std::string& path);
  void FailTimers(bool on);
  // No printer is installed: a print says so, a shell print fails.
  void SetNoPrinter(bool on);

  // Renders the window into a PNG file.
  bool SavePng(CWnd& wnd, const std::string& path);

 private:
  int64_t now_ = 0;
  std::time_t date_ = 1700000000;  // 14-Nov-2023
  std::deque<std::pair<unsigned, std::function<void(CWnd&)>>> modals_;
  std::vector<unsigned> leftOpen_;
  std::deque<std::pair<std::string, int>> messageScript_;
  std::vector<AfxMessageRequest> messages_;
  std::vector<AfxMessageRequest> unanswered_;
  std::deque<std::optional<std::string>> fileScript_;
  std::deque<std::optional<std::string>> folderScript_;
  std::deque<std::optional<std::string>> printScript_;
  std::deque<unsigned> popupScript_;
  std::vector<AfxFileRequest> files_;
  std::vector<AfxFolderRequest> folders_;
  std::vector<AfxPrintRequest> prints_;
  std::vector<std::vector<AfxPopupItem>> popups_;
  std::vector<AfxHelpRequest> helps_;
  std::vector<AfxShellRequest> shells_;
  int beeps_ = 0;
  std::vector<std::string> drawing_;
};

}  // namespace afxtest
