// Drawing state and primitives of a widget. Drawing made inside the widget's own paint (cell
// drawing of a list box, redraw of a custom widget) goes to that paint; drawing made elsewhere
// goes to a canvas laid over the widget, which keeps it until the widget's next redraw
// notification.
//
// Text placement codes combine one horizontal and one vertical choice:
//   horizontal 1 left (also 0), 2 right, 4 centre;  vertical 16 top, 32 bottom, 64 centre (also 0).
//   So 17 = top left, 18 = top right, 20 = top centre, 64 = left and vertically centred,
//   68 = centred both ways.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QWidget;

struct NDPoint {
  int x = 0;
  int y = 0;
};

struct NDBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const NDBox&) const = default;
};

struct NDExt {
  int w = 0;
  int h = 0;
};

class NDColor {
 public:
  // Toolkit colour identifiers 0..15: black, white, red, green, blue, yellow, cyan, magenta,
  // grey, light grey, dark grey, dark red, dark green, dark blue, dark yellow, dark cyan.
  static NDColor Id(int id);
  static NDColor Rgb(int r, int g, int b);
  // Colour "name" of a resource module's string file, written "#rrggbb"; black when absent.
  static NDColor Res(const char* module, const char* name);
  uint32_t RgbValue() const { return rgb_; }
  bool operator==(const NDColor&) const = default;

 private:
  explicit NDColor(uint32_t rgb) : rgb_(rgb) {}
  uint32_t rgb_;
};

class NDPen {
 public:
  // Stock pens by number; 12 draws the 3-D grid lines, 16 the low level of bit signals.
  enum Stock {
    Solid = 0,
    DoubleSolid = 1,
    Dash = 2,
    DashDot = 3,
    Invisible = 4,
    Grid3D = 12,
    Low = 16
  };
  NDPen(Stock stock = Solid) : stock_(stock) {}
  Stock StockId() const { return stock_; }

 private:
  Stock stock_;
};

class NDFont {
 public:
  NDFont();  // the application font
  // Font "name" of a resource module: its string file gives "family,points"; "Fixed" without
  // an entry is the system's fixed-pitch font.
  static NDFont Res(const char* module, const char* name);
  const std::string& Family() const { return family_; }
  int Points() const { return points_; }
  bool Fixed() const { return fixed_; }

 private:
  std::string family_;
  int points_ = 0;
  bool fixed_ = false;
};

struct NDFontGeom {
  int ascent = 0;
  int descent = 0;
};

class NDDraw {
 public:
  NDDraw(const NDDraw&) = delete;
  NDDraw& operator=(const NDDraw&) = delete;

  void SetPen(NDPen pen) { pen_ = pen; }
  void SetFgColor(NDColor c) { fg_ = c; }
  void SetBgColor(NDColor c) { bg_ = c; }
  // Text background: transparent, or filled with the background colour.
  void SetTransparent(bool on) { transparent_ = on; }
  void SetFont(const NDFont& font) { font_ = font; }
  const NDFont& QueryFont() const { return font_; }

  // Limits drawing to box (widget coordinates) within the widget; false when nothing is left.
  bool DrawClipRect(const NDBox& box);
  void DrawClipReset();

  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawRect(const NDBox& box);  // outline with the pen
  void DrawFillRect(const NDBox& box, NDColor fill);
  // Mode 3 fills the polygon with the foreground colour and outlines it; other modes outline.
  void DrawPolygon(const std::vector<NDPoint>& points, int mode);
  void DrawText(const NDBox& box, std::string_view text, int placement);
  void DrawInvertRect(const NDBox& box);

  NDExt QueryTextExt(std::string_view text) const;
  NDFontGeom QueryFontGeom() const;

  // Gives a widget that Qt paints itself a canvas, so that its redraw notification runs.
  void EnsureCanvas();

 protected:
  explicit NDDraw(QWidget* target);
  virtual ~NDDraw();
  virtual bool HasRedrawHandler() const = 0;
  virtual void FireRedraw() = 0;
  // Lets the widget's own paint receive the drawing while it runs.
  void PaintWith(QPainter* painter) { live_ = painter; }

 private:
  friend class NDCanvas;
  void Paint(const std::string& record, const std::function<void(QPainter&)>& op);

  QWidget* target_;
  QPainter* live_ = nullptr;
  std::unique_ptr<class NDCanvasHolder> canvas_;
  NDPen pen_;
  NDColor fg_ = NDColor::Id(0);
  NDColor bg_ = NDColor::Id(1);
  bool transparent_ = true;
  NDFont font_;
  bool clipped_ = false;
  NDBox clip_;
};
