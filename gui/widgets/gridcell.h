// The cell objects of a Grid: one per visible list cell, of the kind the source gives for the
// table cell shown there. A cell object loads the cell's format and value from the source,
// turns them into the text shown, decides how the cell is edited (the grid's line editor, an
// editor widget of its own, or not at all), checks and converts what the user typed, and hands
// accepted values back to the source.
//
// Commit has two forms: silent (the grid's, when the user moves away) stores valid input and
// puts invalid input back without a word; interactive (Return) shows why input is refused
// ("Invalid character!", "Input is out of range!", the length messages) and keeps editing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/widgets/gridsource.h"

class CellEditor;
class Grid;

class GridCell {
 public:
  enum Kind { Label = 0, Text, Range, Mask, Number, Bool, List, MultiChoice };

  GridCell(Grid& grid, int kind);
  virtual ~GridCell();
  GridCell(const GridCell&) = delete;
  GridCell& operator=(const GridCell&) = delete;

  int Kind() const { return kind_; }
  const std::string& Display() const { return display_; }
  unsigned char Colour() const { return colour_; }
  const std::vector<std::string>& Choices() const { return choices_; }

  // Reads table cell (row, column) from the source unless it is the one loaded last.
  void Load(int row, int column);
  // The next Load reads the source again.
  void Forget() { row_ = col_ = -1; }

  // Editable cells get a white background.
  virtual bool IsEditable() const { return true; }
  virtual bool HasOwnEditor() const { return false; }
  virtual bool IsLineEdited() const { return false; }
  // Sets the line editor's limits before an edit.
  virtual void PrepareLineEditor() {}
  // Lays the own editor over the cell.
  virtual void OpenEditor() {}
  // The user's choice from an own editor: an index for choice cells; for range cells a value,
  // with how 1 one step up, 2 one step down, else the value itself. 1 when accepted.
  virtual int Choose(int64_t value, int how);
  // Takes the line editor's text; 1 when it was stored (or had nothing to store).
  virtual int Commit(bool silent);
  // Puts the shown text back into the line editor and ends the edit.
  void Revert();

  bool IsEditorVisible() const;
  void HideEditor();

 protected:
  virtual void Read(int row, int column) = 0;
  // Replaces the choice items when text differs from the one they were split from.
  void SetChoiceText(const std::optional<std::string>& text, std::string_view delims);
  // Shows items joined by separator; a multi-line cell's row gets a line per item.
  void JoinList(const std::vector<std::string>& items, std::string_view separator);
  std::string EditedText() const;
  // A refused edit: silent puts the old text back; else the message (after a beep when asked)
  // and the caret on the offending character (when caret >= 0). Returns 0.
  int Refuse(bool silent, const std::string& message, bool beep, int caret);

  Grid& grid_;
  int kind_;
  bool multiLine_ = false;
  std::string display_;
  unsigned char colour_ = 255;
  std::vector<std::string> choices_;
  std::optional<std::string> choiceText_;
  int row_ = -1;
  int col_ = -1;
  std::unique_ptr<CellEditor> editor_;
};

// Kind 0: read-only text; ';' separates lines, which are shown one after the other while the
// row grows a line per part.
class LabelCell : public GridCell {
 public:
  explicit LabelCell(Grid& grid) : GridCell(grid, Label) { multiLine_ = true; }
  bool IsEditable() const override { return false; }

 protected:
  void Read(int row, int column) override;
};

// Kind 1: text of at most the source's maximum length.
class TextCell : public GridCell {
 public:
  explicit TextCell(Grid& grid) : GridCell(grid, Text) {}
  bool IsLineEdited() const override { return true; }
  void PrepareLineEditor() override;
  int Commit(bool silent) override;

 protected:
  void Read(int row, int column) override;

 private:
  GridParams params_;
};

// Kind 2: an unsigned 32-bit value in [minimum, maximum], typed with a radix suffix ("ff\h",
// "101\b", "12" or "12\d"), or stepped in a spin editor when the source gives a step.
class RangeCell : public GridCell {
 public:
  explicit RangeCell(Grid& grid) : GridCell(grid, Range) {}
  bool HasOwnEditor() const override { return range_.step != 0; }
  bool IsLineEdited() const override;
  void PrepareLineEditor() override;
  void OpenEditor() override;
  int Choose(int64_t value, int how) override;
  int Commit(bool silent) override;

  static std::string Format(uint32_t value, int base);

 protected:
  void Read(int row, int column) override;

 private:
  uint32_t value_ = 0;
  GridRange range_;
};

// Kind 3: a value of up to 64 bits with a care mask; a don't-care bit (digit) is an 'x'
// ("1x0x\b", "fx\h"); decimal masks care for every bit.
class MaskCell : public GridCell {
 public:
  explicit MaskCell(Grid& grid) : GridCell(grid, Mask) {}
  bool IsLineEdited() const override { return true; }
  void PrepareLineEditor() override;
  int Commit(bool silent) override;

  static std::string Format(const GridMaskValue& value, const GridNumberFormat& format);

 protected:
  void Read(int row, int column) override;

 private:
  GridMaskValue value_;
  GridNumberFormat format_;
};

// Kind 4: an unsigned value of up to 64 bits, typed in the source's base without suffix.
class NumberCell : public GridCell {
 public:
  explicit NumberCell(Grid& grid) : GridCell(grid, Number) {}
  bool IsLineEdited() const override { return true; }
  void PrepareLineEditor() override;
  int Commit(bool silent) override;

  static std::string Format(const GridNumberValue& value, const GridNumberFormat& format);
  static int MaxDigits(const GridNumberFormat& format);

 protected:
  void Read(int row, int column) override;

 private:
  GridNumberValue value_;
  GridNumberFormat format_;
};

// Kinds 5 and 6: one item of a list, in a combo box or (bools that cannot be typed) a check
// button. Bools without a list of their own choose from "False;True".
class ChoiceCell : public GridCell {
 public:
  ChoiceCell(Grid& grid, int kind) : GridCell(grid, kind) {}
  bool HasOwnEditor() const override { return true; }
  void OpenEditor() override;
  int Choose(int64_t value, int how) override;

 protected:
  void Read(int row, int column) override;

 private:
  bool IsList() const { return kind_ == List; }
  void UpdateEditor();

  GridChoiceValue value_;
  int editable_ = 0;
  int index_ = 0;
};

class BoolCell : public ChoiceCell {
 public:
  explicit BoolCell(Grid& grid) : ChoiceCell(grid, Bool) {}
};

class ListCell : public ChoiceCell {
 public:
  explicit ListCell(Grid& grid) : ChoiceCell(grid, List) {}
};

// Kind 7: several items of a list, picked in the dual-list chooser, or one picked from a popup
// menu.
class MultiChoiceCell : public GridCell {
 public:
  explicit MultiChoiceCell(Grid& grid) : GridCell(grid, MultiChoice) {}
  bool HasOwnEditor() const override { return true; }
  void OpenEditor() override;

 protected:
  void Read(int row, int column) override;

 private:
  GridChoiceInfo info_;
  std::string value_;  // the chosen items joined with the delimiter
  std::string delimiter_ = ";";
};

// The cell object of a kind; nullptr for kinds outside 0..7.
std::unique_ptr<GridCell> MakeGridCell(Grid& grid, int kind);
