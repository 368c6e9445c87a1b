/*
 * Extracts the line number from a compile error's text and, once the session has named the failing
 * program text, shows that line in the matching editor.
 */
#include "gui/classic/compiler_error.h"

#include <cctype>
#include <charconv>

#include "gui/classic/textedit_model.h"
#include "gui/classic/textedit_win.h"
#include "gui/shell/appframe.h"

namespace {

constexpr std::string_view kLineWord = "line ";

}  // namespace

std::string CompilerErrorText(unsigned line, const std::string& message) {
  return "ERROR: " + std::string(kLineWord) + std::to_string(line) + ": " + message;
}

// The first "line " that starts a word and is followed by a number.
unsigned CompilerErrorLine(const std::string& errorText) {
  for (size_t at = errorText.find(kLineWord); at != std::string::npos;
       at = errorText.find(kLineWord, at + 1)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(errorText[at - 1]))) continue;
    const char* first = errorText.data() + at + kLineWord.size();
    unsigned line = 0;
    // from_chars accepts no leading blank or sign and reports overflow as an error; in those cases
    // the search moves on to the next match.
    if (std::from_chars(first, errorText.data() + errorText.size(), line).ec == std::errc())
      return line;
  }
  return 0;
}

void ShowCompilerError(const std::string& errorText) {
  const unsigned line = CompilerErrorLine(errorText);
  TheFrame->SendCommand("get_compiler_err()", 1);
  if (CmdError || !CmdAnswer || line == 0) return;
  const std::string kind = CmdAnswer;
  for (const EditorKindInfo& k : kEditorKinds)
    if (kind == k.compilerKind)
      if (auto* h = TheFrame->HandleAs<EditorHandle>(k.handle)) h->ShowLine(static_cast<int>(line));
}
