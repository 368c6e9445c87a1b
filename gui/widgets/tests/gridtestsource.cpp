/*
 * Feeds a grid from in-memory tables and drives it through simulated input. The getters copy a
 * listed cell's fields into the grid's records, and the setters log each hand-back before storing
 * it, so a later read returns the edited value. Unlisted cells are plain texts, kept in a map of
 * their own once edited. The fixture lets a test fill the source, then builds the grid over it,
 * and its input helpers turn table positions into points in the list box.
 */
#include "gui/widgets/tests/gridtestsource.h"

#include <QString>

#include "gui/widgets/gridcell.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

std::string TestSource::Pos(int row, int col) const {
  return std::to_string(row) + "," + std::to_string(col);
}

// Looks up without inserting, unlike At, so that reading a cell never turns an unlisted one into a
// listed one. Callers must expect null.
const TestCell* TestSource::Find(int row, int col) const {
  const auto it = cells.find({row, col});
  return it == cells.end() ? nullptr : &it->second;
}

void TestSource::GetSize(int& r, int& c) {
  r = rows;
  c = cols;
}

void TestSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  text = (columnTitle ? "Col " : "Row ") + std::to_string(index);
}

// An unlisted cell reports kind 1, the same default a new TestCell has.
void TestSource::GetCellType(int row, int col, int& kind) {
  const TestCell* c = Find(row, col);
  kind = c ? c->kind : 1;
}

// For an unlisted cell the record stays as the caller preset it; the other getters guarded by Find
// do the same.
void TestSource::GetMultiChoiceInfo(int row, int col, GridChoiceInfo& info) {
  if (const TestCell* c = Find(row, col)) info = c->info;
}

void TestSource::GetListChoices(int row, int col, GridChoices& choices) {
  const TestCell* c = Find(row, col);
  // A listed cell without choices also leaves the preset record alone, which lets a test exercise
  // the grid's defaults.
  if (c && c->choices) choices = *c->choices;
}

void TestSource::GetBoolChoices(int row, int col, GridChoices& choices) {
  const TestCell* c = Find(row, col);
  if (c && c->choices) choices = *c->choices;
}

void TestSource::GetNumberFormat(int row, int col, GridNumberFormat& format) {
  if (const TestCell* c = Find(row, col)) format = c->format;
}

void TestSource::GetMaskFormat(int row, int col, GridNumberFormat& format) {
  if (const TestCell* c = Find(row, col)) format = c->format;
}

void TestSource::GetRange(int row, int col, GridRange& range) {
  if (const TestCell* c = Find(row, col)) range = c->range;
}

// A listed cell supplies the whole record, even with an empty text. For an unlisted one only the
// text is set: the edited text if there is one, otherwise a generated one such as r3c2.
void TestSource::GetParams(int row, int col, GridParams& params) {
  if (const TestCell* c = Find(row, col)) {
    params = c->params;
    return;
  }
  const auto it = texts_.find({row, col});
  params.text =
      it != texts_.end() ? it->second : "r" + std::to_string(row) + "c" + std::to_string(col);
}

void TestSource::GetMultiChoiceValue(int row, int col, std::optional<std::string>& value) {
  if (const TestCell* c = Find(row, col)) value = c->multi;
}

void TestSource::GetListValue(int row, int col, GridChoiceValue& value) {
  if (const TestCell* c = Find(row, col)) value = c->choice;
}

void TestSource::GetBoolValue(int row, int col, GridChoiceValue& value) {
  if (const TestCell* c = Find(row, col)) value = c->choice;
}

void TestSource::GetNumberValue(int row, int col, GridNumberValue& value) {
  if (const TestCell* c = Find(row, col)) value = c->number;
}

void TestSource::GetMaskValue(int row, int col, GridMaskValue& value) {
  if (const TestCell* c = Find(row, col)) value = c->mask;
}

void TestSource::GetRangeValue(int row, int col, uint32_t& value) {
  if (const TestCell* c = Find(row, col)) value = c->rangeValue;
}

void TestSource::SetMultiChoiceValue(int row, int col, const std::string& value) {
  log.push_back("SetMultiChoiceValue " + Pos(row, col) + " " + value);
  // At creates the cell if it was not listed; from then on the getters find it.
  At(row, col).multi = value;
}

// An absent text is logged as a dash, so the entry always has an index and a text part. List and
// bool cells share the same choice field.
void TestSource::SetListValue(int row, int col, const GridChoiceValue& value) {
  log.push_back("SetListValue " + Pos(row, col) + " " + std::to_string(value.index) + " " +
                value.text.value_or("-"));
  At(row, col).choice = value;
}

void TestSource::SetBoolValue(int row, int col, const GridChoiceValue& value) {
  log.push_back("SetBoolValue " + Pos(row, col) + " " + std::to_string(value.index) + " " +
                value.text.value_or("-"));
  At(row, col).choice = value;
}

