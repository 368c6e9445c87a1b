/*
 * Lays input widgets over the current grid cell and turns what the user does in them into calls of
 * the cell's Choose. Each constructor creates a widget in the grid's panel, registers its handlers
 * and hands the widget to Place, which sets wgt_, watches the focus and shows it. Afterwards
 * Update refills the widget from the cell, and Show moves it to the current cell. Losing the focus
 * merely hides the widget, so one editor serves many openings. While selecting_ is set, choices
 * made by the code itself are ignored.
 */
#include "gui/widgets/grideditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <cctype>

#include "gui/widgets/grid.h"
#include "gui/widgets/gridcell.h"
#include "gui/widgets/gridhost.h"
#include "gui/widgets/gridtext.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr int kStayPut = 85;  // resize flags: keeps its place
constexpr const char* kStepUp = "\u25B2";
constexpr const char* kStepDown = "\u25BC";
// Fill hands these out as element ids, and OnChoice tells the arrows from the value by them.
enum SpinElement { SpinUp = 0, SpinValue = 1, SpinDown = 2 };

// Hides its editor once the focus has gone elsewhere (not to the editor's own popup list).
class FocusWatch : public QObject {
 public:
  FocusWatch(QWidget* watched, CellEditor* editor) : watched_(watched), editor_(editor) {}
  // Returns false on every path, so the widget still gets the event.
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::FocusOut) return false;
    if (static_cast<QFocusEvent*>(ev)->reason() == Qt::PopupFocusReason) return false;
    const QWidget* now = QApplication::focusWidget();
    // A null focus widget means that no widget of the application has the focus, which hides the
    // editor too. Moving to a child, such as a combo's line edit, does not.
    if (!now || (now != watched_ && !watched_->isAncestorOf(now))) editor_->Hide();
    return false;
  }

 private:
  QWidget* watched_;
  CellEditor* editor_;
};

}  // namespace

CellEditor::CellEditor(Grid& grid, GridCell& cell) : grid_(grid), cell_(cell) {}

CellEditor::~CellEditor() {
  // Removing the widget also ends the handlers that captured this editor.
  if (wgt_) wgt_->Win()->RemoveWgt(wgt_);
}

std::string CellEditor::NewName() const {
  // Shared by all editors of all grids, so no two get the same name, even within one panel.
  static int serial = 0;
  return grid_.Panel()->Name() + "CellEditor" + std::to_string(++serial);
}

void CellEditor::Place(NDWgt* wgt) {
  wgt_ = wgt;
  wgt_->SetResizeFlags(kStayPut);
  focusWatch_ = std::make_unique<FocusWatch>(wgt_->QtWidget(), this);
  wgt_->QtWidget()->installEventFilter(focusWatch_.get());
  // Focus events go to the inner widget that has the focus, such as a combo's line edit, so a
  // filter on the outer widget alone would miss them. Only children that exist now are covered.
  for (QWidget* inner : wgt_->QtWidget()->findChildren<QWidget*>())
    inner->installEventFilter(focusWatch_.get());
  Show();
}

void CellEditor::Show() {
  // The box is taken afresh each time, because the current cell may have moved or be another one
  // since the last showing.
  wgt_->SetBox(grid_.CurrentCellBoxInPanel());
  wgt_->SetVisible(true);
  wgt_->QtWidget()->raise();
  wgt_->Invalidate();
  wgt_->SetFocus();
  if (auto* combo = qobject_cast<QComboBox*>(wgt_->QtWidget()); combo && combo->lineEdit())
    combo->lineEdit()->selectAll();
}

void CellEditor::Hide() {
  // Tests isHidden rather than isVisible, which would also be false when just a parent is hidden.
  // A repeated call stops here and causes no second redraw.
  if (!wgt_ || wgt_->QtWidget()->isHidden()) return;
  wgt_->SetVisible(false);
  grid_.ListBox()->Invalidate();
}

bool CellEditor::IsVisible() const { return wgt_ && !wgt_->QtWidget()->isHidden(); }

ComboCellEditor::ComboCellEditor(Grid& grid, GridCell& cell, int subclass, int dataType)
    : CellEditor(grid, cell) {
  NDCBox* combo =
      NDCBox::Create(grid.Panel(), NewName(), grid.CurrentCellBoxInPanel(), subclass, dataType);
  NDWin* win = combo->Win();
  // These use the local pointer because Combo() reads wgt_, which stays unset until Place runs
  // below.
  win->SetWgtNfyHandler(combo, NDNfy::Choice, [this](NDWgt*, NDEvent* ev) { OnChoice(ev); });
  win->SetWgtNfyHandler(combo, NDNfy::ElementString,
                        [this](NDWgt*, NDEvent* ev) { OnGetElementString(ev); });
  combo->SetText("");
  Place(combo);
}

NDCBox* ComboCellEditor::Combo() const { return static_cast<NDCBox*>(wgt_); }

void ComboCellEditor::Fill(bool spin) {
  selecting_ = true;
  NDCBox* combo = Combo();
  combo->ClearElements();
  if (spin) {
    combo->AddElement(kStepUp, SpinUp);
    combo->AddElement("", SpinValue);
    combo->AddElement(kStepDown, SpinDown);
    combo->SetCurrentId(SpinUp);
    SetLabel(cell_.Display());
  } else {
    // Elements are added without text; OnGetElementString supplies it from the cell when asked.
    // Only their number is fixed here, so changed choices need another Update.
    for (size_t i = 0; i < cell_.Choices().size(); ++i) combo->AddElement("", int(i));
  }
  selecting_ = false;
}

