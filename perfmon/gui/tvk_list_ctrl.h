// perf's object list: a report-style list whose first column shows an object's ID and whose
// other columns show properties of the object.
#pragma once

#include <string>

#include "platform/afx/afx.h"

class TVKBase;
class TVKList;

// One column; the table ends with a record without caption. The first column (without key)
// shows the object's ID.
struct ListColumn {
  const char* caption;
  const char* key;
  int width;
  int align;
};

// The text of an object's property: empty when the object is null or has no such property.
// Looking does not add the property to the object.
class PropText {
 public:
  PropText(TVKBase* object, const char* key);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class CTvkListCtrl : public CListCtrl {
 public:
  static constexpr int kMaxColumns = 20;
  // Styles, the image list for the rows' small images (may be null) and the columns.
  void SetColumns(const ListColumn* table, CImageList* images);
  // One row per object of the list, in list order, each with image 0 of the image list.
  void Fill(const TVKList* objects);

 private:
  const ListColumn* table_ = nullptr;
  int columns_ = 0;
  bool images_ = false;
};
