// Context help: help pages for the program's windows and widgets. Help targets are named by
// their full resource names ("module.Window.Widget") behind the card's second name; the help
// table (string list "ResToUrlTable" of module "qrmhelp") maps such keys to pages ("a help file,
// '#' and a context number"). A key without an entry falls back to shorter keys, cut at its last
// '.'. One help object lives for the whole run; it hooks the toolkit's key dispatch so that the
// help key opens the page of the widget under the mouse.
#pragma once

#include <string>

#include "platform/ndtk/ndevent.h"

class NDRes;

class HelpBase {
 public:
  // Commands of a page request: 1 contents, 2 index, 15 the page's context.
  enum Command { kContents = 1, kIndex = 2, kContext = 15 };

  HelpBase();
  virtual ~HelpBase();
  HelpBase(const HelpBase&) = delete;
  HelpBase& operator=(const HelpBase&) = delete;
  // The process's help object; null when none.
  static HelpBase* Current();

  // Each lookup gives 1 and the page in *url when it found one, else 0.
  virtual int HelpOnHelp(std::string* /*url*/) { return 0; }
  virtual int HelpOnVersion(std::string* /*url*/) { return 0; }
  virtual int HelpAbout(std::string* /*url*/) { return 0; }
  virtual int HelpContents(std::string* /*url*/) { return 0; }
  virtual int HelpIndex(std::string* /*url*/) { return 0; }
  virtual int Lookup(const std::string& /*key*/, std::string* /*url*/) { return 0; }
  // The page of a window or widget, by its full name (at most 511 characters).
  virtual int HelpOnResource(const NDRes& resource, std::string* url);
  virtual void Show(const std::string& url, int command) = 0;
  // The dispatch procedure that was installed before this object's.
  NDEvent::DispatchProc SavedDispatch() const { return saved_; }

 private:
  NDEvent::DispatchProc saved_;
};

class UrlHelp : public HelpBase {
 public:
  UrlHelp(std::string module, std::string list)
      : module_(std::move(module)), list_(std::move(list)) {}
  int HelpOnHelp(std::string* url) override { return Lookup("HelpOnHelp", url); }
  int HelpOnVersion(std::string* url) override { return Lookup("HelpOnVersion", url); }
  int HelpAbout(std::string* url) override { return Lookup("HelpAbout", url); }
  int HelpContents(std::string* url) override { return Lookup("HelpContents", url); }
  int HelpIndex(std::string* url) override { return Lookup("HelpIndex", url); }
  int Lookup(const std::string& key, std::string* url) override { return FindUrl(key, url); }

  // 1 with the page of the first entry whose key is the search key of name (or, failing that,
  // the key cut at its last '.', and so on); 0 with *page untouched when none has an entry.
  int FindUrl(const std::string& name, std::string* page);
  // 0 when entry holds no '=', else 1 with the texts before and after the first '='.
  static int SplitEntry(const std::string& entry, std::string* key, std::string* value);
  // 1 when value begins with "$@/", which then becomes the help folder: the program's home
  // folder followed by "\..\help\"; else 0 with value unchanged.
  static int ExpandHelpPath(std::string* value);

 protected:
  // The key that name is looked up by first: the card's second name, '.' and name.
  virtual std::string SearchKey(const std::string& name) const;

 private:
  std::string module_, list_;
};

// The help object of the programs: pages shown in the program's help window.
class QrmHelp : public UrlHelp {
 public:
  QrmHelp() : UrlHelp("qrmhelp", "ResToUrlTable") {}
  // The url's file (before its last '#') at its context number; nothing for a url without '#'.
  // Once a page could not be shown, no further help is attempted in this run.
  void Show(const std::string& url, int command) override;
  // Clears the failed flag (tests start each run afresh).
  static void ResetFailed();
};

// The Help menus' entry points, on the current help object.
void ShowHelpContents();
void ShowHelpIndex();
void ShowHelpOnHelp();
void ShowHelpOnWin(const NDRes& win);
