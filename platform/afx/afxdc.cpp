/*
 * Turns logical drawing calls into QPainter calls and, with the test hook set, into lines of text.
 * The primitives record first and then stop if there is no painter, so a context without a device
 * still yields the record. The painter comes from a window's paint, from a bitmap selected into
 * the context, or from StartDoc on an attached printer. DevX and DevY map coordinates by map mode,
 * window origin and resolution, so set these before drawing. Pens, brushes and fonts are held by
 * pointer and must outlive their selection.
 */
#include "platform/afx/afxdc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxres.h"

namespace {

std::string Hex(COLORREF c) {
  // Exactly "#", six hex digits and the terminating zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

Qt::PenStyle QtStyle(int style) {
  switch (style) {
    case PS_DASH:
      return Qt::DashLine;
    case PS_DOT:
      return Qt::DotLine;
    case PS_NULL:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

// The hint steers Qt's substitute when the face is not installed. The match is a case-sensitive
// substring, so "Times New Roman" gives Serif and "times" gives SansSerif.
QFont::StyleHint HintOf(const std::string& face) {
  if (face.find("Times") != std::string::npos) return QFont::Serif;
  if (face.find("Courier") != std::string::npos) return QFont::TypeWriter;
  return QFont::SansSerif;
}

}  // namespace

bool CPen::CreatePen(int style, int width, COLORREF color) {
  *this = CPen(style, width, color);
  return true;
}

bool CBrush::CreateSolidBrush(COLORREF color) {
  *this = CBrush(color);
  return true;
}

bool CFont::CreateFontIndirect(const LOGFONT* font) {
  if (!font) return false;
  lf_ = *font;
  return true;
}

bool CFont::CreateFont(int height, int weight, const std::string& face, int escapement, int width) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfFaceName = face;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWidth = width;
  return CreateFontIndirect(&lf);
}

// The pointer is set from the start and later loads replace the image behind it, so IsNull and
// GetSize can dereference it unchecked; a new bitmap measures 0 by 0.
CBitmap::CBitmap() : image_(std::make_shared<QImage>()) {}
CBitmap::~CBitmap() = default;

bool CBitmap::LoadBitmap(unsigned id) {
  const QImage* res = AfxResources::Bitmap(id);
  if (!res) return false;
  *image_ = res->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  *image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be filled before anything is drawn on it.
  image_->fill(Qt::white);
  return true;
}

bool CBitmap::IsNull() const { return image_->isNull(); }

CSize CBitmap::GetSize() const { return {image_->width(), image_->height()}; }

CDC::CDC() = default;

CDC::CDC(QPainter* painter, const CRect& clip) : painter_(painter), clip_(clip) {
  if (QPaintDevice* d = Device()) {
    dpiX_ = d->logicalDpiX();
    dpiY_ = d->logicalDpiY();
  }
}

CDC::~CDC() {
  // Members are destroyed in reverse order of declaration, so ownPrinter_ goes before own_. A
  // painter still active on that printer, after StartDoc without EndDoc, has to end here first.
  if (own_ && own_->isActive()) own_->end();
}

QPaintDevice* CDC::Device() const { return painter_ ? painter_->device() : nullptr; }

// Takes over only the resolution, or keeps 96 dpi for a null dc. Map mode, origin and selected
// objects are not copied, and there is no painter until a bitmap is selected.
bool CDC::CreateCompatibleDC(CDC* dc) {
  if (dc) {
    dpiX_ = dc->dpiX_;
    dpiY_ = dc->dpiY_;
  }
  return true;
}

void CDC::AttachPrinter(std::unique_ptr<QPrinter> printer) {
  ownPrinter_ = std::move(printer);
  AttachPrinter(ownPrinter_.get());
}

void CDC::AttachPrinter(QPrinter* printer) {
  printer_ = printer;
  dpiX_ = dpiY_ = printer_->resolution();
  const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
  clip_ = {0, 0, page.width(), page.height()};
}

// Passing the returned pointer back restores the earlier state; a null pointer brings back the
// default pen, brush or font.
CPen* CDC::SelectObject(CPen* pen) { return std::exchange(pen_, pen); }
CBrush* CDC::SelectObject(CBrush* brush) { return std::exchange(brush_, brush); }
CFont* CDC::SelectObject(CFont* font) { return std::exchange(font_, font); }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // The old painter must end before image_ lets go of the image it paints on. Selecting null or an
  // empty bitmap leaves the context without a painter.
  if (own_ && own_->isActive()) own_->end();
  CBitmap* old = std::exchange(bitmap_, bitmap);
  image_ = bitmap_ ? bitmap_->image_ : nullptr;
  if (image_ && !image_->isNull()) {
    own_ = std::make_unique<QPainter>(image_.get());
    painter_ = own_.get();
    clip_ = {0, 0, image_->width(), image_->height()};
  } else {
    painter_ = nullptr;
  }
  return old;
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }
int CDC::SetBkMode(int mode) { return std::exchange(bkMode_, mode); }
int CDC::SetMapMode(int mode) { return std::exchange(mapMode_, mode); }

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(windowOrg_, CPoint{x, y}); }

