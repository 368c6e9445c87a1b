/*
 * Connects a two-pane window to CliModel: keys, mouse and menu choices arrive as notifications,
 * and the model writes back through the view methods implemented here. The input pane holds the
 * prompt as ordinary text in front of what is typed, so the key and mouse handlers have to keep
 * the insertion point behind it, and ExecuteLine cuts it off again. OnInit loads the prompt, and
 * until then its length counts as zero. The break flag in TheFrame is cleared before each typed
 * line and set by the break key, which can arrive while a command runs because the model has
 * pending events processed.
 */
#include "gui/shell/cli_win.h"

#include <fstream>

#include "gui/shell/appframe.h"
#include "platform/hostpath/hostpath.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kBoxKey = "Cli.Box";
constexpr const char* kCannotWrite = "Cannot open file for writing";

// The outcome is left in CmdError and CmdAnswer, so both are copied into strings right after the
// send, before another command can replace them. Either may be null, which becomes an empty
// optional.
CliModel::Reply SendCardCommand(const std::string& command) {
  TheFrame->SendCommand(command.c_str(), 0, kCardCommand);
  CliModel::Reply r;
  if (CmdError) r.error = CmdError;
  if (CmdAnswer) r.answer = CmdAnswer;
  return r;
}

}  // namespace

CliWinCli::CliWinCli(CliForm form)
    : NDWin("cli", "WinCli", nullptr),
      in_(static_cast<NDMTEd*>(GetNamedWgt("MTEdIn"))),
      out_(static_cast<NDMTEd*>(GetNamedWgt("MTEdOut"))),
      model_(*this, std::move(form), SendCardCommand) {
  SetWgtNfyHandler(this, NDNfy::Init, &CliWinCli::OnInit);
  SetWgtNfyHandler(this, NDNfy::WinTerminate, &CliWinCli::OnTerminate);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &CliWinCli::OnMenu);
  SetWgtNfyHandler(in_, NDNfy::Key, &CliWinCli::OnInputKey);
  SetWgtNfyHandler(in_, NDNfy::MouseDown, [this](NDWgt* w, NDEvent* ev) {
    // The output's selection is dropped because Copy prefers it; otherwise text selected in the
    // input afterwards would not be the text copied.
    out_->SetSelection(out_->QueryInsertPos(), 0);
    // The default handling runs first as it places the insertion point, which can then be
    // corrected if the click fell on the prompt.
    DefNfy(w, NDNfy::MouseDown, ev);
    KeepBehindPrompt();
  });
  SetWgtNfyHandler(in_, NDNfy::MouseUp, [this](NDWgt* w, NDEvent* ev) {
    DefNfy(w, NDNfy::MouseUp, ev);
    KeepBehindPrompt();
  });
  SetWgtNfyHandler(out_, NDNfy::Key, &CliWinCli::OnOutputKey);
  SetWgtNfyHandler(GetNamedWgt("PButClear"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ClearOutput(); });
}

void CliWinCli::AppendOutput(const std::string& text) {
  out_->InsertText(text);
  out_->SetInsertPosEnd();
}

void CliWinCli::ClearOutput() {
  out_->SetText("");
  // The input goes back to the bare prompt too, so clearing discards a half-typed line.
  ResetInput();
  in_->SetFocus();
}

void CliWinCli::ProcessPending() { NDEvent::ProcessPending(); }

void CliWinCli::ResetInput() {
  in_->SetText(prompt_);
  in_->SetInsertPosEnd();
}

void CliWinCli::ExecuteLine() {
  // A break left over from an earlier command would otherwise still be set when this one starts.
  TheFrame->breakRequested = false;
  const std::string input = in_->QueryText();
  // The history keeps the whole input including the prompt, which is why the arrow keys can put an
  // entry back unchanged.
  model_.history.Add(input);
  AppFrame::SetCursorAll(true);
  // With a prompt of 2 characters, an input of 6 yields the last 4 as the command. An input no
  // longer than the prompt runs as an empty command.
  model_.Execute(input.size() > prompt_.size() ? input.substr(prompt_.size()) : "");
  ResetInput();
  AppFrame::SetCursorAll(false);
}

void CliWinCli::ExecuteScript() {
  FileChoice c;
  c.prompt = "Execute Script";
  c.pattern = "*.cli";
  c.patternLabel = "CLI Script (*.cli)";
  c.extension = ".cli";
  c.load = true;
  c.addAllFiles = true;
  c.checkReadable = true;
  std::string path;
  if (!TheFrame->SelectFile(c, &TheFrame->folders.text, &path)) return;
  // Called directly rather than through Execute, so a successful run prints no "Ready" and an
  // error appears in a message instead of the output.
  if (const auto error = model_.RunScript(path)) {
    ShowMessage(*error, "OK");
    AppFrame::SetCursorAll(false);
  }
}

void CliWinCli::SaveOutput() {
  FileChoice c;
  c.prompt = "Save As";
  c.pattern = "*.txt";
  c.patternLabel = "Text Files (*.txt)";
  c.extension = ".txt";
  c.checkWritable = true;
  std::string path;
  if (!TheFrame->SelectFile(c, &TheFrame->folders.text, &path)) return;
  std::ofstream file(HostPath(path.c_str()), std::ios::trunc);
  if (file) file << out_->QueryText();
  // Tested after the write, so a failed open and a failed write lead to the same message.
  if (!file) {
    ShowMessage(kCannotWrite, "OK");
    AppFrame::SetCursorAll(false);
  }
}

