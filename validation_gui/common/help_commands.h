// The help of both programs: what a help command that reaches the application's WinHelp shows
// of the program's compiled help files.
#pragma once

#include <cstdint>
#include <string>

class CWnd;

// What follows a compiled help file's name in a help target.
constexpr char kHelpContext[] = ">$global_context";

// The help desk's pages of the finder and of help on help.
constexpr unsigned kFinderContext = 256;
constexpr unsigned kHelpOnHelpContext = 512;
// The guided tour's help command, also the context of its page.
constexpr unsigned kGuidedTourCommand = 768;

struct HelpFiles {
  std::string main;  // contexts, the index, context menus and the help window's place
  std::string desk;  // the finder and help on help
  std::string tour;  // the guided tour
};

// Shows the help of a WinHelp command with its data; another command shows nothing.
void ShowHelp(CWnd* owner, const HelpFiles& files, uintptr_t data, unsigned command);