double CDC::ScaleX() const { return mapMode_ == MM_TWIPS ? dpiX_ / 1440.0 : 1.0; }
// At 96 dpi one twip is 1/15 pixel, so y = -150 with the origin at 0 lands 10 pixels down.
double CDC::ScaleY() const { return mapMode_ == MM_TWIPS ? -dpiY_ / 1440.0 : 1.0; }

// The origin is subtracted in logical units, before scaling: in MM_TWIPS at 96 dpi, x = 2880 with
// origin 1440 gives pixel 96.
int CDC::DevX(int x) const { return int(std::lround((x - windowOrg_.x) * ScaleX())); }
int CDC::DevY(int y) const { return int(std::lround((y - windowOrg_.y) * ScaleY())); }

void CDC::Record(const std::string& line) const {
  if (AfxTestHooks().draw) AfxTestHooks().draw(line);
}

std::string CDC::PenText() const {
  const CPen& p = pen_ ? *pen_ : defaultPen_;
  return "pen " + std::to_string(p.Style()) + " " + std::to_string(p.Width()) + " " +
         Hex(p.Color());
}

void CDC::ApplyPen() {
  const CPen& p = pen_ ? *pen_ : defaultPen_;
  QPen q(ToQ(p.Color()));
  q.setStyle(QtStyle(p.Style()));
  // Width 0 stays a one-pixel pen at any scale. Other widths scale but never fall below a pixel:
  // 10 twips at 96 dpi is 0.67 and becomes 1.
  q.setWidthF(p.Width() == 0 ? 0.0 : std::max(1.0, p.Width() * std::abs(ScaleX())));
  painter_->setPen(q);
}

QFont CDC::DeviceFont() const {
  const LOGFONT& lf = (font_ ? font_ : &defaultFont_)->Log();
  QFont f;
  if (!lf.lfFaceName.empty()) {
    f.setFamily(Q(lf.lfFaceName));
    f.setStyleHint(HintOf(lf.lfFaceName));
  }
  const double scale = std::abs(ScaleY());
  if (lf.lfHeight < 0) {
    // Height -240 in MM_TWIPS at 96 dpi gives 16 pixels.
    f.setPixelSize(std::max(1, int(std::lround(-lf.lfHeight * scale))));
  } else if (lf.lfHeight > 0) {
    // A cell height: the character height is the cell less the font's leading share.
    QFont probe = f;
    // Measuring at 100 pixels gives the face's ratio of cell to character height. If the cell
    // comes out as 115, a cell height of 23 in MM_TEXT becomes 23 * 100 / 115 = 20 pixels.
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    f.setPixelSize(std::max(1, int(std::lround(lf.lfHeight * scale * 100.0 / cell))));
  }
  f.setWeight(QFont::Weight(std::clamp(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight, 100, 900)));
  f.setItalic(lf.lfItalic);
  f.setUnderline(lf.lfUnderline);
  if (lf.lfWidth != 0) {
    // Measured after size, weight and slant are set, since these change the natural width. A
    // natural width of 8 and a wanted width of 12 give a stretch of 150 percent.
    const double natural = QFontMetricsF(f).averageCharWidth();
    if (natural > 0)
      f.setStretch(std::clamp(int(100.0 * std::abs(lf.lfWidth) * scale / natural), 1, 4000));
  }
  return f;
}

