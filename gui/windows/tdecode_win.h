// The target decoder window: the card's decoders in a table, their match with the card, and
// the transfers to the card, to the card as power-up defaults, and back from it. The program's
// class gives the table and the transfers.
#pragma once

#include <memory>

#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/tdecode_source.h"
#include "platform/ndtk/ndwin.h"

class Grid;

class TdecodeWinTDecode : public NDWin, public TDecodeStatusSink {
 public:
  static constexpr const char* kFullName = "tdecode.WinTDecode";
  // The transfers of the layout's "&File" menu.
  enum Menu : int { kMenuUpload = 101, kMenuDownload = 102, kMenuPowerUp = 103 };
  enum State { kOffline, kPowerUpStored, kMatch, kNoMatch, kTransferring, kError };
  // PButDld, PButDldPU, PButUpload and the three transfer entries of "&File": 1 enabled,
  // 0 disabled, -1 left as it is.
  using Controls = int[6];
  struct Form {
    std::unique_ptr<TDecodeTableSource> (*makeSource)(TDecodeStatusSink& sink);
    int titleColumnWidth;
    Controls matchControls, transferringControls;
    StandardMenu menu;
  };

  template <class W>
  static W* Open() {
    auto* w = new W;
    w->Show();
    return w;
  }
  ~TdecodeWinTDecode() override;

  TDecodeTableSource& Source() { return *source_; }
  int Status() const { return state_; }
  // State 0 offline, else 5 until the next rebuild says otherwise; true when offline.
  bool ResetStatus();
  bool IsOffline() override;
  void ShowMatch(bool inSync) override;
  void SetCheckResult(int result) override;
  // Status reset and a full rebuild of the table.
  void Reload();
  virtual void Upload() = 0;
  virtual void Download() = 0;
  virtual void DownloadPowerUp() = 0;

 protected:
  explicit TdecodeWinTDecode(const Form& form);
  // The window's switches from the settings, before each rebuild.
  virtual void ReadSwitches() {}
  void SetState(State state);
  // A transfer command; false after an error (shown).
  static bool Transfer(const char* command);
  static void RefreshConfigSpace();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  bool AskOnClose();

  const Form& form_;
  std::unique_ptr<TDecodeTableSource> source_;
  std::unique_ptr<Grid> grid_;
  State state_ = kError;
};

// The handle of the target decoder window; the program's handle opens its window.
class WinTDecodeHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  // Reloads the open target decoder window.
  void Refresh() override;

  // The settings differ from the card after an edit.
  bool changed = false;
  // Settings reached the card: the close asks to store them as power-up defaults.
  bool downloaded = false;
  // Set while the handle closes a window itself: that window asks nothing.
  bool closeWithoutQuestions = false;
};

// The program's handle.
WinTDecodeHandle& TheTDecodeHandle();
