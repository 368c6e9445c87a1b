/*
 * Looks up and runs handlers by command id. A target first tries the handler bound to the exact
 * id, then its ranges from the newest back, and reports whether one of the asked kind was found.
 * The free functions drive a whole route through OnCmdMsg: one works out a command's state, the
 * other checks that state before executing.
 */
#include "platform/afx/afxcmd.h"

bool CCmdTarget::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  return DispatchOwn(id, kind, ui);
}

void CCmdTarget::BindCommand(unsigned id, std::function<void()> handler) {
  commands_[id] = std::move(handler);
}

void CCmdTarget::BindCommandRange(unsigned first, unsigned last,
                                  std::function<void(unsigned)> handler) {
  ranges_.push_back({first, last, std::move(handler), nullptr});
}

void CCmdTarget::BindUpdate(unsigned id, std::function<void(CCmdUI*)> handler) {
  updates_[id] = std::move(handler);
}

void CCmdTarget::BindUpdateRange(unsigned first, unsigned last,
                                 std::function<void(CCmdUI*)> handler) {
  ranges_.push_back({first, last, nullptr, std::move(handler)});
}

bool CCmdTarget::DispatchOwn(unsigned id, AfxCmd kind, CCmdUI* ui) {
  if (kind == AfxCmd::Update) {
    if (const auto it = updates_.find(id); it != updates_.end()) {
      // A copy: the handler may rebind its own id.
      const auto handler = it->second;
      handler(ui);
      return true;
    }
  } else if (const auto it = commands_.find(id); it != commands_.end()) {
    // A probe reports the handler without running it.
    if (kind == AfxCmd::Execute) {
      const auto handler = it->second;
      handler();
    }
    return true;
  }
  // Later ranges win, as later bindings do.
  for (auto r = ranges_.rbegin(); r != ranges_.rend(); ++r) {
    if (id < r->first || id > r->last) continue;
    if (kind == AfxCmd::Update && r->update) {
      const auto handler = r->update;
      handler(ui);
      return true;
    }
    if (kind != AfxCmd::Update && r->command) {
      if (kind == AfxCmd::Execute) {
        const auto handler = r->command;
        handler(id);
      }
      return true;
    }
  }
  return false;
}

CCmdUI AfxQueryCommand(CCmdTarget& route, unsigned id) {
  CCmdUI ui(id);
  const bool updated = route.OnCmdMsg(id, AfxCmd::Update, &ui);
  // An update handler that sets only a check mark or text leaves the enabled state open, so the
  // probe decides it. A command that is checked but has no command handler therefore comes out
  // disabled.
  if (!updated || !ui.EnableSet()) ui.Enable(route.OnCmdMsg(id, AfxCmd::Probe, nullptr));
  return ui;
}

bool AfxRunCommand(CCmdTarget& route, unsigned id) {
  if (!AfxQueryCommand(route, id).IsEnabled()) return false;
  return route.OnCmdMsg(id, AfxCmd::Execute, nullptr);
}
