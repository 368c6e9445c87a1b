/*
 * Shows one start-up picture at a time as a topmost popup that owns itself. EnableSplash must come
 * before ShowSplash, which does nothing while the picture is switched off or already shown. A
 * timer or a key or mouse press leads to Hide, which destroys the window and thereby the object.
 */
#include "validation_gui/common/splash_window.h"

namespace {

bool enabled = false;
unsigned bitmap = 0;
CSplashWindow* current = nullptr;

constexpr unsigned kTimer = 1;
constexpr unsigned kShowMs = 1500;

}  // namespace

CSplashWindow::~CSplashWindow() {
  // The window deletes itself, so the shared pointer is cleared here; otherwise DismissOnInput
  // would use a dead object and ShowSplash would refuse a new picture.
  if (current == this) current = nullptr;
}

void CSplashWindow::EnableSplash(bool enable, unsigned bitmapId) {
  enabled = enable;
  bitmap = bitmapId;
}

CSplashWindow* CSplashWindow::Current() { return current; }

void CSplashWindow::ShowSplash(CWnd* parent) {
  if (!enabled || current) return;
  current = new CSplashWindow;
  if (current->Create(parent))
    current->UpdateWindow();
  else
    delete current;
}

bool CSplashWindow::Create(CWnd* parent) {
  if (!bitmap_.LoadBitmap(bitmap) || bitmap_.IsNull()) return false;
  const CSize size = bitmap_.GetSize();
  return CWnd::Create("", WS_POPUP | WS_VISIBLE, CRect{0, 0, size.cx, size.cy}, parent, 0);
}

int CSplashWindow::OnCreate(CREATESTRUCT*) {
  // Over the frame, which shows after it.
  SetTopMost(true);
  CenterWindow();
  SetTimer(kTimer, kShowMs);
  return 0;
}

void CSplashWindow::OnPaint(CDC* dc) {
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(&bitmap_);
  const CSize size = bitmap_.GetSize();
  dc->BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
  // The bitmap is a member that outlives this memory context, so it must be deselected before the
  // context goes away.
  memory.SelectObject(old);
}

void CSplashWindow::OnTimer(unsigned id) {
  if (id == kTimer) Hide();
}

void CSplashWindow::Hide() {
  DestroyWindow();  // deletes this
  // The object no longer exists at this point, so only globals may be used. The main window
  // repaints what the picture covered.
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

bool CSplashWindow::DismissOnInput(const MSG* msg) {
  if (!current || !msg) return false;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      current->Hide();
      return true;
    default:
      return false;
  }
}
