// A report-style list of validation objects (scenarios, tests, cards): column 0 shows the
// object's ID, every further column a property's text, a duration property in the program's
// time-span format, or a text computed from the object. Rows carry the tree's images and state
// overlays, so a list looks like its tree branch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afx.h"
#include "validation/core/include/tvkbase.h"

class CTvkNode;
class TVKList;

// One column of a column table; a record with a null heading ends the table. The first record
// gives only column 0's heading, width and alignment.
struct ListColumn {
  // What a column shows.
  static constexpr int kDuration = 8;   // the property as seconds, in the time-span format
  static constexpr int kCallback = -1;  // the text of the callback
  static constexpr int kNumber = 2;     // the property's text
  static constexpr int kText = 5;       // the property's text

  int kind;
  const char* heading;
  const char* key;  // null: none
  int width;
  int align;
  bool refresh;  // Refresh recomputes the column
  std::string (*text)(const TVKBase* object);
};

// The column tables of the forms and dialogs.
extern const ListColumn ScenarioColumns[];
extern const ListColumn TestColumns[];
extern const ListColumn CardColumns[];

// Where the rows' images come from: the tree's image list, the image of the kind an object has
// under a parent object, and the overlay of an object's run state.
struct ListImageSource {
  CImageList* images;  // cached; null: the factory's
  CImageList* (*factory)();
  int (*image)(const TVKBase* object, const TVKBase* parent);
  int (*overlay)(const TVKBase* object);
};

// The tree's images and overlays, shared by every list.
ListImageSource& TreeImageSource();

class CTvkListCtrl : public CListCtrl {
 public:
  CTvkListCtrl();

  // Binds the table (nothing without one) and the image source (may be null): styles, image
  // list and columns.
  void Setup(const ListColumn* table, ListImageSource* source);
  bool SubclassAndSetup(unsigned id, CWnd* parent, const ListColumn* table,
                        ListImageSource* source);
  // One row per child item of the tree item (its node's object), in tree order; with a filter
  // only children whose kind shows objects of that type. Nothing without the control's window.
  void FillFromTree(const CTreeCtrl& tree, HTREEITEM item, ETVKObjectType filter = T_UNKNOWN);
  // One row per object of the list.
  void FillFromList(const TVKList* list);
  // Appends a row for the object (none for null) placed under parent; its data is data, or the
  // object when data is 0.
  void InsertRow(TVKBase* object, const TVKBase* parent, uintptr_t data = 0);
  std::string CellText(int column, const TVKBase* object) const;
  // The data of the first selected row; 0 when none is selected.
  uintptr_t GetSelectedData() const;
  // The rows' overlays (and refreshable columns) from their objects again.
  void Refresh();

  // Rows were inserted or deleted after the first fill had ended.
  bool IsListChanged() const { return changed_; }
  bool RowsAreNodes() const { return rowsAreNodes_; }
  // The object of a row.
  TVKBase* RowObject(int row) const;

 private:
  void OnDoubleClick(AfxNotify& n);

  const ListColumn* table_ = nullptr;
  ListImageSource* source_ = nullptr;
  int columns_ = 0;
  bool rowsAreNodes_ = false;
  bool filled_ = false;
  bool changed_ = false;
  bool refreshable_ = false;
};
