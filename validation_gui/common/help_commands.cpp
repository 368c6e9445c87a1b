/*
 * Translates WinHelp commands into HTML Help calls. The command selects one of the three help
 * files and the kind of request, while the data value is either passed on as a context number or
 * read as the address of a block of 32-bit words.
 */
#include "validation_gui/common/help_commands.h"

#include <cstring>

#include "platform/afx/afx.h"

namespace {

// The n-th 32-bit word of a help request's data block; 0 without a block.
uint32_t WordOf(uintptr_t data, int n) {
  if (!data) return 0;
  uint32_t word = 0;
  // Word n starts at byte 4 * n, so word 1 is at byte 4. Copying the bytes puts no alignment
  // demand on the address.
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(data) + 4 * n, sizeof word);
  return word;
}

}  // namespace

void ShowHelp(CWnd* owner, const HelpFiles& files, uintptr_t data, unsigned command) {
  switch (command) {
    case 0:
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      HtmlHelp(owner, files.main, HH_HELP_CONTEXT, data);
      break;
    case HELP_INDEX:
      HtmlHelp(owner, files.main, HH_DISPLAY_INDEX, 0);
      break;
    case HELP_HELPONHELP:
      HtmlHelp(owner, files.desk, HH_HELP_CONTEXT, kHelpOnHelpContext);
      break;
    case HELP_CONTEXTMENU:
    case HELP_WM_HELP:
      HtmlHelp(owner, files.main, HH_HELP_CONTEXT, WordOf(data, 1));
      break;
    case HELP_FINDER:
      HtmlHelp(owner, files.desk, HH_HELP_CONTEXT, kFinderContext);
      break;
    case HELP_SETWINPOS: {
      if (!data) break;
      HH_WINTYPE type;
      // The window type is read first, so that writing it back changes its rectangle and keeps the
      // other settings.
      HtmlHelp(nullptr, files.main, HH_GET_WIN_TYPE, reinterpret_cast<uintptr_t>(&type));
      const int x = int(WordOf(data, 1)), y = int(WordOf(data, 2));
      const int w = int(WordOf(data, 3)), h = int(WordOf(data, 4));
      type.rcWindowPos = CRect{x, y, x + w - 1, y + h - 1};
      HtmlHelp(nullptr, files.main, HH_SET_WIN_TYPE, reinterpret_cast<uintptr_t>(&type));
      break;
    }
    case kGuidedTourCommand:
      HtmlHelp(owner, files.tour, HH_HELP_CONTEXT, kGuidedTourCommand);
      break;
    default:
      break;
  }
}
