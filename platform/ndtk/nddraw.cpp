/*
 * Draws toolkit primitives through QPainter, using the pen, colours, font and clip held by NDDraw.
 * Each primitive hands Paint a text record for the test hook and a closure that does the drawing.
 * Paint runs the closure on the live painter if one is set, else on the image of an NDCanvas laid
 * over the target. When the canvas repaints and a redraw handler exists, it clears its image,
 * makes that image the live painter and fires the handler; without a handler it shows the image as
 * it was left.
 */
#include "platform/ndtk/nddraw.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/ndtk/ndhooks.h"
#include "platform/ndtk/ndres.h"

namespace {

// fromRgb ignores the top byte, which is 0 in an NDColor, and gives an opaque colour.
QColor ToQ(NDColor c) { return QColor::fromRgb(c.RgbValue()); }

QRect ToQ(const NDBox& b) { return QRect(b.x, b.y, b.w, b.h); }

// Grid3D and Low bring their own colour and ignore fg; the other pens draw in fg.
QPen ToQ(NDPen pen, NDColor fg) {
  QPen p(ToQ(fg));
  switch (pen.StockId()) {
    case NDPen::Solid:
      break;
    case NDPen::DoubleSolid:
      p.setWidth(2);
      break;
    case NDPen::Dash:
      p.setStyle(Qt::DashLine);
      break;
    case NDPen::DashDot:
      p.setStyle(Qt::DashDotLine);
      break;
    case NDPen::Invisible:
      p.setStyle(Qt::NoPen);
      break;
    case NDPen::Grid3D:
      p.setColor(QColor(128, 128, 128));
      break;
    case NDPen::Low:
      p.setColor(QColor(0, 128, 0));
      break;
  }
  return p;
}

// An empty family or a size of 0 leaves the base font's own value, so a default NDFont becomes the
// application font.
QFont ToQ(const NDFont& f) {
  QFont q = f.Fixed() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  if (!f.Family().empty()) q.setFamily(QString::fromStdString(f.Family()));
  if (f.Points() > 0) q.setPointSize(f.Points());
  return q;
}

// Bits 1 and 64 are not tested because left and vertical centre are the defaults. For example, 68
// is 64 + 4: bit 4 picks the horizontal centre and the vertical default stays.
int QtAlign(int placement) {
  int h = Qt::AlignLeft;
  if (placement & 2) h = Qt::AlignRight;
  if (placement & 4) h = Qt::AlignHCenter;
  int v = Qt::AlignVCenter;
  if (placement & 16) v = Qt::AlignTop;
  if (placement & 32) v = Qt::AlignBottom;
  return h | v;
}

std::string BoxText(const NDBox& b) {
  return std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " +
         std::to_string(b.h);
}

std::string ColorText(NDColor c) {
  // Eight bytes hold "#", six hex digits and the end mark. This relies on the value staying within
  // 24 bits, which Id and Rgb ensure.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", c.RgbValue());
  return buf;
}

}  // namespace

NDColor NDColor::Id(int id) {
  static constexpr std::array<uint32_t, 16> kTable = {
      0x000000, 0xffffff, 0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff, 0xff00ff,
      0x808080, 0xc0c0c0, 0x404040, 0x800000, 0x008000, 0x000080, 0x808000, 0x008080};
  // A number outside 0 to 15 gives black.
  return NDColor(id >= 0 && id < 16 ? kTable[id] : 0);
}

NDColor NDColor::Rgb(int r, int g, int b) {
  // Only the low byte of each part counts: 300 becomes 44, it is not capped at 255. Rgb(255, 128,
  // 0) gives 0xff8000.
  return NDColor(uint32_t(r & 0xff) << 16 | uint32_t(g & 0xff) << 8 | uint32_t(b & 0xff));
}

NDColor NDColor::Res(const char* module, const char* name) {
  QColor c(QString::fromStdString(NDRes::QueryString(module, name)));
  // Text that QColor cannot parse gives black, not an error.
  return c.isValid() ? Rgb(c.red(), c.green(), c.blue()) : Id(0);
}

NDFont::NDFont() = default;

NDFont NDFont::Res(const char* module, const char* name) {
  NDFont f;
  const std::string desc = NDRes::QueryString(module, name);
  const auto comma = desc.find(',');
  // "Courier,10" gives family "Courier" and 10 points. Without a comma the whole text is the
  // family and the size stays 0, as it does when atoi finds no number.
  if (!desc.empty()) {
    f.family_ = desc.substr(0, comma);
    if (comma != std::string::npos) f.points_ = std::atoi(desc.c_str() + comma + 1);
  } else {
    f.fixed_ = std::string_view(name) == "Fixed";
  }
  return f;
}

// The canvas is a transparent child over the whole target, painted after the target itself.
class NDCanvas : public QWidget {
 public:
  NDCanvas(QWidget* target, NDDraw* owner) : QWidget(target), owner_(owner) {
    // Mouse events must pass through, since the canvas covers the whole target and would otherwise
    // take its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(target->rect());
    raise();
    show();
  }
  // Brings the image to the widget's size before handing it out. The old picture is copied to the
  // top left corner, so drawing survives a resize; what no longer fits is cut off and new area is
  // transparent.
  QImage& Image() {
    if (image_.size() != size()) {
      QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
      grown.fill(Qt::transparent);
      QPainter(&grown).drawImage(0, 0, image_);
      image_ = grown;
    }
    return image_;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The handler redraws everything, so the old picture is cleared first. While it runs, its
    // drawing goes straight to onImage and Paint does not call update(), which would ask for
    // another repaint from within this one.
    if (owner_->HasRedrawHandler()) {
      Image().fill(Qt::transparent);
      QPainter onImage(&Image());
      owner_->PaintWith(&onImage);
      owner_->FireRedraw();
      // The live painter must be unset before onImage goes out of scope, or later drawing would
      // use a dead painter.
      owner_->PaintWith(nullptr);
    }
    QPainter(this).drawImage(0, 0, Image());
  }

