// The protocol checker window: the card's protocol rules with their masks and status. The masks
// are card settings ("ProtocolChecker.ObsMask[rule]") and card state, compared at every opening.
// What differs between card families (the card commands, the status read, the PCI-X mask lock)
// is the handle's ObsCard; the PCI-X program's handle gives its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/list_choice.h"
#include "gui/shell/standard_menu.h"
#include "gui/shell/winhandle.h"
#include "gui/windows/protchek_rules.h"
#include "platform/ndtk/ndwin.h"

class NDLBox;
class ProtchekWinProtChek;

// A command's answer, or its error text.
struct ObsAnswer {
  std::string answer;
  std::string error;
  bool Failed() const { return !error.empty(); }
};

// The protocol checker of one card family.
class ObsCard {
 public:
  virtual ~ObsCard() = default;
  // Card facts read right after the window's base init.
  virtual void Init(ProtchekWinProtChek&) {}
  // Sent before the masks are read from the card.
  virtual ObsAnswer Prepare() { return {}; }
  virtual ObsAnswer ReadMask(uint32_t rule) = 0;
  virtual ObsAnswer WriteMask(uint32_t rule, unsigned long disabled) = 0;
  // Makes written masks take effect.
  virtual ObsAnswer Program() { return {}; }
  // Clears the recorded errors on the card; 1 on success.
  virtual int ClearErrors();
  virtual void ReadStatus(ProtchekWinProtChek& win) = 0;
  virtual bool ReadsStatusAfterToggle() const { return false; }
  // Whether mask cells are filled (white, or the background while the masks are locked).
  virtual bool FillsMaskCells() const { return false; }
};

// The classic card's checker: status words of 64 rule bits.
class ClassicObsCard : public ObsCard {
 public:
  ObsAnswer ReadMask(uint32_t rule) override;
  ObsAnswer WriteMask(uint32_t rule, unsigned long disabled) override;
  void ReadStatus(ProtchekWinProtChek& win) override;
};

// Lives with the frame: the rule list (read again at every opening), the demo counter and the
// card family.
class WinProtChekHandle : public WinHandle {
 public:
  WinProtChekHandle(WinKind kind, const char* fullName,
                    std::unique_ptr<ObsCard> card = std::make_unique<ClassicObsCard>());

  // Sends "obs_err_list()" and takes its rules, every one enabled with no status.
  void ReadRuleList();
  std::vector<ObsRule>& Rules() { return rules_; }
  ObsCard& Card() { return *card_; }
  // The simulated status of a window without card data: grows by 59 at each read.
  uint32_t NextDemoCount() { return demo_ += 59; }

 protected:
  NDWin* Open() override;

 private:
  std::vector<ObsRule> rules_;
  std::unique_ptr<ObsCard> card_;
  uint32_t demo_ = 0;
};

class ProtchekWinProtChek : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuEnableAll = 111, kMenuDisableAll = 112 };
  static constexpr StandardMenu kMenu{.close = 101, .help = 121, .about = 122};
  static constexpr const char* kFullName = "protchek.WinProtChek";
  ProtchekWinProtChek();

  std::vector<ObsRule>& Rules() { return handle_->Rules(); }
  WinProtChekHandle& Handle() { return *handle_; }
  bool Invalid() const { return invalid_; }
  // Stores the flag and labels the status panel; a text is shown when the window turns invalid.
  void SetInvalid(bool flag, const std::string& text = {});
  // A failed command turns the window invalid, its error shown once; true when it failed.
  bool Failed(const ObsAnswer& a);
  bool DipLocked() const { return dipLock_; }
  void SetDipLock(bool on) { dipLock_ = on; }
  // Reads every mask from the card into the list and the card settings; false on an error.
  bool UploadMasks();
  // Shows the statuses, the count of rules in "ERROR" and the first violated rule.
  void ShowStatus(const ObsSummary& s);
  void ReadStatus() { handle_->Card().ReadStatus(*this); }

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnClear(NDWgt*, NDEvent*);
  void OnUpload(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void OnCellClick(NDWgt*, NDEvent*);
  void OnDrawCell(NDWgt*, NDEvent*);
  void CompareMasks();
  bool DownloadMasks();
  void ToggleMask(size_t rule);
  void SetAllMasks(bool disable);
  void WriteSetting(const ObsRule& rule);
  void Redraw();

  WinProtChekHandle* handle_;
  NDLBox* list_;
  bool invalid_ = false;
  bool dipLock_ = false;
  ListDoubleClick click_;
};