void ComboCellEditor::GoIndex(int index) {
  // A negative index means that no item is chosen, and the combo's selection is left alone.
  if (index < 0) return;
  selecting_ = true;
  Combo()->SetCurrentId(index);
  selecting_ = false;
}

void ComboCellEditor::SetLabel(const std::string& text) { Combo()->SetText(text); }

void ComboCellEditor::Update(int index) {
  Fill(false);
  GoIndex(index);
}

void ComboCellEditor::OnChoice(NDEvent* ev) {
  if (selecting_) return;
  // Stays in scope until Choose has returned; every call of Choose in these editors is wrapped
  // this way.
  const Grid::CellCall call(grid_);
  cell_.Choose(ev->ElementIndex(), 0);
}

void ComboCellEditor::OnGetElementString(NDEvent* ev) {
  const int i = ev->ElementIndex();
  if (i >= 0 && size_t(i) < cell_.Choices().size()) ev->SetReplyText(cell_.Choices()[size_t(i)]);
}

BoolComboEditor::BoolComboEditor(Grid& grid, GridCell& cell)
    : ComboCellEditor(grid, cell, NDCBox::EditList, 1) {
  wgt_->Win()->SetWgtNfyHandler(wgt_, NDNfy::NewString,
                                [this](NDWgt*, NDEvent*) { OnNewString(); });
}

void BoolComboEditor::OnNewString() {
  const int i = LongestPrefixMatch(cell_.Choices(), Combo()->QueryText());
  if (i < 0) {
    GridBeep();
    return;
  }
  // Selected with selecting_ set, so OnChoice stays quiet and the explicit Choose below is the
  // only one.
  GoIndex(i);
  const Grid::CellCall call(grid_);
  cell_.Choose(i, 0);
}

ListComboEditor::ListComboEditor(Grid& grid, GridCell& cell)
    : ListComboEditor(grid, cell, NDCBox::DropList) {}

ListComboEditor::ListComboEditor(Grid& grid, GridCell& cell, int subclass)
    : ComboCellEditor(grid, cell, subclass, 1) {}

EditableListComboEditor::EditableListComboEditor(Grid& grid, GridCell& cell)
    : ListComboEditor(grid, cell, NDCBox::EditList) {}

SpinCellEditor::SpinCellEditor(Grid& grid, GridCell& cell)
    : ComboCellEditor(grid, cell, NDCBox::Spin, 0) {
  auto* combo = static_cast<QComboBox*>(wgt_->QtWidget());
  // The connection has no context object and lasts as long as the line edit, so the line edit must
  // not outlive this editor.
  QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, [this] { OnTyped(); });
}

void SpinCellEditor::Update(int) { Fill(true); }

// Back on the value element, showing the cell's value.
void SpinCellEditor::ShowValue() {
  // The value element has an empty text of its own, so the label is written after moving to it.
  GoIndex(SpinValue);
  SetLabel(cell_.Display());
}

void SpinCellEditor::OnChoice(NDEvent* ev) {
  if (selecting_) return;
  const int element = ev->ElementIndex();
  if (element == SpinUp || element == SpinDown) {
    const Grid::CellCall call(grid_);
    cell_.Choose(0, element == SpinUp ? 1 : 2);
  }
  // Runs after a refused step as well, so the field goes back to the value the cell really holds.
  ShowValue();
}

void SpinCellEditor::OnTyped() {
  const std::string typed = Combo()->QueryText();
  const bool digits = !typed.empty() && std::all_of(typed.begin(), typed.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  // More digits than any 32-bit value has are out of range anyway.
  if (!digits || typed.size() > 10) {
    GridBeep();
  } else {
    const Grid::CellCall call(grid_);
    // Choose beeps by itself only for steps, so a refused typed value needs its beep here.
    if (!cell_.Choose(std::stoll(typed), 0)) GridBeep();
  }
  ShowValue();
}

CheckCellEditor::CheckCellEditor(Grid& grid, GridCell& cell) : CellEditor(grid, cell) {
  auto* box = new QCheckBox(grid.Panel()->QtWidget());
  box->setObjectName(QString::fromStdString(NewName()));
  NDWgt* wgt = grid.Panel()->Win()->AdoptWgt(box);
  wgt->SetBackground(NDColor::Id(1));
  wgt->Win()->SetWgtNfyHandler(wgt, NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Hit(); });
  Place(wgt);
}

void CheckCellEditor::Update(int index) {
  auto* button = static_cast<NDButton*>(wgt_);
  button->SetText(cell_.Display());
  // Item 0 is the unchecked state and any other index the checked one; Hit sends back 0 or 1.
  button->SetValue(index != 0);
}

void CheckCellEditor::Hit() {
  auto* button = static_cast<NDButton*>(wgt_);
  const Grid::CellCall call(grid_);
  // Choose updates the cell's display text, so the label is read after it. A refused choice leaves
  // the label unchanged.
  if (cell_.Choose(button->QueryValue() ? 1 : 0, 0)) button->SetText(cell_.Display());
}