void CDC::MoveTo(int x, int y) { pos_ = {x, y}; }

void CDC::LineTo(int x, int y) {
  Record("Line " + std::to_string(pos_.x) + " " + std::to_string(pos_.y) + " " + std::to_string(x) +
         " " + std::to_string(y) + " " + PenText());
  if (painter_) {
    ApplyPen();
    painter_->drawLine(DevX(pos_.x), DevY(pos_.y), DevX(x), DevY(y));
  }
  // The position moves even without a painter, so the next recorded line starts in the right
  // place.
  pos_ = {x, y};
}

void CDC::Polyline(const CPoint* points, int count) {
  if (!points || count < 2) return;
  std::string line = "Polyline " + std::to_string(count);
  for (int i = 0; i < count; ++i)
    line += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
  Record(line + " " + PenText());
  if (!painter_) return;
  ApplyPen();
  std::vector<QPoint> dev;
  for (int i = 0; i < count; ++i) dev.emplace_back(DevX(points[i].x), DevY(points[i].y));
  painter_->drawPolyline(dev.data(), count);
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
  const CBrush& b = brush_ ? *brush_ : defaultBrush_;
  Record("Rect " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
         " " + std::to_string(bottom) + " " + PenText() + " brush " +
         (b.IsHollow() ? std::string("none") : Hex(b.Color())));
  if (!painter_) return;
  QRect r(QPoint(DevX(left), DevY(top)), QPoint(DevX(right), DevY(bottom)));
  // In MM_TWIPS the y axis is flipped, so the mapped top can lie below the mapped bottom.
  r = r.normalized();
  if (!b.IsHollow()) painter_->fillRect(r, ToQ(b.Color()));
  ApplyPen();
  // The inside is already filled; without this drawRect would fill again with whatever brush the
  // painter holds.
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(r.adjusted(0, 0, -1, -1));
}

void CDC::FillSolidRect(const CRect& r, COLORREF color) {
  Record("Fill " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom) + " " + Hex(color));
  if (!painter_) return;
  const QRect d =
      QRect(QPoint(DevX(r.left), DevY(r.top)), QPoint(DevX(r.right), DevY(r.bottom))).normalized();
  // A QRect built from two points includes both, so one pixel is trimmed: in MM_TEXT 0 0 400 300
  // fills 400 by 300 pixels.
  painter_->fillRect(d.adjusted(0, 0, -1, -1), ToQ(color));
}

void CDC::FillRect(const CRect& r, CBrush* brush) {
  if (brush && !brush->IsHollow()) FillSolidRect(r, brush->Color());
}

void CDC::TextOut(int x, int y, const std::string& text) {
  const LOGFONT& lf = (font_ ? font_ : &defaultFont_)->Log();
  Record("Text " + std::to_string(x) + " " + std::to_string(y) + " \"" + text + "\" font " +
         lf.lfFaceName + " " + std::to_string(lf.lfHeight) + " " + std::to_string(lf.lfWeight) +
         " " + std::to_string(lf.lfEscapement) + " " + Hex(textColor_));
  if (!painter_) return;
  const QFont f = DeviceFont();
  const QFontMetrics fm(f, Device());
  // The translation comes before the rotation, so the text turns about its own position. Restoring
  // keeps both from affecting later drawing.
  painter_->save();
  painter_->translate(DevX(x), DevY(y));
  // Qt turns clockwise for positive angles, hence the sign: escapement 900 becomes -90 degrees.
  painter_->rotate(-lf.lfEscapement / 10.0);
  const QString q = Q(text);
  if (bkMode_ == OPAQUE)
    painter_->fillRect(QRect(0, 0, fm.horizontalAdvance(q), fm.height()), ToQ(bkColor_));
  painter_->setFont(f);
  painter_->setPen(ToQ(textColor_));
  // drawText places the baseline, so the ascent moves it down to make the position the top of the
  // cell.
  painter_->drawText(QPoint(0, fm.ascent()), q);
  painter_->restore();
}