void CliWinCli::StartLog() {
  FileChoice c;
  c.prompt = "Logging to";
  c.pattern = "*.cli";
  c.patternLabel = "CLI Script (*.cli)";
  c.extension = ".cli";
  c.checkWritable = true;
  std::string path;
  if (!TheFrame->SelectFile(c, &TheFrame->folders.text, &path)) return;
  if (!model_.StartLog(path)) {
    ShowMessage(kCannotWrite, "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  // The title names the log only once it is open; after a failure the previous title stays.
  SetText(std::string(kLabel) + " (Log: " + path + ")");
}

void CliWinCli::StopLog() {
  model_.StopLog();
  SetText(kLabel);
}

void CliWinCli::Copy() {
  // A selection in the output wins; the input's selection is taken only when the output has none.
  const std::string out = out_->QuerySelectedText();
  NDClipboard::SetText(out.empty() ? in_->QuerySelectedText() : out);
}

void CliWinCli::Paste() { in_->InsertText(NDClipboard::QueryText()); }

void CliWinCli::KeepBehindPrompt() {
  if (in_->QueryInsertPos() < int(prompt_.size())) in_->SetInsertPos(int(prompt_.size()));
}

void CliWinCli::OnInit(NDWgt*, NDEvent*) {
  prompt_ = QueryString("cli", "Prompt");
  ResetInput();
  TheFrame->RestoreWinBox(this, kBoxKey, 0);
  // The plain label must be set before SetWinTitle, which appends the card and connection to the
  // text it finds.
  SetText(kLabel);
  TheFrame->SetWinTitle(this, 0);
}

void CliWinCli::OnTerminate(NDWgt* w, NDEvent* ev) {
  model_.StopLog();
  TheFrame->SaveWinBox(this, kBoxKey);
  DefNfy(w, NDNfy::WinTerminate, ev);
}

// Cases that return have dealt with the key completely. Those that break go on to the paste and
// copy test below, so a key combination for either still works.
void CliWinCli::OnInputKey(NDWgt*, NDEvent* ev) {
  const int promptLen = int(prompt_.size());
  const int pos = in_->QueryInsertPos();
  switch (ev->KbUserGetKey()) {
    case NDKey::Enter:
      ev->MarkHandled();
      ExecuteLine();
      return;
    case NDKey::Up:
    case NDKey::Down: {
      ev->MarkHandled();
      const std::string* text =
          ev->KbUserGetKey() == NDKey::Up ? model_.history.Prev() : model_.history.Next();
      // An empty history slot shows the bare prompt, so the input never loses it.
      in_->SetText(text ? *text : prompt_);
      in_->SetInsertPosEnd();
      return;
    }
    case NDKey::Home:
    case NDKey::CtrlHome:
      ev->MarkHandled();
      in_->SetInsertPos(promptLen);
      return;
    case NDKey::End:
      ev->MarkHandled();
      in_->SetInsertPosEnd();
      return;
    case NDKey::Backspace:
    case NDKey::Left:
      // At the prompt's end, Backspace would eat its last character and Left would step into it,
      // so the limit itself is included.
      if (pos <= promptLen) ev->MarkHandled();
      break;
    case NDKey::Delete:
      // Delete removes the character after the insertion point, so at the prompt's end it takes
      // typed text and is allowed. With a prompt of 2, position 1 is blocked and position 2 is
      // not.
      if (pos < promptLen) ev->MarkHandled();
      break;
    case NDKey::Break:
      TheFrame->breakRequested = true;
      break;
    default:
      // Typed text never lands inside the prompt.
      if (ev->KbUserGetAsciiChar() && pos < promptLen) in_->SetInsertPos(promptLen);
      break;
  }
  if (ev->KbMatchesKeyList(NDEvent::PasteKeys)) {
    ev->MarkHandled();
    Paste();
  } else if (ev->KbMatchesKeyList(NDEvent::CopyKeys)) {
    ev->MarkHandled();
    Copy();
  }
}

void CliWinCli::OnOutputKey(NDWgt*, NDEvent* ev) {
  // Every key is marked handled, which keeps the output pane from being edited by typing; paste
  // goes to the input pane even from here.
  ev->MarkHandled();
  if (ev->KbMatchesKeyList(NDEvent::PasteKeys))
    Paste();
  else if (ev->KbMatchesKeyList(NDEvent::CopyKeys))
    Copy();
}

void CliWinCli::OnMenu(NDWgt*, NDEvent*) {
  switch (QueryMBar()->ChosenGetId()) {
    case kMenuClear:
      ClearOutput();
      break;
    case kMenuSave:
      SaveOutput();
      break;
    case kMenuStartLog:
      StartLog();
      break;
    case kMenuStopLog:
      StopLog();
      break;
    case kMenuScript:
      ExecuteScript();
      break;
    case kMenuClose:
      RequestTerminate();
      break;
    case kMenuCopy:
      Copy();
      break;
    case kMenuPaste:
      Paste();
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}