 private:
  // Not owned; used at each repaint, so the NDDraw must still exist then.
  NDDraw* owner_;
  QImage image_;
};

class NDCanvasHolder {
 public:
  NDCanvasHolder(QWidget* target, NDDraw* owner) : canvas(new NDCanvas(target, owner)) {}
  QPointer<NDCanvas> canvas;  // the target's child: Qt deletes it with the target
};

NDDraw::NDDraw(QWidget* target) : target_(target) {}

// Defined here because the unique_ptr needs the full NDCanvasHolder type to delete it.
NDDraw::~NDDraw() = default;

void NDDraw::EnsureCanvas() {
  if (!canvas_) canvas_ = std::make_unique<NDCanvasHolder>(target_, this);
}

// The record reaches the hook first, even if nothing can be painted afterwards.
void NDDraw::Paint(const std::string& record, const std::function<void(QPainter&)>& op) {
  if (NDTestHooks().draw) NDTestHooks().draw(record);
  auto run = [&](QPainter& p) {
    // Saving and restoring keeps the clip, pen and composition mode of one primitive from leaking
    // into the next on a shared live painter.
    p.save();
    if (clipped_) p.setClipRect(ToQ(clip_));
    op(p);
    p.restore();
  };
  if (live_) {
    run(*live_);
    return;
  }
  EnsureCanvas();
  NDCanvas* c = canvas_->canvas;
  // The QPointer turns null once Qt has deleted the canvas.
  if (!c) return;
  // The canvas must follow the target's size before Image() is called, as Image() sizes itself by
  // the canvas.
  c->setGeometry(target_->rect());
  QPainter p(&c->Image());
  run(p);
  c->update();
}

bool NDDraw::DrawClipRect(const NDBox& box) {
  // The stored clip is already cut to the target. In a target 100 wide, a box at x 80 with width
  // 50 is kept as x 80, width 20.
  const QRect r = ToQ(box).intersected(target_->rect());
  clipped_ = true;
  clip_ = {r.x(), r.y(), r.width(), r.height()};
  if (NDTestHooks().draw) NDTestHooks().draw("Clip " + BoxText(clip_));
  return !r.isEmpty();
}

void NDDraw::DrawClipReset() { clipped_ = false; }

void NDDraw::DrawLine(int x1, int y1, int x2, int y2) {
  Paint("Line " + BoxText({x1, y1, x2, y2}) + " pen " + std::to_string(pen_.StockId()),
        [&](QPainter& p) {
          p.setPen(ToQ(pen_, fg_));
          p.drawLine(x1, y1, x2, y2);
        });
}

void NDDraw::DrawRect(const NDBox& box) {
  Paint("Rect " + BoxText(box) + " pen " + std::to_string(pen_.StockId()), [&](QPainter& p) {
    p.setPen(ToQ(pen_, fg_));
    // Qt's outline with a one-pixel pen reaches one pixel past the given size. With 1 taken off, a
    // box at x 0 with width 10 covers pixels 0 to 9.
    p.drawRect(box.x, box.y, box.w - 1, box.h - 1);
  });
}

void NDDraw::DrawFillRect(const NDBox& box, NDColor fill) {
  Paint("Fill " + BoxText(box) + " " + ColorText(fill),
        [&](QPainter& p) { p.fillRect(ToQ(box), ToQ(fill)); });
}

void NDDraw::DrawPolygon(const std::vector<NDPoint>& points, int mode) {
  std::string rec = "Polygon";
  QPolygon poly;
  // The points are copied into the QPolygon and the record in one pass, in the order given.
  for (const NDPoint& pt : points) {
    rec += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
    poly << QPoint(pt.x, pt.y);
  }
  Paint(rec + " mode " + std::to_string(mode), [&](QPainter& p) {
    p.setPen(ToQ(pen_, fg_));
    p.setBrush(mode == 3 ? QBrush(ToQ(fg_)) : QBrush());
    p.drawPolygon(poly);
  });
}

void NDDraw::DrawText(const NDBox& box, std::string_view text, int placement) {
  const QString q = QString::fromUtf8(text.data(), qsizetype(text.size()));
  Paint("Text " + BoxText(box) + " " + std::to_string(placement) + " \"" + std::string(text) + "\"",
        [&](QPainter& p) {
          // The background fills the whole box, not just the area behind the letters.
          if (!transparent_) p.fillRect(ToQ(box), ToQ(bg_));
          p.setFont(ToQ(font_));
          p.setPen(ToQ(fg_));
          p.drawText(ToQ(box), QtAlign(placement), q);
        });
}

void NDDraw::DrawInvertRect(const NDBox& box) {
  Paint("Invert " + BoxText(box), [&](QPainter& p) {
    // XOR with white flips the colour bits of an opaque pixel: 0xff0000 becomes 0x00ffff, and
    // inverting it again brings it back.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(ToQ(box), Qt::white);
  });
}

NDExt NDDraw::QueryTextExt(std::string_view text) const {
  const QFontMetrics m(ToQ(font_));
  // The oversized rectangle leaves the text room to take its natural size; line breaks add to the
  // height.
  const QRect r = m.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                                 QString::fromUtf8(text.data(), qsizetype(text.size())));
  return {r.width(), r.height()};
}

NDFontGeom NDDraw::QueryFontGeom() const {
  const QFontMetrics m(ToQ(font_));
  return {m.ascent(), m.descent()};
}
