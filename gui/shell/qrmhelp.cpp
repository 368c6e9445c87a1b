/*
 * Turns the help key or a Help menu entry into a page in the help window. Constructing a HelpBase
 * makes it the current object and puts HelpDispatch ahead of the toolkit's previous dispatch
 * procedure, which is kept so that other events can be passed on. A request goes through Lookup to
 * UrlHelp::FindUrl, which searches the table, and a page that was found goes to Show.
 */
#include "gui/shell/qrmhelp.h"

#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/shell/help_win.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndres.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

namespace {

HelpBase* current = nullptr;
// Shared by the whole process, so one page that fails to show silences help until ResetFailed is
// called.
bool helpFailed = false;
constexpr size_t kMaxFullName = 511;
constexpr char kHelpDirMark[] = "$@/";
constexpr char kAnyCard[] = "Unknown";

// The card's second name; "Unknown" before it could be read.
std::string CardName() {
  return TheFrame && !TheFrame->hw.texts[1].empty() ? TheFrame->hw.texts[1] : kAnyCard;
}

std::string FullName(const NDRes& resource) {
  return resource.QueryFullName().substr(0, kMaxFullName);
}

// The help key and the help-author key, ahead of every widget; other keys go on.
int HelpDispatch(NDEvent* ev, NDWgt* target) {
  HelpBase* help = HelpBase::Current();
  if (help && ev->Type() == NDEvent::KeyEventType) {
    const int key = ev->KbUserGetKey();
    if (key == NDKey::Help) {
      std::string url;
      if (NDWgt* w = NDWin::WgtUnderMouse(); w && help->HelpOnResource(*w, &url))
        help->Show(url, HelpBase::kContext);
      // The key counts as handled even when there was no widget or no page, so it does not reach
      // the widgets.
      return 1;
    }
    // Lets help authors read the keys for the help table.
    if (key == NDKey::HelpAuthor && std::getenv("HELPSTACKDIR")) {
      if (NDWgt* w = NDWin::WgtUnderMouse()) {
        const std::string name = CardName() + "." + FullName(*w);
        NDClipboard::SetText(name);
        if (TheFrame) TheFrame->ShowInfo(name);
      } else if (TheFrame) {
        TheFrame->ShowInfo("There is no widget under the mouse");
      }
      return 1;
    }
  }
  return help && help->SavedDispatch() ? help->SavedDispatch()(ev, target) : 0;
}

// The call through the member pointer is virtual, so passing &HelpBase::HelpIndex still reaches
// the override in UrlHelp.
void ShowFound(int (HelpBase::*topic)(std::string*), int command) {
  std::string url;
  if (current && (current->*topic)(&url)) current->Show(url, command);
}

}  // namespace

HelpBase::HelpBase() : saved_(NDEvent::GetDispatchProc()) {
  current = this;
  NDEvent::SetDispatchProc(HelpDispatch);
}

// Assumes a single help object at a time: current becomes null, not some earlier object.
HelpBase::~HelpBase() {
  NDEvent::SetDispatchProc(saved_);
  current = nullptr;
}

HelpBase* HelpBase::Current() { return current; }

int HelpBase::HelpOnResource(const NDRes& resource, std::string* url) {
  return Lookup(FullName(resource), url);
}

std::string UrlHelp::SearchKey(const std::string& name) const { return CardName() + "." + name; }

// Behind the card's name first; a table without rows for this card has the topics under their
// own names and the windows behind "Unknown", the rows for any card.
int UrlHelp::FindUrl(const std::string& name, std::string* page) {
  const std::vector<std::string> table = NDRes::QueryStringList(module_, list_);
  const auto find = [&](const std::string& key) {
    // The first matching entry wins, and entries without '=' are skipped.
    for (const std::string& entry : table) {
      std::string entryKey, value;
      if (!SplitEntry(entry, &entryKey, &value) || entryKey != key) continue;
      ExpandHelpPath(&value);
      *page = value;
      return true;
    }
    return false;
  };
  // The key "C.report.WinReport.MTEdReport" is tried whole, then as "C.report.WinReport",
  // "C.report" and "C"; the search fails once no '.' is left to cut at.
  const auto chain = [&](std::string key) {
    for (;;) {
      if (find(key)) return true;
      const size_t dot = key.rfind('.');
      if (dot == std::string::npos) return false;
      key.resize(dot);
    }
  };
  // The order decides which page wins, as || stops at the first hit. The bare name is tried only
  // whole, without cutting. Each chain can end at its first part alone, so an entry for just the
  // card's name, or just "Unknown", serves as a catch-all.
  return chain(SearchKey(name)) || find(name) || chain(std::string(kAnyCard) + "." + name) ? 1 : 0;
}

int UrlHelp::SplitEntry(const std::string& entry, std::string* key, std::string* value) {
  const size_t eq = entry.find('=');
  if (eq == std::string::npos) return 0;
  *key = entry.substr(0, eq);
  *value = entry.substr(eq + 1);
  return 1;
}

// The pages lie beside the program's folder, whatever folder the user works in.
int UrlHelp::ExpandHelpPath(std::string* value) {
  if (!value->starts_with(kHelpDirMark)) return 0;
  // sizeof counts the closing null, so the mark is 4 - 1 = 3 characters long and "$@/a.hlp" keeps
  // "a.hlp".
  const std::string program = TheFrame ? TheFrame->Options().programDir : "";
  *value = program + "\\..\\help\\" + value->substr(sizeof kHelpDirMark - 1);
  return 1;
}

void QrmHelp::Show(const std::string& url, int command) {
  const size_t hash = url.rfind('#');
  if (hash == std::string::npos || helpFailed) return;
  // "a.hlp#12" splits into the file "a.hlp" and the number 12. The number is used only for
  // kContext; contents and index requests pass 0. Text that is not a number also reads as 0.
  const int number = std::atoi(url.c_str() + hash + 1);
  if (!HelpWinHelp::ShowPage(url.substr(0, hash), command == kContext ? number : 0))
    helpFailed = true;
}

void QrmHelp::ResetFailed() { helpFailed = false; }

void ShowHelpContents() { ShowFound(&HelpBase::HelpContents, HelpBase::kContents); }
void ShowHelpIndex() { ShowFound(&HelpBase::HelpIndex, HelpBase::kIndex); }
void ShowHelpOnHelp() { ShowFound(&HelpBase::HelpOnHelp, HelpBase::kContext); }

void ShowHelpOnWin(const NDRes& win) {
  std::string url;
  if (current && current->HelpOnResource(win, &url)) current->Show(url, HelpBase::kContext);
}
