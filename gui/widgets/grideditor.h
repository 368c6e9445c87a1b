// Editor widgets that a cell object lays over its cell: combo boxes for list, editable bool
// and stepped range cells, a check button for bools. An editor shows the cell's current value,
// hands what the user picks to the cell object (GridCell::Choose), which stores it through the
// source, and hides itself when it loses the focus. Created on the cell's first opening and
// kept, hidden, until the cell object goes.
#pragma once

#include <memory>
#include <string>

#include "platform/ndtk/nddraw.h"

class Grid;
class GridCell;
class NDCBox;
class NDEvent;
class NDWgt;
class QObject;

class CellEditor {
 public:
  CellEditor(Grid& grid, GridCell& cell);
  virtual ~CellEditor();  // removes the widget
  CellEditor(const CellEditor&) = delete;
  CellEditor& operator=(const CellEditor&) = delete;

  // Brings the widget up to date with the cell's value (index of its choice).
  virtual void Update(int index) = 0;
  // Over the current list cell, with the focus.
  void Show();
  void Hide();
  bool IsVisible() const;

 protected:
  // Takes the widget made in the grid's panel and lays it over the current cell.
  void Place(NDWgt* wgt);
  std::string NewName() const;

  Grid& grid_;
  GridCell& cell_;
  NDWgt* wgt_ = nullptr;
  bool selecting_ = false;  // set while the editor changes its own selection

 private:
  std::unique_ptr<QObject> focusWatch_;
};

class ComboCellEditor : public CellEditor {
 public:
  // subclass and dataType as NDCBox::Create takes them.
  ComboCellEditor(Grid& grid, GridCell& cell, int subclass, int dataType);
  void Update(int index) override;

 protected:
  NDCBox* Combo() const;
  // spin: three elements (step up, value, step down) and the cell's text as label; else one
  // element per choice.
  void Fill(bool spin);
  // Makes an element current without reporting it back as a choice.
  void GoIndex(int index);
  void SetLabel(const std::string& text);
  virtual void OnChoice(NDEvent* ev);

 private:
  void OnGetElementString(NDEvent* ev);
};

// Bool cells that can be typed into: a typed text picks the item it is the longest prefix of.
class BoolComboEditor : public ComboCellEditor {
 public:
  BoolComboEditor(Grid& grid, GridCell& cell);

 private:
  void OnNewString();
};

class ListComboEditor : public ComboCellEditor {
 public:
  ListComboEditor(Grid& grid, GridCell& cell);

 protected:
  ListComboEditor(Grid& grid, GridCell& cell, int subclass);
};

class EditableListComboEditor : public ListComboEditor {
 public:
  EditableListComboEditor(Grid& grid, GridCell& cell);
};

// Range cells with a step: the first element steps up, the last steps down, and a decimal
// value typed and confirmed with Return is taken as it is.
class SpinCellEditor : public ComboCellEditor {
 public:
  SpinCellEditor(Grid& grid, GridCell& cell);
  void Update(int index) override;

 private:
  void OnChoice(NDEvent* ev) override;
  void OnTyped();
  void ShowValue();
};

// Bool cells that cannot be typed into: checked is index 1.
class CheckCellEditor : public CellEditor {
 public:
  CheckCellEditor(Grid& grid, GridCell& cell);
  void Update(int index) override;

 private:
  void Hit();
};
