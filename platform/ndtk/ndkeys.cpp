/*
 * Turns a Qt key event into the character, key code, shift bit and key list bits of an NDEvent.
 * The parts are worked out separately, so one press can fill several: Ctrl+C is both the Break key
 * and, where Qt binds copy to it, a copy key.
 */
#include "platform/ndtk/ndkeys.h"

#include <QKeyEvent>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"

namespace {

int KeyCode(const QKeyEvent& ke) {
  const bool ctrl = ke.modifiers() & Qt::ControlModifier;
  const bool shift = ke.modifiers() & Qt::ShiftModifier;
  switch (ke.key()) {
    case Qt::Key_Insert:
      return NDKey::Insert;
    case Qt::Key_Escape:
      return NDKey::Break;
    case Qt::Key_C:
      return ctrl ? NDKey::Break : 0;
    case Qt::Key_Backspace:
      return NDKey::Backspace;
    case Qt::Key_Delete:
      return NDKey::Delete;
    // Qt reports Shift+Tab as Backtab. Both give Tab here, and the shift bit tells them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return NDKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return NDKey::Enter;
    case Qt::Key_Home:
      return ctrl ? NDKey::CtrlHome : NDKey::Home;
    case Qt::Key_Up:
      return NDKey::Up;
    case Qt::Key_Down:
      return NDKey::Down;
    case Qt::Key_Left:
      return NDKey::Left;
    case Qt::Key_Right:
      return NDKey::Right;
    case Qt::Key_PageDown:
      return ctrl ? NDKey::CtrlPageDown : NDKey::PageDown;
    case Qt::Key_PageUp:
      return ctrl ? NDKey::CtrlPageUp : NDKey::PageUp;
    case Qt::Key_End:
      return NDKey::End;
    case Qt::Key_F1:
      return shift ? NDKey::HelpAuthor : NDKey::Help;
    default:
      // Keys without a toolkit code, such as plain letters, give 0 and are known by their
      // character alone.
      return 0;
  }
}

}  // namespace

void NDKeyFromQt(const QKeyEvent& ke, NDEvent& nd) {
  const QString text = ke.text();
  // Only a single printable ASCII character passes: "a" gives 97, while "é", control characters
  // and longer texts give 0.
  const char ascii = text.size() == 1 && text[0].unicode() < 128 && text[0].isPrint()
                         ? char(text[0].unicode())
                         : 0;
  const int mods = (ke.modifiers() & Qt::ShiftModifier) ? NDKey::ShiftBit : 0;
  nd.SetKey(ascii, KeyCode(ke), mods);
  // The Insert forms need exactly one modifier, so Ctrl+Shift+Insert does not pass the comparison
  // on either line.
  const bool copy = ke.matches(QKeySequence::Copy) ||
                    (ke.key() == Qt::Key_Insert && ke.modifiers() == Qt::ControlModifier);
  const bool paste = ke.matches(QKeySequence::Paste) ||
                     (ke.key() == Qt::Key_Insert && ke.modifiers() == Qt::ShiftModifier);
  // List number n is stored as bit n, the way KbMatchesKeyList reads it: copy sets 1 << 4 = 16,
  // paste 1 << 5 = 32.
  nd.SetKeyLists((copy ? 1 << NDEvent::CopyKeys : 0) | (paste ? 1 << NDEvent::PasteKeys : 0));
}