void TestSource::SetNumberValue(int row, int col, const GridNumberValue& value) {
  log.push_back("SetNumberValue " + Pos(row, col) + " " + std::to_string(value.high) + " " +
                std::to_string(value.low));
  At(row, col).number = value;
}

void TestSource::SetMaskValue(int row, int col, const GridMaskValue& value) {
  // The formatted part takes 42 characters plus the terminator, since four 32-bit values print as
  // eight digits each.
  char buf[96];
  std::snprintf(buf, sizeof buf, " %08x %08x mask %08x %08x ", value.high, value.low,
                value.maskHigh, value.maskLow);
  log.push_back("SetMaskValue " + Pos(row, col) + buf + value.text.value_or("-"));
  At(row, col).mask = value;
}

void TestSource::SetRangeValue(int row, int col, uint32_t value) {
  log.push_back("SetRangeValue " + Pos(row, col) + " " + std::to_string(value));
  At(row, col).rangeValue = value;
}

void TestSource::SetParams(int row, int col, GridTextChange& change) {
  // The log keeps the text as the grid handed it over, before any upper-casing.
  log.push_back("SetParams " + Pos(row, col) + " " + change.text);
  std::string stored = change.text;
  if (upperCaseTexts) {
    stored = QString::fromStdString(stored).toUpper().toStdString();
    // Tells the grid that the stored text differs from what it sent, so it has to read the text
    // back.
    change.reread = 1;
  }
  // The check keeps At from inserting: an unlisted cell stays unlisted and its text goes to
  // texts_, where GetParams looks for it.
  if (TestCell* c = cells.contains({row, col}) ? &At(row, col) : nullptr)
    c->params.text = stored;
  else
    texts_[{row, col}] = stored;
}

// Logs before calling onChanged, so entries the callback causes come after this one.
void TestSource::CellChanged(int row, int col) {
  log.push_back("CellChanged " + Pos(row, col));
  if (onChanged) onChanged(row, col);
}

void TestSource::SelectionChanged(int first, int last) {
  log.push_back("SelectionChanged " + std::to_string(first) + "," + std::to_string(last));
}

GridFixture::GridFixture(std::function<void(TestSource&)> setUp, const GridOptions* options) {
  TheGridHost().beep = [this] { ++beeps; };
  win = new NDWin("gridtest", "Win", nullptr);
  // Must run before Build, so that the grid's first queries already see the test's cells, size and
  // mode.
  if (setUp) setUp(source);
  Build(options);
}

// The beep hook captures this fixture, so the global host is reset before the fixture is gone. The
// grid goes first, while the hook is still valid.
GridFixture::~GridFixture() {
  grid.reset();
  TheGridHost() = GridHost{};
}

void GridFixture::Build(const GridOptions* options) {
  // A test may call Build again; the old grid must be gone before a new one is made on the same
  // panel.
  grid.reset();
  grid = std::make_unique<Grid>(win, static_cast<NDPanel*>(win->GetNamedWgt("PanelGrid")), &source,
                                options, 100, 10);
  win->Show();
  h.Pump();
}

NDLBox* GridFixture::Box() const { return grid->ListBox(); }

NDSTEd* GridFixture::Editor() const { return grid->LineEditor(); }

// Row 0 and column 0 are titles and do not scroll. Other positions are taken relative to the
// scroll position: with a vertical position of 4, table row 7 is list box row 3.
NDBox GridFixture::CellBox(int row, int col) const {
  const int lr = row == 0 ? 0 : row - grid->QueryVPos();
  const int lc = col == 0 ? 0 : col - grid->QueryHPos();
  return Box()->QueryCellBox(lr, lc);
}

void GridFixture::Click(int row, int col) {
  const NDBox b = CellBox(row, col);
  h.Drag(win, kBox, {{b.x + b.w / 2, b.y + b.h / 2}});
}

// The centres are worked out before the drag begins, so they hold for the scroll position at that
// moment.
void GridFixture::DragCells(const std::vector<std::pair<int, int>>& cells) {
  std::vector<std::pair<int, int>> path;
  for (const auto& [row, col] : cells) {
    const NDBox b = CellBox(row, col);
    path.emplace_back(b.x + b.w / 2, b.y + b.h / 2);
  }
  h.Drag(win, kBox, path);
}

void GridFixture::Key(int qtKey, bool shift) {
  // The target is chosen on each call, because the previous key may have opened or closed the
  // editor.
  h.Key(win, Box()->IsEditing() ? kEditor : kBox, qtKey, shift);
  h.Pump();
}

void GridFixture::TypeInEditor(const std::string& text) { h.Type(win, kEditor, text); }

std::string GridFixture::Display(int row, int col) const {
  const GridCell* cell = grid->CellAt(row, col);
  return cell ? cell->Display() : "<none>";
}