CSize CDC::GetTextExtent(const std::string& text) const {
  const QFontMetrics fm(DeviceFont(), Device());
  // Device pixels go back to logical units: 96 pixels at 96 dpi are 1440 twips.
  return {int(std::lround(fm.horizontalAdvance(Q(text)) / std::abs(ScaleX()))),
          int(std::lround(fm.height() / std::abs(ScaleY())))};
}

void CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  const QFontMetrics fm(DeviceFont(), Device());
  const double sx = std::abs(ScaleX()), sy = std::abs(ScaleY());
  tm->tmHeight = int(std::lround(fm.height() / sy));
  tm->tmAscent = int(std::lround(fm.ascent() / sy));
  tm->tmDescent = int(std::lround(fm.descent() / sy));
  tm->tmAveCharWidth = int(std::lround(fm.averageCharWidth() / sx));
  tm->tmMaxCharWidth = int(std::lround(fm.maxWidth() / sx));
}

void CDC::GetClipBox(CRect* rect) const {
  // Device to logical: invert the mapping of the corners.
  const auto lx = [this](int dx) { return int(std::lround(dx / ScaleX())) + windowOrg_.x; };
  const auto ly = [this](int dy) { return int(std::lround(dy / ScaleY())) + windowOrg_.y; };
  CRect r{lx(clip_.left), ly(clip_.top), lx(clip_.right), ly(clip_.bottom)};
  // In MM_TWIPS the top stays above the bottom in value: a clip 96 pixels high at 96 dpi gives top
  // 0 and bottom -1440. Normalizing would swap them.
  if (mapMode_ != MM_TWIPS) r.NormalizeRect();
  *rect = r;
}

bool CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, unsigned) {
  Record("BitBlt " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
         " " + std::to_string(height) + " from " + std::to_string(srcX) + " " +
         std::to_string(srcY));
  if (!painter_ || !src || !src->image_ || src->image_->isNull()) return false;
  // The corners are mapped but width and height are taken as device pixels, so the copy is one to
  // one. The last argument is not read.
  const QRect from(src->DevX(srcX), src->DevY(srcY), width, height);
  painter_->drawImage(QRect(DevX(x), DevY(y), width, height), *src->image_, from);
  return true;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
      return int(dpiX_);
    case LOGPIXELSY:
      return int(dpiY_);
    case HORZRES:
      return clip_.Width();
    case VERTRES:
      return clip_.Height();
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
      if (printer_) {
        const QRect paper = printer_->pageLayout().fullRectPixels(printer_->resolution());
        return index == PHYSICALWIDTH ? paper.width() : paper.height();
      }
      return index == PHYSICALWIDTH ? clip_.Width() : clip_.Height();
    default:
      return 0;
  }
}

int CDC::StartDoc(const std::string& name) {
  Record("StartDoc " + name);
  // Without a printer the document is only recorded and still counts as started for the caller.
  if (!printer_) return 1;
  printer_->setDocName(Q(name));
  own_ = std::make_unique<QPainter>();
  if (!own_->begin(printer_)) return -1;
  painter_ = own_.get();
  docStarted_ = true;
  pages_ = 0;
  return 1;
}

int CDC::StartPage() {
  Record("StartPage");
  // Beginning the painter already opens the first page, so a new page is needed only from the
  // second StartPage on.
  if (docStarted_ && pages_++ > 0) printer_->newPage();
  return 1;
}

// The break is left to the next StartPage; making it here would add a blank page at the end.
int CDC::EndPage() {
  Record("EndPage");
  return 1;
}

int CDC::EndDoc() {
  Record("EndDoc");
  if (docStarted_) {
    // Ending the painter completes the output; after that the primitives only record until another
    // StartDoc.
    own_->end();
    painter_ = nullptr;
    docStarted_ = false;
  }
  return 1;
}
