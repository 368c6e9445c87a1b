/*
 * Filters typed characters by a bit mask plus a string of extra characters, and keeps a remembered
 * text to compare the window's text with. SetFilter prepares what OnChar tests on each key. Text
 * set by the program, or a cleared modify flag, renews remembered_, from which IsChanged and
 * RestoreText work.
 */
#include "validation_gui/tvk_edit_box.h"

#include <cctype>

namespace {

constexpr unsigned kBeepHz = 100;
constexpr unsigned kBeepMs = 100;

const char* DefaultExtra(int type) {
  switch (type) {
    case CTvkEditBox::kSigned:
      return "-";
    case CTvkEditBox::kFloat:
      return "-.";
    case CTvkEditBox::kHex:
      return "\\:h";
    case CTvkEditBox::kTimeSpan:
      return ":";
    default:
      return "";
  }
}

}  // namespace

CTvkEditBox::CTvkEditBox() {
  BindReflect(EN_SETFOCUS, [this](AfxNotify&) {
    if (!caretVisible_) {
      const int end = int(GetWindowText().size());
      SetSel(end, end);
    }
    return false;
  });
}

void CTvkEditBox::SetFilter(int type, const char* extra) {
  filter_ = type;
  // A given text replaces the type's own characters: kSigned with "." refuses "-".
  extra_ = std::string(extra ? extra : DefaultExtra(type)) + " ";
}

bool CTvkEditBox::OnChar(unsigned ch) {
  // kNoFilter is -1, with all bits set, so it must be handled before the mask tests.
  if (filter_ == kNoFilter || ch < 0x20) return true;
  const bool ascii = ch < 0x80;
  if (ascii && std::isdigit(int(ch)) && (filter_ & kAnyDigits)) return true;
  if (ascii && std::isxdigit(int(ch)) && !std::isdigit(int(ch))) {
    if (filter_ & kHex) return true;
    if ((ch == 'E' || ch == 'e') && (filter_ & kFloat)) return true;
  }
  if (ascii && extra_.find(char(ch)) != std::string::npos) return true;
  AfxBeep(kBeepHz, kBeepMs);
  return false;
}

void CTvkEditBox::OnSetModify(bool modified) {
  if (!modified) remembered_ = GetWindowText();
}

// Typing a character and deleting it again leaves the modify flag set but counts as unchanged.
bool CTvkEditBox::IsChanged() const { return GetModify() && GetWindowText() != remembered_; }

void CTvkEditBox::RestoreText() { SetWindowText(remembered_); }

const std::string& CTvkEditBox::GetText() {
  current_ = GetWindowText();
  return current_;
}

void CTvkEditBox::SetColors(COLORREF text, COLORREF background) {
  textColor_ = text;
  backColor_ = background;
  CWnd::SetColors(text, background);
  Invalidate();
}
