// Drawing: device contexts that paint through Qt on a window, into a bitmap or on a printer,
// with pens, brushes, fonts and bitmaps. With the test hook set (afxhooks.h) every primitive is
// also recorded as one line of text in logical coordinates:
//   "Line 0 0 10 10 pen 0 1 #000000", "Polyline 3 0,0 5,5 9,0 pen 2 1 #c0c0c0",
//   "Rect 0 0 40 20 pen 0 1 #000000 brush #ff0000" (brush "none" when hollow),
//   "Fill 0 0 400 300 #ffffff", "Text 68 230 \"100\" font Arial -12 700 0 #000000",
//   "BitBlt 0 0 400 300 from 0 0", and "StartDoc name", "StartPage", "EndPage", "EndDoc".
// Colours are written #rrggbb. A text's position is the top left of its cell (turned with
// the font's escapement); OPAQUE background mode fills the cell with the background colour.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afxbase.h"

class QFont;
class QImage;
class QPainter;
class QPaintDevice;
class QPrinter;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// MM_TWIPS: one logical unit is 1/1440 inch and y grows upwards.
constexpr int MM_TEXT = 1;
constexpr int MM_TWIPS = 6;

constexpr int HORZRES = 8;  // device pixels of the drawing area
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;  // device pixels of the whole paper
constexpr int PHYSICALHEIGHT = 111;

constexpr unsigned SRCCOPY = 0xCC0020;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
  bool CreatePen(int style, int width, COLORREF color);
  int Style() const { return style_; }
  int Width() const { return width_; }  // logical units; 0 is one device pixel
  COLORREF Color() const { return color_; }

 private:
  int style_ = PS_SOLID;
  int width_ = 0;
  COLORREF color_ = 0;
};

class CBrush {
 public:
  CBrush() = default;  // hollow
  explicit CBrush(COLORREF color) : hollow_(false), color_(color) {}
  bool CreateSolidBrush(COLORREF color);
  bool IsHollow() const { return hollow_; }
  COLORREF Color() const { return color_; }

 private:
  bool hollow_ = true;
  COLORREF color_ = 0;
};

// Height below 0: character height; above 0: cell height; 0: the desktop's size. Width 0: the
// face's own. Escapement in tenths of a degree, counter-clockwise. Weight 100-900.
struct LOGFONT {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = FW_NORMAL;
  bool lfItalic = false;
  bool lfUnderline = false;
  std::string lfFaceName;
};

class CFont {
 public:
  bool CreateFontIndirect(const LOGFONT* font);
  bool CreateFont(int height, int weight, const std::string& face, int escapement = 0,
                  int width = 0);
  const LOGFONT& Log() const { return lf_; }

 private:
  LOGFONT lf_;
};

class CBitmap {
 public:
  CBitmap();
  ~CBitmap();
  bool LoadBitmap(unsigned id);  // from the program's resources; false when absent
  bool CreateCompatibleBitmap(class CDC* dc, int width, int height);
  bool IsNull() const;
  CSize GetSize() const;
  QImage& Image() { return *image_; }
  const QImage& Image() const { return *image_; }

 private:
  friend class CDC;
  // Shared with a context it is selected into, so either may go first.
  std::shared_ptr<QImage> image_;
};

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
};

class CDC {
 public:
  CDC();                                      // without a device until CreateCompatibleDC
  CDC(QPainter* painter, const CRect& clip);  // a window's paint
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory context like dc; it draws into the bitmap selected into it.
  bool CreateCompatibleDC(CDC* dc);
  // A printer (owned, or one of Qt's print preview); the context draws on it between StartDoc
  // and EndDoc.
  void AttachPrinter(std::unique_ptr<QPrinter> printer);
  void AttachPrinter(QPrinter* printer);
  QPrinter* Printer() const { return printer_; }

  // Each returns what was selected before (nullptr for the initial stock objects).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);

  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int SetBkMode(int mode);
  int SetMapMode(int mode);
  CPoint SetWindowOrg(int x, int y);  // the logical point at the device origin

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const CPoint* points, int count);
  void Rectangle(int left, int top, int right, int bottom);  // pen outline, brush inside
  void Rectangle(const CRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void FillSolidRect(const CRect& r, COLORREF color);
  void FillRect(const CRect& r, CBrush* brush);
  void TextOut(int x, int y, const std::string& text);
  CSize GetTextExtent(const std::string& text) const;
  void GetTextMetrics(TEXTMETRIC* tm) const;
  // The logical area that drawing can reach.
  void GetClipBox(CRect* rect) const;
  bool BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, unsigned rop);
  int GetDeviceCaps(int index) const;

  bool IsPrinting() const { return printer_ != nullptr; }
  int StartDoc(const std::string& name);
  int StartPage();
  int EndPage();
  int EndDoc();

  QPainter* Painter() const { return painter_; }
  // Logical to device units.
  double ScaleX() const;
  double ScaleY() const;  // negative when y grows upwards
  int DevX(int x) const;
  int DevY(int y) const;

 private:
  void Record(const std::string& line) const;
  QFont DeviceFont() const;
  void ApplyPen();
  std::string PenText() const;
  QPaintDevice* Device() const;

  QPainter* painter_ = nullptr;
  std::shared_ptr<QImage> image_;  // of the selected bitmap; declared before the painter on it
  std::unique_ptr<QPainter> own_;
  std::unique_ptr<QPrinter> ownPrinter_;
  QPrinter* printer_ = nullptr;
  CBitmap* bitmap_ = nullptr;
  CRect clip_;
  double dpiX_ = 96, dpiY_ = 96;
  int mapMode_ = MM_TEXT;
  CPoint windowOrg_;
  CPoint pos_;
  CPen defaultPen_{PS_SOLID, 0, 0};
  CBrush defaultBrush_{RGB(255, 255, 255)};
  CFont defaultFont_;
  CPen* pen_ = nullptr;
  CBrush* brush_ = nullptr;
  CFont* font_ = nullptr;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  bool docStarted_ = false;
  int pages_ = 0;
};
