// Command targets: handlers bound to command ids, update handlers that set a command's state,
// and the routing of a command through several targets.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/afxbase.h"

// The state an update handler gives a command; menus, toolbar buttons and status panes of that
// id show it.
class CCmdUI {
 public:
  explicit CCmdUI(unsigned id) : m_nID(id) {}
  void Enable(bool on = true) {
    enabled_ = on;
    enableSet_ = true;
  }
  void SetCheck(int check = 1) { check_ = check; }  // 0 off, 1 on
  void SetRadio(bool on = true) {
    check_ = on ? 1 : 0;
    radio_ = true;
  }
  void SetText(const std::string& text) { text_ = text; }

  bool IsEnabled() const { return enabled_; }
  bool EnableSet() const { return enableSet_; }
  const std::optional<int>& Check() const { return check_; }
  bool IsRadio() const { return radio_; }
  const std::optional<std::string>& Text() const { return text_; }

  const unsigned m_nID;

 private:
  bool enabled_ = false;
  bool enableSet_ = false;
  std::optional<int> check_;
  bool radio_ = false;
  std::optional<std::string> text_;
};

enum class AfxCmd {
  Execute,  // run the command handler
  Update,   // run the update handler with the CCmdUI
  Probe,    // only tell whether a command handler exists
};

class CCmdTarget : public CObject {
 public:
  // Offers a command to this target (and, in overrides, to the targets it routes to); true when
  // a handler of the kind asked for was found.
  virtual bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui);

  // A second binding of an id replaces the first. Ranges are inclusive.
  void BindCommand(unsigned id, std::function<void()> handler);
  void BindCommandRange(unsigned first, unsigned last, std::function<void(unsigned id)> handler);
  void BindUpdate(unsigned id, std::function<void(CCmdUI*)> handler);
  void BindUpdateRange(unsigned first, unsigned last, std::function<void(CCmdUI*)> handler);

  template <class T>
  void BindCommand(unsigned id, void (T::*handler)()) {
    T* self = static_cast<T*>(this);
    BindCommand(id, [self, handler] { (self->*handler)(); });
  }
  template <class T>
  void BindUpdate(unsigned id, void (T::*handler)(CCmdUI*)) {
    T* self = static_cast<T*>(this);
    BindUpdate(id, [self, handler](CCmdUI* ui) { (self->*handler)(ui); });
  }

 protected:
  // This target's own handlers only.
  bool DispatchOwn(unsigned id, AfxCmd kind, CCmdUI* ui);

 private:
  struct Range {
    unsigned first, last;
    std::function<void(unsigned)> command;
    std::function<void(CCmdUI*)> update;
  };
  std::map<unsigned, std::function<void()>> commands_;
  std::map<unsigned, std::function<void(CCmdUI*)>> updates_;
  std::vector<Range> ranges_;
};

// The state of a command as the user sees it: the update handlers along the route decide;
// without one, a command is enabled exactly when some target handles it.
CCmdUI AfxQueryCommand(CCmdTarget& route, unsigned id);
// Runs a command when its state is enabled; false when it is disabled or nobody handles it.
bool AfxRunCommand(CCmdTarget& route, unsigned id);
