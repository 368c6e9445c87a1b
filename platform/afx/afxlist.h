// Image lists, report-style list controls and tree controls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxwnd.h"

class CBitmap;
class QPixmap;
class QImage;

// State bits of list rows and tree items. An overlay image n (1-4) is the state
// INDEXTOOVERLAYMASK(n) under the mask LVIS_OVERLAYMASK / TVIS_OVERLAYMASK.
constexpr unsigned LVIS_FOCUSED = 0x1;
constexpr unsigned LVIS_SELECTED = 0x2;
constexpr unsigned LVIS_OVERLAYMASK = 0x0F00;
constexpr unsigned TVIS_SELECTED = 0x2;
constexpr unsigned TVIS_EXPANDED = 0x20;
constexpr unsigned TVIS_OVERLAYMASK = 0x0F00;
constexpr unsigned INDEXTOOVERLAYMASK(int i) { return unsigned(i) << 8; }

class CImageList {
 public:
  CImageList();
  ~CImageList();
  // An empty list of images of this size.
  bool Create(CSize size, int initial, int grow);
  // The images of a bitmap resource, cx pixels wide each, with mask as the transparent colour.
  bool Create(unsigned bitmapId, int cx, int grow, COLORREF mask);
  // Appends the bitmap's images; the index of the first, -1 when none fits.
  int Add(const CBitmap* bitmap, COLORREF mask);
  int Add(HICON icon);
  // Image becomes overlay 1-4.
  bool SetOverlayImage(int image, int overlay);
  int GetImageCount() const;
  CSize GetImageSize() const { return {cx_, cy_}; }
  HICON ExtractIcon(int image) const;
  // The image with an overlay drawn over it (0: none); a null picture for a bad index.
  QPixmap Picture(int image, int overlay) const;

 private:
  int AddStrip(const QImage& strip, COLORREF mask);
  int cx_ = 16;
  int cy_ = 16;
  std::vector<QImage> images_;
  std::map<int, int> overlays_;  // overlay number to image
};

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr int LVSIL_SMALL = 1;
constexpr unsigned LVNI_ALL = 0;
constexpr unsigned LVNI_SELECTED = 2;
constexpr unsigned LVS_EX_GRIDLINES = 0x1;
constexpr unsigned LVS_EX_FULLROWSELECT = 0x20;
// The last column takes the width the others leave, also when the list is resized.
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// A list of rows with columns. Rows send LVN_INSERTITEM, LVN_DELETEITEM (also for each row of
// DeleteAllItems, after LVN_DELETEALLITEMS), LVN_ITEMCHANGED for state changes (also the
// program's), NM_CLICK and NM_DBLCLK with the row and column.
class CListCtrl : public CWnd {
 public:
  int InsertColumn(int col, const std::string& heading, int format = LVCFMT_LEFT, int width = 80);
  bool DeleteColumn(int col);
  int GetColumnCount() const;
  int GetColumnWidth(int col) const;
  bool SetColumnWidth(int col, int width);
  // The rows that fit in the list's area without scrolling.
  int GetCountPerPage() const;
  int InsertItem(int index, const std::string& text,
                 int image = -1);  // index -1 or past the end appends
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const;
  bool SetItemText(int item, int subItem, const std::string& text);
  std::string GetItemText(int item, int subItem) const;
  bool SetItemData(int item, uintptr_t data);
  uintptr_t GetItemData(int item) const;
  bool SetItemState(int item, unsigned state, unsigned mask);
  unsigned GetItemState(int item, unsigned mask) const;
  // The next row after start (-1: the first) with all the flags' states; -1 when none.
  int GetNextItem(int start, unsigned flags) const;
  int GetSelectedCount() const;
  int GetSelectionMark() const;  // the focused row, -1 when none
  void SetImageList(CImageList* images, int which);
  void SetExtendedStyle(unsigned style);
  unsigned GetExtendedStyle() const;
  void ModifyStyle(uint32_t remove, uint32_t add);  // LVS_SINGLESEL, LVS_NOSORTHEADER
  // A text the list shows in its area while it has no rows ("" shows none).
  void SetEmptyText(const std::string& text);
  std::string GetEmptyText() const;
  bool IsEmptyTextShown() const;
};

constexpr int TVSIL_NORMAL = 0;
constexpr unsigned TVE_COLLAPSE = 1;
constexpr unsigned TVE_EXPAND = 2;
constexpr unsigned TVHT_NOWHERE = 0x1;
constexpr unsigned TVHT_ONITEMICON = 0x2;
constexpr unsigned TVHT_ONITEMLABEL = 0x4;
constexpr unsigned TVHT_ONITEMINDENT = 0x8;
constexpr unsigned TVHT_ONITEMRIGHT = 0x20;
constexpr unsigned TVHT_ONITEMSTATEICON = 0x40;

// A tree of items with text, image, selected image, overlay and data. Sends TVN_SELCHANGED on
// every change of the selected item (the program's too, with TVC_UNKNOWN), TVN_BEGINLABELEDIT
// and TVN_ENDLABELEDIT around label edits (TVS_EDITLABELS: F2 or a click on the selected item),
// and TVN_DELETEITEM for every item deleted; deleting sends no selection change.
class CTreeCtrl : public CWnd {
 public:
  HTREEITEM InsertItem(const std::string& text, int image, int selectedImage,
                       HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  bool DeleteItem(HTREEITEM item);
  bool DeleteAllItems();
  unsigned GetCount() const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  bool ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  bool SelectItem(HTREEITEM item);  // nullptr: no selection
  bool Expand(HTREEITEM item, unsigned code);
  std::string GetItemText(HTREEITEM item) const;
  bool SetItemText(HTREEITEM item, const std::string& text);
  uintptr_t GetItemData(HTREEITEM item) const;
  bool SetItemData(HTREEITEM item, uintptr_t data);
  bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  bool SetItemState(HTREEITEM item, unsigned state, unsigned mask);
  unsigned GetItemState(HTREEITEM item, unsigned mask) const;
  void SetImageList(CImageList* images, int which);
  // The item at a client point and where on it (TVHT_ flags).
  HTREEITEM HitTest(CPoint point, unsigned* flags) const;
  // Opens the label editor of an item (as F2 does).
  void EditLabel(HTREEITEM item);
  void ModifyStyle(uint32_t remove, uint32_t add);  // TVS_HASBUTTONS, TVS_EDITLABELS
};
