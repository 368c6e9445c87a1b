// The program-text editors without a window: the three editor kinds and their card settings,
// the statement templates of the pop-up menu, and the text searches of the editor.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "gui/shell/winhandle.h"

struct EditorKindInfo {
  const char* title;         // the window's base title
  const char* setting;       // the card setting that holds the text
  const char* boxKey;        // the host setting of the window box
  WinKind handle;            // the frame's handle of the editor
  const char* compilerKind;  // how get_compiler_err() names this text
};
// Kinds 0 master transactions, 1 master attributes, 2 target attributes.
extern const EditorKindInfo kEditorKinds[3];

struct TemplateItem {
  const char* label;
  int id;  // of the pop-up menu item
  const char* text;
};
// The pop-up menu's template items of an editor kind.
std::span<const TemplateItem> TemplateItems(int kind);
// The template text of a pop-up menu label; "" for an unknown label.
std::string TemplateText(const std::string& label);

// Start and length of line n (counted from 1) with its line break, or to the end of the text
// for a last line without one; nullopt when the text has fewer lines.
std::optional<std::pair<size_t, size_t>> LineRange(const std::string& text, int n);
// The first match of pattern at or after from, without regard to case; npos when none.
size_t FindNoCase(const std::string& text, const std::string& pattern, size_t from);
