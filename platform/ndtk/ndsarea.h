// Scrolled area with an optional header row and left header, drawn by its redraw (109)
// handler in document coordinates; scrolling is 170 (horizontal) and 171 (vertical).
#pragma once

#include "platform/ndtk/ndwgt.h"

class NDSArea : public NDWgt {
 public:
  // Scroll bar flags: 4 vertical bar when needed, 0x80 always; 1 horizontal bar when needed,
  // 0x40 always; 0x20 / 0x10 move the view while the vertical / horizontal thumb is dragged.
  static constexpr int VBar = 4, VBarAlways = 0x80, HBar = 1, HBarAlways = 0x40, VTrack = 0x20,
                       HTrack = 0x10;
  enum class Part { Data, HeaderRow, LeftHeader, Corner };

  explicit NDSArea(const NDWgtInit& init);
  void SetHVFlags(int flags);
  void SetHeaders(int headerRowHeight, int leftHeaderWidth);
  void SetDocExt(int w, int h);  // size of the data part's document
  NDPoint QueryViewOrigin() const;
  void SetViewOrigin(NDPoint p);
  NDBox QueryPartBox(Part part) const;  // widget coordinates of a part
  // A document box of a part in widget coordinates; the header row scrolls with x, the left
  // header with y, the corner not at all.
  NDBox ConvertDocBox(Part part, const NDBox& doc) const;

 protected:
  friend class NDSAreaView;
  class NDSAreaView* View() const;
  bool PaintsItself() const override { return true; }
  virtual void PaintView(class QPainter& p);
  virtual void Pressed(int x, int y);
  virtual void Shown();
  void Scrolled(int dx, int dy);
};
