// The help service: the programs name compiled help files ("dir\prog.chm>$global_context", as
// on the original system); our help is a folder of HTML pages beside that name, one page per
// context: "dir/prog/<context>.html" (decimal) and "dir/prog/index.html" for the contents and
// the index. Pages show in one help window of the program's own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afxbase.h"

class CWnd;

// Help commands that reach CWinApp::WinHelp.
constexpr unsigned HELP_CONTEXT = 1;
constexpr unsigned HELP_INDEX = 3;
constexpr unsigned HELP_HELPONHELP = 4;
constexpr unsigned HELP_CONTEXTPOPUP = 8;
constexpr unsigned HELP_CONTEXTMENU = 10;
constexpr unsigned HELP_FINDER = 11;
constexpr unsigned HELP_WM_HELP = 12;
constexpr unsigned HELP_SETWINPOS = 0x203;

// Commands of the help viewer.
constexpr unsigned HH_DISPLAY_TOPIC = 0;
constexpr unsigned HH_DISPLAY_INDEX = 2;
constexpr unsigned HH_SET_WIN_TYPE = 4;
constexpr unsigned HH_GET_WIN_TYPE = 5;
constexpr unsigned HH_HELP_CONTEXT = 15;

// The help window's place on the screen; data of HH_GET_WIN_TYPE and HH_SET_WIN_TYPE is a
// pointer to one.
struct HH_WINTYPE {
  CRect rcWindowPos;
};

// Shows the page of a context (HH_HELP_CONTEXT, data = context), the contents page
// (HH_DISPLAY_TOPIC, HH_DISPLAY_INDEX) or reads and sets the window's place; false when the
// folder has no such page (the window then says so).
bool HtmlHelp(CWnd* owner, const std::string& target, unsigned command, uintptr_t data);
// The page a target and context come to; "" for the contents.
std::string AfxHelpPage(const std::string& target, unsigned command, uintptr_t data);
